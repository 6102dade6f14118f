#!/bin/bash
# Builds if needed and starts the 32-bit Pagora.exe under Wine (through tools/run32.sh: under
# qemu's user-mode emulator where the kernel runs no 32-bit code): on the user's display when
# there is one, otherwise on a private Xvfb display: there it saves a screenshot after a few
# seconds and ends.
#   tools/run.sh [Pagora.exe arguments...]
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
wineserver -k 2>/dev/null || true
xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" bash -c '
  "${WINE_START[@]}" "$1" "${@:3}" & pid=$!
  sleep "${PAGORA_SHOT_DELAY:-8}"
  import -window root "$2"
  kill $pid; wineserver -k' _ "$exe" "$shot" "$@"
wineserver -k 2>/dev/null || true
echo "run: screenshot of the Xvfb display saved in $shot"
