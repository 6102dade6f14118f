#!/bin/bash
# CMake's cross-compiling emulator:  wine-run.sh <arch> <program.exe> [args...]
# Runs a Windows program in the project's Wine environment; a 32-bit program goes through
# tools/run32.sh (directly where the kernel runs 32-bit code, else under the emulator). Keeps one
# wineserver alive for the run and starts Wine's helper processes detached from the caller's
# output (otherwise CTest waits for their inherited pipe). The program's exit code passes through.
# A run that ends without passing says why after its output (design.md D32): a red test with an
# empty log cannot be mended.
TOOLS="$(cd "$(dirname "$0")/../tools" && pwd)"
if [ "$1" = i686 ] && [ -z "${PAGORA_RUN32_READY:-}" ]; then
  exec "$TOOLS/run32.sh" "$0" "$@"
fi
export PAGORA_ARCH="$1"; shift
program=$(basename "$1")

say() { echo "wine-run.sh: $program $*" >&2; }
not_run() { say "was not run: $*"; exit 1; }

# What an exit code of a program under Wine means. A Windows exit code reaches Linux as its low
# byte only, so an unhandled exception or a failed start shows as the low byte of its status.
exit_meaning() {
  case $1 in
    0) echo "0, without its test report: it did not finish (ended from outside)" ;;
    1) echo "1: a case failed, or Wine could not start the program" ;;
    3) echo "3: abort() (a failed assertion, an uncaught C++ exception) or a breakpoint (0x80000003)" ;;
    5) echo "5: the low byte of 0xC0000005, an access violation" ;;
    9) echo "9: the low byte of 0xC0000409, a fail-fast or stack buffer overrun" ;;
    29) echo "29: the low byte of 0xC000001D, an illegal instruction" ;;
    53) echo "53: the low byte of 0xC0000135, a DLL not found: Wine could not start the program" ;;
    66) echo "66: the low byte of 0xC0000142, a DLL whose start failed: Wine could not start the program" ;;
    123) echo "123: the low byte of 0xC000007B, a program or DLL Wine cannot load" ;;
    126|127) echo "$1: the Wine loader $WINELOADER could not be run" ;;
    253) echo "253: the low byte of 0xC00000FD, a stack overflow" ;;
    *) if [ "$1" -gt 128 ]; then
         echo "$1: the Wine process was killed by signal $(($1 - 128)) (SIG$(kill -l $(($1 - 128)) 2>/dev/null))"
       else
         echo "$1: the program's own exit code"
       fi ;;
  esac
}

# Seconds between two $EPOCHREALTIME readings, to the hundredth.
seconds_between() {
  local us=$(( 10#${2//[!0-9]/} - 10#${1//[!0-9]/} ))
  printf '%d.%02d' $((us / 1000000)) $((us % 1000000 / 10000))
}

# Whether the X server of $DISPLAY answers.
display_state() {
  local size
  [ -n "${DISPLAY:-}" ] || { echo "it had no display"; return; }
  if size=$(timeout 10 xdotool getdisplaygeometry 2>/dev/null); then
    echo "its display $DISPLAY answers (${size/ /x})"
  else
    echo "its display $DISPLAY does not answer"
  fi
}

# Whether the Wine server of the prefix runs, and since when. The server works in a folder named by
# the prefix's device and inode: Debian's Wine keeps it in /run/user/<uid>/wine where that exists,
# else in the folder of TMPDIR that $WINEPREFIX/wineserver names; Wine's own in /tmp/.wine-<uid>.
server_state() {
  local base=/tmp/.wine-$(id -u) dir proc pid="" fields up
  if [ -d "/run/user/$(id -u)" ]; then
    base=/run/user/$(id -u)/wine
  elif [ -r "$WINEPREFIX/wineserver" ]; then
    base=${TMPDIR:-/tmp}/$(cat "$WINEPREFIX/wineserver")
  fi
  dir=$(printf '%s/server-%x-%x' "$base" $(stat -c '%d %i' "$WINEPREFIX"))
  for proc in /proc/[0-9]*; do
    [ "$(readlink "$proc/cwd" 2>/dev/null)" != "$dir" ] || { pid=${proc#/proc/}; break; }
  done
  if [ -z "$pid" ] || ! read -ra fields < "/proc/$pid/stat" 2>/dev/null; then
    echo "no Wine server runs for $WINEPREFIX"
    return
  fi
  read -r up _ < /proc/uptime
  echo "its Wine server $pid is alive, started $(( ${up%.*} - fields[21] / $(getconf CLK_TCK) )) s ago"
}

# A test given a display of its own (CTest's resource "display", tools/ctest.sh) runs on it, in the
# copy of the prefix that belongs to it.
if [ -n "${CTEST_RESOURCE_GROUP_0_DISPLAY:-}" ] && [ -n "${PAGORA_DISPLAYS_DIR:-}" ]; then
  slot=${CTEST_RESOURCE_GROUP_0_DISPLAY#id:}; slot=${slot%%,*}
  number=$(head -n 1 "$PAGORA_DISPLAYS_DIR/$slot" 2>/dev/null)
  [ -n "$number" ] || not_run "display slot $slot names no display ($PAGORA_DISPLAYS_DIR/$slot)"
  export DISPLAY=:$number PAGORA_WINEPREFIX="$PAGORA_WINEPREFIX-$slot"
fi
. "$TOOLS/wine-env.sh"
[ -d "$WINEPREFIX" ] || not_run "no Wine prefix $WINEPREFIX"
exec 9>"$WINEPREFIX/.wine-run.lock" || not_run "no lock file in the Wine prefix $WINEPREFIX"
flock 9
if wineserver -p60 </dev/null >/dev/null 2>&1; then
  "${WINE_START[@]}" cmd /c exit </dev/null >/dev/null 2>&1
fi
flock -u 9
exec 9>&-
# Wine's error lines, which the project's WINEDEBUG=-all hides, are kept with the program's errors
# and shown for a run that fails.
[ "$WINEDEBUG" != -all ] || export WINEDEBUG=err+all,fixme-all
# The program's errors go to a file and follow its output once it ends: the desktop process that a
# program's first window starts inherits that program's standard error and outlives it, and CTest
# would wait for a pipe it holds until the test's time ran out. A copy of its output says whether
# it printed anything.
errors=$(mktemp)
output=$(mktemp)
report=""
trap 'rm -f "$errors" "$output" ${report:+"$report"}' EXIT
# Where the emulator runs the 32-bit program, Wine starts it from a 64-bit helper, which reports
# 0 when the program is ended from outside (the emulator crashing, the kernel's out-of-memory
# killer). A test program writes its report as its last act: one that ended without it failed.
if [ -z "${GTEST_OUTPUT:-}" ] && grep -qa "Running main() from" "$1" 2>/dev/null; then
  report=$(mktemp -u --suffix=.xml)
  export GTEST_OUTPUT="xml:Z:${report//\//\\}"
fi
started=$EPOCHREALTIME
"${WINE_START[@]}" "$@" 2>"$errors" | tee "$output"
rc=${PIPESTATUS[0]}
ended=$EPOCHREALTIME
if [ $rc -eq 0 ] && { [ -z "$report" ] || [ -s "$report" ]; }; then
  grep -Ev '^[0-9a-f]{4,}:(err|fixme|warn|trace):' "$errors" >&2
  exit 0
fi
if [ -s "$errors" ]; then
  say "wrote these errors, Wine's error lines among them:"
  cat "$errors" >&2
else
  say "wrote no error, and Wine wrote no error line"
fi
printed="it printed nothing"
[ ! -s "$output" ] || printed="its output is above"
say "ended after $(seconds_between "$started" "$ended") s with exit code $(exit_meaning $rc); $printed"
say "then: $(display_state); $(server_state)"
[ $rc -ne 0 ] || rc=1
exit $rc
