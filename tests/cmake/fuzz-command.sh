#!/bin/bash
# The README's mutation-run command, tools/fuzz.sh, as a user gives it:
#   fuzz-command.sh <source folder> <build folder> refusals|side-by-side
# refusals: a mistyped target, number or build folder is refused with a message that names it,
# before anything is made (a mistyped build folder once made a Wine prefix at the root of the file
# system). side-by-side: two runs of one target on one build folder each end with their report,
# since each has its own Wine prefix (the first to end once stopped the other's server), and a run
# shows its progress as it goes, not only when it ends.
set -u
source=$1 build=$2
fuzz="$source/tools/fuzz.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

# A stand-in of the build folder, so that what a refused run made is told apart from what a run
# of the real build beside it makes.
standin="$work/build"
mkdir -p "$standin/tests/fuzz"
grep '^PAGORA_ARCH:' "$build/CMakeCache.txt" > "$standin/CMakeCache.txt"
: > "$standin/tests/fuzz/fuzz_test.exe"
before=$(find "$work" | sort)

# Nothing is made by a refused run: no prefix, no run folder, no folder of failing inputs.
made_nothing() {
  local made
  made=$(comm -13 <(echo "$before") <(find "$work" | sort); ls -d /wine-prefix* "$source"/wine-prefix* 2>/dev/null)
  [ -z "$made" ] || fail "$1: made $made"
}

refusals() {
  local cases=(
    # PAGORA_FUZZ_BUILD | arguments | what the message says
    "$work/bulid|lrc 10|PAGORA_FUZZ_BUILD=$work/bulid is no build folder with the harness"
    "$source|lrc 10|PAGORA_FUZZ_BUILD=$source is no build folder with the harness"
    "$standin|lrcc 10|no target 'lrcc'; the targets: book_file "
    "$standin|lrc 1e6|ITERATIONS is a whole number, not '1e6'"
    "$standin|lrc 10 -1|SEED is a whole number, not '-1'"
    "$standin||tools/fuzz.sh TARGET \[ITERATIONS\] \[SEED\]"
  )
  local entry folder args expected output rc
  for entry in "${cases[@]}"; do
    IFS='|' read -r folder args expected <<<"$entry"
    output=$(cd "$work" && PAGORA_FUZZ_BUILD=$folder "$fuzz" $args 2>&1)
    rc=$?
    [ $rc = 2 ] || fail "fuzz.sh $args with the build folder $folder: exit code $rc, not 2"
    grep -q -- "$expected" <<<"$output" || fail "fuzz.sh $args with the build folder $folder said: $output"
    made_nothing "fuzz.sh $args with the build folder $folder"
  done
  local name
  for name in PAGORA_FUZZ_FIRST PAGORA_FUZZ_TIME_BOUND_MS PAGORA_FUZZ_HELD_BOUND_MS; do
    output=$(cd "$work" && env "$name=20s" PAGORA_FUZZ_BUILD="$standin" "$fuzz" lrc 10 2>&1)
    rc=$?
    [ $rc = 2 ] && grep -q "$name is a whole number, not '20s'" <<<"$output" ||
      fail "$name=20s: exit code $rc: $output"
    made_nothing "$name=20s"
  done
}

# A long and a short run of one target, started together: the short one ends first.
side_by_side() {
  local long short rc before
  # Runs of someone else's in this build folder keep their own folders meanwhile.
  before=$(ls -d "$build"/fuzz-run.* 2>/dev/null)
  PAGORA_FUZZ_BUILD=$build PAGORA_FUZZ_FAILURES=$work/failures "$fuzz" lrc 10000 1 >"$work/long" 2>&1 &
  long=$!
  PAGORA_FUZZ_BUILD=$build PAGORA_FUZZ_FAILURES=$work/failures "$fuzz" lrc 100 2 >"$work/short" 2>&1 &
  short=$!
  wait $short; rc=$?
  [ $rc = 0 ] && grep -q "^fuzz lrc: 100 inputs in .*, 0 failing" "$work/short" ||
    fail "the short run ended with $rc"
  wait $long; rc=$?
  [ $rc = 0 ] && grep -q "^fuzz lrc: 10000 inputs in .*, 0 failing" "$work/long" ||
    fail "the long run ended with $rc"
  # Its progress line comes before its report, as it came.
  grep -A1 "^fuzz: lrc: 10000 inputs, 0 failing" "$work/long" | grep -q "^fuzz lrc: 10000 inputs in" ||
    fail "the long run's progress did not come before its report"
  local left
  left=$(ls -d "$build"/fuzz-run.* 2>/dev/null | grep -vxF -e "$before" -e "")
  [ -z "$left" ] || fail "the runs left $left"
  echo "--- the short run:"; cat "$work/short"
  echo "--- the long run:"; cat "$work/long"
}

case $3 in
  refusals) refusals ;;
  side-by-side) side_by_side ;;
esac
exit $failed
