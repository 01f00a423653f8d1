#!/usr/bin/env bash
# Installs the dependencies, builds, and starts Tallora on the embedded demo database
# (created on first start in demo-data/; the administrator's password is taken from
# TALLORA_ADMIN_PASSWORD or generated and printed once). Extra arguments go to the program;
# with --server URI it starts on that database server instead.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh"
# With --server the program opens a database server's database instead of the demo file.
for a in "$@"; do
  case "$a" in --server|--server=*) exec "${BUILD_DIR:-$root/build}/app/tallora" "$@" ;; esac
done
mkdir -p "$root/demo-data"
exec "${BUILD_DIR:-$root/build}/app/tallora" --demo --database "$root/demo-data/tallora.db" "$@"
