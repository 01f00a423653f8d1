#!/usr/bin/env bash
# Installs the dependencies, builds, and starts Tallora on the embedded demo database
# (created on first start in demo-data/; the administrator's password is taken from
# TALLORA_ADMIN_PASSWORD or generated and printed once). Extra arguments go to the program.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh"
mkdir -p "$root/demo-data"
exec "${BUILD_DIR:-$root/build}/app/tallora" --demo --database "$root/demo-data/tallora.db" "$@"
