#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy) over our sources, or over the files given, using the build's
# compile commands. Optional: `scripts/tidy.sh src/editor/*.cpp`.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
[ -f "$build/compile_commands.json" ] || BUILD_DIR=$build "$root/scripts/build.sh"
cd "$root"
if (($#)); then
  files=("$@")
else
  mapfile -t files < <(git ls-files 'src/*.cpp')
fi
status=0
for f in "${files[@]}"; do
  clang-tidy -p "$build" --quiet "$f" 2>/dev/null || status=1
done
exit $status
