#!/usr/bin/env bash
# Installs, with apt-get, the Debian packages a fresh machine lacks to build and test the project.
# Does nothing when every package is already present.
set -euo pipefail
# clang and its runtime libraries build the fuzz drivers (libFuzzer, scripts/fuzz.sh).
# Qt's SQLite driver runs the list a Qt developer would write, beside Brassol's in its benchmark.
packages=(cmake ninja-build g++ pkg-config libsqlite3-dev libgtest-dev libgmock-dev googletest
          libbenchmark-dev qt6-base-dev libgl-dev xvfb xauth xdotool desktop-file-utils
          fonts-dejavu-core libpq-dev postgresql clang libclang-rt-14-dev libqt6sql6-sqlite)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing missing packages: ${missing[*]}" >&2
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
