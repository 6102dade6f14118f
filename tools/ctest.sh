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

. "$TOOLS_DIR/xvfb.sh"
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

ready=$(cat "$PAGORA_WINEPREFIX/.pagora-prefix-ready")
slots=
for ((slot = 1; slot <= displays; slot++)); do
  prefix=${prefixes[$slot]}
  if [ "$(cat "$prefix/.pagora-prefix-ready" 2>/dev/null)" != "$ready" ] &&
    ! "$TOOLS_DIR/copy-prefix.sh" "$PAGORA_WINEPREFIX" "$prefix"; then   # Wine's files hard-linked
    [ "$slot" -gt 1 ] || { echo "ctest: no room for a copy of the Wine prefix in $build"; exit 1; }
    echo "ctest: no room for another copy of the Wine prefix, $((slot - 1)) display(s) for the GUI tests"
    displays=$((slot - 1))
    break
  fi
  start_xvfb "$PAGORA_DISPLAYS_DIR/$slot"
  servers+=($!)
  slots+="${slots:+,}{\"id\":\"$slot\",\"slots\":1}"
done
for ((slot = 1; slot <= displays; slot++)); do
  xvfb_number "$PAGORA_DISPLAYS_DIR/$slot" >/dev/null || { echo "ctest: Xvfb $slot did not start"; exit 1; }
done
spec="$PAGORA_DISPLAYS_DIR/resources.json"
echo "{\"version\":{\"major\":1,\"minor\":0},\"local\":[{\"display\":[$slots]}]}" > "$spec"

xvfb-run -a -s "$XVFB_SCREEN" ctest --test-dir "$build" --no-label-summary --resource-spec-file "$spec" "$@"
rc=$?
exit $rc
