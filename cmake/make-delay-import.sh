#!/bin/bash
# Makes a delay-import library from the toolchain's import library of a system library:
#   make-delay-import.sh NM DLLTOOL OBJCOPY AR IMPORT_LIBRARY DLL OUTPUT [DLLTOOL OPTIONS...]
# Every function the import library names is in it (on i686 less the leading underscore of the C
# names there, which the definition file leaves out).
#
# The linker takes a member holding ".idata$" sections and a code section with relocations for an
# import stub, and drops that code unless something calls it by name: the compiler calls a system
# function through its import entry instead, which in a delay-import library points into that code.
# The members' code sections are therefore renamed and marked as data: the linker then sees no
# import stub there, and still lays them out in the program's code section, by their name.
set -euo pipefail
nm=$1 dlltool=$2 objcopy=$3 ar=$4 implib=$5 dll=$6 output=$7
shift 7
# The 32-bit C names carry a leading underscore.
prefix=
case " $* " in *" i386 "*) prefix=_ ;; esac
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
{
  echo "LIBRARY $dll"
  echo EXPORTS
  "$nm" --defined-only "$implib" | sed -n "s/^[0-9a-f]* T $prefix//p"
} > "$work/exports.def"
"$dlltool" "$@" -d "$work/exports.def" -y "$work/delayed.a"
mkdir "$work/members"
cd "$work/members"
"$ar" x ../delayed.a
members=$("$ar" t ../delayed.a)
for member in $members; do
  "$objcopy" --rename-section .text=.text\$delay,alloc,load,readonly,contents,data "$member"
done
rm -f "$output"
"$ar" rcs "$output" $members
