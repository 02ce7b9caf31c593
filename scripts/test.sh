#!/usr/bin/env bash
# Set up, build and run every test; then the same tests under AddressSanitizer and
# UndefinedBehaviorSanitizer (skip those with LEDSMITH_NO_SANITIZE=1).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup-debian.sh"
"$root/scripts/check-format.sh"

BUILD_DIR=$root/build "$root/scripts/build.sh"
ctest --test-dir "$root/build" --output-on-failure -j "$(nproc)"

if [ "${LEDSMITH_NO_SANITIZE:-0}" != 1 ]; then
  BUILD_DIR=$root/build-asan BUILD_TYPE=Debug "$root/scripts/build.sh" -DLEDSMITH_SANITIZE=ON
  export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1
  log=$(mktemp)
  trap 'rm -f "$log"' EXIT
  if ! ctest --test-dir "$root/build-asan" --output-on-failure -j "$(nproc)" 2>&1 | tee "$log"; then
    # LeakSanitizer's own tracer crashes now and then while it stops a test process whose tests
    # have all passed (a fault of the sanitizer with this C library, seen in the widget tests when
    # both cores are busy). Only then are the failed tests run again, alone, up to three times; any
    # other failure stands.
    grep -q "LeakSanitizer has encountered a fatal error" "$log" || exit 1
    echo "LeakSanitizer's tracer failed; running the failed tests again" >&2
    ctest --test-dir "$root/build-asan" --output-on-failure --rerun-failed --repeat until-pass:3
  fi
fi
