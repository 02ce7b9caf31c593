#!/usr/bin/env bash
# Start-up time and memory of the editor with the sample project, on a virtual screen:
# the time from launch until the main window is mapped, and the resident memory (now and peak)
# once it has settled. Runs N times (default 5) and prints each run and the median.
#   bash bench/editor_startup.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build=${1:-build}
runs=${2:-5}
bin="$build/bin"
[[ -x "$bin/ledsmith" ]] || { echo "no editor at $bin/ledsmith (build it first)" >&2; exit 1; }
command -v xdotool >/dev/null || { echo "needs xdotool" >&2; exit 1; }

if [[ -z "${DISPLAY:-}" ]]; then
  exec xvfb-run -a -s "-screen 0 1600x1000x24" bash "$0" "$build" "$runs"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
times=()
for ((i = 1; i <= runs; i++)); do
  app="$work/run$i"
  mkdir -p "$app"
  cp "$bin/led.ctl" "$app/"
  cp -r "$bin/zx" "$bin/sample" "$app/"
  start=$(date +%s%N)
  "$bin/ledsmith" --app-dir "$app" "$app/sample/sample.led" >/dev/null 2>&1 &
  pid=$!
  xdotool search --sync --onlyvisible --pid "$pid" --name "LED" >/dev/null
  mapped=$(date +%s%N)
  sleep 1
  rss=$(awk '/VmRSS/ {print $2}' "/proc/$pid/status")
  hwm=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  ms=$(((mapped - start) / 1000000))
  times+=("$ms")
  printf 'run %d: window after %d ms, resident %d KiB (peak %d KiB)\n' "$i" "$ms" "$rss" "$hwm"
done
median=$(printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}')
printf 'median start-up: %d ms over %d runs\n' "$median" "$runs"
