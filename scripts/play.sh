#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it on the demo level.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build -G Ninja
cmake --build build -j "$(nproc)" --target orv
exec build/bin/orv build/bin/data/Demo.ORVLevel
