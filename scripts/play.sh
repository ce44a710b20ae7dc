#!/usr/bin/env bash
# Installs what is missing, builds the game and its levels and starts it on the first one.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build -G Ninja
cmake --build build -j "$(nproc)" --target orv resources
exec build/bin/orv build/bin/data/Training.ORVLevel
