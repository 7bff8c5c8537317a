#!/usr/bin/env bash
# Installs what is missing, builds Brio, then runs the player ("run") or every test ("test").
#   bash tools/setup.sh run     # install, build, start the player
#   bash tools/setup.sh test    # install, build, run all tests
set -euo pipefail
mode="${1:-}"
case "$mode" in run|test) ;; *) echo "usage: $0 run|test" >&2; exit 2 ;; esac

top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$top"

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)

mapfile -t wanted < <(grep -v -E '^\s*(#|$)' tools/debian-packages.txt)
missing=()
for pkg in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
done
if [ "${#missing[@]}" -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="${BRIO_BUILD_TYPE:-RelWithDebInfo}"
cmake --build build --parallel "$(nproc)"

if [ "$mode" = test ]; then
  cd build
  exec ctest --output-on-failure --timeout 600 -j "$(nproc)"
fi

# run: the demo broadcaster stands in for the broadcaster's servers, unless
# BRIO_CONTENT_SERVER already points the player at other ones.
demo_out="$(mktemp)"
demo_pid=""
stop_demo() {
  if [ -n "$demo_pid" ]; then
    kill "$demo_pid" 2>/dev/null || true
    wait "$demo_pid" 2>/dev/null || true
  fi
  rm -f "$demo_out"
}
trap stop_demo EXIT

# Starts it with the given ports; true once it has printed its assignments.
start_demo() {
  build/dist/demo-broadcaster "$@" >"$demo_out" &
  demo_pid=$!
  for _ in $(seq 100); do
    grep -q '^$' "$demo_out" && return 0
    if ! kill -0 "$demo_pid" 2>/dev/null; then
      wait "$demo_pid" 2>/dev/null || true
      demo_pid=""
      return 1
    fi
    sleep 0.1
  done
  return 1
}

if [ -z "${BRIO_CONTENT_SERVER:-}" ]; then
  if ! start_demo --port 8080 --tls-port 8443; then
    echo "Ports 8080/8443 are taken: starting the demo broadcaster on free ports." >&2
    start_demo --port 0 --tls-port 0 || { echo "The demo broadcaster did not start." >&2; exit 1; }
  fi
  while IFS= read -r line; do
    [ -n "$line" ] || break
    export "${line?}"
  done <"$demo_out"
  echo "Demo broadcaster on ${BRIO_CONTENT_SERVER}; log in as listener / brio1234." >&2
fi

status=0
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: the player plays on a virtual X display (Xvfb) for a while and keeps screenshots." >&2
  xvfb-run -a -s "-screen 0 1280x800x24 -noreset" bash tools/demo-headless.sh || status=$?
else
  build/dist/brio_v3 || status=$?
fi
exit "$status"
