#!/usr/bin/env bash
# Installs what is missing, builds the editor, the runner and the demo (a project of the
# editor, build/demo/Demo.vlk, and the stand-alone game built from it, build/demo/Demo.app)
# and opens the project in the editor, where F5 plays it. With --game the game's own
# runner plays it at once, without the editor.
set -euo pipefail
cd "$(dirname "$0")/.."
game=0
case "${1:-}" in
  "") ;;
  --game) game=1 ;;
  *) echo "usage: bash tools/play.sh [--game]" >&2; exit 2 ;;
esac
bash tools/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DVELMORA_TESTS=OFF -DVELMORA_BENCH=OFF
if [ "$game" = 1 ]; then
  cmake --build build -j "$(nproc)" --target demo
  # With no argument the runner plays the game in its bundle's resources folder.
  exec build/demo/Demo.app/Contents/MacOS/Quon70
fi
cmake --build build -j "$(nproc)" --target Velmora demo
exec build/Velmora.app/Contents/MacOS/Velmora build/demo/Demo.vlk
