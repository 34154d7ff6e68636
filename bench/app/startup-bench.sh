#!/bin/sh
# Start-up time and memory of keylume with the simulated keyboard:
#   bench/app/startup-bench.sh [BUILD_DIR] [RUNS]
# For each run: a fresh data folder (so the lighting files are written, as on
# a first start) and runtime folder, the offscreen platform; the time from
# launching the process until the simulated keyboard receives the first
# effect report (" set 07 FF FF": the window is bound to the keyboard, has
# read its version and marked the keys, and its lighting page sends the
# stored effect), and the resident memory half a second later. Prints each
# run and the medians.
set -eu
build_dir=${1:-build}
runs=${2:-7}
exe="$build_dir/run/keylume"
[ -x "$exe" ] || { echo "$exe is not built" >&2; exit 1; }

now_ms() { date +%s%3N; }
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

first_effect=" set 07 FF FF"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
bind_times=""; inside_times=""; rss_values=""
i=1
while [ "$i" -le "$runs" ]; do
  run="$scratch/run$i"; mkdir -p "$run/data" "$run/rt"; chmod 700 "$run/rt"
  start=$(now_ms)
  QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$run/rt" \
    "$exe" --simulate --data-dir "$run/data" --sim-log "$run/log" >"$run/out" 2>&1 &
  pid=$!
  bound=""
  while [ -z "$bound" ]; do
    if grep -q "$first_effect" "$run/log" 2>/dev/null; then bound=$(now_ms); fi
    kill -0 "$pid" 2>/dev/null || { echo "keylume ended early:" >&2; cat "$run/out" >&2; exit 1; }
    [ $(( $(now_ms) - start )) -lt 10000 ] || { echo "no effect report within 10 s" >&2; kill "$pid"; exit 1; }
    [ -n "$bound" ] || sleep 0.005
  done
  sleep 0.5
  rss_kb=$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status")
  kill -TERM "$pid"; wait "$pid" || true
  t=$((bound - start))
  # The log's own stamp: milliseconds from entering main() to that report.
  inside=$(awk -v report="$first_effect" 'index($0, report) { print $1; exit }' "$run/log")
  echo "run $i: first effect sent after $t ms ($inside ms after main()), resident memory $((rss_kb / 1024)) MB"
  bind_times="$bind_times$t\n"; inside_times="$inside_times$inside\n"; rss_values="$rss_values$rss_kb\n"
  i=$((i + 1))
done
printf "median: %s ms from launch (%s ms after main()) to the first effect report of an initialised window, " \
  "$(printf "$bind_times" | median)" "$(printf "$inside_times" | median)"
printf "%s MB resident\n" "$(printf "$rss_values" | median | awk '{ printf "%.1f", $1 / 1024 }')"
