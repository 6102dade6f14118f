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
report=""
trap 'rm -f "$errors" ${report:+"$report"}' EXIT
# Where the emulator runs the 32-bit program, Wine starts it from a 64-bit helper, which reports
# 0 when the program is ended from outside (the emulator crashing, the kernel's out-of-memory
# killer). A test program writes its report as its last act: one that ended without it failed.
if [ -z "${GTEST_OUTPUT:-}" ] && grep -qa "Running main() from" "$1" 2>/dev/null; then
  report=$(mktemp -u --suffix=.xml)
  export GTEST_OUTPUT="xml:Z:${report//\//\\}"
fi
"$WINELOADER" "$@" 2>"$errors"
rc=$?
cat "$errors" >&2
if [ $rc -eq 0 ] && [ -n "$report" ] && [ ! -s "$report" ]; then
  echo "wine-run.sh: $(basename "$1") ended without its test report: it did not finish" >&2
  rc=1
fi
exit $rc
