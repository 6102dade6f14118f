#!/bin/bash
# The README's first command, tools/run.sh, as a user on a machine without a display gives it: it
# ends by itself with exit code 0, and its screenshot shows Pagora's main window, maximised on the
# screen. The run has a Wine prefix of the build folder: ~/.wine-pagora-i686 may be a
# user's, and the tests' prefixes are tools/ctest.sh's.
#   run-command.sh <source folder> <build folder>
set -u
source=$1 build=$2
shot="$source/build/pagora-screenshot.png"
rm -f "$shot"
env -u DISPLAY PAGORA_WINEPREFIX="$build/run-prefix" "$source/tools/run.sh"
rc=$?
[ $rc = 0 ] || { echo "FAIL: tools/run.sh ended with exit code $rc"; exit 1; }
[ -f "$shot" ] || { echo "FAIL: no screenshot $shot"; exit 1; }

# Points of the skin's main window on a 1024 x 768 screen, each within a few levels of its colour.
cases=(
  # x y colour what
  "12 11 6585BB the program's button at the caption's left end"
  "600 3 EAF2FC the caption's upper edge"
  "600 20 A0C4F2 the caption's lower edge"
  "1010 10 4F8ACE the close button at the screen's right end: the window is maximised"
  "32 37 F1F7FF the tab of the cover, chosen"
  "250 300 CFE0F6 the background left of the page"
)
failed=0
for entry in "${cases[@]}"; do
  read -r x y expected what <<<"$entry"
  seen=$(convert "$shot" -format "%[hex:u.p{$x,$y}]" info:)
  for shift in 16 8 0; do
    difference=$(( (0x$seen >> shift & 255) - (0x$expected >> shift & 255) ))
    if [ ${difference#-} -gt 4 ]; then
      echo "FAIL: $what ($x, $y) is $seen, not $expected"
      failed=1
      break
    fi
  done
done
[ $failed = 0 ] || echo "the screenshot: $shot"
exit $failed
