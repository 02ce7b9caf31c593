#!/usr/bin/env bash
# Builds every libFuzzer harness with clang and runs each in turn, one job at a time.
#   tools/fuzz-all.sh [SECONDS_EACH]             run each harness for a time (default 60)
#   FUZZ_RUNS=1000000 tools/fuzz-all.sh          run each harness for a number of executions instead
#   FUZZ_RUNS=1000000 tools/fuzz-all.sh 3600     ... but stop a harness after an hour if it is not there
#   FUZZ_ONLY="rtf_reader_fuzz picture_fuzz" ... only these
#   FUZZ_TIMEOUT=3 ...                           seconds an input may take (default 1); a picture at the
#                                                size limit takes about 2.5 s under the sanitizers
# Each harness runs in one process (one job), niced, one after another: the machine is shared.
# The seeds and dictionaries in fuzz/ are read, never written: new inputs go to
# $FUZZ_DIR/corpus/NAME and crashes to $FUZZ_DIR/findings/NAME. Prints one line per harness:
# name, executions, seconds, result.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
time_cap="${1:-}"
build="${FUZZ_BUILD_DIR:-$PWD/build-fuzz}"
out="${FUZZ_DIR:-$build/fuzz-out}"
harnesses=(project_reader_fuzz profile_fuzz rtf_reader_fuzz picture_fuzz controller_file_fuzz scan_file_fuzz
  serial_reply_fuzz serial_frame_fuzz fleet_file_fuzz values_file_fuzz)
[[ -n "${FUZZ_ONLY:-}" ]] && read -r -a harnesses <<<"$FUZZ_ONLY"

# Seeds and dictionary of a harness.
seeds() {
  case "$1" in
  project_reader_fuzz) echo "project project" ;;
  profile_fuzz) echo "profile profile" ;;
  rtf_reader_fuzz) echo "rtf rtf" ;;
  picture_fuzz) echo "picture picture" ;;
  controller_file_fuzz) echo "controller_file -" ;;
  scan_file_fuzz) echo "scan_file -" ;;
  serial_reply_fuzz) echo "serial_reply serial" ;;
  serial_frame_fuzz) echo "serial_frame serial" ;;
  fleet_file_fuzz) echo "fleet_file toml" ;;
  values_file_fuzz) echo "values_file values" ;;
  esac
}

CC="${CC:-clang}" CXX="${CXX:-clang++}" cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DLEDSMITH_BUILD_FUZZ=ON >/dev/null
cmake --build "$build" -j"${FUZZ_BUILD_JOBS:-2}" --target "${harnesses[@]}" >/dev/null

# An undefined-behaviour report stops the run and leaves its input, as a crash does.
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"

status=0
for h in "${harnesses[@]}"; do
  read -r corpus dict <<<"$(seeds "$h")"
  mkdir -p "$out/corpus/$h" "$out/findings/$h"
  args=(-timeout="${FUZZ_TIMEOUT:-1}" -rss_limit_mb=2048 -print_final_stats=1
    -artifact_prefix="$out/findings/$h/")
  [[ "$dict" != "-" ]] && args+=(-dict="fuzz/dict/$dict.dict")
  # The time a harness may take: SECONDS, or with FUZZ_RUNS the optional cap; shared by its segments.
  limit=$seconds
  [[ -n "${FUZZ_RUNS:-}" ]] && limit=$time_cap
  log="$out/$h.log"
  start=$(date +%s)
  total=0
  note=""
  result=ok
  # A niced process on a loaded machine can be held off the processor for a second: a timeout
  # whose input runs at once when tried again is noted, set aside, and the run goes on.
  # Up to 50 such timeouts are set aside; a run that stops before its count says so.
  for ((segment = 1; segment <= 50; segment++)); do
    runs=()
    [[ -n "${FUZZ_RUNS:-}" ]] && runs=(-runs=$((FUZZ_RUNS - total)))
    if [[ -n "$limit" ]]; then
      left=$((limit - ($(date +%s) - start)))
      ((left > 0)) || break
      runs+=(-max_total_time="$left")
    fi
    if nice "$build/bin/$h" "${args[@]}" "${runs[@]}" "$out/corpus/$h" "fuzz/corpus/$corpus" >"$log.$segment" 2>&1; then
      failed=0
    else
      failed=1
    fi
    cat "$log.$segment" >>"$log.all"
    mv "$log.$segment" "$log"
    execs=$(grep -ao 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1)
    total=$((total + ${execs:-0}))
    ((failed)) || break
    artifact=$(grep -o "Test unit written to .*" "$log" | sed 's/Test unit written to //' | tail -1)
    if [[ "$(basename "${artifact:-x}")" == timeout-* ]] && timeout 10 "$build/bin/$h" -timeout="${FUZZ_TIMEOUT:-1}" "$artifact" >/dev/null 2>&1; then
      mkdir -p "$out/findings/$h/unreproduced"
      mv "$artifact" "$out/findings/$h/unreproduced/"
      note="$note (timeout at $total did not reproduce)"
      [[ -n "${FUZZ_RUNS:-}" ]] || break
      continue
    fi
    result="FAILED (see $log and $out/findings/$h)"
    status=1
    break
  done
  [[ "$result" == ok && -n "${FUZZ_RUNS:-}" && $total -lt $FUZZ_RUNS ]] && result="stopped short of $FUZZ_RUNS"
  echo "$h $total executions $(($(date +%s) - start)) s $result$note"
done
exit $status
