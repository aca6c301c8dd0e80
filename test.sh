#!/usr/bin/env bash
# Installs dependencies, builds the sanitised test configuration and runs every test, then runs the tests
# that start threads again under ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
cmake --preset test
cmake --build --preset test
ctest --preset test -j "${CTEST_PARALLEL_LEVEL:-$(nproc)}"
cmake --preset tsan
cmake --build --preset tsan
ctest --preset tsan -j "${CTEST_PARALLEL_LEVEL:-$(nproc)}"
