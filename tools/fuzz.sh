#!/usr/bin/env bash
# Builds the fuzz targets (fuzz/) with clang, libFuzzer and the sanitizers into build-fuzz/,
# writes their seeds from the test fixtures and the demo, and runs every target over its
# seeds and then for the given seconds (60 by default), JOBS targets at a time. A target
# keeps what it learns in build-fuzz/fuzz-corpus/<target>/ from run to run, and an input
# that crashes it (a sanitizer report, a file written outside its private folder, a broken
# round trip) in build-fuzz/fuzz-crashes/<target>/. Exits non-zero when any target failed.
#     bash tools/fuzz.sh [seconds]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
jobs=${JOBS:-$(nproc)}
build=build-fuzz

bash tools/deps.sh
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_FUZZ=ON \
  -DVELMORA_TESTS=OFF -DVELMORA_BENCH=OFF -DVELMORA_DISPLAY_TESTS=OFF -DVELMORA_EDITOR=ON >/dev/null
cmake --build "$build" -j "$jobs" --target fuzz_all

export ASAN_OPTIONS=detect_leaks=0:allocator_may_return_null=1 UBSAN_OPTIONS=print_stacktrace=1
export SDL_AUDIODRIVER=dummy QT_QPA_PLATFORM=offscreen VELMORA_NONINTERACTIVE=1
# The targets' private folders lie in the build folder, so that one left by a crash goes too.
export TMPDIR=$PWD/$build/fuzz-temp
rm -rf "$TMPDIR"
mkdir -p "$TMPDIR"
seeds=$build/fuzz-seeds
rm -rf "$seeds"
"$build/fuzz/fuzz_seeds_runner" "$seeds" >/dev/null
"$build/fuzz/fuzz_seeds_editor" "$seeds" >/dev/null

mapfile -t targets < <(cd "$build/fuzz" && ls fuzz_* | grep -Ev '^fuzz_(seeds_|guard_probe)' | sed 's/^fuzz_//' | sort)
logs=$build/fuzz-logs
mkdir -p "$logs"

# The write check first: a write inside the private folder passes, one beside it stops the
# run, for every way of writing a file.
probe=$build/fuzz-probe
rm -rf "$probe"
mkdir -p "$probe"
printf 'inside' >"$probe/inside"
printf '../../velmora-fuzz-escape' >"$probe/outside"
if ! "$build/fuzz/fuzz_guard_probe" -artifact_prefix="$probe/" "$probe/inside" >"$logs/guard_probe.log" 2>&1 ||
   "$build/fuzz/fuzz_guard_probe" -artifact_prefix="$probe/" "$probe/outside" >>"$logs/guard_probe.log" 2>&1 ||
   ! grep -q '==FUZZ== a file written outside' "$logs/guard_probe.log"; then
  echo "the fuzz targets' write check does not work; see $logs/guard_probe.log"
  exit 1
fi

# One target: its seeds, then fuzzing for the time given, in its own corpus folder.
fuzz_one() {
  local target=$1 corpus=$build/fuzz-corpus/$1 crashes=$build/fuzz-crashes/$1
  mkdir -p "$corpus" "$crashes" "$seeds/$target"
  "$build/fuzz/fuzz_$target" "$corpus" "$seeds/$target" -max_total_time="$seconds" -timeout=30 \
    -rss_limit_mb=3072 -artifact_prefix="$crashes/" -print_final_stats=1 >"$logs/$target.log" 2>&1
}

failed=()
running=()
names=()
for target in "${targets[@]}"; do
  fuzz_one "$target" &
  running+=($!)
  names+=("$target")
  if [ ${#running[@]} -ge "$jobs" ]; then
    if ! wait "${running[0]}"; then failed+=("${names[0]}"); fi
    running=("${running[@]:1}")
    names=("${names[@]:1}")
  fi
done
for i in "${!running[@]}"; do
  if ! wait "${running[$i]}"; then failed+=("${names[$i]}"); fi
done

for target in "${targets[@]}"; do
  runs=$(awk '/stat::number_of_executed_units:/ { n = $2 } END { print n }' "$logs/$target.log")
  printf '  %-20s %10s runs\n' "$target" "${runs:-?}"
done
if [ ${#failed[@]} -gt 0 ]; then
  for target in "${failed[@]}"; do
    echo "fuzz_$target failed; its input is in $build/fuzz-crashes/$target/, its log $logs/$target.log:"
    grep -m 5 -E '==ERROR|==FUZZ==|runtime error|SUMMARY' "$logs/$target.log" || tail -n 20 "$logs/$target.log"
  done
  echo "fuzz targets: $((${#targets[@]} - ${#failed[@]})) passed, ${#failed[@]} failed"
  exit 1
fi
echo "fuzz targets: ${#targets[@]} passed, 0 failed"
