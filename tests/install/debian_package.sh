#!/usr/bin/env bash
# `make deb`'s package, built from a release build of the sources: its files, owners and
# dependencies, and Debian's package checker (lintian) finds no error in it; where this runs
# as root, it is installed, used and removed again.
#   debian_package.sh SOURCE_DIR WORK_DIR
set -euo pipefail
src=$1 work=$2
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
finish() {
  if [ "$failures" -ne 0 ]; then
    echo "$failures failures"
    exit 1
  fi
  echo "debian package: $*"
  exit 0
}

rm -rf "$work"
mkdir -p "$work"
log="$work/build.log"
if ! { cmake -S "$src" -B "$work/build" -DCMAKE_BUILD_TYPE=Release -DVESTOR_TESTS=OFF &&
       cmake --build "$work/build" -j 4 &&
       (cd "$work/build" && cpack -G DEB); } >"$log" 2>&1; then
  tail -40 "$log"
  echo "FAIL: the package was not built"
  exit 1
fi
debs=("$work"/build/vestor_*.deb)
deb=${debs[0]}
[ -f "$deb" ] || { echo "FAIL: no package in $work/build"; exit 1; }

# Contents: the two programs, the two pages gzipped, the README, the copyright file and the
# gzipped changelog, owned by root.
files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sort)
expected="./usr/bin/vestor
./usr/bin/vestor-sim
./usr/share/doc/vestor/README.md
./usr/share/doc/vestor/changelog.gz
./usr/share/doc/vestor/copyright
./usr/share/man/man1/vestor-sim.1.gz
./usr/share/man/man1/vestor.1.gz"
[ "$files" = "$expected" ] || fail "package files:"$'\n'"$files"
owners=$(dpkg-deb -c "$deb" | awk '{print $2}' | sort -u)
[ "$owners" = "root/root" ] || fail "package owners: $owners"

# Control fields: dependencies read from the programs by dpkg-shlibdeps.
[ "$(dpkg-deb -f "$deb" Package)" = vestor ] || fail "Package field"
depends=$(dpkg-deb -f "$deb" Depends)
names=$(tr ',|' '\n\n' <<<"$depends" | sed 's/^ *//; s/ .*//')
for lib in libc6 libstdc++6 libgcc-s1; do
  grep -qxF "$lib" <<<"$names" || fail "Depends lacks $lib: $depends"
done
grep -qxE "libncursesw?6" <<<"$names" || fail "Depends lacks the curses library: $depends"
grep -q "^ Description: bench monitor" < <(dpkg-deb -I "$deb") || fail "no Description"
grep -q "^ Maintainer: " < <(dpkg-deb -I "$deb") || fail "no Maintainer"

# Debian's checker: no error (warnings and notes are shown, not failures).
if ! command -v lintian >/dev/null 2>&1; then
  fail "lintian is not installed (scripts/setup.sh installs it)"
elif ! lintian --fail-on error "$deb" >"$work/lintian.log" 2>&1; then
  cat "$work/lintian.log"
  fail "lintian finds errors in the package"
fi

if [ "$(id -u)" -ne 0 ] || ! command -v dpkg >/dev/null 2>&1; then
  finish "built and inspected (not root: not installed)"
fi
if dpkg-query -W -f='${Status}' vestor 2>/dev/null | grep -q "ok installed"; then
  finish "built and inspected (a vestor package is installed already and is left alone)"
fi

# One installing run at a time on this machine, and the package removed however it ends.
exec 9>/var/lock/vestor-package-test.lock
flock -w 600 9
trap 'dpkg -r vestor >/dev/null 2>&1 || true' EXIT
dpkg_retrying() {  # another dpkg or apt run holds the database for a while
  local i
  for i in $(seq 60); do
    if "$@" >"$work/dpkg.log" 2>&1; then return 0; fi
    grep -q "lock" "$work/dpkg.log" || break
    sleep 2
  done
  cat "$work/dpkg.log"
  return 1
}
dpkg_retrying dpkg -i "$deb" || fail "dpkg -i"
mkdir -p "$work/run"
(
  cd "$work/run"
  /usr/bin/vestor --help | grep -q -- "--list-ports" || fail "vestor --help"
  /usr/bin/vestor-sim --help | grep -q -- "--pty" || fail "vestor-sim --help"
  /usr/bin/vestor --list-ports >/dev/null || fail "vestor --list-ports"
  if [ ! -f /usr/share/man/man1/vestor.1.gz ]; then
    echo "note: this system's dpkg leaves out manual pages"
  elif ! man --version 2>/dev/null | grep -q '^man '; then
    echo "note: no man-db here to show the page"
  else
    MANPAGER=cat MANWIDTH=80 man vestor 2>/dev/null | grep -q "COMMAND KEYS" || fail "man vestor"
  fi
  exit "$failures"
) || failures=$((failures + 1))
dpkg_retrying dpkg -r vestor || fail "dpkg -r"
trap - EXIT
for f in /usr/bin/vestor /usr/bin/vestor-sim /usr/share/man/man1/vestor.1.gz /usr/share/doc/vestor; do
  [ ! -e "$f" ] || fail "$f is left after dpkg -r"
done
if dpkg-query -W -f='${Status}' vestor 2>/dev/null | grep -q "ok installed"; then
  fail "still installed after dpkg -r"
fi
finish "built, inspected, installed, used and removed"
