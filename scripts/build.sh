#!/usr/bin/env bash
# Installs what is needed (scripts/setup.sh) and builds both deliverables, the
# tests and the benchmarks into build/ (or $ZELBRIN_BUILD_DIR).
set -euo pipefail
cd "$(dirname "$0")/.."

juce_dir=$(bash scripts/setup.sh | tail -n1)
build_dir="${ZELBRIN_BUILD_DIR:-build}"
jobs="${ZELBRIN_JOBS:-$(nproc)}"

# Paths below the clone are hashed relative to it, so a second clone reuses the cache.
export CCACHE_BASEDIR="$PWD"

cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE="${ZELBRIN_BUILD_TYPE:-Release}" -DZELBRIN_JUCE_DIR="$juce_dir"
cmake --build "$build_dir" -j "$jobs"

echo "VST3 bundle: $build_dir/Zelbrin_artefacts/Release/VST3/Zelbrin.vst3"
echo "Standalone:  $build_dir/Zelbrin_artefacts/Release/Standalone/Zelbrin"
