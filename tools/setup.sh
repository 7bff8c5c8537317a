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

# run
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: starting the player on a virtual X display (Xvfb)." >&2
  exec xvfb-run -a -s "-screen 0 1280x800x24 -noreset" build/dist/brio_v3
fi
exec build/dist/brio_v3
