#!/usr/bin/env bash
# Start-up time and memory of the editor with the sample project, on a virtual screen: the time
# from launch until the main window is mapped, and the resident memory (now and peak) once it has
# settled. A bare Qt window (bench/startup/bare_qt_window.cpp) is started the same way in the same
# run, so the ratio tells the editor's own work from what Qt and the X server take for any window.
# bench/startup/launch_timer starts each and waits for the server's map event: xdotool's --sync
# polls every half second, which swamps the figure, and a tight xdotool loop floods the server
# with connections the program being timed then fails to make. Runs N times (default 5) each and
# prints each run and the medians.
#   bash bench/editor_startup.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build=${1:-build}
runs=${2:-5}
bin="$build/bin"
[[ -x "$bin/ledsmith" ]] || { echo "no editor at $bin/ledsmith (build it first)" >&2; exit 1; }
cmake --build "$build" --target bare_qt_window launch_timer >/dev/null ||
  { echo "cannot build bare_qt_window and launch_timer (launch_timer needs libxcb1-dev)" >&2; exit 1; }

if [[ -z "${DISPLAY:-}" ]]; then
  exec xvfb-run -a -s "-screen 0 1600x1000x24" bash "$0" "$build" "$runs"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Starts "$@" and waits until its window is mapped; sets `pid` and `ms` (milliseconds from launch).
launch() {
  local out
  out=$("$bin/launch_timer" "$@" 2>"$work/launch.log") || { cat "$work/launch.log" >&2; exit 1; }
  read -r ms pid <<<"$out"
}

stop() {
  kill "$pid"
  # Not our child (launch_timer started it): wait until it has ended (or is a zombie nobody reaps)
  # before the next start.
  for ((t = 0; t < 1000; t++)); do
    state=$(awk '/^State:/ {print $2}' "/proc/$pid/status" 2>/dev/null || true)
    [[ -z "$state" || "$state" == Z ]] && return
    sleep 0.01
  done
}

median() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

editor=()
bare=()
for ((i = 1; i <= runs; i++)); do
  app="$work/run$i"
  mkdir -p "$app"
  cp "$bin/led.ctl" "$app/"
  cp -r "$bin/zx" "$bin/sample" "$app/"
  launch "$bin/ledsmith" --app-dir "$app" "$app/sample/sample.led"
  editor+=("$ms")
  sleep 1
  rss=$(awk '/VmRSS/ {print $2}' "/proc/$pid/status")
  hwm=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")
  stop
  launch "$bin/bare_qt_window"
  bare+=("$ms")
  stop
  printf 'run %d: editor window after %s ms, resident %d KiB (peak %d KiB); bare Qt window after %s ms\n' \
    "$i" "${editor[-1]}" "$rss" "$hwm" "${bare[-1]}"
done
e=$(median "${editor[@]}")
b=$(median "${bare[@]}")
printf 'median start-up over %d runs: editor %s ms, bare Qt window %s ms, ratio %s\n' \
  "$runs" "$e" "$b" "$(awk -v e="$e" -v b="$b" 'BEGIN { if (b > 0) printf "%.1f", e / b; else print "n/a" }')"
