#!/usr/bin/env bash
# Campaign throughput against the stand-in simulator at --jobs 1 and
# --jobs 2, printed as a small table:
#
#  - trials per minute: the trials in the merged records over the campaign's
#    wall time, from its start to its exit;
#  - parallel efficiency: trials per minute at 2 jobs over twice those at 1;
#  - the campaign process's own CPU time against its simulators'.
#
# How the CPU times are taken: the campaign starts under a holder process
# that never reaps it, so once it has exited it stays a zombie whose
# /proc/PID/stat still holds its own CPU time, all its threads together
# (utime + stime, in clock ticks of 10 ms: hence the many runs per campaign),
# and its reaped children's (cutime + cstime: simulators, trainers and the
# report tool). Every simulator is started through a wrapper, /usr/bin/time, which
# writes that simulator's own user and system time. The trainers' share is
# the children's time less the simulators'.
#
# The machine may be shared: for each measurement the table shows the CPU
# the rest of the machine used meanwhile (from /proc/stat, less this
# campaign's own tree), in cores.
#
# Two starts are measured: the campaign's default, where each stand-in
# waits 20 cycles of 100 ms before it kicks off by itself, so a run begins
# with about 2 s of idle time, and a quick start (--simulator_arg
# --kick-off-wait=1), where the trials themselves take the time.
#
# The real simulator is measured too when rcssserver is on PATH and
# BENCH_PLAYER gives the player's command line (it has no players of its own).
#
# Usage: bench/campaign_throughput.sh [BUILD_DIR]   (default: build)
# Environment: CAMPAIGN_RUNS (runs per campaign, default 8), TRIALS (trials
# per run, default 50), REPEATS (campaigns per figure, medians, default 3),
# BENCH_PLAYER.
set -euo pipefail

BUILD_DIR=$(cd "${1:-build}" && pwd)
CAMPAIGN_RUNS=${CAMPAIGN_RUNS:-8}
TRIALS=${TRIALS:-50}
REPEATS=${REPEATS:-3}

CAMPAIGN="$BUILD_DIR/drill_campaign"
STANDIN="$BUILD_DIR/standin_simulator"
for exe in "$CAMPAIGN" "$STANDIN" "$BUILD_DIR/trainer" "$BUILD_DIR/drill_report"; do
  if [ ! -x "$exe" ]; then
    echo "campaign_throughput: $exe is missing; build the project first." >&2
    exit 1
  fi
done
if [ -z "${EPOCHREALTIME:-}" ]; then
  echo "campaign_throughput: needs bash 5 or later (EPOCHREALTIME)." >&2
  exit 1
fi
if [ ! -x /usr/bin/time ]; then
  echo "campaign_throughput: /usr/bin/time is missing; run scripts/setup.sh." >&2
  exit 1
fi

WORK=$(mktemp -d)
holder=
cleanup() {
  if [ -n "$holder" ]; then
    kill "$holder" 2>/dev/null || true
  fi
  if [ -n "${KEEP_WORK:-}" ]; then echo "work: $WORK" >&2; else rm -rf "$WORK"; fi
}
trap cleanup EXIT

TICK=$(getconf CLK_TCK)

median() {
  printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END {
    if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# The busy and the total jiffies of all cores so far.
machine_jiffies() {
  awk '/^cpu / { print $2 + $3 + $4 + $7 + $8 + $9, $2 + $3 + $4 + $5 + $6 + $7 + $8 + $9 }' \
    /proc/stat
}

# wrapper KIND PROGRAM: a simulator that writes its own CPU time (user and
# system, seconds) to $WORK/sim/<its pid> when it ends.
wrapper() {
  local kind=$1 program=$2
  local file="$WORK/$kind-simulator.sh"
  cat >"$file" <<EOF
#!/bin/sh
exec /usr/bin/time -f '%U %S' -o "$WORK/sim/\$\$" "$program" "\$@"
EOF
  chmod +x "$file"
  echo "$file"
}

# measure NAME ARGS...: one campaign with ARGS; appends to $WORK/NAME.rows
# a line "trials/min own_ms simulators_ms trainers_ms others_cores".
measure() {
  local name=$1
  shift
  local out="$WORK/campaign"
  rm -rf "$out" "$WORK/sim"
  mkdir -p "$WORK/sim"
  local busy0 total0 busy1 total1
  read -r busy0 total0 < <(machine_jiffies)
  local start=${EPOCHREALTIME/./}
  # The holder starts the campaign and becomes a sleep that never reaps it.
  sh -c '"$@" >"$0.out" 2>"$0.err" & echo $! >"$0.pid"; exec sleep 3600' \
    "$WORK/run" "$CAMPAIGN" "$@" --out "$out" &
  holder=$!
  local pid=
  while [ -z "$pid" ]; do
    pid=$(cat "$WORK/run.pid" 2>/dev/null || true)
    sleep 0.01
  done
  local stat
  while :; do
    stat=$(cat "/proc/$pid/stat")
    stat=${stat##*) }
    [ "${stat%% *}" = Z ] && break
    sleep 0.01
  done
  local end=${EPOCHREALTIME/./}
  read -r busy1 total1 < <(machine_jiffies)
  kill "$holder"
  wait "$holder" 2>/dev/null || true
  holder=
  rm -f "$WORK/run.pid"
  # stat's fields after the command's name, from field 3 (the state) on:
  # 14 utime, 15 stime, 16 cutime and 17 cstime (clock ticks), 52 the exit
  # code as wait gives it.
  local fields own children exit_code
  read -r -a fields <<<"$stat"
  own=$((fields[11] + fields[12]))
  children=$((fields[13] + fields[14]))
  exit_code=$((fields[49] >> 8))
  local trials
  trials=$(wc -l <"$out/stats.jsonl" 2>/dev/null || echo 0)
  if [ "$exit_code" -ne 0 ] || [ "$trials" -eq 0 ]; then
    echo "campaign_throughput: the campaign failed (status $exit_code):" >&2
    tail -n 5 "$WORK/run.out" "$WORK/run.err" >&2
    exit 1
  fi
  local simulators ends
  ends=$(find "$WORK/sim" -type f | wc -l)
  if [ "$ends" -ne "$CAMPAIGN_RUNS" ]; then
    echo "campaign_throughput: $ends of $CAMPAIGN_RUNS simulators reported their time" >&2
    exit 1
  fi
  simulators=$(cat "$WORK/sim"/* | awk '{ s += $1 + $2 } END { printf "%.0f", s * 1000 }')
  awk -v trials="$trials" -v us=$((end - start)) -v own="$own" -v ch="$children" \
    -v sims="$simulators" -v tick="$TICK" -v busy=$((busy1 - busy0)) \
    -v total=$((total1 - total0)) -v cores="$(nproc)" 'BEGIN {
      children_ms = ch * 1000 / tick
      own_ms = own * 1000 / tick
      others = (busy - ch - own) / total * cores
      printf "%.0f %.1f %.0f %.0f %.2f\n", trials / (us / 6e7), own_ms, sims,
        children_ms - sims, others < 0 ? 0 : others }' >>"$WORK/$name.rows"
}

# column NAME K: the median of column K of NAME's rows.
column() {
  # shellcheck disable=SC2046
  median $(awk -v k="$2" '{ print $k }' "$WORK/$1.rows")
}

standin_wrapper=$(wrapper standin "$STANDIN")
configs=("standin, default start" "standin, quick start")
declare -A config_args=(
  ["standin, default start"]="--simulator standin --simulator_path $standin_wrapper"
  ["standin, quick start"]="--simulator standin --simulator_path $standin_wrapper \
--simulator_arg --kick-off-wait=1"
)
if command -v rcssserver >/dev/null 2>&1 && [ -n "${BENCH_PLAYER:-}" ]; then
  configs+=("real simulator")
  config_args["real simulator"]="--simulator real --simulator_path \
$(wrapper real "$(command -v rcssserver)")"
fi

echo "Campaigns of $CAMPAIGN_RUNS runs of $TRIALS trials, $REPEATS of each" \
  "(load average before: $(cut -d ' ' -f 1-3 /proc/loadavg))..." >&2
for config in "${configs[@]}"; do
  read -r -a args <<<"${config_args[$config]}"
  if [ "$config" = "real simulator" ]; then
    args+=(--player "$BENCH_PLAYER")
  fi
  # Alternating, so that a change in the machine's load falls on both.
  for _ in $(seq "$REPEATS"); do
    for jobs in 1 2; do
      measure "$config-$jobs" "${args[@]}" --runs "$CAMPAIGN_RUNS" --trials "$TRIALS" \
        --jobs "$jobs"
    done
  done
done

echo
echo "Campaign throughput, medians of $REPEATS campaigns of $CAMPAIGN_RUNS runs of $TRIALS" \
  "trials ($(nproc) cores, $(awk -F': ' '/model name/ { print $2; exit }' /proc/cpuinfo))"
echo
row() {
  printf '%-22s %4s %11s %11s %15s %15s %11s %13s\n' "$@"
}
row "simulator" "jobs" "trials/min" "efficiency" "campaign [ms]" "simulators [ms]" \
  "share [%]" "others [cores]"
for config in "${configs[@]}"; do
  one=$(column "$config-1" 1)
  for jobs in 1 2; do
    rate=$(column "$config-$jobs" 1)
    own=$(column "$config-$jobs" 2)
    sims=$(column "$config-$jobs" 3)
    row "$config" "$jobs" "$rate" \
      "$(awk -v r="$rate" -v o="$one" -v j="$jobs" 'BEGIN { printf "%.2f", r / (j * o) }')" \
      "$own" "$sims" \
      "$(awk -v a="$own" -v b="$sims" 'BEGIN { if (b > 0) printf "%.2f", 100 * a / b; else print "-" }')" \
      "$(column "$config-$jobs" 5)"
  done
done
echo
echo "The trainers' CPU time (the campaign's children less the simulators), at 1 / 2 jobs:"
for config in "${configs[@]}"; do
  echo "  $config: $(column "$config-1" 4) / $(column "$config-2" 4) ms"
done
