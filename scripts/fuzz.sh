#!/usr/bin/env bash
# Runs fuzz targets, two at a time, in one of two ways:
#   scripts/fuzz.sh BUILD_DIR SECONDS [TARGET...]
#     open-ended: each target for SECONDS, its corpus growing from run to run
#     in BUILD_DIR/fuzz-corpus/<target>.
#   scripts/fuzz.sh --smoke BUILD_DIR RUNS SEED [TARGET...]
#     the gate of `make test`: each target replays its seeds and kept findings,
#     then mutates them for exactly RUNS executions from the random SEED,
#     starting from an empty corpus each time. Same commit, same inputs, same
#     coverage, same verdict, whatever the speed of the machine or the
#     address layout: the targets draw nothing from the clock, are built
#     without UBSan's vptr check (it hashes vtable addresses), and the smoke
#     takes no mutations from compared values (some are pointers).
# BUILD_DIR holds the fuzz build (make fuzz-build); without targets every
# fuzz_* program there runs. Seeds come from fuzz/corpus/<target> and
# fuzz/regressions/<target>; findings (crashes, hangs, leaks) land in
# BUILD_DIR/fuzz-findings/<target>/ (the smoke: fuzz-smoke-findings) and fail
# the run. One line per target reports its executions and final coverage.
set -u

usage() {
  echo "usage: scripts/fuzz.sh BUILD_DIR SECONDS [TARGET...]" >&2
  echo "       scripts/fuzz.sh --smoke BUILD_DIR RUNS SEED [TARGET...]" >&2
  exit 2
}

mode=timed
if [ "${1:-}" = "--smoke" ]; then
  mode=smoke
  shift
fi
build_dir=${1:-}
[ -n "$build_dir" ] || usage
if [ "$mode" = smoke ]; then
  [ $# -ge 3 ] || usage
  runs=$2
  seed=$3
  seconds=
  shift 3
else
  [ $# -ge 2 ] || usage
  seconds=$2
  runs=
  seed=
  shift 2
fi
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
  local work=$build_dir/fuzz
  local limit
  if [ "$mode" = smoke ]; then
    # Fresh directories: what an earlier run kept must not change this one.
    work=$build_dir/fuzz-smoke
    rm -rf "${work:?}-corpus/$target" "${work:?}-findings/$target"
    # -reload=0: no timed rereading of the corpus directory, which would
    # add executions at moments that depend on the speed of the machine.
    # -use_cmp=0: no mutations from the operands of the program's compares;
    # some compare pointers, whose values change with the address layout,
    # and the same seed then reached other inputs from run to run.
    limit=(-seed="$seed" -runs="$runs" -reload=0 -use_cmp=0)
  else
    limit=(-max_total_time="$seconds")
  fi
  local corpus=$work-corpus/$target
  local findings=$work-findings/$target
  local log=$work-logs/$target.log
  mkdir -p "$corpus" "$findings" "$(dirname "$log")"
  local seeds=("$root/fuzz/corpus/$target")
  if [ -d "$root/fuzz/regressions/$target" ]; then
    seeds+=("$root/fuzz/regressions/$target")
  fi
  # -timeout: one input running for seconds is a hang; -close_fd_mask keeps
  # the targets' error lines out of the log (sanitizer reports still show).
  "$build_dir/fuzz/fuzz_$target" "${limit[@]}" -timeout=10 -rss_limit_mb=2048 \
    -close_fd_mask=3 -print_final_stats=1 -artifact_prefix="$findings/" \
    "$corpus" "${seeds[@]}" >"$log" 2>&1
  local status=$?
  local done_runs
  done_runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  local budget=${seconds:+in ${seconds}s}
  budget=${budget:-from seed $seed}
  # The coverage of the last status line ("#2000 DONE cov: 812 ft: 2315
  # corp: 97/14Kb ..."): two smokes of one commit print the same figures.
  local coverage
  coverage=$(sed -n 's/^#[0-9]*[[:space:]]*DONE[[:space:]]*\(cov: [0-9]* ft: [0-9]* corp: [0-9]*\).*/\1/p' "$log" | tail -n 1)
  if [ $status -eq 0 ]; then
    echo "fuzz: $target: ${done_runs:-?} executions $budget, ${coverage:-cov: ?}, no finding"
  else
    echo "fuzz: $target: FINDING (status $status) after ${done_runs:-?} executions, see $log"
    find "$findings" -type f -printf 'fuzz:   %f\n'
  fi
  return $status
}
export -f run_one
export build_dir mode seconds runs seed root
# No fill of fresh allocations and a smaller quarantine: the targets build a
# whole trainer per input, and this doubles their speed.
export ASAN_OPTIONS=${ASAN_OPTIONS:-max_malloc_fill_size=0:quarantine_size_mb=64}

printf '%s\n' "${targets[@]}" | xargs -P 2 -I{} bash -c 'run_one {}'
