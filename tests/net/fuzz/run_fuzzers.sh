#!/bin/sh
# Replays each parser's seed corpus, then fuzzes each for a few seconds.
# Usage: run_fuzzers.sh <folder of the fuzz binaries> <corpus folder> [seconds]
set -eu
bin=$1
corpus=$2
seconds=${3:-4}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for target in line_reader schedule ticker date version; do
  mkdir -p "$work/$target"
  "$bin/fuzz_$target" -runs=0 "$corpus/$target" >"$work/$target.log" 2>&1 || { cat "$work/$target.log"; exit 1; }
  "$bin/fuzz_$target" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=1024 -max_len=65536 \
    -artifact_prefix="./fuzz_${target}-" "$work/$target" "$corpus/$target" >"$work/$target.log" 2>&1 \
    || { cat "$work/$target.log"; exit 1; }
  echo "fuzz_$target: $(tail -n 1 "$work/$target.log")"
done
