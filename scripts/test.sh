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
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir "$root/build-asan" --output-on-failure -j "$(nproc)"
fi
