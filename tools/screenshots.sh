#!/bin/sh
# Renders the main window offscreen to PNG files, one per interface language:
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
XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)} QT_QPA_PLATFORM=offscreen \
  "$build_dir/tools/screenshots/keylume-screenshots" "$root/uires" "$out_dir"
