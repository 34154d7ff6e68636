#!/bin/sh
# The verbs against a running instance, on a session bus of their own:
# the instance carries them out (its report log shows them) and bad values
# change nothing, nor does --help. Run under dbus-run-session.
set -eu
keylume=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/keylume-dbus.XXXXXX")
trap 'kill $pid 2>/dev/null || true; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work/run"
mkdir -p "$work/run" "$work/data" && chmod 700 "$work/run"

"$keylume" --data-dir "$work/data" --simulate --sim-log "$work/instance.log" -hid &
pid=$!
i=0
until dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.keylume.Keylume 2>/dev/null | grep -q true; do
    [ $i -lt 200 ] || fail "the instance did not appear on the bus"
    sleep 0.1; i=$((i + 1))
done

"$keylume" effect 7 --brightness 1 || fail "effect verb: status $?"
grep -q ' set 07 FF FF 07 01 ' "$work/instance.log" || fail "the instance sent no effect 7"
"$keylume" side 4 --level 3 || fail "side verb: status $?"
grep -q ' set 07 FF FF 20 00 00 34 00' "$work/instance.log" || fail "the instance sent no side mode 4"
"$keylume" status > "$work/status" || fail "status verb: status $?"
grep -q '^effect: 7$' "$work/status" || fail "status does not show effect 7"
grep -q '^side level: 3$' "$work/status" || fail "status does not show side level 3"
# The instance re-sends its selected effect once, 2 s after it started: wait
# for it (three effect reports: the start's, the re-send and the verb's), or
# under a slow build it lands later and passes for a bad value reaching the keyboard.
effect_reports() { grep ' set 07 FF FF ' "$work/instance.log" | grep -vc ' set 07 FF FF 20 ' || true; }
i=0
until [ "$(effect_reports)" -ge 3 ]; do
    [ $i -lt 100 ] || fail "the instance did not re-send its effect after start-up"
    sleep 0.1; i=$((i + 1))
done
before=$(wc -l < "$work/instance.log")
status=0; "$keylume" effect 7 --brightness 9 2>"$work/err" || status=$?
[ $status = 2 ] || fail "a bad brightness gave status $status"
grep -q 'brightness must be 0 to 5' "$work/err" || fail "no clear message for a bad brightness"
[ "$(wc -l < "$work/instance.log")" = "$before" ] || fail "a bad value reached the keyboard"
"$keylume" effect 3 --help > "$work/help" || fail "effect ... --help: status $?"
grep -q 'effect N' "$work/help" || fail "effect ... --help printed no help"
[ "$(wc -l < "$work/instance.log")" = "$before" ] || fail "--help reached the keyboard"

dbus-send --session --print-reply --dest=org.keylume.Keylume /org/keylume/Keylume \
    org.keylume.Keylume1.Quit >/dev/null || fail "Quit failed"
wait $pid || fail "the instance ended with status $?"
pid=
echo "verbs through the running instance: ok"
