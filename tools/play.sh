#!/usr/bin/env bash
# Installs what is missing, builds the runner and the demo (a project of the editor and the
# stand-alone game built from it, build/demo/Demo.vlk and build/demo/Demo.app) and plays
# the game with the runner in its bundle. --game does the same.
set -euo pipefail
cd "$(dirname "$0")/.."
case "${1:-}" in
  ""|--game) ;;
  *) echo "usage: bash tools/play.sh [--game]" >&2; exit 2 ;;
esac
bash tools/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DVELMORA_TESTS=OFF -DVELMORA_BENCH=OFF
cmake --build build -j "$(nproc)" --target demo
# With no argument the runner plays the game in its bundle's resources folder.
exec build/demo/Demo.app/Contents/MacOS/Quon70
