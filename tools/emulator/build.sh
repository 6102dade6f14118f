#!/bin/bash
# Builds the library preloaded into emulated 32-bit programs (trapno.c) into
# ~/.cache/pagora/emulator/lib/<multiarch>/: the i386 build that does the work and an empty host
# build, so one LD_PRELOAD value with $LIB fits both kinds of process. Rebuilt when the source
# changes.
set -euo pipefail
HERE="$(cd "$(dirname "$0")" && pwd)"
OUT="$HOME/.cache/pagora/emulator"
src="$HERE/trapno.c"
stamp=$(sha256sum "$src" "$0" | sha256sum | cut -c1-16)
[ "$(cat "$OUT/.stamp" 2>/dev/null)" = "$stamp" ] && exit 0
mkdir -p "$OUT/lib/i386-linux-gnu" "$OUT/lib/x86_64-linux-gnu"
gcc -m32 -O2 -shared -fPIC -fno-stack-protector -Wall -Werror -o "$OUT/lib/i386-linux-gnu/libpagora-trapno.so" "$src" -ldl
gcc -O2 -shared -fPIC -Wall -Werror -o "$OUT/lib/x86_64-linux-gnu/libpagora-trapno.so" "$src"
echo "$stamp" > "$OUT/.stamp"
