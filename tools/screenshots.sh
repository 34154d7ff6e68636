#!/bin/sh
# Renders the windows offscreen to PNG files, in both interface languages, at
# the device pixel ratios 1, 1.5 and 2:
#   tools/screenshots.sh [BUILD_DIR] [OUTPUT_DIR]
# (defaults: build, BUILD_DIR/screenshots). Builds the renderer when needed.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${1:-$root/build}
out_dir=${2:-$build_dir/screenshots}
if [ ! -d "$build_dir" ]; then
  cmake -S "$root" -B "$build_dir" -G Ninja >/dev/null
fi
cmake --build "$build_dir" --target keylume-screenshots -j2
home=$(mktemp -d)
for scale in 1 1.5 2; do
  # A home folder of its own, so the file dialog shows the same on every machine.
  HOME=$home XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)} QT_QPA_PLATFORM=offscreen \
    "$build_dir/tools/screenshots/keylume-screenshots" "$root/uires" "$out_dir" "$scale"
done
rm -rf "$home"
