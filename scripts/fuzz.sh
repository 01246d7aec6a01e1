#!/usr/bin/env bash
# Runs fuzz targets for a given time each, two at a time.
#   scripts/fuzz.sh BUILD_DIR SECONDS [TARGET...]
# BUILD_DIR holds the fuzz build (make fuzz-build); without targets every
# fuzz_* program there runs. Seeds come from fuzz/corpus/<target>; the growing
# corpus is kept in BUILD_DIR/fuzz-corpus/<target>, findings (crashes, hangs,
# leaks) land in BUILD_DIR/fuzz-findings/<target>/ and fail the run. One line
# per target reports its executions.
set -u

build_dir=${1:?build dir}
seconds=${2:?seconds per target}
shift 2
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=$(cd "$build_dir" && pwd)

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for program in "$build_dir"/fuzz/fuzz_*; do
    targets+=("$(basename "$program" | sed 's/^fuzz_//')")
  done
fi

run_one() {
  local target=$1
  local corpus=$build_dir/fuzz-corpus/$target
  local findings=$build_dir/fuzz-findings/$target
  local log=$build_dir/fuzz-logs/$target.log
  mkdir -p "$corpus" "$findings" "$(dirname "$log")"
  # -timeout: one input running for seconds is a hang; -close_fd_mask keeps
  # the targets' error lines out of the log (sanitizer reports still show).
  "$build_dir/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -close_fd_mask=3 -print_final_stats=1 -artifact_prefix="$findings/" \
    "$corpus" "$root/fuzz/corpus/$target" >"$log" 2>&1
  local status=$?
  local runs
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  if [ $status -eq 0 ]; then
    echo "fuzz: $target: ${runs:-?} executions in ${seconds}s, no finding"
  else
    echo "fuzz: $target: FINDING (status $status) after ${runs:-?} executions, see $log"
    ls "$findings" | sed 's/^/fuzz:   /'
  fi
  return $status
}
export -f run_one
export build_dir seconds root
# No fill of fresh allocations and a smaller quarantine: the targets build a
# whole trainer per input, and this doubles their speed.
export ASAN_OPTIONS=${ASAN_OPTIONS:-max_malloc_fill_size=0:quarantine_size_mb=64}

printf '%s\n' "${targets[@]}" | xargs -P 2 -I{} bash -c 'run_one {}'
