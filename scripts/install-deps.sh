#!/usr/bin/env bash
# Installs what Tallora needs to build, test and run on Debian 12. Safe to run again:
# only missing packages are installed.
set -euo pipefail
# postgresql: the server of the tests' throwaway cluster (scripts/pg-cluster.sh); libpq-dev: its
# client library; faketime: the tests at other days (scripts/test-dates.sh); lld: a faster linker,
# which the build uses when it is there.
packages=(build-essential cmake ninja-build pkg-config qt6-base-dev libgl-dev libsqlite3-dev
          libgtest-dev libgmock-dev libbenchmark-dev libxlsxwriter-dev libsodium-dev
          libfprint-2-dev libglib2.0-dev postgresql libpq-dev faketime lld)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
