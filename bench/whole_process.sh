#!/usr/bin/env bash
# Whole-process figures of the trainer, each against a floor measured in the
# same run, printed as a small table:
#
#  1. A full game offline: the stand-in simulator plays 6000 cycles with 22
#     players in synchronous mode while the trainer drills; trainer_tap relays
#     and writes everything the trainer receives as an offline replay log.
#     Then `trainer --offline` replays it, timed (wall clock, peak RSS from
#     /usr/bin/time -v) against `wc -l` on the same file. A 100000-cycle game
#     replayed the same way shows whether memory stays flat.
#  2. Synchronous-mode throughput: the stand-in with 22 players for 5000
#     cycles, cycles per second with the trainer attached against
#     think_responder, which only answers each (think) with (done); and
#     against think_responder --trainer-loop, which waits and receives as the
#     trainer's client loop does, so that the loop's own share shows.
#
# Usage: bench/whole_process.sh [BUILD_DIR]   (default: build)
# Environment: RUNS (timed runs per figure, default 5), GAME_CYCLES (6000),
# LONG_CYCLES (100000), SYNCH_CYCLES (5000).
set -euo pipefail

BUILD_DIR=$(cd "${1:-build}" && pwd)
RUNS=${RUNS:-5}
GAME_CYCLES=${GAME_CYCLES:-6000}
LONG_CYCLES=${LONG_CYCLES:-100000}
SYNCH_CYCLES=${SYNCH_CYCLES:-5000}

TRAINER="$BUILD_DIR/trainer"
STANDIN="$BUILD_DIR/standin_simulator"
TAP="$BUILD_DIR/trainer_tap"
RESPONDER="$BUILD_DIR/think_responder"
for exe in "$TRAINER" "$STANDIN" "$TAP" "$RESPONDER"; do
  if [ ! -x "$exe" ]; then
    echo "whole_process: $exe is missing; build the project first." >&2
    exit 1
  fi
done
if [ -z "${EPOCHREALTIME:-}" ]; then
  echo "whole_process: needs bash 5 or later (EPOCHREALTIME)." >&2
  exit 1
fi
if [ ! -x /usr/bin/time ]; then
  echo "whole_process: /usr/bin/time is missing; run scripts/setup.sh." >&2
  exit 1
fi

WORK=$(mktemp -d)
cleanup() {
  local pids
  pids=$(jobs -p)
  if [ -n "$pids" ]; then
    # shellcheck disable=SC2086
    kill $pids 2>/dev/null || true
  fi
  if [ -n "${KEEP_WORK:-}" ]; then echo "work: $WORK" >&2; else rm -rf "$WORK"; fi
}
trap cleanup EXIT

# Twenty-two players with goalies, as in a real game.
PLAYERS=(--left-count 11 --right-count 11 --left-goalie --right-goalie)

# Waits for the first line a background process writes to FILE.
first_line() {
  local file=$1
  while [ ! -s "$file" ]; do
    sleep 0.01
  done
  head -n 1 "$file"
}

median() {
  printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END {
    if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# record_game CYCLES DIR: the trainer plays a game against the stand-in through
# the tap, which writes DIR/msg_logs/DEBUG.log.
record_game() {
  local cycles=$1 dir=$2
  mkdir -p "$dir/msg_logs"
  "$STANDIN" --port 0 --synch --cycles "$cycles" --cycle-ms 10 "${PLAYERS[@]}" \
    --silence-ms 5000 >"$dir/standin.out" 2>"$dir/standin.err" &
  local standin=$!
  local port
  port=$(first_line "$dir/standin.out")
  "$TAP" --server-port "$port" --synch --record "$dir/msg_logs/DEBUG.log" \
    --silence-ms 1000 >"$dir/tap.out" &
  local tap=$!
  local tap_port
  tap_port=$(first_line "$dir/tap.out")
  (cd "$dir" && "$TRAINER" --port "$tap_port" --server_wait_seconds 1 >/dev/null 2>&1) || true
  wait "$standin" || true
  wait "$tap" || true
}

# timed DIR NAME CMD...: runs CMD in DIR under /usr/bin/time -v and appends
# its wall time and its CPU time (user + system, both in microseconds) and
# its peak RSS in KiB to DIR/NAME.wall, DIR/NAME.cpu and DIR/NAME.rss.
timed() {
  local dir=$1 name=$2
  shift 2
  local TIMEFORMAT='%3U %3S'
  local times
  # The wall clock in microseconds, around the command alone: with the
  # process start taken out, the short replay's difference to wc -l is a few
  # milliseconds.
  times=$({ time (cd "$dir" && local_start=${EPOCHREALTIME/./} &&
    /usr/bin/time -v -o "$WORK/time.txt" "$@" >/dev/null 2>&1
  echo $((${EPOCHREALTIME/./} - local_start)) >"$WORK/wall.txt"); } 2>&1)
  cat "$WORK/wall.txt" >>"$dir/$name.wall"
  echo "$times" | awk '{ printf "%.0f\n", ($1 + $2) * 1e6 }' >>"$dir/$name.cpu"
  awk -F': ' '/Maximum resident set size/ { print $2 }' "$WORK/time.txt" >>"$dir/$name.rss"
}

# anon_memory DIR: replays DIR's log once more and prints the anonymous
# memory (heap and stack, KiB) 100 ms into the run, once start-up is over,
# and at its end.
anon_memory() {
  local dir=$1
  local start=${EPOCHREALTIME/./}
  (cd "$dir" && exec "$TRAINER" --offline >/dev/null 2>&1) &
  local pid=$! first="" last="" kib
  while kill -0 "$pid" 2>/dev/null; do
    kib=$(awk '/^RssAnon:/ { print $2 }' "/proc/$pid/status" 2>/dev/null || true)
    if [ -n "$kib" ]; then
      if [ -z "$first" ] && [ $((${EPOCHREALTIME/./} - start)) -ge 100000 ]; then
        first=$kib
      fi
      last=$kib
    fi
    sleep 0.02
  done
  first=${first:-$last}
  wait "$pid" || true
  echo "${first:-0} ${last:-0}"
}

# synch_run NAME: the stand-in in synchronous mode with one client; appends
# the cycles per second, counted from the client's init to the stand-in's
# exit, to $WORK/NAME.rate.
synch_run() {
  local name=$1 dir="$WORK/synch"
  mkdir -p "$dir"
  rm -f "$dir/err.fifo"
  mkfifo "$dir/err.fifo"
  "$STANDIN" --port 0 --synch --cycles "$SYNCH_CYCLES" --cycle-ms 10 --kick-off-wait 1 \
    "${PLAYERS[@]}" --silence-ms 5000 >"$dir/standin.out" 2>"$dir/err.fifo" &
  local standin=$!
  exec 3<"$dir/err.fifo"
  local port
  port=$(first_line "$dir/standin.out")
  case "$name" in
    trainer) "$TRAINER" --port "$port" --server_wait_seconds 1 >/dev/null 2>&1 & ;;
    loop) "$RESPONDER" --trainer-loop --port "$port" >/dev/null 2>&1 & ;;
    *) "$RESPONDER" --port "$port" >/dev/null 2>&1 & ;;
  esac
  local client=$!
  # The stand-in's first line on standard error says the client is in.
  local t0 t1
  read -r -u 3 _ || true
  t0=${EPOCHREALTIME/./}
  cat <&3 >/dev/null &
  local drain=$!
  wait "$standin" || true
  t1=${EPOCHREALTIME/./}
  exec 3<&-
  wait "$drain" "$client" || true
  awk -v c="$SYNCH_CYCLES" -v us=$((t1 - t0)) 'BEGIN { printf "%.0f\n", c / (us / 1e6) }' \
    >>"$WORK/$name.rate"
}

echo "Recording a ${GAME_CYCLES}-cycle and a ${LONG_CYCLES}-cycle game..." >&2
record_game "$GAME_CYCLES" "$WORK/game"
record_game "$LONG_CYCLES" "$WORK/long"
GAME_LOG="$WORK/game/msg_logs/DEBUG.log"

echo "Timing the offline replays (${RUNS} runs each)..." >&2
for _ in $(seq "$RUNS"); do
  timed "$WORK/game" wc wc -l msg_logs/DEBUG.log
  timed "$WORK/game" trainer "$TRAINER" --offline
  timed "$WORK/game" start true
done
for _ in $(seq 3); do
  timed "$WORK/long" wc wc -l msg_logs/DEBUG.log
  timed "$WORK/long" trainer "$TRAINER" --offline
done
read -r anon_first anon_last < <(anon_memory "$WORK/long")

echo "Measuring synchronous-mode throughput (${RUNS} runs each)..." >&2
for _ in $(seq "$RUNS"); do
  synch_run responder
  synch_run loop
  synch_run trainer
done

ms() {
  awk -v us="$1" 'BEGIN { printf "%.1f", us / 1000 }'
}
ratio() {
  awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'
}
# (a - start) / (b - start): a ratio with the process start taken out of both.
net_ratio() {
  awk -v a="$1" -v b="$2" -v s="$3" 'BEGIN {
    if (b > s && a > s) printf "%.2f", (a - s) / (b - s); else print "-" }'
}
verdict() {
  awk -v ok="$1" 'BEGIN { print (ok ? "met" : "not met") }'
}

# shellcheck disable=SC2046
wc_wall=$(median $(cat "$WORK/game/wc.wall"))
# shellcheck disable=SC2046
trainer_wall=$(median $(cat "$WORK/game/trainer.wall"))
# shellcheck disable=SC2046
start_wall=$(median $(cat "$WORK/game/start.wall"))
# shellcheck disable=SC2046
wc_cpu=$(median $(cat "$WORK/game/wc.cpu"))
# shellcheck disable=SC2046
trainer_cpu=$(median $(cat "$WORK/game/trainer.cpu"))
# shellcheck disable=SC2046
start_cpu=$(median $(cat "$WORK/game/start.cpu"))
# shellcheck disable=SC2046
long_cpu=$(median $(cat "$WORK/long/trainer.cpu"))
# shellcheck disable=SC2046
wc_rss=$(median $(cat "$WORK/game/wc.rss"))
# shellcheck disable=SC2046
trainer_rss=$(median $(cat "$WORK/game/trainer.rss"))
# shellcheck disable=SC2046
start_rss=$(median $(cat "$WORK/game/start.rss"))
# shellcheck disable=SC2046
long_rss=$(median $(cat "$WORK/long/trainer.rss"))
# shellcheck disable=SC2046
long_wc_wall=$(median $(cat "$WORK/long/wc.wall"))
# shellcheck disable=SC2046
long_wc_cpu=$(median $(cat "$WORK/long/wc.cpu"))
# shellcheck disable=SC2046
long_wc_rss=$(median $(cat "$WORK/long/wc.rss"))
# shellcheck disable=SC2046
long_wall=$(median $(cat "$WORK/long/trainer.wall"))
# shellcheck disable=SC2046
responder_rate=$(median $(cat "$WORK/responder.rate"))
# shellcheck disable=SC2046
loop_rate=$(median $(cat "$WORK/loop.rate"))
# shellcheck disable=SC2046
trainer_rate=$(median $(cat "$WORK/trainer.rate"))

lines=$(wc -l <"$GAME_LOG")
bytes=$(wc -c <"$GAME_LOG")
replay_ratio=$(ratio "$trainer_wall" "$wc_wall")
synch_ratio=$(ratio "$trainer_rate" "$responder_rate")

echo
echo "Whole-process figures, medians of $RUNS runs ($(nproc) cores, $(awk -F': ' \
  '/model name/ { print $2; exit }' /proc/cpuinfo))"
echo
echo "Full game offline: ${GAME_CYCLES} cycles, 22 players, $lines lines, $bytes bytes"
row() {
  printf '%-30s %10s %8s %10s %8s %15s\n' "$@"
}
row "command" "wall [ms]" "x wc -l" "CPU [ms]" "x wc -l" "peak RSS [KiB]"
row "wc -l" "$(ms "$wc_wall")" "1.00" "$(ms "$wc_cpu")" "1.00" "$wc_rss"
row "trainer --offline" "$(ms "$trainer_wall")" "$replay_ratio" "$(ms "$trainer_cpu")" \
  "$(ratio "$trainer_cpu" "$wc_cpu")" "$trainer_rss"
row "true (process start only)" "$(ms "$start_wall")" "$(ratio "$start_wall" "$wc_wall")" \
  "$(ms "$start_cpu")" "$(ratio "$start_cpu" "$wc_cpu")" "$start_rss"
echo "The same, ${LONG_CYCLES} cycles ($(wc -l <"$WORK/long/msg_logs/DEBUG.log") lines):"
row "wc -l" "$(ms "$long_wc_wall")" "1.00" "$(ms "$long_wc_cpu")" "1.00" "$long_wc_rss"
row "trainer --offline" "$(ms "$long_wall")" "$(ratio "$long_wall" "$long_wc_wall")" \
  "$(ms "$long_cpu")" "$(ratio "$long_cpu" "$long_wc_cpu")" "$long_rss"
echo "Anonymous memory of the ${LONG_CYCLES}-cycle replay: $anon_first KiB after 100 ms," \
  "$anon_last KiB at the end"
echo "trainer / wc -l with the process start taken out of both: ${GAME_CYCLES} cycles wall" \
  "$(net_ratio "$trainer_wall" "$wc_wall" "$start_wall"), CPU" \
  "$(net_ratio "$trainer_cpu" "$wc_cpu" "$start_cpu"); ${LONG_CYCLES} cycles wall" \
  "$(net_ratio "$long_wall" "$long_wc_wall" "$start_wall"), CPU" \
  "$(net_ratio "$long_cpu" "$long_wc_cpu" "$start_cpu")"
echo
echo "Synchronous mode: ${SYNCH_CYCLES} cycles, 22 players"
printf '%-28s %12s %14s\n' "client" "cycles/s" "x responder"
printf '%-28s %12s %14s\n' "think_responder" "$responder_rate" "1.00"
printf '%-28s %12s %14s\n' "think_responder, trainer loop" "$loop_rate" \
  "$(ratio "$loop_rate" "$responder_rate")"
printf '%-28s %12s %14s\n' "trainer" "$trainer_rate" "$synch_ratio"
echo
net_replay_ratio=$(net_ratio "$trainer_wall" "$wc_wall" "$start_wall")
echo "Targets:"
printf '  %-64s %s\n' "offline replay <= 3 x wc -l ($replay_ratio)" \
  "$(verdict "$(awk -v r="$replay_ratio" 'BEGIN { print (r <= 3) }')")"
printf '  %-64s %s\n' "offline replay, process start taken out, <= 6 x wc -l ($net_replay_ratio)" \
  "$(verdict "$(awk -v r="$net_replay_ratio" 'BEGIN { print (r != "-" && r <= 6) }')")"
printf '  %-64s %s\n' "peak RSS <= 8 MiB ($trainer_rss KiB)" \
  "$(verdict "$((trainer_rss <= 8192))")"
printf '  %-64s %s\n' "memory flat: anonymous $anon_first -> $anon_last KiB" \
  "$(verdict "$((anon_last <= anon_first + 64 && long_rss <= trainer_rss + 256))")"
printf '  %-64s %s\n' "synchronous throughput >= 0.9 x responder ($synch_ratio)" \
  "$(verdict "$(awk -v r="$synch_ratio" 'BEGIN { print (r >= 0.9) }')")"
