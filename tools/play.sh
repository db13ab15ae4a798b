#!/usr/bin/env bash
# Installs what is missing, builds the runner with the demo game in its bundle and plays it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DVELMORA_TESTS=OFF -DVELMORA_BENCH=OFF
cmake --build build -j "$(nproc)" --target Quon70 demo_game
# With no argument the runner plays the game in its bundle's resources folder.
cp build/demo/Demo.v70 build/Quon70.app/Contents/Resources/Demo.v70
exec build/Quon70.app/Contents/MacOS/Quon70
