#!/usr/bin/env bash
# The kill tests at length: ROUNDS kills (default 300) of each kind of write, then the summary.
#   tools/kill-soak.sh [ROUNDS]    (after a build in $BUILD_DIR, default build/)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${BUILD_DIR:-$PWD/build}"
export QT_QPA_PLATFORM=offscreen LEDSMITH_DATA="$build/bin" LEDSMITH_SOURCE="$PWD" LEDSMITH_KILL_ROUNDS="${1:-300}"
exec nice "$build/tests/test_reliability" --gtest_output=xml:"${KILL_REPORT:-$build/kill-soak.xml}"
