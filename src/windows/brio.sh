#!/bin/sh
# Starts the player from its program folder, which lies next to this launcher's folder.
here=$(dirname "$(readlink -f "$0")")
exec "$here/../lib/brio/brio_v3" "$@"
