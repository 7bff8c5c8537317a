# Starts a private Xvfb on the first free display number in FIRST..LAST with
# a screen of SIZE (e.g. 1280x800x24); sets display (":N", empty when none
# started) and xvfb_pid. Sourced by the display test scripts; needs $work.
start_xvfb() {
  local first=$1 last=$2 size=$3 n
  display=
  for n in $(seq "$first" "$last"); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 "$size" -noreset -nolisten tcp >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
    if [ -e "/tmp/.X11-unix/X$n" ]; then display=":$n"; return 0; fi
    kill "$xvfb_pid" 2>/dev/null; xvfb_pid=
  done
  return 1
}
