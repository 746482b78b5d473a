#!/usr/bin/env bash
# Builds everything (scripts/build.sh) and runs the whole test suite: ctest
# under a virtual display, since the editor and standalone tests draw windows,
# then the suites again in a Debug build that fails on any framework assertion,
# then the sanitizer builds with their tests and a bounded fuzz run.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/build.sh
build_dir="${ZELBRIN_BUILD_DIR:-build}"
jobs="${ZELBRIN_JOBS:-$(nproc)}"

xvfb-run --auto-servernum --server-args="-screen 0 1280x800x24" \
    ctest --test-dir "$build_dir" --output-on-failure -j "$jobs"

bash scripts/debug-tests.sh
bash scripts/sanitizers.sh
