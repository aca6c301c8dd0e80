#!/usr/bin/env bash
# Installs dependencies, builds the release configuration and starts the game.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
cmake --preset release
cmake --build --preset release
exec build/release/src/game/meadowlark "$@"
