#!/usr/bin/env bash
# The trainer's main job: the sampling drill against the stand-in simulator.
#
# Starts the stand-in simulator (two full teams, a short game of 200 cycles of
# 20 ms) on a free loopback port, runs the trainer against it and shows the
# trainer's own output. The game ends with time_over, which the trainer hears
# and answers by finishing. Exits 0 when both programs ended normally.
#
# Usage: scripts/demo.sh [BUILD_DIR]   (default: build)
set -u

build_dir=${1:-build}
trainer="$build_dir/trainer"
standin="$build_dir/standin_simulator"

for program in "$trainer" "$standin"; do
  if [ ! -x "$program" ]; then
    echo "demo: $program is not built; run 'make build' first." >&2
    exit 1
  fi
done

work=$(mktemp -d)
standin_pid=
cleanup() {
  if [ -n "$standin_pid" ] && kill -0 "$standin_pid" 2>/dev/null; then
    kill "$standin_pid" 2>/dev/null
    wait "$standin_pid" 2>/dev/null
  fi
  rm -rf "$work"
}
trap cleanup EXIT

"$standin" --port 0 --cycle-ms 20 --cycles 200 \
  --left-count 11 --right-count 11 --right-goalie \
  --silence-ms 10000 --record "$work/commands.txt" \
  >"$work/standin.out" 2>"$work/standin.err" &
standin_pid=$!

# The stand-in prints the port it chose on its first line.
port=
for _ in $(seq 1 100); do
  port=$(head -n 1 "$work/standin.out" 2>/dev/null)
  [ -n "$port" ] && break
  sleep 0.05
done
if [ -z "$port" ]; then
  echo "demo: the stand-in simulator did not start:" >&2
  cat "$work/standin.err" >&2
  exit 1
fi

echo "demo: stand-in simulator on 127.0.0.1:$port (ORVANE2007 vs Opp, 11 a side, 200 cycles)"
echo "demo: trainer --host 127.0.0.1 --port $port --use_ear on"
echo "----------------------------------------------------------------------"

# The ear brings the referee's messages, so time_over ends the trainer at once.
"$trainer" --host 127.0.0.1 --port "$port" --use_ear on --server_wait_seconds 3
trainer_status=$?

wait "$standin_pid"
standin_status=$?
standin_pid=

echo "----------------------------------------------------------------------"
echo "demo: the simulator received $(wc -l <"$work/commands.txt") commands:" \
  "$(grep -c '(recover)' "$work/commands.txt") resets," \
  "$(grep -F '(move (ball) 0 0 0 ' "$work/commands.txt" | grep -vcF '(move (ball) 0 0 0 0 0)') shots."
echo "demo: trainer exit status $trainer_status, stand-in exit status $standin_status"

[ "$trainer_status" -eq 0 ] && [ "$standin_status" -eq 0 ]
