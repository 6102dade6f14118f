#!/bin/bash
# Long mutation runs of one target of the harness (tests/fuzz):
#   tools/fuzz.sh TARGET [ITERATIONS] [SEED]
# Targets: book_file book_file_scrambled book_text lrc id3v1 dictionary image reader_loader
# reader_image book_file_allocations (each input read, and saved, with every allocation failing in
# turn).
# Runs the fuzz_test program of the build folder in $PAGORA_FUZZ_BUILD (default build/x86_64-Release,
# the optimised x86_64 build, built first) in
# a Wine prefix of the target's own, on a private display, and prints the inputs, the rate and what
# failed. Every failing input is saved, named after target, seed and iteration, in
# $PAGORA_FUZZ_FAILURES (default fuzz-failures/ in the current folder). PAGORA_FUZZ_FIRST=N starts at
# iteration N (with ITERATIONS 1: the one input of a saved failure), PAGORA_FUZZ_TIME_BOUND_MS
# sets the time an input may take (default 20000), PAGORA_FUZZ_HELD_BOUND_MS the time past which an
# input fails and the run goes on (default the target's: 2000 for reader_image, none for the rest).
set -u
if [ $# -lt 1 ]; then
  sed -n '2,15p' "$0"
  exit 2
fi
TOOLS_DIR="$(cd "$(dirname "$0")" && pwd)"
if [ -z "${PAGORA_FUZZ_BUILD:-}" ]; then
  "$TOOLS_DIR/build.sh" x86_64 Release > /dev/null || exit 1
  PAGORA_FUZZ_BUILD="$TOOLS_DIR/../build/x86_64-Release"
fi
build=$(cd "$PAGORA_FUZZ_BUILD" && pwd)
arch=$(sed -n 's/^PAGORA_ARCH:[A-Z]*=//p' "$build/CMakeCache.txt")
export PAGORA_ARCH="${arch:-i686}"
if [ "$PAGORA_ARCH" = i686 ] && [ -z "${PAGORA_RUN32_READY:-}" ]; then
  exec "$TOOLS_DIR/run32.sh" "$0" "$@"
fi
export PAGORA_FUZZ_TARGET="$1"
export PAGORA_FUZZ_ITERATIONS="${2:-100000}"
export PAGORA_FUZZ_SEED="${3:-1}"
failures="${PAGORA_FUZZ_FAILURES:-$PWD/fuzz-failures}"
mkdir -p "$failures"
export PAGORA_FUZZ_FAILURES="Z:$(cd "$failures" && pwd | tr / '\\')\\"
export GTEST_FILTER='FuzzLongRun.*'
export PAGORA_WINEPREFIX="$build/wine-prefix-fuzz-$1"
. "$TOOLS_DIR/wine-env.sh"
"$TOOLS_DIR/setup-wineprefix.sh" "$PAGORA_ARCH" >/dev/null || exit 1
echo "fuzz: $1, $PAGORA_FUZZ_ITERATIONS inputs from seed $PAGORA_FUZZ_SEED ($PAGORA_ARCH); failing inputs go to $failures"
xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" \
  "$TOOLS_DIR/../cmake/wine-run.sh" "$PAGORA_ARCH" "$build/tests/fuzz/fuzz_test.exe"
rc=$?
WINEPREFIX="$PAGORA_WINEPREFIX" wineserver -k 2>/dev/null
exit $rc
