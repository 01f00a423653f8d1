#!/usr/bin/env bash
# Configures and builds Tallora into build/ (BUILD_DIR and BUILD_TYPE override; TALLORA_BUILD_BENCH=OFF
# leaves the benchmarks out; CI builds them, so that one that no longer compiles is seen).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
# Line tables only (-g1): stack traces and gdb keep file and line, and the build takes about a
# quarter less time than with full debug information.
# A unity build, eight sources a unit: about half the compile work of one unit a source.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" \
      -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=8 \
      -DTALLORA_BUILD_BENCH="${TALLORA_BUILD_BENCH:-ON}" >/dev/null
cmake --build "$build" -j"$(nproc)"
