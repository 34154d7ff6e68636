#!/bin/sh
# The verbs as processes with no instance on a session bus: they act on the
# settings files and the simulated keyboard themselves, answer --help and
# --version without acting, refuse what they do not know, and leave a window
# that runs without the bus alone.
set -eu
keylume=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/keylume-verbs.XXXXXX")
pid=
trap '[ -z "$pid" ] || kill $pid 2>/dev/null || true; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
unset DBUS_SESSION_BUS_ADDRESS
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work/run"
mkdir -p "$work/run" && chmod 700 "$work/run"
data="$work/data"
log="$work/sim.log"
run() { "$keylume" --data-dir "$data" --simulate --sim-log "$log" "$@"; }
nothing_done() {
    [ ! -e "$log" ] || fail "$1 reached the keyboard"
    [ ! -e "$data/ledeffect.xml" ] && [ ! -e "$data/sidemodel.xml" ] || fail "$1 wrote settings"
}

"$keylume" --help > "$work/help" || fail "--help: status $?"
for verb in 'effect N' 'side M' 'status' 'Exit status'; do
    grep -q "$verb" "$work/help" || fail "--help does not list '$verb'"
done

run effect 4 --direction left --help > "$work/out" || fail "effect ... --help: status $?"
grep -q 'effect N' "$work/out" || fail "effect ... --help printed no help"
run --version status > "$work/out" || fail "--version status: status $?"
grep -q '^keylume [0-9]' "$work/out" || fail "--version status printed no version"
! grep -q '^effect:' "$work/out" || fail "--version status printed the status"
nothing_done "--help or --version"

status=0; run effect 4 --colour 3 2> "$work/err" || status=$?
[ $status = 2 ] || fail "an unknown option gave status $status"
grep -q 'unknown option --colour' "$work/err" || fail "no message for an unknown option"
nothing_done "an unknown option"

run status > "$work/status" || fail "status: status $?"
grep -q '^keyboard: connected$' "$work/status" || fail "status does not see the keyboard"
grep -q '^effect: 20$' "$work/status" || fail "status does not show the default effect"
[ ! -e "$data/ledeffect.xml" ] && [ ! -e "$data/sidemodel.xml" ] || fail "status wrote settings"

run side 4 --level 3 || fail "side: status $?"
grep -q ' set 07 FF FF 20 00 00 34 00' "$log" || fail "side sent no side mode 4 level 3"
grep -q 'sel="4"' "$data/sidemodel.xml" || fail "side did not store mode 4"
run status > "$work/status" || fail "status: status $?"
grep -q '^side mode: 4$' "$work/status" || fail "status does not show side mode 4"
grep -q '^side level: 3$' "$work/status" || fail "status does not show side level 3"

# Verbs at the same moment: none loses another's change.
pids=
for effect in 5 9 12; do
    run effect $effect --brightness $((effect % 6)) & pids="$pids $!"
done
for p in $pids; do wait $p || fail "a verb run with others ended with status $?"; done
for effect in 5 9 12; do
    grep '<item' "$data/ledeffect.xml" | sed -n "$((effect + 1))p" |
        grep -q "brightness=\"$((effect % 6))\"" || fail "the brightness of effect $effect was lost"
done

# Profiles: listed with the active one marked, switched by number or name
# (the profile's lighting is sent), and the other verbs act on the active one.
mkdir -p "$data/profiles/2"
printf '<effect sel="9"/>\n' > "$data/profiles/2/ledeffect.xml"
cp "$data/ledeffect.xml" "$work/first-profile"
run profile > "$work/out" || fail "profile: status $?"
grep -q '^\* 1 Profile 1$' "$work/out" || fail "profile does not mark the first profile active"
grep -q '^  2 Profile 2$' "$work/out" || fail "profile does not find the profile folder"
run profile 2 || fail "profile 2: status $?"
grep -q ' set 07 FF FF 09 05 01 00 00' "$log" || fail "profile 2 did not send its effect"
grep -q 'active="2"' "$data/profiles.xml" || fail "profile 2 was not stored as active"
run effect 3 || fail "effect in profile 2: status $?"
grep -q 'sel="3"' "$data/profiles/2/ledeffect.xml" || fail "effect did not act on the active profile"
cmp -s "$data/ledeffect.xml" "$work/first-profile" || fail "effect changed the profile that is not active"
status=0; run profile Nope 2> "$work/err" || status=$?
[ $status = 2 ] || fail "an unknown profile gave status $status"
run profile 'Profile 1' || fail "profile 'Profile 1': status $?"
run profile | grep -q '^\* 1 Profile 1$' || fail "the switch back by name did not stick"

# A window that runs without the bus: a verb cannot reach it and changes nothing.
"$keylume" --data-dir "$work/window" --simulate -hid 2> "$work/window.err" &
pid=$!
i=0
while [ ! -e "$work/window/sidemodel.xml" ] && [ $i -lt 200 ]; do sleep 0.1; i=$((i + 1)); done
[ -e "$work/window/sidemodel.xml" ] || fail "the window did not start"
status=0; "$keylume" --data-dir "$work/window" --simulate effect 7 2> "$work/err" || status=$?
[ $status = 3 ] || fail "a verb beside an unreachable window gave status $status"
grep -q 'cannot be reached' "$work/err" || fail "no message for an unreachable window"
! grep -q 'sel="7"' "$work/window/ledeffect.xml" || fail "the verb changed the window's files"
kill -TERM $pid
wait $pid || fail "the window ended with status $?"
pid=
echo "verbs without an instance: ok"
