#!/bin/bash
# The whole player end to end on a private X display with a tray and a
# session bus of its own (run under dbus-run-session): a fresh settings
# folder, the demo broadcaster, a login typed into the dialog, the skinned
# window playing the stored channel, key "3", key "M" to the small layout
# and back, MPRIS metadata, a message sent from the message window,
# on-demand media from the contents window's page,
# through MPRIS OpenUri and through a second start, Quit, and
# what the settings file holds afterwards. Screenshots go to the screens
# folder. Arguments: the program folder (dist), the screens folder.
set -u
dist=$1
screens=$2
work=$(mktemp -d)
xvfb_pid= tray_pid= server_pid= player_pid=
cleanup() {
  for pid in $player_pid $tray_pid $server_pid $xvfb_pid; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  [ -f "$work/player.log" ] && { echo "--- player output"; tail -20 "$work/player.log"; }
  exit 1
}
step() { echo "== $*"; }
# Waits up to $1 seconds for the command that follows to succeed.
wait_for() {
  local seconds=$1; shift
  local tries=$((seconds * 5))
  for _ in $(seq "$tries"); do "$@" >/dev/null 2>&1 && return 0; sleep 0.2; done
  "$@" >/dev/null 2>&1
}

[ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || fail "no session bus: run this under dbus-run-session"
mkdir -p "$screens"
unset http_proxy https_proxy HTTP_PROXY HTTPS_PROXY all_proxy ALL_PROXY
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/run
mkdir -p "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME/brio" && chmod 700 "$XDG_RUNTIME_DIR"

. "$(dirname "$0")/../support/xvfb.sh"
start_xvfb 181 220 1280x800x24
[ -n "$display" ] || fail "no Xvfb"
export DISPLAY=$display QT_QPA_PLATFORM=xcb LANG=C.UTF-8 LC_ALL= LC_MESSAGES=
export BRIO_AUDIO_SINK="fakesink sync=true"

step "tray host"
trayer --edge top --align right --widthtype pixel --width 120 --height 24 >"$work/trayer.log" 2>&1 &
tray_pid=$!

step "demo broadcaster"
"$dist/demo-broadcaster" --port 0 --tls-port 0 >"$work/server.out" 2>"$work/server.err" &
server_pid=$!
wait_for 10 grep -q '^$' "$work/server.out" || fail "the demo broadcaster did not start: $(cat "$work/server.err")"
while IFS= read -r line; do
  case "$line" in BRIO_*=*) export "${line?}";; esac
done <"$work/server.out"
[ -n "${BRIO_CONTENT_SERVER:-}" ] || fail "the demo broadcaster printed no servers"
stats() { curl -s --noproxy '*' "http://$BRIO_CONTENT_SERVER/__demo/stats"; }
# The number of listeners of stream $1 (channel index + 1) right now.
listening() { stats | sed -n "s/.*\"$1\":{\"open\":\([0-9]*\).*/\1/p"; }
listening_on() { [ "$(listening "$1")" = "1" ]; }
left_channel3_now() { [ "$(listening 3)" = "0" ]; }
mpris_get() {
  gdbus call --session --dest org.mpris.MediaPlayer2.brio --object-path /org/mpris/MediaPlayer2 \
    --method org.freedesktop.DBus.Properties.Get org.mpris.MediaPlayer2.Player "$1"
}
shot() {  # $1 file name, $2 window id
  eval "$(xdotool getwindowgeometry --shell "$2")"
  gst-launch-1.0 -q ximagesrc display-name="$DISPLAY" use-damage=false num-buffers=1 \
    startx="$X" starty="$Y" endx=$((X + WIDTH - 1)) endy=$((Y + HEIGHT - 1)) \
    ! videoconvert ! pngenc ! filesink location="$screens/$1" >/dev/null 2>&1 || echo "note: no screenshot $1"
}

# A fresh settings folder: only the installed version, as the installer
# leaves it, so the version check asks for no update.
printf 'Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\miniQIV]\n"up_ver_v3"=dword:00000c83\n' \
  >"$XDG_CONFIG_HOME/brio/HKEY_LOCAL_MACHINE.reg"
chmod 600 "$XDG_CONFIG_HOME/brio/HKEY_LOCAL_MACHINE.reg"

step "player, login typed into the dialog"
"$dist/brio_v3" >"$work/player.log" 2>&1 &
player_pid=$!
login=$(timeout 30 xdotool search --sync --name '^QIV Brio - Login$' | head -1)
[ -n "$login" ] || fail "no login dialog"
xdotool windowfocus --sync "$login"
sleep 0.5                                      # the focus timer puts the caret in the ID field
xdotool type --delay 20 "listener"
xdotool key Tab
xdotool type --delay 20 "brio1234"
sleep 0.3
xdotool key Return

step "skinned window"
window=$(timeout 30 xdotool search --sync --onlyvisible --name '^QIV Brio v3' | head -1)
[ -n "$window" ] || fail "no main window"
# No channel stored: the second channel (index 1), whose stream is "2".
wait_for 20 listening_on 2 || fail "the stored channel is not being played: $(stats)"
echo "stats: $(stats)"
sleep 1
shot normal_layout.png "$window"

step "key 3"
xdotool windowfocus --sync "$window"
xdotool key 3
wait_for 20 listening_on 3 || fail "channel 3 is not being played after key 3: $(stats)"
left_channel2() { [ "$(listening 2)" = "0" ]; }
wait_for 10 left_channel2 || fail "the stored channel is still played after the switch: $(stats)"
title_has_channel3() { xdotool getwindowname "$window" | grep -q '^QIV Brio v3 - \[Classic Garden\]'; }
wait_for 15 title_has_channel3 || fail "window title: $(xdotool getwindowname "$window")"
title=$(xdotool getwindowname "$window")
programme=${title#QIV Brio v3 - \[Classic Garden\]}
echo "window title: $title"
[ -n "$programme" ] || fail "the window title names no programme: $title"
metadata_names_it() { mpris_get Metadata | grep -qF "'xesam:title': <'$programme'>"; }
wait_for 5 metadata_names_it || fail "MPRIS metadata: $(mpris_get Metadata)"
mpris_get Metadata | grep -qF "'xesam:artist': <['Classic Garden']>" || fail "MPRIS artist: $(mpris_get Metadata)"
mpris_get PlaybackStatus | grep -q Playing || fail "MPRIS status: $(mpris_get PlaybackStatus)"
shot normal_layout_channel3.png "$window"

step "contents window: a programme link in its page plays on demand"
xdotool mousemove --window "$window" 371 252 click 1   # the skin's contents button
contents=$(timeout 15 xdotool search --sync --onlyvisible --name '^QIV Brio - Contents View$' | head -1)
[ -n "$contents" ] || fail "no contents window"
title_aod_ch1() { xdotool getwindowname "$window" | grep -q '^QIV Brio v3 - \[AOD\]ch1\.mp3$'; }
# The page shows once loaded; its first programme link is near the top left.
for _ in $(seq 15); do
  xdotool mousemove --window "$contents" 110 76 click 1
  wait_for 1 title_aod_ch1 && break
done
title_aod_ch1 || fail "no on-demand title after the contents link: $(xdotool getwindowname "$window")"
wait_for 10 left_channel3_now || fail "channel 3 still played on demand: $(stats)"
shot contents.png "$contents"
xdotool windowfocus --sync "$window"
xdotool key 3
wait_for 20 listening_on 3 || fail "channel 3 is not played again after key 3: $(stats)"

step "message window: a message typed and sent reaches the board"
xdotool mousemove --window "$window" 347 252 click 1   # the skin's write button
compose=$(timeout 15 xdotool search --sync --onlyvisible --name '^QIV Brio - Message View$' | head -1)
[ -n "$compose" ] || fail "no message window"
xdotool mousemove --window "$compose" 150 60 click 1
xdotool type --delay 20 "hello brio"
xdotool mousemove --window "$compose" 84 126 click 1   # the skin's send button
board_written() { stats | grep -q '"board_write":1'; }
wait_for 10 board_written || fail "nothing written to the board: $(stats)"
shot message_sent.png "$compose"
xdotool windowfocus --sync "$compose"; xdotool key Escape

step "key M: the small layout and back, then small again for the exit"
height() { eval "$(xdotool getwindowgeometry --shell "$window")"; echo "$HEIGHT"; }
normal_height=$(height)
is_small() { [ "$(height)" -lt "$normal_height" ]; }
is_normal() { [ "$(height)" -eq "$normal_height" ]; }
press_m() { xdotool windowfocus --sync "$window"; xdotool key m; }
press_m
wait_for 10 is_small || fail "no small layout after M (height $(height), normal $normal_height)"
sleep 0.5
shot small_layout.png "$window"
press_m
wait_for 10 is_normal || fail "no normal layout after the second M (height $(height))"
press_m
wait_for 10 is_small || fail "no small layout after the third M"

step "MPRIS PlayPause: the live channel stops, then plays again"
mpris_call() {
  gdbus call --session --dest org.mpris.MediaPlayer2.brio --object-path /org/mpris/MediaPlayer2 --method "$@"
}
mpris_call org.mpris.MediaPlayer2.Player.PlayPause >/dev/null || fail "PlayPause not accepted"
left_channel3() { [ "$(listening 3)" = "0" ]; }
wait_for 10 left_channel3 || fail "channel 3 still played after PlayPause: $(stats)"
stopped() { mpris_get PlaybackStatus | grep -q Stopped; }
wait_for 5 stopped || fail "MPRIS status after PlayPause: $(mpris_get PlaybackStatus)"
mpris_call org.mpris.MediaPlayer2.Player.PlayPause >/dev/null || fail "PlayPause not accepted"
wait_for 15 listening_on 3 || fail "channel 3 not played again after the second PlayPause: $(stats)"
mpris_get PlaybackStatus | grep -q Playing || fail "MPRIS status: $(mpris_get PlaybackStatus)"

step "on demand: a streaming-media link through MPRIS OpenUri, then key 3 back to the live channel"
mpris_call org.mpris.MediaPlayer2.Player.OpenUri "mms://$BRIO_CONTENT_SERVER/aod/ch5.mp3" >/dev/null ||
  fail "OpenUri not accepted"
title_on_demand() { xdotool getwindowname "$window" | grep -q '^QIV Brio v3 - \[AOD\].'; }
wait_for 20 title_on_demand || fail "window title on demand: $(xdotool getwindowname "$window")"
echo "window title: $(xdotool getwindowname "$window")"
wait_for 10 left_channel3 || fail "channel 3 still played on demand: $(stats)"
seekable() { mpris_get CanSeek | grep -q true; }
wait_for 5 seekable || fail "MPRIS CanSeek on demand: $(mpris_get CanSeek)"
xdotool windowfocus --sync "$window"
xdotool key 3
wait_for 20 listening_on 3 || fail "channel 3 is not played again after key 3: $(stats)"
wait_for 15 title_has_channel3 || fail "window title after key 3: $(xdotool getwindowname "$window")"

step "a second start naming a medium hands it to the running player"
"$dist/brio_v3" "mms://$BRIO_CONTENT_SERVER/aod/ch6.mp3" >"$work/second.log" 2>&1 ||
  fail "the second start ended with $?: $(cat "$work/second.log")"
title_second_medium() { xdotool getwindowname "$window" | grep -q '^QIV Brio v3 - \[AOD\]ch6\.mp3$'; }
wait_for 20 title_second_medium || fail "window title after the second start: $(xdotool getwindowname "$window")"
xdotool windowfocus --sync "$window"
xdotool key 3
wait_for 20 listening_on 3 || fail "channel 3 is not played again after key 3: $(stats)"

step "volume through MPRIS, then Quit"
gdbus call --session --dest org.mpris.MediaPlayer2.brio --object-path /org/mpris/MediaPlayer2 \
  --method org.freedesktop.DBus.Properties.Set org.mpris.MediaPlayer2.Player Volume '<0.42>' >/dev/null ||
  fail "volume not set"
gdbus call --session --dest org.mpris.MediaPlayer2.brio --object-path /org/mpris/MediaPlayer2 \
  --method org.mpris.MediaPlayer2.Quit >/dev/null || fail "Quit not accepted"
timeout 15 tail --pid="$player_pid" -f /dev/null || fail "the player did not end after Quit"
wait "$player_pid"
echo "player ended with $?"
player_pid=

hive=$XDG_CONFIG_HOME/brio/HKEY_LOCAL_MACHINE.reg
for line in '"channel"=dword:00000002' '"volume"=dword:0000002a' '"option8"=dword:00000001'; do
  grep -qF "$line" "$hive" || fail "the settings file lacks $line: $(cat "$hive")"
done
echo "screenshots in $screens"
echo PASS
