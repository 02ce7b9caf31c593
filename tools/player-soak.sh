#!/usr/bin/env bash
# The preview player left playing: its resident memory must stay flat.
#   tools/player-soak.sh [SECONDS] [PROJECT.led]     default 600 s, the sample project
# Compiles the project into a folder of its own, plays every program in a loop on the offscreen
# platform at the player's own zoom, samples the player's resident memory every 5 s and
# prints the samples. Fails when the player dies, or when memory after the first minute (fonts,
# caches and the first round of every program are loaded by then) grows by more than 4 MiB.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-600}"
build="${BUILD_DIR:-$PWD/build}"
[[ -f "$build/build.ninja" ]] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j2 --target ledsmith-cli ledsmith-player ledsmith_data >/dev/null

home=$(mktemp -d)
trap 'kill "${player:-0}" 2>/dev/null || true; rm -rf "$home"' EXIT
cp -r "$build/bin/led.ctl" "$build/bin/zx" "$home/"
cp -r "$build/bin/sample" "$home/sample"
project="${2:-$home/sample/sample.led}"
LEDSMITH_HOME="$home" "$build/bin/ledsmith-cli" compile --quiet "$project"

QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" LEDSMITH_HOME="$home" "$build/bin/ledsmith-player" "$home/tmp" &
player=$!
rss() { awk '/^VmRSS:/ { print $2 }' "/proc/$player/status" 2>/dev/null || echo 0; }

samples=()
for ((t = 0; t <= seconds; t += 5)); do
  if ! kill -0 "$player" 2>/dev/null; then
    echo "player-soak: the player stopped after $t s" >&2
    exit 1
  fi
  samples+=("$(rss)")
  sleep 5
done
cpu=$(awk '{ printf "%.1f", ($14 + $15) / 100 }' "/proc/$player/stat")

# The first minute loads fonts, caches and every program once; from then on memory must be flat.
warm=${samples[12]:-${samples[-1]}}
last=${samples[-1]}
high=$warm
for ((i = 12; i < ${#samples[@]}; i++)); do ((samples[i] > high)) && high=${samples[i]}; done
echo "player-soak: ${seconds} s, ${#samples[@]} samples (KiB): start ${samples[0]}, after 60 s $warm," \
  "highest after 60 s $high, last $last; growth after 60 s $((last - warm)) KiB; cpu ${cpu} s"
echo "samples: ${samples[*]}"
if ((high - warm > 4096)); then
  echo "player-soak: memory grew by $((high - warm)) KiB after the first minute" >&2
  exit 1
fi
