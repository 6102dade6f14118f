#!/bin/bash
# Everything from a fresh machine to test results: machine setup (skips what is done), the
# third-party libraries (cached), both builds, and CTest under Xvfb and Wine.
#   tools/test.sh [ctest options...]
# The tests run the i686 build, the programs as shipped (under qemu's user-mode emulator where the
# kernel runs no 32-bit code, see tools/run32.sh). The x86_64 build of the same sources is built
# too, so code that only one of the two compilers accepts is caught.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
"$ROOT/tools/setup.sh"
"$ROOT/tools/build.sh" i686
"$ROOT/tools/build.sh" x86_64
"$ROOT/tools/ctest.sh" "$ROOT/build/i686" -j"$(nproc)" --output-on-failure --timeout 600 "$@"
