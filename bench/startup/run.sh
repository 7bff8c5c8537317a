#!/bin/bash
# Start-up figures of the real player against the demo broadcaster on
# loopback, on a private X display. Builds nothing: build first
#   cmake --build build --target brio_v3 demo-broadcaster bench_stored_login
# Usage: bench/startup/run.sh [build folder] [--runs N] [--cpu-seconds N]
# Prints startup_to_stream_ms, rss_mib_playing and cpu_pct_playing.
set -u

build="build"
runs=5
cpu_seconds=60
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs="$2"; shift 2 ;;
    --cpu-seconds) cpu_seconds="$2"; shift 2 ;;
    *) build="$1"; shift ;;
  esac
done
dist="$build/dist"
login_tool="$build/bench/startup/bench_stored_login"
for f in "$dist/demo-broadcaster" "$dist/brio_v3" "$login_tool"; do
  [ -x "$f" ] || { echo "missing $f: build it first" >&2; exit 1; }
done

work="$(mktemp -d)"
demo_pid="" xvfb_pid="" player_pid=""
cleanup() {
  for pid in $player_pid $demo_pid $xvfb_pid; do kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT INT TERM
unset http_proxy https_proxy HTTP_PROXY HTTPS_PROXY all_proxy ALL_PROXY

# A private X display for the whole run.
display=
for n in $(seq 221 260); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
  Xvfb ":$n" -screen 0 1280x800x24 -noreset -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
  if [ -e "/tmp/.X11-unix/X$n" ]; then display=":$n"; break; fi
  kill "$xvfb_pid" 2>/dev/null; xvfb_pid=""
done
[ -n "$display" ] || { echo "no Xvfb" >&2; exit 1; }
export DISPLAY="$display" QT_QPA_PLATFORM=xcb BRIO_AUDIO_SINK="fakesink sync=true"

. "$(dirname "$0")/../demo.sh"
start_demo

# Connections so far to stream 2 (the stored channel: none stored, index 1).
total() {
  curl -s --noproxy '*' "http://$BRIO_CONTENT_SERVER/__demo/stats" | sed -n 's/.*"2":{"open":[0-9]*,"total":\([0-9]*\).*/\1/p'
}
now_ms() { echo $(($(date +%s%N) / 1000000)); }

# Starts the player with a fresh configuration holding the stored login.
start_player() {
  local home="$work/home$1"
  mkdir -p "$home/config/brio" "$home/run"
  chmod 700 "$home/run"
  "$login_tool" "$home/config/brio/HKEY_LOCAL_MACHINE.reg" listener brio1234 || exit 1
  chmod 600 "$home/config/brio/HKEY_LOCAL_MACHINE.reg"
  XDG_CONFIG_HOME="$home/config" XDG_RUNTIME_DIR="$home/run" "$dist/brio_v3" >"$work/player$1.out" 2>&1 &
  player_pid=$!
}
stop_player() {
  kill -TERM "$player_pid" 2>/dev/null
  for _ in $(seq 100); do kill -0 "$player_pid" 2>/dev/null || break; sleep 0.1; done
  kill -KILL "$player_pid" 2>/dev/null
  wait "$player_pid" 2>/dev/null
  player_pid=""
}

# Start-up: process start to the stream's request at the broadcaster.
times=()
for run in $(seq "$runs"); do
  before="$(total)"
  t0="$(now_ms)"
  start_player "$run"
  t1=""
  for _ in $(seq 1000); do
    if [ "$(total)" != "$before" ]; then t1="$(now_ms)"; break; fi
    kill -0 "$player_pid" 2>/dev/null || break
    sleep 0.01
  done
  if [ -n "$t1" ]; then
    times+=($((t1 - t0)))
    echo "start-up run $run: $((t1 - t0)) ms" >&2
  else
    echo "start-up run $run: no stream request" >&2; tail -5 "$work/player$run.out" >&2
  fi
  stop_player
done
if [ ${#times[@]} -gt 0 ]; then
  startup="$(printf '%s\n' "${times[@]}" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : int((v[NR / 2] + v[NR / 2 + 1]) / 2) }')"
else
  startup=-1
fi

# The player and every process it started.
family() {
  local pids="$1" next="$1"
  while [ -n "$next" ]; do
    local children=""
    for p in $next; do children="$children $(cat "/proc/$p/task/"*/children 2>/dev/null)"; done
    next="$(echo $children)"
    [ -n "$next" ] && pids="$pids $next"
  done
  echo "$pids"
}
ticks() { for p in $(family "$player_pid"); do awk '{ print $14 + $15 }' "/proc/$p/stat" 2>/dev/null; done | awk '{ s += $1 } END { print s + 0 }'; }
rss_kib() { for p in $(family "$player_pid"); do awk '/^VmRSS:/ { print $2 }' "/proc/$p/status" 2>/dev/null; done | awk '{ s += $1 } END { print s + 0 }'; }

# Playing: the normal layout, the stored channel, the ticker moving.
start_player cpu
sleep 8
cpu=-1 rss=-1
if kill -0 "$player_pid" 2>/dev/null; then
  hz="$(getconf CLK_TCK)"
  c0="$(ticks)"; s0="$(date +%s.%N)"
  sleep "$cpu_seconds"
  c1="$(ticks)"; s1="$(date +%s.%N)"
  rss="$(awk -v k="$(rss_kib)" 'BEGIN { printf "%.1f", k / 1024 }')"
  cpu="$(awk -v a="$c0" -v b="$c1" -v s="$s0" -v e="$s1" -v hz="$hz" 'BEGIN { printf "%.2f", 100 * (b - a) / hz / (e - s) }')"
  stats="$(curl -s --noproxy '*' "http://$BRIO_CONTENT_SERVER/__demo/stats")"
  echo "$stats" | grep -q '"2":{"open":1' || echo "warning: the stored channel was not playing at the end: $stats" >&2
else
  echo "the player ended early:" >&2; tail -5 "$work/playercpu.out" >&2
fi
stop_player

echo "startup_to_stream_ms: $startup ms"
echo "rss_mib_playing: $rss MiB"
echo "cpu_pct_playing: $cpu %"
