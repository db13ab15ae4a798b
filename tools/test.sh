#!/usr/bin/env bash
# Installs what is missing, builds everything and runs all tests headless;
# then runs the headless tests (file readers, script engine, ...) under ASan/UBSan.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
jobs=$(nproc)
export SDL_AUDIODRIVER=dummy QT_QPA_PLATFORM=offscreen VELMORA_NONINTERACTIVE=1

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DVELMORA_TESTS=ON -DVELMORA_BENCH=ON -DVELMORA_DISPLAY_TESTS=ON
cmake --build build -j "$jobs"
# A failed test gets a second and third try: the virtual X server now and then
# refuses a window's connection while many test programs start at once.
xvfb-run -a -s "-screen 0 1024x768x24" ctest --test-dir build --output-on-failure -j "$jobs" --timeout 600 \
  --repeat until-pass:3

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_SANITIZE=ON \
  -DVELMORA_TESTS=ON -DVELMORA_BENCH=OFF -DVELMORA_DISPLAY_TESTS=OFF
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
  xvfb-run -a -s "-screen 0 1024x768x24" ctest --test-dir build-asan --output-on-failure -j "$jobs" --timeout 900
