#!/usr/bin/env bash
# Installs dependencies, builds the sanitised test configuration and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
cmake --preset test
cmake --build --preset test
ctest --preset test -j "${CTEST_PARALLEL_LEVEL:-$(nproc)}"
