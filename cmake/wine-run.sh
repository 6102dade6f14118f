#!/bin/bash
# CMake's cross-compiling emulator:  wine-run.sh <arch> <program.exe> [args...]
# Runs a Windows program in the project's Wine environment; a 32-bit program goes through
# tools/run32.sh (directly where the kernel runs 32-bit code, else under the emulator). Keeps one
# wineserver alive for the run and starts Wine's helper processes detached from the caller's
# output (otherwise CTest waits for their inherited pipe). The program's exit code passes through.
TOOLS="$(cd "$(dirname "$0")/../tools" && pwd)"
if [ "$1" = i686 ] && [ -z "${PAGORA_RUN32_READY:-}" ]; then
  exec "$TOOLS/run32.sh" "$0" "$@"
fi
export PAGORA_ARCH="$1"; shift
# A test given a display of its own (CTest's resource "display", tools/ctest.sh) runs on it, in the
# copy of the prefix that belongs to it.
if [ -n "${CTEST_RESOURCE_GROUP_0_DISPLAY:-}" ] && [ -n "${PAGORA_DISPLAYS_DIR:-}" ]; then
  slot=${CTEST_RESOURCE_GROUP_0_DISPLAY#id:}; slot=${slot%%,*}
  DISPLAY=:$(head -n 1 "$PAGORA_DISPLAYS_DIR/$slot") || exit 1
  export DISPLAY PAGORA_WINEPREFIX="$PAGORA_WINEPREFIX-$slot"
fi
. "$TOOLS/wine-env.sh"
exec 9>"$WINEPREFIX/.wine-run.lock"
flock 9
if wineserver -p60 </dev/null >/dev/null 2>&1; then
  "$WINELOADER" cmd /c exit </dev/null >/dev/null 2>&1
fi
flock -u 9
exec 9>&-
# The program's errors go to a file and follow its output once it ends: the desktop process that a
# program's first window starts inherits that program's standard error and outlives it, and CTest
# would wait for a pipe it holds until the test's time ran out.
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT
"$WINELOADER" "$@" 2>"$errors"
rc=$?
cat "$errors" >&2
exit $rc
