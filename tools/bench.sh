#!/bin/bash
# Builds and runs the benchmark of saving, opening and publishing books (tests/bench), which
# prints one table:
#   tools/bench.sh [--arch x86_64|i686] [--csv FILE] [--runs N] [--sizes 20,200]
#                  [--photos 100] [--books bare,musicbox,picturestory,album]
#   tools/bench.sh [--arch x86_64|i686] --requests [RUNS] [--names]
# The second form counts the Wine server's requests of the bare e-book's start to its window,
# against the trivial window's (tools/start-requests.sh): a figure that does not depend on the
# machine's speed, so it measures the shipped i686 start-up under the emulator too.
# The default is the x86_64 build under 64-bit Wine: it runs natively and so measures the
# project's code. The i686 build runs under qemu's user-mode emulator where the kernel runs no
# 32-bit code (tools/run32.sh), and then measures mostly the emulator.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
arch=x86_64
if [ "${1:-}" = --arch ]; then arch=$2; shift 2; fi
# Measured code is optimised code: the test command's x86_64 build is not.
build="$ROOT/build/$arch"
[ "$arch" = i686 ] || build="$ROOT/build/$arch-Release"

if [ -z "${PAGORA_BENCH_BUILT:-}" ]; then
  "$ROOT/tools/build.sh" "$arch" Release > "$build.bench-build.log" 2>&1 || { tail -n 40 "$build.bench-build.log"; exit 1; }
  export PAGORA_BENCH_BUILT=1
fi
if [ "$arch" = i686 ] && [ -z "${PAGORA_RUN32_READY:-}" ]; then
  exec "$ROOT/tools/run32.sh" "$0" --arch i686 "$@"
fi

if [ "${1:-}" = --requests ]; then
  shift
  export PAGORA_ARCH="$arch" PAGORA_WINEPREFIX="$build/wine-prefix"
  . "$ROOT/tools/wine-env.sh"
  "$ROOT/tools/setup-wineprefix.sh" "$arch" >/dev/null
  exec xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" \
    "$ROOT/tools/start-requests.sh" "$build" "$@"
fi

# The program is a Windows program: a file named on the command line goes as a Z: path.
args=()
while [ $# -gt 0 ]; do
  if [ "$1" = --csv ] && [ $# -gt 1 ]; then
    csv=$(realpath -m "$2")
    args+=(--csv "Z:${csv//\//\\}"); shift 2
  else
    args+=("$1"); shift
  fi
done

export PAGORA_ARCH="$arch" PAGORA_WINEPREFIX="$build/wine-prefix"
. "$ROOT/tools/wine-env.sh"
"$ROOT/tools/setup-wineprefix.sh" "$arch" >/dev/null
echo "bench: load average $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
wineserver -k 2>/dev/null || true   # a server left from another display would keep its old desktop
rc=0
xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" \
  "$ROOT/cmake/wine-run.sh" "$arch" "$build/tests/bench/book_bench.exe" "${args[@]}" || rc=$?
wineserver -k 2>/dev/null || true
echo "bench: load average $(cut -d' ' -f1-3 /proc/loadavg) at the end"
exit $rc
