#!/bin/sh
# Idle wake-ups of keylume while it waits: for the keyboard (kept running with
# --keep-running, the simulated keyboard unplugged) and, with the keyboard
# bound, for the next event or a resume from suspend.
#   bench/app/idle-wakeups-bench.sh [BUILD_DIR] [SECONDS]
# A wake-up is a context switch of one of the process's threads, counted from
# /proc/PID/task/*/status (voluntary_ctxt_switches + nonvoluntary_ctxt_switches)
# over SECONDS (default 10). A private dbus-daemon stands in for the system and
# session buses, so that the resume watcher and the D-Bus service are running.
set -eu
build_dir=${1:-build}
seconds=${2:-10}
exe="$build_dir/run/keylume"
[ -x "$exe" ] || { echo "$exe is not built" >&2; exit 1; }

scratch=$(mktemp -d)
bus_pid=""; pid=""
cleanup() {
  [ -n "$pid" ] && kill -TERM "$pid" 2>/dev/null && wait "$pid" 2>/dev/null || true
  [ -n "$bus_pid" ] && kill "$bus_pid" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
mkdir -p "$scratch/data" "$scratch/rt"; chmod 700 "$scratch/rt"

if command -v dbus-daemon >/dev/null; then
  dbus-daemon --session --nofork --print-address=1 >"$scratch/bus" 2>/dev/null &
  bus_pid=$!
  i=0
  while [ ! -s "$scratch/bus" ] && [ $i -lt 100 ]; do sleep 0.05; i=$((i + 1)); done
  bus=$(head -n 1 "$scratch/bus")
  export DBUS_SYSTEM_BUS_ADDRESS="$bus" DBUS_SESSION_BUS_ADDRESS="$bus"
fi

QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$scratch/rt" \
  "$exe" --simulate --keep-running --data-dir "$scratch/data" --sim-log "$scratch/log" \
  >"$scratch/out" 2>&1 &
pid=$!
i=0
until grep -q " set 07 FF FF" "$scratch/log" 2>/dev/null; do
  kill -0 "$pid" 2>/dev/null || { echo "keylume ended early:" >&2; cat "$scratch/out" >&2; exit 1; }
  [ $i -lt 200 ] || { echo "no effect report within 10 s" >&2; exit 1; }
  sleep 0.05; i=$((i + 1))
done
# The start-up tasks run 2 s and 4 s after the start.
sleep 5

# "tid switches name" for every thread of the process (a name may hold blanks).
sample() {
  for task in /proc/"$pid"/task/*; do
    name=$(cat "$task/comm" 2>/dev/null) || continue
    awk -v tid="${task##*/}" -v name="$name" \
      '/^(non)?voluntary_ctxt_switches:/ { n += $2 } END { print tid, n, name }' "$task/status"
  done
}
# Prints the wake-ups per second of each thread and of the process over the wait.
measure() {
  label=$1
  sample >"$scratch/before"
  sleep "$seconds"
  sample >"$scratch/after"
  awk -v s="$seconds" -v label="$label" '
    NR == FNR { before[$1] = $2; next }
    { d = $2 - ($1 in before ? before[$1] : 0); total += d
      name = $0; sub(/^[^ ]+ [^ ]+ /, "", name)
      printf "  thread %-8s %-16s %6.2f wake-ups/s\n", $1, name, d / s }
    END { printf "%s: %.2f wake-ups/s for the process (%d in %d s)\n", label, total / s, total, s }
  ' "$scratch/before" "$scratch/after"
}

measure "keyboard bound, idle (waiting for events or a resume)"
kill -USR1 "$pid"
sleep 1
kill -0 "$pid" 2>/dev/null || { echo "keylume ended on the unplug" >&2; exit 1; }
measure "keyboard unplugged, waiting for it (--keep-running)"
grep "keylume: " "$scratch/out" | grep -v "waiting for the keyboard" | sed 's/^/(keylume said) /' || true
