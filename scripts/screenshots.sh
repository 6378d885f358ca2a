#!/usr/bin/env bash
# Regenerates docs/screenshots/*.png from the real program's windows:
# the importer dialog's three pages and the main window after importing
# examples/orders/OrderService.wsdl (a small service whose import has warnings),
# with the warnings panel open.
#
#   scripts/screenshots.sh [build-dir]     (default: build/screenshots)
#
# The windows are drawn on Qt's offscreen platform; with SCREENSHOTS_XVFB=1
# they are drawn on a virtual X server (xvfb-run) instead.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build/screenshots}"
out="$root/docs/screenshots"

if [ ! -f "$build/build.ninja" ] && [ ! -f "$build/Makefile" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DTESSEL_BUILD_TESTS=OFF
fi
cmake --build "$build" --target tessel_screenshots -j2

mkdir -p "$out"
# Built in a folder of its own so that a failed run leaves the old pictures.
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
# What the program keeps between runs (sizes, folders) is the user's own:
# the pictures are drawn with none of it.
export XDG_CONFIG_HOME="$tmp/config"
# The unit's header shows the location: keep it short and the same everywhere.
cd "$root"
run=("$build/app/tessel_screenshots" "$tmp" "examples/orders/OrderService.wsdl")
if [ "${SCREENSHOTS_XVFB:-0}" = 1 ]; then
  QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" "${run[@]}"
else
  QT_QPA_PLATFORM=offscreen "${run[@]}"
fi
for name in main-window dialog-page1 dialog-page2 dialog-page3; do
  mv -f "$tmp/$name.png" "$out/$name.png"
  echo "wrote docs/screenshots/$name.png"
done
