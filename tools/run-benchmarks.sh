#!/bin/sh
# Runs every benchmark of a build folder: the Google Benchmark binaries in
# <build>/bench/bin, then the benchmark scripts of bench/*/ (given the build folder).
set -eu
build_dir=$(cd "${1:-build}" && pwd)
source_dir=$(cd "$(dirname "$0")/.." && pwd)
for b in "$build_dir"/bench/bin/*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b"
done
for s in "$source_dir"/bench/*/*.sh; do
  [ -x "$s" ] || continue
  echo "== ${s#"$source_dir"/}"
  "$s" "$build_dir"
done
