#!/bin/bash
# Machine setup for building Pagora: 32-bit Windows programs cross-built with mingw-w64 and run
# under 32-bit Wine with Xvfb. Idempotent; needs root (or sudo) for the packages, then creates
# the private Wine prefix as the calling user. Run by tools/test.sh; safe to run again.
set -euo pipefail
HERE="$(cd "$(dirname "$0")" && pwd)"
SUDO=""; [ "$(id -u)" = 0 ] || SUDO=sudo

PKGS=(
  # cross toolchain with the posix thread model (std::thread and std::mutex for GoogleTest);
  # binutils carries windres
  g++-mingw-w64-i686-posix binutils-mingw-w64-i686
  # the same sources as 64-bit programs: the test build where the kernel runs no 32-bit code
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  cmake ninja-build make
  dpkg-dev            # apt-get source unpacks the dependency sources
  nasm                # the assembler of libjpeg-turbo's SIMD code
  googletest          # GoogleTest sources in /usr/src/googletest
  wine wine32:i386    # 32-bit Wine (WINEARCH=win32)
  wine64              # 64-bit Wine for the 64-bit test build
  # OpenGL 1.1 for the music-box animation: 32-bit Mesa
  libgl1:i386 libglx-mesa0:i386 libgl1-mesa-dri:i386
  # DirectShow audio: Wine's quartz parses WAV/MP3 through GStreamer
  gstreamer1.0-plugins-base:i386 gstreamer1.0-plugins-good:i386
  # the same for the 64-bit test build (its Wine loads the native 64-bit plug-ins and Mesa)
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good libgl1-mesa-dri libglx-mesa0
  xvfb xauth          # headless X display for every window
  fonts-wqy-microhei  # CJK font that renders 12 px cleanly (substituted for the Chinese faces)
  fonts-wine          # Marlett: menu check marks and arrow glyphs
  locales             # zh_CN.UTF-8: Wine then reports code page 936
  imagemagick xdotool # screenshots of the Xvfb display
  gcc-multilib        # the library preloaded into emulated 32-bit programs (tools/emulator)
  unicode-data        # Unihan readings: the pinyin table of the authoring program
)
# Where the kernel runs no 32-bit code, the 32-bit programs run under qemu's user-mode emulator
# (tools/run32.sh). The stable suite's emulator treats MAP_FIXED_NOREPLACE as a hint, which makes
# every Wine start take about a minute; the backports suite's does not.
EMULATOR_PKG=qemu-user

missing() {
  local p
  for p in "${PKGS[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || echo "$p"
  done
  dpkg --compare-versions "$(dpkg-query -W -f='${Version}' "$EMULATOR_PKG" 2>/dev/null)" ge 1:8 \
    || echo "$EMULATOR_PKG"
}

source_entry_present() {
  grep -rqs '^Types: deb-src' /etc/apt/sources.list.d/ || grep -qs '^deb-src ' /etc/apt/sources.list \
    || grep -qs '^deb-src ' /etc/apt/sources.list.d/*.list
}

# A deb-src entry for the archive this machine already uses: a copy of its first Debian stanza.
add_source_entry() {
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    awk 'BEGIN{RS="";ORS="\n\n"} NR==1{sub(/Types: deb\n/,"Types: deb-src\n"); print}' \
        /etc/apt/sources.list.d/debian.sources | $SUDO tee /etc/apt/sources.list.d/pagora-src.sources >/dev/null
  elif [ -f /etc/apt/sources.list ]; then
    grep -E '^deb ' /etc/apt/sources.list | grep -v security | head -n 1 | sed 's/^deb /deb-src /' \
        | $SUDO tee /etc/apt/sources.list.d/pagora-src.list >/dev/null
  fi
}

# The backports suite of the archive this machine already uses: a copy of its first Debian stanza.
backports_entry_present() {
  grep -rqs -- "-backports" /etc/apt/sources.list.d/ /etc/apt/sources.list
}
add_backports_entry() {
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    awk 'BEGIN{RS="";ORS="\n\n"} NR==1{ if (match($0,/Suites: [^ \n]+/)) {
           s=substr($0,RSTART+8,RLENGTH-8); sub(/Suites: [^\n]*/,"Suites: " s "-backports") } print}' \
        /etc/apt/sources.list.d/debian.sources | $SUDO tee /etc/apt/sources.list.d/pagora-backports.sources >/dev/null
  elif [ -f /etc/apt/sources.list ]; then
    grep -E '^deb ' /etc/apt/sources.list | grep -v security | head -n 1 \
        | awk '{$3 = $3 "-backports"; print}' | $SUDO tee /etc/apt/sources.list.d/pagora-backports.list >/dev/null
  fi
}

need_update=0
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $SUDO dpkg --add-architecture i386; need_update=1
fi
if ! source_entry_present; then add_source_entry; need_update=1; fi
if ! backports_entry_present; then add_backports_entry; need_update=1; fi
todo=$(missing)
if [ -n "$todo" ]; then
  echo "setup: installing $(echo $todo | wc -w) packages"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  # shellcheck disable=SC2086
  $SUDO apt-get install -y -qq --no-install-recommends $(echo "$todo" | grep -vx "$EMULATOR_PKG") \
      > /tmp/pagora-setup-apt.log || { tail -n 40 /tmp/pagora-setup-apt.log; exit 1; }
  if echo "$todo" | grep -qx "$EMULATOR_PKG"; then
    suite=$(apt-cache policy "$EMULATOR_PKG" | awk '/-backports/{print $3; exit}' | cut -d/ -f1)
    $SUDO apt-get install -y -qq --no-install-recommends ${suite:+-t "$suite"} "$EMULATOR_PKG" \
        >> /tmp/pagora-setup-apt.log || { tail -n 40 /tmp/pagora-setup-apt.log; exit 1; }
  fi
elif [ "$need_update" = 1 ]; then
  $SUDO apt-get update -qq
fi

if ! locale -a 2>/dev/null | grep -qi '^zh_CN.utf8$'; then
  $SUDO sed -i 's/^# *zh_CN.UTF-8 UTF-8/zh_CN.UTF-8 UTF-8/' /etc/locale.gen
  grep -q '^zh_CN.UTF-8 UTF-8' /etc/locale.gen || echo 'zh_CN.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
  $SUDO locale-gen >/dev/null
fi

# Built as the calling user: it lives in the user's cache.
"$HERE/emulator/build.sh"
echo "setup: packages ready"
