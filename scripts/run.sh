#!/usr/bin/env bash
# The main job: set up, build, compile the bundled sample project into the card's files, then open
# the editor on it. Without a display the editor runs under a virtual one (xvfb-run); set
# LEDSMITH_NO_EDITOR=1 to stop after compiling.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup-debian.sh"
"$root/scripts/build.sh"
bin=${BUILD_DIR:-$root/build}/bin

"$bin/ledsmith-cli" show "$bin/sample/sample.led"
"$bin/ledsmith-cli" compile "$bin/sample/sample.led"
"$bin/ledsmith-cli" inspect "$bin/tmp/prg1/prg1.prz" | sed -n 1,20p

[ "${LEDSMITH_NO_EDITOR:-0}" = 1 ] && exit 0
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: starting the editor on a virtual screen (xvfb-run). Close it with Ctrl+C;" \
       "it saves the project on the way out. Set DISPLAY to see it on a real desktop." >&2
  exec xvfb-run -a -s "-screen 0 1600x1000x24" "$bin/ledsmith" "$bin/sample/sample.led"
fi
exec "$bin/ledsmith" "$bin/sample/sample.led"
