#!/usr/bin/env bash
# Runs each fuzz target of fuzz/ for FUZZ_SECONDS (default 30) with libFuzzer when clang is
# installed, as many side by side as there are cores, starting from the seeds in
# fuzz/corpus/<target>/ (the inputs it grows are kept in the build folder, the tree is not
# changed). The targets are those scripts/sanitize.sh built along with the tests when that build
# holds them, else they are built in build-fuzz/ (FUZZ_BUILD_DIR).
# Without clang the targets are built with the usual compiler and replay the seeds only. A
# crash, a sanitizer finding or a broken property fails.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${FUZZ_SECONDS:-30}"
targets=(call_text tsql_translate server_text date_text punch_file report_definition)

if command -v clang++ >/dev/null 2>&1; then
  sanitized="${SANITIZE_BUILD_DIR:-$root/build-sanitize}"
  if [ -z "${FUZZ_BUILD_DIR:-}" ] && grep -qs '^TALLORA_BUILD_FUZZ:BOOL=ON' "$sanitized/CMakeCache.txt" &&
     grep -qs '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang' "$sanitized/CMakeCache.txt"; then
    # scripts/sanitize.sh built them along with the tests: brought up to date there
    build="$sanitized"
    cmake --build "$build" -j"$(nproc)" --target "${targets[@]/#/fuzz_}"
  else
    build="${FUZZ_BUILD_DIR:-$root/build-fuzz}"
    CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Sanitize -DCMAKE_CXX_FLAGS_SANITIZE="-O1 -g1" \
        -DTALLORA_BUILD_FUZZ=ON -DTALLORA_BUILD_TESTS=OFF -DTALLORA_BUILD_BENCH=OFF >/dev/null
    cmake --build "$build" -j"$(nproc)"
  fi
  export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1"
  export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
  mkdir -p "$build/findings"
  # fuzz_one TARGET: the target for its time; its output in findings/TARGET.log, shown on a fault.
  fuzz_one() {
    local t="$1" corpus="$build/corpus/$1" log="$build/findings/$1.log" dict=()
    mkdir -p "$corpus"
    if [ "$t" = tsql_translate ] || [ "$t" = server_text ]; then dict=(-dict="$root/fuzz/tsql.dict"); fi
    if ! "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
         -print_final_stats=1 "${dict[@]}" -artifact_prefix="$build/findings/$t-" "$corpus" "$root/fuzz/corpus/$t" >"$log" 2>&1; then
      tail -60 "$log"
      echo "fuzz_$t found a fault; the input is in $build/findings/"
      return 1
    fi
  }
  # A fuzzer works on one core: as many targets at a time as there are cores, each for its
  # whole time (they all take the same time, so a group ends together).
  at_once="$(nproc)"
  failed=0
  for ((i = 0; i < ${#targets[@]}; i += at_once)); do
    group=("${targets[@]:i:at_once}")
    echo "fuzzing ${group[*]} for ${seconds}s"
    pids=()
    for t in "${group[@]}"; do
      fuzz_one "$t" &
      pids+=($!)
    done
    for pid in "${pids[@]}"; do
      wait "$pid" || failed=1
    done
    for t in "${group[@]}"; do
      echo "$t:"
      grep -E "^(Done|stat::number_of_executed_units)" "$build/findings/$t.log" || true
    done
  done
  exit "$failed"
else
  build="${FUZZ_BUILD_DIR:-$root/build-fuzz-replay}"
  echo "clang is not installed: the fuzz targets replay their seeds only"
  cmake -S "$root" -B "$build" -G Ninja -DTALLORA_BUILD_FUZZ=ON -DTALLORA_BUILD_TESTS=OFF \
      -DTALLORA_BUILD_BENCH=OFF >/dev/null
  cmake --build "$build" -j"$(nproc)"
  for t in "${targets[@]}"; do
    "$build/fuzz/fuzz_$t" "$root/fuzz/corpus/$t"
  done
fi
