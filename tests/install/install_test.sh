#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks the installed copy: the layout, --version and
# --help of the three programs, and that a compile run from there reads share/ledsmith and writes
# only to the user's data folder.  Usage: install_test.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
fail() { echo "install test: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null

for f in bin/ledsmith bin/ledsmith-cli bin/ledsmith-player \
         share/ledsmith/led.ctl share/ledsmith/zx share/ledsmith/sample/sample.led \
         share/applications/ledsmith.desktop share/mime/packages/ledsmith.xml \
         share/icons/hicolor/scalable/apps/ledsmith.svg share/icons/hicolor/48x48/apps/ledsmith.png \
         share/icons/hicolor/256x256/apps/ledsmith.png; do
  [ -e "$prefix/$f" ] || fail "$f is missing"
done
[ ! -e "$prefix/share/ledsmith/desktop" ] || fail "the desktop files belong outside share/ledsmith"
[ ! -e "$prefix/bin/led.ctl" ] || fail "data beside the programs"

version=$(sed -n 's/^project(LedSmith VERSION \([0-9.]*\).*/\1/p' "$(dirname "$0")/../../CMakeLists.txt")
for p in ledsmith ledsmith-cli ledsmith-player; do
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/$p" --version) || fail "$p --version failed"
  [ "$out" = "$p $version" ] || fail "$p --version said '$out'"
  env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/$p" --help | grep -q "^usage: $p" || fail "$p --help"
done

# A user with nothing yet: the compile creates the user's folder and writes there only.
home=$work/home
mkdir -p "$home"
before=$(cd "$prefix" && find . | sort)
HOME=$home XDG_DATA_HOME=$home/data "$prefix/bin/ledsmith-cli" compile --quiet \
  "$prefix/share/ledsmith/sample/sample.led" >/dev/null 2>"$work/err" || { cat "$work/err" >&2; fail "compile failed"; }
[ -f "$home/data/ledsmith/tmp/prg1/prg1.prz" ] || fail "no package in the user's data folder"
after=$(cd "$prefix" && find . | sort)
[ "$before" = "$after" ] || fail "the compile wrote into the installed copy: $(diff <(echo "$before") <(echo "$after") | tail -n +2)"
echo "install test: ok"
