#!/usr/bin/env bash
# Runs every test on the embedded database once more at each of a few other days (the build of
# scripts/test.sh, under libfaketime): the program and its demo read today through one clock,
# and no test may hold on some days only. The days: the first of January (a new year, the
# demo's period the half-month just ended), the 29th of February of a leap year and a 16th in June.
# TALLORA_TEST_DATES overrides them ("YYYY-MM-DD HH:MM:SS" each, separated by commas). The script
# tests (label script) read no clock and are left out.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
IFS=',' read -r -a days <<< "${TALLORA_TEST_DATES:-2027-01-01 10:00:00,2028-02-29 10:00:00,2027-06-16 10:00:00}"
cd "$build"
for day in "${days[@]}"; do
  echo "== every test as on $day"
  # (the clock starts at that moment and runs on; timeouts keep the real monotonic clock)
  FAKETIME_DONT_FAKE_MONOTONIC=1 QT_QPA_PLATFORM=offscreen faketime -f "@$day" \
    ctest -LE script --output-on-failure -j"$(nproc)"
done
