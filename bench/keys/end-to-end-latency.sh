#!/bin/sh
# Write-to-read latency of an unassigned key through keylume and through a
# minimal evdev-to-uinput forwarder, in the VM (real evdev and uinput):
#   bench/keys/end-to-end-latency.sh [BUILD_DIR] [EVENTS]
set -eu
build_dir=$(cd "${1:-build}" && pwd)
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
KEYLUME_VM_TIMEOUT=400 exec "$source_dir/tools/in-device-vm.sh" \
  "$build_dir/bench/keys/keylume-key-latency" "$build_dir/run/keylume" \
  "$build_dir/bench/keys/keylume-minimal-forwarder" "${2:-400}"
