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
# One run, side by side: the tests that need a server (label postgres, which choose their engine
# themselves) and every other once more with the server in place of the embedded file. Each
# test's server works on a fresh database of its own there (a copy of a template database the
# first test makes with the build's schema scripts); a test that cannot run on a server skips
# itself. The script tests (label script) run no program of ours: the first run holds them.
TALLORA_TEST_ENGINE=postgres QT_QPA_PLATFORM=offscreen \
  ctest -LE script --no-tests=error --output-on-failure -j"$(nproc)"
