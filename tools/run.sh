#!/bin/bash
# Builds if needed and starts the 32-bit Pagora.exe under Wine (through tools/run32.sh: under
# qemu's user-mode emulator where the kernel runs no 32-bit code): on the user's display when
# there is one, otherwise on a private Xvfb display: there it saves a screenshot once Pagora's main
# window is shown and the screen has settled, and ends.
#   tools/run.sh [Pagora.exe arguments...]
# PAGORA_WINEPREFIX names another Wine prefix than ~/.wine-pagora-i686 (the test command's run).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
if [ -z "${PAGORA_RUN32_READY:-}" ]; then
  "$ROOT/tools/setup.sh" >/dev/null
  "$ROOT/tools/build.sh" i686 >/dev/null
  exec "$ROOT/tools/run32.sh" "$0" "$@"
fi
export PAGORA_ARCH=i686
. "$ROOT/tools/wine-env.sh"
"$ROOT/tools/setup-wineprefix.sh" "$PAGORA_ARCH"
exe="$ROOT/build/$PAGORA_ARCH/bin/Pagora.exe"
if [ -n "${DISPLAY:-}" ]; then
  exec "${WINE_START[@]}" "$exe" "$@"
fi
shot="$ROOT/build/pagora-screenshot.png"
. "$ROOT/tools/xvfb.sh"
work=$(mktemp -d)
xvfb= program=
finish() {
  [ -z "$program" ] || kill "$program" 2>/dev/null || true
  wineserver -k 2>/dev/null || true
  [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap finish EXIT
trap "exit 143" TERM INT
wineserver -k 2>/dev/null || true   # a server keeps the desktop of the display it started on
start_xvfb "$work/display"
xvfb=$!
number=$(xvfb_number "$work/display") || { echo "run: Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$number
"${WINE_START[@]}" "$exe" "$@" &
program=$!

# Waits, up to a bound only a hang reaches, until the main window is shown (the X window Wine gives
# it, named by its book's title) and then the screen has settled: three reads a second apart alike.
deadline=$((SECONDS + 300))
shown() { xdotool search --onlyvisible --name '^\[.*\] - Pagora' >/dev/null 2>&1; }
alike=0
until [ $alike = 2 ] || [ $SECONDS -ge $deadline ]; do
  kill -0 "$program" 2>/dev/null || { echo "run: Pagora.exe ended before its window was shown" >&2; exit 1; }
  if shown; then
    import -silent -window root "$work/now.rgb"
    if cmp -s "$work/now.rgb" "$work/before.rgb"; then alike=$((alike + 1)); else alike=0; fi
    mv "$work/now.rgb" "$work/before.rgb"
  fi
  [ $alike = 2 ] || sleep 1
done
[ $alike = 2 ] || echo "run: Pagora's main window was not shown and settled within 300 s" >&2
import -window root "$shot"
echo "run: screenshot of the Xvfb display saved in $shot"
[ $alike = 2 ]
