#!/usr/bin/env bash
# Configures and builds LedSmith into build/ (or $BUILD_DIR). Extra arguments go to CMake.
# Warnings are errors here (the test command and CI); a packager's build may pass -DLEDSMITH_WERROR=OFF.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} -DLEDSMITH_WERROR=ON "$@" >/dev/null
cmake --build "$build" -j "$(nproc)"
