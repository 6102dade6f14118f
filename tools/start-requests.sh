#!/bin/bash
# Counts the Wine server's requests of the bare e-book's start, from its process's first request
# to its first top-level window shown, and of the trivial window's (tests/bench/TrivialWindow.cpp)
# alike: a figure of the start-up that does not depend on the machine's speed. Run by
# `tools/bench.sh --requests` (inside its Wine environment and display):
#   tools/start-requests.sh BUILD [RUNS] [--names]
# BUILD is the build folder of the benchmark program; RUNS (default 1) runs of each program; with
# --names, the requests of each program's last run by name, most frequent first.
set -euo pipefail
HERE="$(cd "$(dirname "$0")" && pwd)"
build=$1
runs=${2:-1}
names=0
[ "${3:-}" = --names ] && names=1
bench="$build/tests/bench/book_bench.exe"
work=$(mktemp -d)
trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
winpath() { local p; p=$(realpath -m "$1"); echo "Z:${p//\//\\}"; }

"${WINE_START[@]}" "$bench" --bare-ebook "$(winpath "$work/bare.exe")"
for program in "$work/bare.exe" "$build/tests/bench/bench_window.exe"; do
  name=$(basename "$program")
  for ((run = 1; run <= runs; ++run)); do
    # A server of its own for each run, which the first process starts tracing (and which writes
    # to that process's error output); the program starts as the benchmark's start-up row starts
    # it, which closes it once its window is seen.
    wineserver -k 2>/dev/null || true
    wineserver -w
    WINEDEBUG=+server "${WINE_START[@]}" "$bench" --show "$(winpath "$program")" 2>"$work/trace"
    wineserver -k 2>/dev/null || true
    wineserver -w
    awk -v program="$name" -v names="$([ "$run" = "$runs" ] && echo "$names" || echo 0)" \
      -f "$HERE/start-requests.awk" "$work/trace" | sed "1s/^/requests: $name run $run: /"
  done
done
