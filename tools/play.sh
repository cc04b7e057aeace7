#!/usr/bin/env bash
# Builds the game and starts it. Any arguments go to the game
# (e.g. --scene Demo, --headless, --data-dir DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$(nproc)" --target flingdoll
exec ./build/app/flingdoll --assets assets "$@"
