#!/usr/bin/env bash
# Builds what is missing and starts the level editor, orvbuilder.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build -G Ninja > /dev/null
cmake --build build -j "$(nproc)" --target orvbuilder
exec build/bin/orvbuilder
