#!/bin/bash
# Runs CTest for a build folder on private Xvfb displays, then stops Wine.
#   tools/ctest.sh <build folder> [ctest options...]
# Each build folder has its own Wine prefix (<build>/wine-prefix): a wineserver keeps the desktop
# of the display it started on, so two runs at once must not share one. A 32-bit build runs as a
# whole inside tools/run32.sh, so its tests, Wine and the display share one environment.
# Tests that use the display (label "gui") each need one to themselves: the foreground window, the
# keyboard focus and the screen are shared by every program on it. They get one of
# PAGORA_DISPLAYS displays (default: the number of cores, at most 4), each an Xvfb of its own
# with a copy of the prefix and so a wineserver and desktop of its own (CTest's resource
# "display"; cmake/wine-run.sh moves a test there). The other tests share the first display.
set -u
build=$(cd "${1:-}" 2>/dev/null && pwd) || { echo "ctest: no build folder '${1:-}'"; exit 1; }
shift
arch=$(sed -n 's/^PAGORA_ARCH:[A-Z]*=//p' "$build/CMakeCache.txt")
export PAGORA_ARCH="${arch:-i686}"
TOOLS_DIR="$(cd "$(dirname "$0")" && pwd)"
if [ "$PAGORA_ARCH" = i686 ] && [ -z "${PAGORA_RUN32_READY:-}" ]; then
  exec "$TOOLS_DIR/run32.sh" "$0" "$build" "$@"
fi
export PAGORA_WINEPREFIX="$build/wine-prefix"
. "$TOOLS_DIR/wine-env.sh"
echo "ctest: $PAGORA_ARCH programs${PAGORA_I386_EMULATION:+ under the i386 user-mode emulator} in a $WINEARCH Wine prefix"
"$TOOLS_DIR/setup-wineprefix.sh" "$PAGORA_ARCH" tests ||
  { echo "ctest: no Wine prefix for the tests in $PAGORA_WINEPREFIX"; exit 1; }

screen="-screen 0 1024x768x24 -nolisten tcp"
displays=${PAGORA_DISPLAYS:-$(nproc)}
[ "$displays" -le 4 ] || displays=4
[ "$displays" -ge 1 ] || displays=1
export PAGORA_DISPLAYS_DIR="$build/displays"
rm -rf "$PAGORA_DISPLAYS_DIR"
mkdir -p "$PAGORA_DISPLAYS_DIR"
prefixes=("$PAGORA_WINEPREFIX")
for ((slot = 1; slot <= displays; slot++)); do prefixes+=("$PAGORA_WINEPREFIX-$slot"); done
servers=()
stop_wine() {
  local prefix
  for prefix in "${prefixes[@]}"; do
    [ -d "$prefix" ] && WINEPREFIX="$prefix" wineserver -k 2>/dev/null
  done
  return 0
}
finish() {
  stop_wine
  [ ${#servers[@]} = 0 ] || kill "${servers[@]}" 2>/dev/null
}
trap finish EXIT
trap "exit 143" TERM INT   # the servers go with a run that is stopped too
stop_wine   # a server left from another display would keep its old desktop

# Wine's own files (over a gigabyte, only read by the programs) are hard links to the first
# prefix's; the rest, which Wine and the tests write (registry, profiles, temporary files), is
# copied.
copy_prefix() {
  local from=$1 to=$2 folder shared=(system32 syswow64 winsxs)
  rm -rf "$to" "$to.new"
  mkdir "$to.new" &&
    tar -C "$from" "${shared[@]/#/--exclude=./drive_c/windows/}" -cf - . | tar -C "$to.new" -xf - ||
    return 1
  for folder in "${shared[@]}"; do
    [ ! -d "$from/drive_c/windows/$folder" ] ||
      cp -al "$from/drive_c/windows/$folder" "$to.new/drive_c/windows/" || return 1
  done
  mv "$to.new" "$to"
}

ready=$(cat "$PAGORA_WINEPREFIX/.pagora-prefix-ready")
slots=
for ((slot = 1; slot <= displays; slot++)); do
  prefix=${prefixes[$slot]}
  if [ "$(cat "$prefix/.pagora-prefix-ready" 2>/dev/null)" != "$ready" ] &&
    ! copy_prefix "$PAGORA_WINEPREFIX" "$prefix"; then
    rm -rf "$prefix" "$prefix.new"
    [ "$slot" -gt 1 ] || { echo "ctest: no room for a copy of the Wine prefix in $build"; exit 1; }
    echo "ctest: no room for another copy of the Wine prefix, $((slot - 1)) display(s) for the GUI tests"
    displays=$((slot - 1))
    break
  fi
  # Xvfb picks a free display number and writes it to the descriptor it is given.
  Xvfb -displayfd 3 $screen 3>"$PAGORA_DISPLAYS_DIR/$slot" >/dev/null 2>&1 &
  servers+=($!)
  slots+="${slots:+,}{\"id\":\"$slot\",\"slots\":1}"
done
for ((slot = 1; slot <= displays; slot++)); do
  for ((tries = 0; tries < 300; tries++)); do
    grep -q '^[0-9]' "$PAGORA_DISPLAYS_DIR/$slot" 2>/dev/null && break
    sleep 0.1
  done
  grep -q '^[0-9]' "$PAGORA_DISPLAYS_DIR/$slot" || { echo "ctest: Xvfb $slot did not start"; exit 1; }
done
spec="$PAGORA_DISPLAYS_DIR/resources.json"
echo "{\"version\":{\"major\":1,\"minor\":0},\"local\":[{\"display\":[$slots]}]}" > "$spec"

xvfb-run -a -s "$screen" ctest --test-dir "$build" --no-label-summary --resource-spec-file "$spec" "$@"
rc=$?
exit $rc
