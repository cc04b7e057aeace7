#!/usr/bin/env bash
# Builds the game and starts it. Any arguments go to the game
# (e.g. --scene Demo, --headless, --data-dir DIR; --help lists them all).
set -euo pipefail
cd "$(dirname "$0")/.."

headless=no
for arg in "$@"; do
  case "$arg" in
    --headless|--help|-h) headless=yes ;;
  esac
done
if [ "$headless" = no ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "play.sh: there is no display to show the game on (neither DISPLAY nor WAYLAND_DISPLAY is set)." >&2
  echo "play.sh: run 'bash tools/play.sh --headless --quit-after 5 --screenshot shot.png' to play without one." >&2
  exit 1
fi

bash tools/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$(nproc)" --target flingdoll
exec ./build/flingdoll --assets assets "$@"
