#!/usr/bin/env bash
# `cmake --install` puts exactly the programs, their man pages (gzipped), the README, the
# copyright file and the changelog under any prefix (and under DESTDIR), and the installed
# programs run from there.
#   install_tree.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# The real man of man-db (a minimised system may have a stand-in that only explains itself).
man_db() { man --version 2>/dev/null | grep -q '^man '; }

expected="bin/vestor
bin/vestor-sim
share/doc/vestor/README.md
share/doc/vestor/changelog.gz
share/doc/vestor/copyright
share/man/man1/vestor-sim.1.gz
share/man/man1/vestor.1.gz"

check_tree() {  # ROOT: the files below it
  local got
  got=$(cd "$1" && find . \( -type f -o -type l \) | sed 's|^\./||' | sort)
  [ "$got" = "$expected" ] || fail "installed under $1:"$'\n'"$got"$'\n'"expected:"$'\n'"$expected"
}

cmake --install "$build" --prefix "$work/prefix" >/dev/null
check_tree "$work/prefix"
DESTDIR="$work/stage" cmake --install "$build" --prefix /opt/vestor >/dev/null
check_tree "$work/stage/opt/vestor"

# The installed programs work from any folder.
mkdir "$work/run"
cd "$work/run"
[ "$("$work/prefix/bin/vestor" --version)" = "vestor 4.90" ] || fail "installed vestor --version"
"$work/prefix/bin/vestor" --help | grep -q -- "--list-ports" || fail "installed vestor --help"
"$work/prefix/bin/vestor-sim" --help | grep -q -- "--pty" || fail "installed vestor-sim --help"
"$work/prefix/bin/vestor" --list-ports="$work/run" | grep -q "No serial devices found" ||
  fail "installed vestor --list-ports"
[ -z "$(ls -A "$work/run")" ] || fail "--list-ports left files: $(ls -A "$work/run")"
if man_db; then
  MANPATH="$work/prefix/share/man" MANPAGER=cat MANWIDTH=80 man vestor 2>/dev/null |
    grep -q "COMMAND KEYS" || fail "man vestor does not find the installed page"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures failures"
  exit 1
fi
echo "install tree: exactly the files expected, programs and pages usable"
