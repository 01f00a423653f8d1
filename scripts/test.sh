#!/usr/bin/env bash
# Installs the dependencies, builds, and runs every test: on the embedded database, then on a
# throwaway PostgreSQL cluster (scripts/pg-cluster.sh, removed at the end whatever the tests
# give) the tests that need a server and every other test once more with the server in place of
# the embedded file. A TALLORA_TEST_PG set beforehand names a server to use instead.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh"
build="${BUILD_DIR:-$root/build}"
cd "$build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)"

if [ -z "${TALLORA_TEST_PG:-}" ]; then
  # Under /tmp: as root the cluster runs as the user postgres, who may not reach the checkout.
  pg_dir="$(mktemp -d /tmp/tallora-pg.XXXXXX)"
  trap 'bash "$root/scripts/pg-cluster.sh" stop "$pg_dir"' EXIT
  TALLORA_TEST_PG="$(bash "$root/scripts/pg-cluster.sh" start "$pg_dir")"
  export TALLORA_TEST_PG
fi
cd "$build"
QT_QPA_PLATFORM=offscreen ctest -L postgres --no-tests=error --output-on-failure -j"$(nproc)"
# Each test's server works on a fresh database of its own there (a copy of a template database
# the first test makes with the build's schema scripts); a test that cannot run on a server
# skips itself.
TALLORA_TEST_ENGINE=postgres QT_QPA_PLATFORM=offscreen \
  ctest -LE postgres --no-tests=error --output-on-failure -j"$(nproc)"
