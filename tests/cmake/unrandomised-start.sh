#!/bin/bash
# A program the test command's runner starts runs with the address layout unrandomised
# (WINE_START in tools/wine-env.sh): the kernel's flag ADDR_NO_RANDOMIZE in the personality of
# every Wine process of the program (the program itself, and under the emulator the 64-bit
# helper Wine starts it from).
#   unrandomised-start.sh <arch> <program that waits for the end of its input>
set -u
arch=$1 program=$2
runner="$(cd "$(dirname "$0")/../../cmake" && pwd)/wine-run.sh"
name=$(basename "$program")
work=$(mktemp -d)
trap 'exec 3>&-; rm -rf "$work"' EXIT
mkfifo "$work/input"
# The processes of this run carry the mark in their environment: Wine starts a program's process
# detached from the runner, so it is not among the runner's descendants.
export PAGORA_START_MARK="$$.$RANDOM"
"$runner" "$arch" "$program" <"$work/input" >"$work/output" 2>&1 &
started=$!
exec 3>"$work/input"
deadline=$((SECONDS + 300))   # the hang bound (tests/HangBound.h)
until grep -q "waiting for the end" "$work/output"; do
  if ! kill -0 "$started" 2>/dev/null || [ $SECONDS -ge $deadline ]; then
    echo "FAIL: $name did not come to wait for its input; the runner's output:"
    cat "$work/output"
    exit 1
  fi
  sleep 0.1
done

ADDR_NO_RANDOMIZE=0x0040000
seen=0 randomised=0
for proc in /proc/[0-9]*; do
  grep -qaxz "PAGORA_START_MARK=$PAGORA_START_MARK" "$proc/environ" 2>/dev/null || continue
  case $(basename "$(readlink "$proc/exe")") in wine*|qemu-*) ;; *) continue ;; esac
  command=$(tr '\0' ' ' <"$proc/cmdline")
  [[ $command = *"$name"* ]] || continue
  personality=$(cat "$proc/personality") || continue
  seen=$((seen + 1))
  if (( 0x$personality & ADDR_NO_RANDOMIZE )); then
    echo "${proc#/proc/} $command: personality $personality, layout unrandomised"
  else
    echo "FAIL: ${proc#/proc/} $command: personality $personality, layout randomised"
    randomised=1
  fi
done
exec 3>&-
wait "$started" || { echo "FAIL: the runner ended with $?:"; cat "$work/output"; exit 1; }
[ $seen -gt 0 ] || { echo "FAIL: no Wine process of $name found"; exit 1; }
exit $randomised
