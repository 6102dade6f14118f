# Private Xvfb displays of the tools scripts (sourced). Xvfb picks a free display number and writes
# it to the descriptor it is given, so displays started at the same moment never take one number.
XVFB_SCREEN="-screen 0 1024x768x24 -nolisten tcp"

# start_xvfb <file>: starts an Xvfb in the background ($! is its process); it writes its number to
# the file.
start_xvfb() {
  Xvfb -displayfd 3 $XVFB_SCREEN 3>"$1" >/dev/null 2>&1 &
}

# xvfb_number <file>: the number of the display started with that file, once it is there (a 30 s
# bound); fails when it does not come.
xvfb_number() {
  local tries
  for ((tries = 0; tries < 300; tries++)); do
    if grep -q '^[0-9]' "$1" 2>/dev/null; then
      head -n 1 "$1"
      return 0
    fi
    sleep 0.1
  done
  return 1
}
