#!/usr/bin/env bash
# Installs dependencies, builds the game's release targets and starts the game.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
cmake --preset release
cmake --build --preset release
# The game folder holds the executable beside its "game.xml" and "game.pack".
cd build/release/game
exec ./meadowlark "$@"
