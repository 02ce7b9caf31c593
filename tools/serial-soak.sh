#!/usr/bin/env bash
# Program transfers to the card emulator over a faulty line in virtual time (tests/serial/serial_soak.h):
#   tools/serial-soak.sh [TRANSFERS] [SEED] [QUERIES]   default 1000 transfers, seed 1, 1000 queries
# Fails when a program was reported as sent while the card's slot differs, a transfer was counted
# wrongly, or one took longer than its requests' tries and pauses allow; and when a search or status
# query showed values the card never sent or outlasted its two tries.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${BUILD_DIR:-$PWD/build}"
[[ -f "$build/build.ninja" ]] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j2 --target serial_soak >/dev/null
nice "$build/tests/serial_soak" --transfers "${1:-1000}" --seed "${2:-1}" --queries "${3:-1000}"
