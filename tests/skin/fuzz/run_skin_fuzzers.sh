#!/bin/sh
# Replays the committed seeds through each skin fuzz target, then fuzzes each
# briefly from a scratch copy of its seeds.
# Usage: run_skin_fuzzers.sh <folder of the fuzz binaries> <corpus folder> <seconds per target>
set -eu
bin=$1
corpus=$2
seconds=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for pair in ini:fuzz_skin_ini bmp:fuzz_skin_bmp_header; do
  seeds=${pair%%:*}
  target=$bin/${pair#*:}
  "$target" "$corpus/$seeds"/* >"$scratch/replay.log" 2>&1 || { cat "$scratch/replay.log"; exit 1; }
  mkdir -p "$scratch/$seeds"
  cp "$corpus/$seeds"/* "$scratch/$seeds/"
  "$target" -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 "$scratch/$seeds" \
    >"$scratch/fuzz.log" 2>&1 || { cat "$scratch/fuzz.log"; exit 1; }
  echo "${pair#*:}: $(ls "$corpus/$seeds" | wc -l) seeds replayed;" \
       "$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$scratch/fuzz.log" | grep -o '[0-9]*$') runs fuzzed"
done
