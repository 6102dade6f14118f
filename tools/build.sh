#!/bin/bash
# Configures (once, and again when the third-party libraries' key changes) and builds one
# architecture into build/<arch>, or with another CMake build type into build/<arch>-<type>; with
# targets, only those and what they need:
#   tools/build.sh <i686|x86_64> [build type [target...]]
# The i686 build is the shipped one: build/i686/bin holds Pagora.exe, PagoraReader.exe and
# PagoraViewer.exe. The x86_64 build is never run: it is there so code that only one of the two
# compilers accepts is caught, so it compiles without optimisation (build type "Check", no flags of
# its own): the optimiser's time buys nothing there. What measures the x86_64 programs (the
# benchmark, long mutation runs) builds them optimised: tools/build.sh x86_64 Release.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
arch=${1:-i686}
type=Release
[ "$arch" = i686 ] || type=Check
build="$ROOT/build/$arch"
if [ -n "${2:-}" ] && [ "$2" != "$type" ]; then type=$2; build="$build-$type"; fi
deps=$("$ROOT/tools/build-deps.sh" "$arch" | tail -n 1)
deps=${deps##* }
mkdir -p "$build"
# The build uses the libraries of this tree's key; when the key or the build type changed, it is
# configured again.
configured=$(sed -n 's/^DEPS_PREFIX:PATH=//p' "$build/CMakeCache.txt" 2>/dev/null || true)
configuredType=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt" 2>/dev/null || true)
if [ ! -f "$build/build.ninja" ] || [ "$configured" != "$deps" ] || [ "$configuredType" != "$type" ]; then
  cmake -S "$ROOT" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="$type" -DDEPS_PREFIX="$deps" -UGTest_DIR \
        -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/toolchain-$arch-w64-mingw32.cmake" > "$build.configure.log" 2>&1 \
    || { cat "$build.configure.log"; exit 1; }
fi
cmake --build "$build" -j"$(nproc)" ${3:+--target "${@:3}"}
