#!/bin/bash
# Runs CTest for a build folder on a private Xvfb display, then stops Wine.
#   tools/ctest.sh <build folder> [ctest options...]
# Each build folder has its own Wine prefix (<build>/wine-prefix): a wineserver keeps the desktop
# of the display it started on, so two runs at once must not share one. A 32-bit build runs as a
# whole inside tools/run32.sh, so its tests, Wine and the display share one environment.
set -u
build=$(cd "$1" && pwd); shift
arch=$(sed -n 's/^PAGORA_ARCH:[A-Z]*=//p' "$build/CMakeCache.txt")
export PAGORA_ARCH="${arch:-i686}"
TOOLS_DIR="$(cd "$(dirname "$0")" && pwd)"
if [ "$PAGORA_ARCH" = i686 ] && [ -z "${PAGORA_RUN32_READY:-}" ]; then
  exec "$TOOLS_DIR/run32.sh" "$0" "$build" "$@"
fi
export PAGORA_WINEPREFIX="$build/wine-prefix"
. "$TOOLS_DIR/wine-env.sh"
echo "ctest: $PAGORA_ARCH programs${PAGORA_I386_EMULATION:+ under the i386 user-mode emulator} in a $WINEARCH Wine prefix"
"$TOOLS_DIR/setup-wineprefix.sh" "$PAGORA_ARCH" || exit 1
wineserver -k 2>/dev/null   # a server left from another display would keep its old desktop
xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" ctest --test-dir "$build" --no-label-summary "$@"
rc=$?
wineserver -k 2>/dev/null
exit $rc
