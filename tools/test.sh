#!/usr/bin/env bash
# Installs what is missing, builds everything and runs all tests headless on an X server of
# its own; then builds again under ASan/UBSan and runs there every test that needs no X
# server (the headless tests and the offscreen widget tests), with the X server gone; then
# builds the fuzz targets with clang and runs each for a short while (tools/fuzz.sh).
# Every test program also runs once as a whole with its tests shuffled (CTest's
# *_shuffled tests), so a test that leaves state behind for the next one shows up.
# Each stage's time is listed at the end. JOBS limits the parallel jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
started=$SECONDS
stage_start=$SECONDS
timings=()
# Notes how long the stage that ends here took.
stage_done() {
  timings+=("$(printf '%-30s %5d s' "$1" $((SECONDS - stage_start)))")
  stage_start=$SECONDS
}

bash tools/deps.sh
# Numbers written as text are tested under a locale with a decimal comma. The tests fail
# without it rather than pass unseen, so it is made here when the system lacks it.
comma_locale=de_DE.UTF-8
if ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "Making the locale $comma_locale"
  $sudo localedef -i de_DE -f UTF-8 "$comma_locale" || { echo "cannot make the locale $comma_locale" >&2; exit 1; }
fi
stage_done "packages and locale"
jobs=${JOBS:-$(nproc)}
export SDL_AUDIODRIVER=dummy QT_QPA_PLATFORM=offscreen VELMORA_NONINTERACTIVE=1

xvfb_pid=""
stop_display() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
  fi
}
trap stop_display EXIT

# Xvfb picks a free display itself and writes its number to the -displayfd descriptor
# once it takes connections, so concurrent runs never share a display and nothing polls.
# -noreset: otherwise the server resets whenever its last client leaves and refuses
# connections meanwhile.
start_display() {
  local dir number=""
  dir=$(mktemp -d)
  mkfifo "$dir/displayfd"
  Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 1024x768x24 3>"$dir/displayfd" 2>"$1" &
  xvfb_pid=$!
  read -r number <"$dir/displayfd" || true
  rm -rf "$dir"
  if [ -z "$number" ]; then
    echo "Xvfb did not start; see $1" >&2
    exit 1
  fi
  export DISPLAY=":$number"
  echo "Tests use display $DISPLAY"
}

# Every stage runs even after one failed; what failed is listed at the end.
failures=()

# CTest runs each test program once more as a whole, shuffled (its *_shuffled tests);
# one seed serves the run and is printed here to replay a failure. gtest takes seeds
# 1..99999; 0 would mean a seed from the clock.
export VELMORA_TEST_SEED=$((RANDOM + 1))
echo "gtest shuffle seed: $VELMORA_TEST_SEED"

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DVELMORA_TESTS=ON -DVELMORA_BENCH=ON -DVELMORA_DISPLAY_TESTS=ON
cmake --build build -j "$jobs"
stage_done "build"
start_display build/Xvfb.log
ctest --test-dir build --output-on-failure -j "$jobs" --timeout 600 2>&1 | tee build/ctest.log \
  || failures+=("ctest in build")
stage_done "tests"
# The Debian package of the Release tree, unpacked into a scratch root and checked.
bash tools/package_test.sh build || failures+=("Debian package")
stage_done "Debian package"

# The sanitizer build has no display tests (labels headless and offscreen only), and runs
# without an X server, so a test that needs one unawares fails here.
stop_display
unset DISPLAY
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_SANITIZE=ON \
  -DVELMORA_TESTS=ON -DVELMORA_BENCH=OFF -DVELMORA_DISPLAY_TESTS=OFF
cmake --build build-asan -j "$jobs"
stage_done "build under ASan/UBSan"
export ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1
ctest --test-dir build-asan --output-on-failure -j "$jobs" --timeout 900 2>&1 | tee build-asan/ctest.log \
  || failures+=("ctest in build-asan")
stage_done "tests under ASan/UBSan"

# The fuzz targets, built with clang, libFuzzer and the sanitizers in build-fuzz/, each over
# its seeds and then for 20 seconds; then the editor's windows, which the fuzz targets do not
# need, are built there too, so that the whole tree keeps building with clang.
JOBS=$jobs bash tools/fuzz.sh 20 || failures+=("fuzz targets")
cmake --build build-fuzz -j "$jobs" --target vorge_front || failures+=("the editor's windows with clang")
stage_done "fuzz targets, clang"

# One closing count over both CTest runs ("N tests failed out of M" per run).
read -r failed total < <(awk '/tests failed out of/ { f += $4; t += $NF } END { print f + 0, t + 0 }' \
  build/ctest.log build-asan/ctest.log)
echo "tests: $((total - failed)) passed, $failed failed"
echo "stage times:"
printf '  %s\n' "${timings[@]}"
echo "  total $((SECONDS - started)) s"

if [ ${#failures[@]} -gt 0 ]; then
  echo "Failed:"
  printf '  %s\n' "${failures[@]}"
  exit 1
fi
