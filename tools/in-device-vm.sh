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
        # Now and then the emulated VM hangs before it starts the command (seen
        # once in some forty boots, with nothing printed): then it is booted
        # once more. The command announces its start, so a test that hangs or
        # fails is never run twice.
        log=$(mktemp)
        trap 'rm -f "$log" "$log.code"' EXIT
        for attempt in 1 2; do
            # shellcheck disable=SC2086
            { code=0; "$vm" --timeout "${KEYLUME_VM_TIMEOUT:-240}" --dir "$source_dir" $passed -- \
                  sh -c 'echo "(in the VM)"; exec "$@"' sh "$@" || code=$?; echo "$code" >"$log.code"; } 2>&1 |
                tee "$log"
            code=$(cat "$log.code")
            case $code in 124 | 125) ;; *) exit "$code" ;; esac
            grep -q '^(in the VM)' "$log" && exit "$code"
            [ "$attempt" = 1 ] && echo "(the VM did not start the command: booting it once more)"
        done
        exit "$code"
    fi
done
echo "(no /dev/uhid or /dev/uinput here and no VM tool: the device tests skip)"
exec "$@"
