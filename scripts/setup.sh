#!/usr/bin/env bash
# Installs what building and testing VESTOR needs on a Debian or Ubuntu machine.
# Only packages that are missing are installed; sudo is used when not running as root.
set -euo pipefail

packages=(g++ make cmake pkg-config libncurses-dev googletest libgtest-dev libgmock-dev
          libbenchmark-dev tmux)
# The accuracy report draws its pictures with cairo (and lets go of fontconfig's caches, which
# cairo's text loads); its tests check the pictures with xmllint and render them with
# rsvg-convert.
packages+=(libcairo2-dev libfontconfig-dev)
packages+=(libxml2-utils librsvg2-bin)
# The man pages (groff checks them, man shows them) and the Debian package (dpkg-shlibdeps
# of dpkg-dev reads its dependencies; CPack finds the programs with file).
packages+=(groff-base)
packages+=(man-db)
packages+=(dpkg-dev)
packages+=(file)
# Debian's package checker, which the package test runs on the package (gzip packs its
# manual pages and changelog).
packages+=(lintian gzip)
# The NTRIP caster and stream tool (str2str) the network tests run as real peers, and the GNSS
# solver (rnx2rtkp) the RINEX tests check the extraction with.
packages+=(rtklib)
# The fuzz targets (make fuzz): clang, and libFuzzer with the sanitizer runtimes, which Debian
# ships in libclang-rt-dev (elsewhere clang's own packages hold them).
packages+=(clang)
optional=(libclang-rt-dev)

missing=()
for p in "${packages[@]}" "${optional[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if ! command -v apt-get >/dev/null 2>&1; then
  echo "setup: these packages are missing and there is no apt-get: ${missing[*]}" >&2
  exit 1
fi
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
install=()
for p in "${missing[@]}"; do
  # An optional package this distribution does not have is left out.
  if [[ " ${optional[*]} " == *" $p "* ]] && ! apt-cache show "$p" >/dev/null 2>&1; then
    continue
  fi
  install+=("$p")
done
[ ${#install[@]} -eq 0 ] && exit 0
$sudo apt-get install -y -qq "${install[@]}"
