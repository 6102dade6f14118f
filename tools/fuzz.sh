#!/bin/bash
# Long mutation runs of one target of the harness (tests/fuzz):
#   tools/fuzz.sh TARGET [ITERATIONS] [SEED]
# Targets: book_file book_file_scrambled book_text lrc id3v1 dictionary image reader_loader
# reader_image book_file_allocations (each input read, and saved, with every allocation failing in
# turn).
# Runs the fuzz_test program of the build folder in $PAGORA_FUZZ_BUILD (default build/x86_64-Release,
# the optimised x86_64 build, built first) in a Wine prefix of the run's own, on a private display,
# and prints the inputs, the rate and what failed, as it goes and at the end. Every failing input is
# saved, named after target, seed and iteration, in $PAGORA_FUZZ_FAILURES (default fuzz-failures/
# in the current folder). PAGORA_FUZZ_FIRST=N starts at iteration N (with ITERATIONS 1: the one
# input of a saved failure), PAGORA_FUZZ_TIME_BOUND_MS sets the time an input may take (default
# 20000), PAGORA_FUZZ_HELD_BOUND_MS the time past which an input fails and the run goes on (default
# the target's: 2000 for reader_image, none for the rest).
set -u
targets=(book_file book_file_scrambled book_text lrc id3v1 dictionary image reader_loader
         reader_image book_file_allocations)
refuse() { echo "fuzz: $*" >&2; exit 2; }
whole_number() { [[ $2 =~ ^[0-9]+$ ]] || refuse "$1 is a whole number, not '$2'"; }
if [ $# -lt 1 ] || [ $# -gt 3 ]; then
  sed -n '2,14p' "$0"
  exit 2
fi
[[ " ${targets[*]} " = *" $1 "* ]] || refuse "no target '$1'; the targets: ${targets[*]}"
whole_number ITERATIONS "${2:-1}"
whole_number SEED "${3:-1}"
for name in PAGORA_FUZZ_FIRST PAGORA_FUZZ_TIME_BOUND_MS PAGORA_FUZZ_HELD_BOUND_MS; do
  [ -z "${!name:-}" ] || whole_number "$name" "${!name}"
done
TOOLS_DIR="$(cd "$(dirname "$0")" && pwd)"
if [ -z "${PAGORA_FUZZ_BUILD:-}" ]; then
  "$TOOLS_DIR/build.sh" x86_64 Release > /dev/null || exit 1
  PAGORA_FUZZ_BUILD="$TOOLS_DIR/../build/x86_64-Release"
fi
build=$(cd "$PAGORA_FUZZ_BUILD" 2>/dev/null && pwd)
[ -n "$build" ] && [ -f "$build/CMakeCache.txt" ] && [ -f "$build/tests/fuzz/fuzz_test.exe" ] ||
  refuse "PAGORA_FUZZ_BUILD=$PAGORA_FUZZ_BUILD is no build folder with the harness" \
         "(no CMakeCache.txt and tests/fuzz/fuzz_test.exe in it)"
arch=$(sed -n 's/^PAGORA_ARCH:[A-Z]*=//p' "$build/CMakeCache.txt")
export PAGORA_ARCH="${arch:-i686}"
if [ "$PAGORA_ARCH" = i686 ] && [ -z "${PAGORA_RUN32_READY:-}" ]; then
  exec "$TOOLS_DIR/run32.sh" "$0" "$@"
fi
export PAGORA_FUZZ_TARGET="$1"
export PAGORA_FUZZ_ITERATIONS="${2:-100000}"
export PAGORA_FUZZ_SEED="${3:-1}"
failures="${PAGORA_FUZZ_FAILURES:-$PWD/fuzz-failures}"
mkdir -p "$failures" || refuse "no folder for the failing inputs: $failures"
export PAGORA_FUZZ_FAILURES="Z:$(cd "$failures" && pwd | tr / '\\')\\"
export GTEST_FILTER='FuzzLongRun.*'

# Each run has a prefix of its own, so a wineserver and desktop of its own: a run that ends stops
# its server, which would end every other run of that prefix. The prefix is a copy of the build
# folder's first (tools/copy-prefix.sh: Wine's own files hard-linked), made once and one run at a
# time, and goes with the run.
first="$build/wine-prefix-fuzz"
exec 8>"$first.lock" && flock 8 || refuse "no lock file beside $first"
PAGORA_WINEPREFIX="$first" "$TOOLS_DIR/setup-wineprefix.sh" "$PAGORA_ARCH" >/dev/null || exit 1
run=$(mktemp -d "$build/fuzz-run.XXXXXX") || exit 1
xvfb=
stop() {
  [ ! -d "$run/prefix" ] || WINEPREFIX="$run/prefix" wineserver -k 2>/dev/null
  [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null
  rm -rf "$run"
}
trap stop EXIT
trap "exit 143" TERM INT
"$TOOLS_DIR/copy-prefix.sh" "$first" "$run/prefix" || refuse "no room for a Wine prefix in $run"
exec 8>&-
export PAGORA_WINEPREFIX="$run/prefix"
. "$TOOLS_DIR/wine-env.sh"
. "$TOOLS_DIR/xvfb.sh"
start_xvfb "$run/display"
xvfb=$!
number=$(xvfb_number "$run/display") || { echo "fuzz: Xvfb did not start" >&2; exit 1; }
echo "fuzz: $1, $PAGORA_FUZZ_ITERATIONS inputs from seed $PAGORA_FUZZ_SEED ($PAGORA_ARCH); failing inputs go to $failures"
DISPLAY=:$number "$TOOLS_DIR/../cmake/wine-run.sh" "$PAGORA_ARCH" "$build/tests/fuzz/fuzz_test.exe"
