#!/bin/bash
# A copy of a Wine prefix for a run of its own beside others (a wineserver and desktop of its own):
#   tools/copy-prefix.sh <prefix> <copy>
# Wine's own files (over a gigabyte, only read by the programs) are hard links to the prefix's;
# the rest, which Wine and the programs write (registry, profiles, temporary files), is copied.
# The copy is whole or absent: it is made beside its place and moved there at the end.
from=$1 to=$2
shared=(system32 syswow64 winsxs)
copy() {
  local folder
  mkdir "$to.new" &&
    tar -C "$from" "${shared[@]/#/--exclude=./drive_c/windows/}" -cf - . | tar -C "$to.new" -xf - ||
    return 1
  for folder in "${shared[@]}"; do
    [ ! -d "$from/drive_c/windows/$folder" ] ||
      cp -al "$from/drive_c/windows/$folder" "$to.new/drive_c/windows/" || return 1
  done
  mv "$to.new" "$to"
}
rm -rf "$to" "$to.new"
copy || { rm -rf "$to.new"; exit 1; }
