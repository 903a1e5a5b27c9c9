#!/bin/bash
# Runs every libFuzzer target for the same time, at most JOBS at once (2 by
# default), under nice so that the machine stays usable, and prints each
# target's last status line (executions, coverage, features) at the end.
#
#   scripts/fuzz-all.sh [SECONDS_EACH] [JOBS] [TARGET...]
#
# With no TARGET, every target runs; otherwise only those named (for example
# chartscan_fuzz), to run again the readers that changed since the last run.
#
# Builds the targets first (clang, build-fuzz/). Each target's new inputs
# go to build-fuzz/corpus/<target>; its seeds (fuzz/corpus/...) are read
# only. Each target runs in libFuzzer's fork mode and goes on after a crash,
# a timeout or running out of memory, so that one finding does not end its
# run; every such input lands in build-fuzz/findings/<target>/. Copy it into
# the target's seed folder as a regression once it is fixed, so that the
# replay tests keep it.
set -eu
cd "$(dirname "$0")/.."
seconds=${1:-1800}
jobs=${2:-2}
shift $(($# < 2 ? $# : 2))
build=build-fuzz

cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DVESK_FUZZ=ON \
  -DVESK_BUILD_TESTS=OFF -DVESK_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$build"

run_one() {
  target=$1
  binary="$build/fuzz/$target"
  work="$build/corpus/$target"
  findings="$build/findings/$target"
  mkdir -p "$work" "$findings" "$build/logs"
  # shellcheck disable=SC2046
  nice -n 10 "$binary" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2560 \
    -fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 -artifact_prefix="$findings/" \
    "$work" $(cat "$binary.seeds") >"$build/logs/$target.log" 2>&1 || true
}

targets=${*:-$(cd "$build/fuzz" && ls ./*.seeds | sed 's|^\./||; s|\.seeds$||')}
running=0
for target in $targets; do
  run_one "$target" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n
    running=$((running - 1))
  fi
done
wait

status=0
for target in $targets; do
  log="$build/logs/$target.log"
  last=$(grep -E '^#[0-9]+' "$log" | tail -n 1 || true)
  found=$(find "$build/findings/$target" -type f | wc -l)
  echo "$target: $last; findings: $found"
  [ "$found" -eq 0 ] || status=1
done
exit $status
