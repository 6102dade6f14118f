#!/bin/bash
# Everything from a fresh machine to test results: machine setup (skips what is done), the
# third-party libraries (cached), both builds, and CTest under Xvfb and Wine.
#   tools/test.sh [ctest options...]
# The tests run the i686 build, the programs as shipped (under qemu's user-mode emulator where the
# kernel runs no 32-bit code, see tools/run32.sh). The programs are built for x86_64 too, with
# every library they link, so code that only one of the two compilers accepts is caught; nothing
# runs them or tests them there, so the test programs are not built for x86_64. They are built
# while the tests run, at a lower priority: the tests come first. Their output follows the tests';
# either failing fails the command.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
"$ROOT/tools/setup.sh"
"$ROOT/tools/build.sh" i686
mkdir -p "$ROOT/build"
log="$ROOT/build/x86_64.build.log"
nice -n 10 "$ROOT/tools/build.sh" x86_64 Check Pagora PagoraReader > "$log" 2>&1 &
other=$!
tests=0
"$ROOT/tools/ctest.sh" "$ROOT/build/i686" -j"$(nproc)" --output-on-failure "$@" || tests=$?
built=0
wait "$other" || built=$?
if [ "$built" = 0 ]; then tail -n 1 "$log"; else tail -n 50 "$log"; echo "test.sh: the x86_64 build failed ($log)"; exit "$built"; fi
exit "$tests"
