#!/bin/bash
# Runs a command where 32-bit (i386) Linux programs run, Wine's 32-bit loader among them:
#   tools/run32.sh <command> [args...]
# Where the kernel runs 32-bit code the command runs as it is. Where it does not (a kernel started
# without IA-32 emulation), the command runs in a private user and mount namespace whose own
# binfmt_misc hands every i386 ELF program to qemu's user-mode emulator; nothing changes outside
# the namespace, and no privilege is needed. Everything the command starts stays inside, so a
# whole test run (wineserver, Xvfb, the tests) shares one namespace. Exit codes and arguments pass
# unchanged.
set -euo pipefail
HERE="$(cd "$(dirname "$0")" && pwd)"
CACHE="$HOME/.cache/pagora"

if [ "${1:-}" = --inside ]; then
  shift
  trap 'echo "run32.sh: the emulator could not be set up in the namespace (exit code $?): $BASH_COMMAND" >&2' ERR
  mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc
  # The i386 ELF pattern of the emulator's own registration; flag F opens the emulator now, so it
  # is found from any mount namespace the command makes.
  magic='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
  mask='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
  printf '%s' ":pagora-i386:M::$magic:$mask:$(command -v qemu-i386):F" > /proc/sys/fs/binfmt_misc/register
  # The emulator leaves the trap number of a fault out of the signal frame; the preloaded library
  # puts it back so Wine tells access violations and guard pages apart (tools/emulator/trapno.c).
  # $LIB picks the i386 library in emulated programs and an empty one in native programs.
  export LD_PRELOAD="$CACHE/emulator/\$LIB/libpagora-trapno.so${LD_PRELOAD:+:$LD_PRELOAD}"
  export PAGORA_I386_EMULATION=1 PAGORA_RUN32_READY=1
  exec "$@"
fi

runs_32bit() { /usr/lib/wine/wine --version >/dev/null 2>&1; }
if [ -n "${PAGORA_RUN32_READY:-}" ]; then exec "$@"; fi
if runs_32bit; then export PAGORA_RUN32_READY=1; exec "$@"; fi
exec unshare --user --map-root-user --mount --fork "$HERE/run32.sh" --inside "$@"
