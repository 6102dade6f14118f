#!/bin/bash
# Everything from a fresh machine to test results: machine setup (skips what is done), the
# third-party libraries (cached), the build, and CTest under Xvfb and Wine.
#   tools/test.sh [ctest options...]
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
"$ROOT/tools/setup.sh"
test_arch=$("$ROOT/tools/test-arch.sh")
"$ROOT/tools/build.sh" i686
if [ "$test_arch" != i686 ]; then
  echo "test: this kernel runs no 32-bit code; the tests run the x86_64 build of the same sources"
  "$ROOT/tools/build.sh" "$test_arch"
fi
"$ROOT/tools/ctest.sh" "$ROOT/build/$test_arch" -j"$(nproc)" --output-on-failure --timeout 600 "$@"
