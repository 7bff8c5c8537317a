#!/bin/sh
# Playback figures against the demo broadcaster on loopback. Builds nothing:
# build the player, the demo broadcaster and the bench targets first
#   cmake --build build --target brio_v3 demo-broadcaster bench_first_play bench_channel_switch \
#     bench_stored_login
# Usage: bench/playback/run.sh [build folder] [--cpu-seconds N]
# Prints switch_ms_median, first_play_ms, cpu_pct_playing and rss_growth_kib.
set -eu

build="build"
cpu_seconds=60
while [ $# -gt 0 ]; do
  case "$1" in
    --cpu-seconds) cpu_seconds="$2"; shift 2 ;;
    *) build="$1"; shift ;;
  esac
done
dist="$build/dist"
bench="$build/bench/playback"
login_tool="$build/bench/startup/bench_stored_login"
for f in "$dist/demo-broadcaster" "$dist/brio_v3" "$bench/bench_first_play" "$bench/bench_channel_switch" \
  "$login_tool"; do
  [ -x "$f" ] || { echo "missing $f: build it first" >&2; exit 1; }
done

work="$(mktemp -d)"
demo_pid=""
xvfb_pid=""
cleanup() {
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
  if [ -n "$demo_pid" ]; then kill "$demo_pid" 2>/dev/null || true; wait "$demo_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT INT TERM

. "$(dirname "$0")/../demo.sh"
start_demo
export BRIO_AUDIO_SINK="fakesink sync=true"
export QT_QPA_PLATFORM=offscreen

# Channel switches and memory, in-process through the channel logic.
"$bench/bench_channel_switch" --median 20 --rss 100 >"$work/switch.out" 2>"$work/switch.err" ||
  { echo "channel switch run failed:" >&2; tail -5 "$work/switch.err" >&2; }

# First play: one live channel of the broadcaster, on an idle engine.
"$bench/bench_first_play" 5 "http://$BRIO_CONTENT_SERVER/live/ch1.mp3" >"$work/first.out" 2>"$work/first.err" ||
  { echo "first play run failed:" >&2; tail -5 "$work/first.err" >&2; }

# CPU: the real player under a virtual display, logged in automatically as
# the demo's listener (stored credentials, as the login dialog leaves them),
# playing its stored channel with the ticker.
unset QT_QPA_PLATFORM
home="$work/home"
mkdir -p "$home/config/brio" "$home/runtime"
chmod 700 "$home/runtime"
"$login_tool" "$home/config/brio/HKEY_LOCAL_MACHINE.reg" listener brio1234 || exit 1
chmod 600 "$home/config/brio/HKEY_LOCAL_MACHINE.reg"
XDG_CONFIG_HOME="$home/config" XDG_RUNTIME_DIR="$home/runtime" \
  xvfb-run -a -s "-screen 0 1280x800x24 -noreset" \
  sh -c 'echo $$ >"$1"; exec "$2"' sh "$work/player.pid" "$dist/brio_v3" >"$work/player.out" 2>&1 &
xvfb_pid=$!
i=0
until [ -s "$work/player.pid" ]; do
  i=$((i + 1))
  [ $i -le 100 ] || { echo "the player did not start" >&2; exit 1; }
  sleep 0.1
done
player_pid="$(cat "$work/player.pid")"
# Start-up, login and the first channel change take a few seconds.
sleep 8
ticks() { awk '{ print $14 + $15 }' "/proc/$player_pid/stat"; }
hz="$(getconf CLK_TCK)"
if kill -0 "$player_pid" 2>/dev/null; then
  t0="$(ticks)"; s0="$(date +%s.%N)"
  sleep "$cpu_seconds"
  t1="$(ticks)"; s1="$(date +%s.%N)"
  # The player must have been listening the whole time: one stream open now.
  stats="$(curl -s --noproxy '*' "http://$BRIO_CONTENT_SERVER/__demo/stats" || true)"
  echo "demo broadcaster after the CPU run: $stats" >&2
  cpu="$(awk -v a="$t0" -v b="$t1" -v s="$s0" -v e="$s1" -v hz="$hz" 'BEGIN { printf "%.2f", 100 * (b - a) / hz / (e - s) }')"
  # An idle player is no measurement of a playing one.
  if ! echo "$stats" | grep -q '"open":1'; then
    echo "no stream was open at the end of the CPU run: the figure is void" >&2
    tail -5 "$work/player.out" >&2
    cpu="-1"
  fi
  kill -TERM "$player_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=""
else
  echo "the player ended early:" >&2; tail -5 "$work/player.out" >&2
  cpu="-1"
fi

grep '^switch_ms_median:' "$work/switch.out" || echo "switch_ms_median: -1 ms"
grep '^first_play_ms:' "$work/first.out" || echo "first_play_ms: -1 ms"
echo "cpu_pct_playing: $cpu %"
grep '^rss_growth_kib:' "$work/switch.out" || echo "rss_growth_kib: -1 KiB"
