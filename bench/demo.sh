# Starts the demo broadcaster on free ports and exports its BRIO_* server
# addresses. Sourced by the benchmark scripts; needs $dist and $work, sets
# $demo_pid (the caller stops it).
start_demo() {
  # The demo broadcaster prints its BRIO_* assignments, then an empty line.
  "$dist/demo-broadcaster" --port 0 --tls-port 0 >"$work/demo.out" 2>"$work/demo.err" &
  demo_pid=$!
  i=0
  until grep -q '^$' "$work/demo.out" 2>/dev/null; do
    i=$((i + 1))
    if [ $i -gt 100 ] || ! kill -0 "$demo_pid" 2>/dev/null; then
      echo "the demo broadcaster did not start" >&2
      cat "$work/demo.err" >&2
      exit 1
    fi
    sleep 0.1
  done
  while IFS= read -r line; do
    [ -n "$line" ] || break
    export "$line"
  done <"$work/demo.out"
}
