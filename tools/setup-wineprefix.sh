#!/bin/bash
# The private Wine prefix of the project for one architecture (created once):
#   tools/setup-wineprefix.sh <i686|x86_64> [tests]
# zh-CN, one virtual desktop, the Chinese UI faces mapped to the installed CJK font, no Mono/Gecko.
# A prefix for tests has no crash dialog: a program that crashes ends at once, with its backtrace
# on standard error, instead of waiting on the dialog until its test's time runs out.
set -euo pipefail
export PAGORA_ARCH="${1:-i686}"
. "$(cd "$(dirname "$0")" && pwd)/wine-env.sh"
# Wine's own output goes nowhere, so a step that fails says which it was.
trap 'echo "setup: making the Wine prefix $WINEPREFIX failed (exit code $?): $BASH_COMMAND" >&2' ERR
# The prefix is made again whenever this script changes.
stamp=$( (cat "$0"; echo "$WINEARCH ${2:-}") | sha256sum | cut -c1-16)
[ "$(cat "$WINEPREFIX/.pagora-prefix-ready" 2>/dev/null)" = "$stamp" ] && exit 0
unset DISPLAY
rm -rf "$WINEPREFIX"
"${WINE_START[@]}" wineboot -i >/dev/null 2>&1
wineserver -w

# One desktop for all programs (windows of one program are found from another), and the Chinese
# faces mapped to WenQuanYi Micro Hei (GDI+ cannot find "宋体" without the mapping).
reg="$WINEPREFIX/pagora-settings.reg"
cat > "$reg.utf8" <<'REG'
Windows Registry Editor Version 5.00

[HKEY_CURRENT_USER\Software\Wine\Explorer]
"Desktop"="Default"

[HKEY_CURRENT_USER\Software\Wine\Explorer\Desktops]
"Default"="1024x768"

[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]
"宋体"="WenQuanYi Micro Hei"
"SimSun"="WenQuanYi Micro Hei"
"新宋体"="WenQuanYi Micro Hei"
"NSimSun"="WenQuanYi Micro Hei"
"微软雅黑"="WenQuanYi Micro Hei"
"Microsoft YaHei"="WenQuanYi Micro Hei"
"黑体"="WenQuanYi Micro Hei"
"SimHei"="WenQuanYi Micro Hei"
REG
[ "${2:-}" != tests ] || printf '\n[HKEY_CURRENT_USER\\Software\\Wine\\WineDbg]\n"ShowCrashDialog"=dword:00000000\n' >> "$reg.utf8"
{ printf '\xff\xfe'; iconv -f UTF-8 -t UTF-16LE "$reg.utf8"; } > "$reg"
"${WINE_START[@]}" regedit /S "$reg" >/dev/null 2>&1
wineserver -w
rm -f "$reg" "$reg.utf8"
# Wine's own fonts (Marlett draws the caption buttons, menu checks and arrows); the 64-bit Wine
# does not look for them where fonts-wine puts them.
cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
echo "$stamp" > "$WINEPREFIX/.pagora-prefix-ready"
echo "setup: Wine prefix ready in $WINEPREFIX"
