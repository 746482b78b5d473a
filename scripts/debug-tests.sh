#!/usr/bin/env bash
# A Debug build of the test suites, so that the framework's assertions are live
# while they run. In that build every failed assertion fails the test that set it
# off (tests/TestMain.cpp); one reported outside any test fails this run as well.
# Builds only the suites it runs, under a virtual display since the editor tests
# draw windows.
#
# Environment:
#   ZELBRIN_DEBUG_DIR  build directory (default build-debug)
#   ZELBRIN_JOBS       parallel compile jobs (default: all cores)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
debug_dir=${ZELBRIN_DEBUG_DIR:-$root/build-debug}
jobs=${ZELBRIN_JOBS:-$(nproc)}
export CCACHE_BASEDIR=$root
juce_dir=${ZELBRIN_JUCE_DIR:-$(bash "$root/scripts/setup.sh" | tail -n1)}

suites=(ZelbrinEngineTests ZelbrinSoundTests ZelbrinStateMidiPatternTests ZelbrinConcurrencyTests
  ZelbrinRealtimeTests ZelbrinEditorTests)

echo "debug tests: Debug build in $debug_dir"
cmake -S "$root" -B "$debug_dir" -DCMAKE_BUILD_TYPE=Debug -DZELBRIN_JUCE_DIR="$juce_dir" \
  -DZELBRIN_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$debug_dir" -j "$jobs" --target "${suites[@]}"

for suite in "${suites[@]}"; do
  log=$debug_dir/$suite.log
  ZELBRIN_BUILD_DIR=$debug_dir xvfb-run --auto-servernum --server-args="-screen 0 1280x800x24" \
    "$debug_dir/tests/$suite" 2>&1 | tee "$log"

  if grep -q "JUCE Assertion failure" "$log"; then
    echo "debug tests: $suite set off a framework assertion (see $log)" >&2
    exit 1
  fi
done
echo "debug tests: clean"
