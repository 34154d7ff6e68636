#!/bin/sh
# Installs the build into a scratch DESTDIR and runs the installed program
# from there, headless, with the simulated keyboard and a scratch home:
# the files must land where an installed program keeps them.
set -eu
build=$1
root=$(mktemp -d "${TMPDIR:-/tmp}/keylume-install.XXXXXX")
trap 'rm -rf "$root"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR="$root" cmake --install "$build" --prefix /usr >/dev/null
for f in usr/bin/keylume usr/share/keylume/config.xml usr/share/keylume/uires/uires.idx \
         usr/lib/udev/rules.d/70-keylume.rules usr/share/applications/keylume.desktop \
         usr/share/metainfo/org.keylume.Keylume.metainfo.xml usr/share/icons/hicolor/scalable/apps/keylume.svg \
         usr/share/icons/hicolor/48x48/apps/keylume.png usr/share/man/man1/keylume.1.gz; do
    [ -e "$root/$f" ] || fail "$f is not installed"
done

export HOME="$root/home" QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$root/run"
unset XDG_CONFIG_HOME
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
config="$HOME/.config/keylume"

# Anything in the installation newer than this stamp was written by the program.
# (The installed files keep their source times, so they cannot serve as the mark.)
touch "$root/before-run"

# A verb with no instance running acts on the files and the keyboard itself.
"$root/usr/bin/keylume" --simulate --sim-log "$root/sim.log" effect 5 --brightness 2 \
    || fail "the effect verb failed"
grep -q ' set 07 FF FF 05 02 ' "$root/sim.log" || fail "the verb sent no effect report"
grep -q 'sel="5"' "$config/ledeffect.xml" || fail "the verb did not store effect 5"
[ "$(stat -c %a "$config")" = 700 ] || fail "$config is not private (mode $(stat -c %a "$config"))"

# The window: start, wait for the settings files it writes, end with SIGTERM.
rm -f "$config/sidemodel.xml"
"$root/usr/bin/keylume" --simulate -hid &
pid=$!
i=0
while [ ! -e "$config/sidemodel.xml" ] && [ $i -lt 200 ]; do sleep 0.1; i=$((i + 1)); done
kill -TERM $pid
wait $pid || fail "the installed program ended with status $?"
[ -e "$config/sidemodel.xml" ] || fail "the installed program wrote no settings in $config"
written=$(find "$root/usr" -newer "$root/before-run")
[ -z "$written" ] || fail "the installed program wrote into its installation: $written"
echo "installed layout and data folders: ok"
