#!/usr/bin/env bash
# Sanitizer builds with clang, each building only what it runs (every build
# directory compiles JUCE again):
#   asan  AddressSanitizer + UndefinedBehaviorSanitizer: the state, MIDI and pattern
#         tests and the concurrency test, then a bounded run of the state-restore
#         fuzz target from its seed corpus.
#   tsan  ThreadSanitizer: the concurrency test (one thread renders while another
#         saves, restores and edits).
#
# Usage: scripts/sanitizers.sh [asan] [tsan]      (both when none is named)
# Environment:
#   ZELBRIN_ASAN_DIR, ZELBRIN_TSAN_DIR  build directories (default build-asan, build-tsan)
#   ZELBRIN_FUZZ_SECONDS                length of the fuzz run (default 60)
#   ZELBRIN_FUZZ_SEED                   the fuzzer's seed (default 1, so that the test
#                                       command explores the same inputs on every run;
#                                       0 lets libFuzzer pick one)
#   ZELBRIN_JOBS                        parallel compile jobs (default: all cores)
# A longer fuzz run, once the asan build exists:
#   ZELBRIN_FUZZ_SECONDS=3600 ZELBRIN_FUZZ_SEED=0 scripts/sanitizers.sh asan
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
asan_dir=${ZELBRIN_ASAN_DIR:-$root/build-asan}
tsan_dir=${ZELBRIN_TSAN_DIR:-$root/build-tsan}
fuzz_seconds=${ZELBRIN_FUZZ_SECONDS:-60}
fuzz_seed=${ZELBRIN_FUZZ_SEED:-1}
jobs=${ZELBRIN_JOBS:-$(nproc)}
export CCACHE_BASEDIR=$root
juce_dir=${ZELBRIN_JUCE_DIR:-$(bash "$root/scripts/setup.sh" | tail -n1)}

# A finding names file and line only if the runtime finds a symbolizer: take the
# one that belongs to the compiler (scripts/setup.sh installs it) and name it
# to every sanitizer.
symbolizer=$(clang -print-prog-name=llvm-symbolizer)
[ -x "$symbolizer" ] || { echo "sanitizers: clang has no llvm-symbolizer (scripts/setup.sh installs it)" >&2; exit 1; }
echo "sanitizers: findings are symbolized by $symbolizer"

builds=("$@")
[ "${#builds[@]}" -gt 0 ] || builds=(asan tsan)

configure_and_build() {
  local dir=$1 sanitizer=$2 fuzzer=$3
  shift 3
  cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DZELBRIN_SANITIZER="$sanitizer" -DZELBRIN_BUILD_FUZZER="$fuzzer" -DZELBRIN_JUCE_DIR="$juce_dir" \
    -DZELBRIN_BUILD_BENCHMARKS=OFF >/dev/null
  cmake --build "$dir" -j "$jobs" --target "$@"
}

run_asan() {
  echo "sanitizers: AddressSanitizer + UndefinedBehaviorSanitizer in $asan_dir"
  configure_and_build "$asan_dir" address,undefined ON \
    ZelbrinStateMidiPatternTests ZelbrinConcurrencyTests ZelbrinStateFuzzer

  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:external_symbolizer_path=$symbolizer"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:external_symbolizer_path=$symbolizer"
  "$asan_dir/tests/ZelbrinStateMidiPatternTests"
  "$asan_dir/tests/ZelbrinConcurrencyTests"

  # New inputs go to a scratch corpus; the committed seeds stay as they are.
  local corpus=$asan_dir/fuzz-corpus
  mkdir -p "$corpus"
  echo "sanitizers: fuzzing state restore for ${fuzz_seconds} s"
  "$asan_dir/tests/fuzz/ZelbrinStateFuzzer" -max_total_time="$fuzz_seconds" -seed="$fuzz_seed" -max_len=65536 -timeout=10 \
    -dict="$root/tests/fuzz/state.dict" -artifact_prefix="$asan_dir/fuzz-" -print_final_stats=1 \
    "$corpus" "$root/tests/fuzz/corpus"
}

run_tsan() {
  echo "sanitizers: ThreadSanitizer in $tsan_dir"
  configure_and_build "$tsan_dir" thread OFF ZelbrinConcurrencyTests

  TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:external_symbolizer_path=$symbolizer" \
    "$tsan_dir/tests/ZelbrinConcurrencyTests"
}

for build in "${builds[@]}"; do
  case "$build" in
    asan) run_asan ;;
    tsan) run_tsan ;;
    *) echo "sanitizers: unknown build '$build' (asan or tsan)" >&2; exit 2 ;;
  esac
done
echo "sanitizers: clean"
