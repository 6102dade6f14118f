# Environment of every Wine process of the project (sourced by the tools scripts).
# PAGORA_ARCH picks the prefix. x86_64 programs run in a 64-bit prefix. i686 programs run in a
# 32-bit prefix where the kernel runs 32-bit code; where it does not they run in a 64-bit prefix
# inside tools/run32.sh, so only the 32-bit programs themselves go through the emulator while
# wineserver, services and the desktop stay native.
TOOLS_DIR="$(cd "$(dirname "${BASH_SOURCE[0]:-$0}")" && pwd)"
PAGORA_ARCH="${PAGORA_ARCH:-i686}"
if [ "$PAGORA_ARCH" = i686 ] && [ -z "${PAGORA_I386_EMULATION:-}" ] \
   && /usr/lib/wine/wine --version >/dev/null 2>&1; then
  export WINEARCH=win32 WINELOADER=/usr/lib/wine/wine
else
  export WINEARCH=win64 WINELOADER=/usr/lib/wine/wine64
fi
# Debian's Wine loader is linked at a fixed address (0x7d000000) and the kernel starts its heap
# anywhere in the gigabyte above it: about one start in a thousand the heap covers the page where
# Wine maps the system's shared data (0x7ffe0000), and Wine ends before the program runs ("failed
# to map the shared user data"). Started with the address layout unrandomised, the heap follows
# the loader, far below that page; the processes Wine starts from it inherit the layout.
WINE_START=(setarch "$(uname -m)" -R "$WINELOADER")
export WINEPREFIX="${PAGORA_WINEPREFIX:-$HOME/.wine-pagora-$PAGORA_ARCH}"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"   # never offer Mono/Gecko downloads
# Chinese Windows: ANSI and OEM code page 936, zh-CN UI language.
export LANG=zh_CN.UTF-8
unset LC_ALL
# No sound card here: ALSA's null device lets DirectShow and winmm play silently.
export ALSA_CONFIG_PATH="${ALSA_CONFIG_PATH:-$TOOLS_DIR/asound-null.conf}"
