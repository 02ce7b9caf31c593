#!/usr/bin/env bash
# The main job: set up, build, and run LedSmith on the bundled sample project.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup-debian.sh"
"$root/scripts/build.sh"
bin=${BUILD_DIR:-$root/build}/bin
"$bin/ledsmith-cli" show "$bin/sample/sample.led"
