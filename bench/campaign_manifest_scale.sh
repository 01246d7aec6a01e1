#!/usr/bin/env bash
# What a campaign's size costs each run: drill_campaign against the
# stand-in with --runs 10, 5000 and 100000 (quick start, 1 trial per run,
# 2 jobs), each measured over its first K completed runs and then
# interrupted. Per size:
#
#  - start: from the launch to the first run's start (the manifest of all
#    runs is written before it);
#  - per run: the wall time and the campaign process's own CPU time (all
#    its threads, not its children: /proc/PID/stat utime + stime) from the
#    first run's end to the K-th's, over K - 1;
#  - memory: the campaign's peak resident size (VmHWM) at the K-th run's end;
#  - Ctrl-C: from SIGINT to the campaign's exit (the runs under way are
#    stopped, the manifest written whole and the K runs' results merged).
#
# The runs' ends are read from the manifest's journal as they are appended.
#
# Usage: bench/campaign_manifest_scale.sh [BUILD_DIR]   (default: build)
# Environment: SIZES (default "10 5000 100000"), K (runs measured, default 8;
# at most the smallest size less 2).
set -euo pipefail

BUILD_DIR=$(cd "${1:-build}" && pwd)
SIZES=${SIZES:-10 5000 100000}
K=${K:-8}
CAMPAIGN="$BUILD_DIR/drill_campaign"
for exe in "$CAMPAIGN" "$BUILD_DIR/standin_simulator" "$BUILD_DIR/trainer"; do
  if [ ! -x "$exe" ]; then
    echo "campaign_manifest_scale: $exe is missing; build the project first." >&2
    exit 1
  fi
done
if [ -z "${EPOCHREALTIME:-}" ]; then
  echo "campaign_manifest_scale: needs bash 5 or later (EPOCHREALTIME)." >&2
  exit 1
fi

WORK=$(mktemp -d)
pid=
cleanup() {
  if [ -n "$pid" ]; then
    kill "$pid" 2>/dev/null || true
  fi
  rm -rf "$WORK"
}
trap cleanup EXIT

TICK=$(getconf CLK_TCK)

now_us() {
  echo "${EPOCHREALTIME/./}"
}

# The campaign's own CPU time so far, in clock ticks.
own_ticks() {
  local stat fields
  stat=$(cat "/proc/$pid/stat" 2>/dev/null) || return 1
  stat=${stat##*) }
  read -r -a fields <<<"$stat"
  echo $((fields[11] + fields[12]))
}

peak_kb() {
  awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status" 2>/dev/null
}

# count STATUS FILE: the journal lines of FILE that set STATUS.
count() {
  local n
  n=$(grep -c "\"status\":\"$1\"" "$2" 2>/dev/null) || true
  echo "${n:-0}"
}

# measure RUNS: prints "runs start_s per_run_ms cpu_per_run_ms peak_mb ctrl_c_s".
measure() {
  local runs=$1 out="$WORK/c$1"
  local journal="$out/manifest-journal.jsonl"
  rm -rf "$out"
  local launch
  launch=$(now_us)
  "$CAMPAIGN" --simulator standin --simulator_arg server::simulator_step=10 \
    --simulator_arg --kick-off-wait=1 --log_commands off --trials 1 --jobs 2 \
    --runs "$runs" --out "$out" >"$WORK/out" 2>"$WORK/err" &
  pid=$!
  local started='' first='' first_cpu='' done_at='' done_cpu='' peak='' cpu finished
  while [ -z "$done_at" ]; do
    if ! kill -0 "$pid" 2>/dev/null; then
      echo "campaign_manifest_scale: the campaign of $runs runs ended early:" >&2
      tail -n 5 "$WORK/out" "$WORK/err" >&2
      exit 1
    fi
    cpu=$(own_ticks) || continue
    if [ -z "$started" ] && [ "$(count running "$journal")" -gt 0 ]; then
      started=$(now_us)
    fi
    finished=$(count completed "$journal")
    if [ -z "$first" ] && [ "$finished" -ge 1 ]; then
      first=$(now_us)
      first_cpu=$cpu
    fi
    if [ "$finished" -ge "$K" ]; then
      done_at=$(now_us)
      done_cpu=$cpu
      peak=$(peak_kb)
    fi
    sleep 0.01
  done
  local stop
  stop=$(now_us)
  kill -INT "$pid"
  wait "$pid" || true
  pid=
  local ended
  ended=$(now_us)
  awk -v runs="$runs" -v launch="$launch" -v started="$started" -v first="$first" \
    -v done_at="$done_at" -v fc="$first_cpu" -v dc="$done_cpu" -v tick="$TICK" -v k="$K" \
    -v peak="$peak" -v stop="$stop" -v ended="$ended" 'BEGIN {
      printf "%7d %9.2f %12.0f %12.1f %9.1f %9.2f\n", runs, (started - launch) / 1e6,
        (done_at - first) / 1e3 / (k - 1), (dc - fc) * 1000 / tick / (k - 1), peak / 1024,
        (ended - stop) / 1e6 }'
}

echo "drill_campaign against the stand-in, 1 trial per run, 2 jobs, measured over $K runs" \
  "($(nproc) cores, load average $(cut -d ' ' -f 1-3 /proc/loadavg))"
printf '%7s %9s %12s %12s %9s %9s\n' runs "start[s]" "run[ms]" "cpu/run[ms]" "peak[MB]" \
  "ctrl-c[s]"
for runs in $SIZES; do
  measure "$runs"
done
