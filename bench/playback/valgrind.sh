#!/bin/sh
# The channel switch loop under valgrind's memcheck, against the demo
# broadcaster on loopback. Builds nothing: build bench_channel_switch and the
# demo broadcaster first. Memory that the libraries keep for the whole process
# is listed, with its owners, in valgrind.supp next to this script.
# Usage: bench/playback/valgrind.sh [build folder] [--switches N]
# BRIO_VALGRIND_LOG=<file> keeps valgrind's whole report there.
# Prints valgrind_errors (invalid accesses and leaks, definite or possible),
# definitely_lost_bytes and the number of switches; exits 1 when an error or a
# leak was found (valgrind's full report is printed then).
set -eu

build="build"
switches=30
while [ $# -gt 0 ]; do
  case "$1" in
    --switches) switches="$2"; shift 2 ;;
    *) build="$1"; shift ;;
  esac
done
here="$(cd "$(dirname "$0")" && pwd)"
dist="$build/dist"
bench="$build/bench/playback/bench_channel_switch"
command -v valgrind >/dev/null || { echo "valgrind is not installed" >&2; exit 1; }
for f in "$dist/demo-broadcaster" "$bench"; do
  [ -x "$f" ] || { echo "missing $f: build it first" >&2; exit 1; }
done

work="$(mktemp -d)"
demo_pid=""
cleanup() {
  if [ -n "$demo_pid" ]; then kill "$demo_pid" 2>/dev/null || true; wait "$demo_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT INT TERM

. "$here/../demo.sh"
start_demo
export BRIO_AUDIO_SINK="fakesink sync=true"
export QT_QPA_PLATFORM=offscreen
# GLib hands memory back at once, so valgrind sees every block on its own.
export G_SLICE=always-malloc G_DEBUG=gc-friendly

status=0
valgrind --leak-check=full --show-leak-kinds=definite,possible --errors-for-leak-kinds=definite,possible \
  --suppressions="$here/valgrind.supp" --num-callers=40 --error-exitcode=3 --log-file="$work/valgrind.log" \
  "$bench" --median "$switches" --rss 0 --warmup 0 >"$work/switch.out" 2>"$work/switch.err" || status=$?
[ -n "${BRIO_VALGRIND_LOG:-}" ] && cp "$work/valgrind.log" "$BRIO_VALGRIND_LOG"

errors="$(sed -n 's/.*ERROR SUMMARY: \([0-9]*\) errors.*/\1/p' "$work/valgrind.log" | tail -1)"
lost="$(sed -n 's/.*definitely lost: \([0-9,]*\) bytes.*/\1/p' "$work/valgrind.log" | tail -1 | tr -d ,)"
echo "valgrind_errors: ${errors:--1}"
echo "definitely_lost_bytes: ${lost:-0} B"
echo "switches: $(grep -c '^switch ' "$work/switch.err" || true)"
if [ "$status" -ne 0 ] || [ "${errors:--1}" != 0 ]; then
  echo "the switch loop did not run clean (exit $status):" >&2
  tail -3 "$work/switch.err" >&2
  cat "$work/valgrind.log" >&2
  exit 1
fi
