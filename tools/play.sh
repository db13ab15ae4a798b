#!/usr/bin/env bash
# Installs what is missing, builds the runner and plays the bundled demo game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DVELMORA_TESTS=OFF -DVELMORA_BENCH=OFF
cmake --build build -j "$(nproc)" --target Quon70
demo=build/demo/Demo.v70
if [ ! -f "$demo" ] && ! cmake --build build --target demo_game 2>/dev/null; then
  echo "There is no demo game yet."
  exit 0
fi
exec build/Quon70.app/Contents/MacOS/Quon70 "$demo"
