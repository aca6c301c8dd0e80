#!/usr/bin/env bash
# Installs dependencies, builds the sanitised test configuration and runs every test, builds the fuzz
# targets with clang (so that code clang refuses fails here; their saved inputs replay in the tests above),
# then runs the tests that start threads again under ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
cmake --preset test
cmake --build --preset test
ctest --preset test -j "${CTEST_PARALLEL_LEVEL:-$(nproc)}"
cmake --preset fuzz
cmake --build --preset fuzz
cmake --preset tsan
cmake --build --preset tsan
ctest --preset tsan -j "${CTEST_PARALLEL_LEVEL:-$(nproc)}"
