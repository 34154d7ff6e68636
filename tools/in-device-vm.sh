#!/bin/sh
# Runs a test binary that needs /dev/uhid and /dev/uinput. Where this machine
# has both, it runs here; where it lacks them and the throw-away VM tool is
# available, it runs inside a VM whose kernel has them; otherwise it runs here
# and its tests skip themselves, saying why. Listing the tests needs no device.
set -eu
case " $* " in *" --gtest_list_tests "*) exec "$@" ;; esac
if [ -w /dev/uhid ] && [ -w /dev/uinput ]; then
    exec "$@"
fi
source_dir=$(cd "$(dirname "$0")/.." && pwd)
for vm in "${KEYLUME_RUN_IN_VM:-}" "$source_dir/../shared/vm/run-in-vm" /work/shared/vm/run-in-vm; do
    if [ -n "$vm" ] && [ -x "$vm" ]; then
        echo "(no /dev/uhid or /dev/uinput here: running in a VM with $vm)"
        # The VM tool installs its host packages on first use; parallel tests
        # would race for the package manager's lock, so one run prepares it.
        if ! command -v qemu-system-x86_64 >/dev/null || [ ! -x /bin/busybox ]; then
            flock "${TMPDIR:-/tmp}/keylume-vm-prepare.lock" sh -c \
                'command -v qemu-system-x86_64 >/dev/null && [ -x /bin/busybox ] ||
                 "$1" --timeout 600 --no-udev -- true >&2' sh "$vm"
        fi
        passed=""
        for name in ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS TSAN_OPTIONS QT_QPA_PLATFORM KEYLUME_SCENARIO_SLACK_MS; do
            eval "value=\${$name:-}"
            [ -n "$value" ] && passed="$passed --env $name"
        done
        # shellcheck disable=SC2086
        exec "$vm" --timeout "${KEYLUME_VM_TIMEOUT:-240}" --dir "$source_dir" $passed -- "$@"
    fi
done
echo "(no /dev/uhid or /dev/uinput here and no VM tool: the device tests skip)"
exec "$@"
