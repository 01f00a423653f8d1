#!/usr/bin/env bash
# Builds the tests with AddressSanitizer and UndefinedBehaviorSanitizer into build-sanitize/
# (SANITIZE_BUILD_DIR overrides) and runs them with the same ctest as the normal build; a
# finding halts the test program that made it, and the test fails.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${SANITIZE_BUILD_DIR:-$root/build-sanitize}"
bash "$root/scripts/install-deps.sh"
# -O1 with line tables only: a fraction of the optimised build's compile time, stack traces
# with file and line. With clang the same build holds the fuzz targets (libFuzzer), which
# scripts/fuzz.sh then runs from it: the libraries are compiled once for both.
fuzz=()
if command -v clang++ >/dev/null 2>&1; then
  export CXX=clang++
  fuzz=(-DTALLORA_BUILD_FUZZ=ON)
fi
# A unity build as scripts/build.sh makes: about half the compile work.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Sanitize -DCMAKE_CXX_FLAGS_SANITIZE="-O1 -g1" \
      -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=8 -DTALLORA_SANITIZE=ON -DTALLORA_BUILD_BENCH=OFF "${fuzz[@]}" >/dev/null
cmake --build "$build" -j"$(nproc)"
cd "$build"
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1:detect_stack_use_after_return=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"
# (the script tests, label script, run no program of ours: the normal build's run holds them)
QT_QPA_PLATFORM=offscreen ctest -LE script --output-on-failure -j"$(nproc)"
