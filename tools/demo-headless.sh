#!/usr/bin/env bash
# The player on a machine without a display: run inside xvfb-run by
# tools/setup.sh with the demo broadcaster's BRIO_* assignments exported.
# It logs in with the demo account, plays for a while (BRIO_DEMO_SECONDS,
# 30 by default), keeps screenshots and ends the player the normal way.
# A settings folder of its own keeps the listener's settings untouched.
set -u
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
dist="$top/build/dist"
screens="$top/build/screens/run"
seconds="${BRIO_DEMO_SECONDS:-30}"
mkdir -p "$screens"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$XDG_CONFIG_HOME/brio" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
# As the installer leaves it: the updater's version, so no update is offered.
printf 'Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\miniQIV]\n"up_ver_v3"=dword:00000c83\n' \
  >"$XDG_CONFIG_HOME/brio/HKEY_LOCAL_MACHINE.reg"

shot() {  # $1 file name, $2 window id
  eval "$(xdotool getwindowgeometry --shell "$2")"
  gst-launch-1.0 -q ximagesrc display-name="$DISPLAY" use-damage=false num-buffers=1 \
    startx="$X" starty="$Y" endx=$((X + WIDTH - 1)) endy=$((Y + HEIGHT - 1)) \
    ! videoconvert ! pngenc ! filesink location="$screens/$1" >/dev/null 2>&1
}

"$dist/brio_v3" &
player=$!
login=$(timeout 30 xdotool search --sync --name '^QIV Brio - Login$' | head -1)
if [ -z "$login" ]; then
  echo "The login dialog did not appear." >&2
  kill "$player" 2>/dev/null
  exit 1
fi
shot login.png "$login"
xdotool windowfocus --sync "$login"
sleep 0.5
xdotool type --delay 20 "listener"
xdotool key Tab
xdotool type --delay 20 "brio1234"
xdotool key Return
window=$(timeout 30 xdotool search --sync --onlyvisible --name '^QIV Brio v3' | head -1)
if [ -z "$window" ]; then
  echo "The player's window did not appear." >&2
  kill "$player" 2>/dev/null
  exit 1
fi
echo "Playing for $seconds s: $(xdotool getwindowname "$window")"
sleep "$((seconds / 2))"
shot playing.png "$window"
xdotool windowfocus --sync "$window"
xdotool key 3
sleep "$((seconds - seconds / 2))"
shot channel3.png "$window"
echo "Now: $(xdotool getwindowname "$window")"
"$top/build/tools/brio-send" exit >/dev/null
wait "$player"
echo "Screenshots are in $screens"
