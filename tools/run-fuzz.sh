#!/bin/sh
# Builds the fuzz targets with clang and libFuzzer and runs each one for
# FUZZ_SECONDS seconds, starting from its stored inputs and seeds. New inputs
# go to build-fuzz/corpus/<target>/, failures to build-fuzz/artifacts/<target>/.
# Usage: tools/run-fuzz.sh [SECONDS] [TARGET...]
set -eu
cd "$(dirname "$0")/.."
seconds=${1:-60}
[ $# -gt 0 ] && shift
build=build-fuzz
# libclang-rt-14-dev holds the libFuzzer and sanitizer runtimes; clang-14 pulls
# it in only as a recommendation, which install-deps.sh does not install.
./tools/install-deps.sh clang-14 libclang-rt-14-dev
jobs=$(nproc)

CC=clang-14 CXX=clang++-14 cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKEYLUME_FUZZ=ON >/dev/null
targets=$(sed -n 's/^ *\([a-z_]*\):[A-Za-z]*$/\1/p; s/^ *\([a-z_]*\):[A-Za-z]*)$/\1/p' tests/fuzz/targets.cmake)
[ $# -gt 0 ] && targets="$*"
cmake --build "$build" --parallel "$jobs" --target $(for t in $targets; do printf 'fuzz_%s ' "$t"; done)

# The fuzz build lets undefined behaviour recover and go on; stop at the first
# report instead, so that libFuzzer keeps the input as a failure.
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
# The targets' scratch files stay in the build folder, also after a crash.
export TMPDIR="$PWD/$build/tmp"
mkdir -p "$TMPDIR"

failed=""
for t in $targets; do
    corpus="$build/corpus/$t"
    artifacts="$build/artifacts/$t"
    mkdir -p "$corpus" "$artifacts"
    [ -d "tests/fuzz/corpus/$t" ] && cp -n tests/fuzz/corpus/"$t"/* "$corpus"/ 2>/dev/null || true
    grep "^$t " tests/fuzz/seeds.txt | while read -r _ path; do cp -n "$path" "$corpus"/; done
    log="$build/fuzz-$t.log"
    if "$build/tests/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$artifacts/" "$corpus" >"$log" 2>&1; then
        status=ok
    else
        status=FAILED
        failed="$failed $t"
    fi
    runs=$(sed -n 's/^Done \([0-9]*\) runs in \([0-9]*\) second.*/\1 runs in \2 s/p' "$log" | tail -1)
    # Edges covered and features, from libFuzzer's last status line.
    cov=$(sed -n 's/^#[0-9]*.* cov: \([0-9]*\) ft: \([0-9]*\).*/cov \1, ft \2/p' "$log" | tail -1)
    printf '%-18s %-7s %s, %s, corpus %s inputs\n' "$t" "$status" "${runs:-no summary}" \
        "${cov:-cov ?}" "$(ls "$corpus" | wc -l)"
done
if [ -n "$failed" ]; then
    echo "Fuzz targets that failed:$failed (inputs in $build/artifacts/, logs in $build/fuzz-*.log)" >&2
    exit 1
fi
