#!/usr/bin/env bash
# Refreshes translations/*.ts from the sources after texts were added or changed: new texts come in
# unfinished, texts no longer in the code are dropped. Then fill in the translations (Qt Linguist or
# any editor) until tests/app/translation_test passes.
set -euo pipefail
cd "$(dirname "$0")/.."
lupdate=$(command -v lupdate-qt6 || command -v /usr/lib/qt6/bin/lupdate || command -v lupdate)
for ts in translations/*.ts; do
  "$lupdate" -silent -no-obsolete -locations none -source-language zh_CN -extensions cpp,h src -ts "$ts"
done
