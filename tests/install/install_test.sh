#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks the installed copy: the layout, --version and
# --help of the three programs, and that the CLI and the editor run from there read share/ledsmith
# and write only to the user's data folder.  Usage: install_test.sh BUILD_DIR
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
         share/icons/hicolor/256x256/apps/ledsmith.png share/ledsmith/systemd/ledsmith-agent.service; do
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
# The editor of a fresh user, started from the installed path and closed as the desktop closes
# it: it saves its new project and settings in the user's folder.
rm -rf "$home/data"
HOME=$home XDG_DATA_HOME=$home/data QT_QPA_PLATFORM=offscreen "$prefix/bin/ledsmith" >"$work/editor" 2>&1 &
editor=$!
for _ in $(seq 50); do [ -d "$home/data/ledsmith" ] && break; sleep 0.1; done
sleep 1
kill -TERM $editor
wait $editor || { cat "$work/editor" >&2; fail "the editor did not end cleanly"; }
[ -f "$home/data/ledsmith/config.cfg" ] || fail "no config.cfg in the user's data folder"
[ -f "$home/data/ledsmith/prj/led_0.led" ] || fail "no saved project in the user's data folder"

after=$(cd "$prefix" && find . | sort)
[ "$before" = "$after" ] || fail "a program wrote into the installed copy: $(diff <(echo "$before") <(echo "$after") | tail -n +2)"
echo "install test: ok"
