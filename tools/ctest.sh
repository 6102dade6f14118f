#!/bin/bash
# Runs CTest for a build folder on a private Xvfb display, then stops Wine.
#   tools/ctest.sh <build folder> [ctest options...]
set -u
build=$1; shift
arch=$(sed -n 's/^PAGORA_ARCH:[A-Z]*=//p' "$build/CMakeCache.txt")
export PAGORA_ARCH="${arch:-i686}"
. "$(cd "$(dirname "$0")" && pwd)/wine-env.sh"
"$TOOLS_DIR/setup-wineprefix.sh" "$PAGORA_ARCH" || exit 1
wineserver -k 2>/dev/null   # a server left from another display would keep its old desktop
xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" ctest --test-dir "$build" "$@"
rc=$?
wineserver -k 2>/dev/null
exit $rc
