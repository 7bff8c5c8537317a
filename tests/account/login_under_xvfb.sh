#!/bin/bash
# The login dialog typed into by xdotool on a private Xvfb, against the demo
# broadcaster; then the next start logs in automatically with the stored,
# scrambled password. Arguments: the probe, the program folder (dist).
set -u
probe=$1
dist=$2
work=$(mktemp -d)
xvfb_pid=
server_pid=
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

unset http_proxy https_proxy HTTP_PROXY HTTPS_PROXY all_proxy ALL_PROXY
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/run
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

. "$(dirname "$0")/../support/xvfb.sh"
start_xvfb 140 180 1024x768x24
[ -n "$display" ] || fail "no Xvfb"
export DISPLAY=$display QT_QPA_PLATFORM=xcb LANG=ko_KR.UTF-8

"$dist/demo-broadcaster" --port 0 --tls-port 0 >"$work/server.out" 2>&1 &
server_pid=$!
for _ in $(seq 100); do grep -q '^BRIO_CA_FILE=' "$work/server.out" && break; sleep 0.1; done
while IFS= read -r line; do
  case "$line" in BRIO_*=*) export "${line?}";; esac
done <"$work/server.out"
[ -n "${BRIO_LOGIN_SERVER:-}" ] || fail "the demo broadcaster did not start"

# First start: the dialog, typed into.
"$probe" "$dist/res" >"$work/first.out" 2>"$work/first.err" &
probe_pid=$!
window=$(timeout 20 xdotool search --sync --name '^QIV Brio - Login$' | head -1)
[ -n "$window" ] || fail "no login dialog"
xdotool windowfocus --sync "$window"
sleep 0.5                                      # the 100 ms focus timer puts the caret in the ID field
xdotool type --delay 20 "listener"
xdotool key Tab
xdotool type --delay 20 "brio1234"
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove $((X + 124 + 20)) $((Y + 136 + 9)) click 1   # 자동 로그인
sleep 0.3
xdotool key Return
timeout 20 tail --pid=$probe_pid -f /dev/null
wait $probe_pid
first=$?
cat "$work/first.out"
[ $first -eq 0 ] || fail "first start ended with $first: $(cat "$work/first.err")"
grep -qx 'dialog ok listener' "$work/first.out" || fail "no dialog login"

hive=$XDG_CONFIG_HOME/brio/HKEY_LOCAL_MACHINE.reg
grep -q '"option2"=dword:00000001' "$hive" || fail "automatic login not stored"
grep -q '"passwd"="..*"' "$hive" || fail "no password stored"
grep -q 'brio1234' "$hive" && fail "the password is stored readable"

# Next start: automatic login, no window.
timeout 30 "$probe" "$dist/res" >"$work/next.out" 2>&1
next=$?
cat "$work/next.out"
[ $next -eq 0 ] && grep -qx 'auto ok' "$work/next.out" || fail "no automatic login on the next start"
echo PASS
