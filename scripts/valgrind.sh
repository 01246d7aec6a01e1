#!/usr/bin/env bash
# The drill run under valgrind memcheck: the trainer against the stand-in
# simulator for a short game, until the simulator announces time over.
#   scripts/valgrind.sh [BUILD_DIR]
# Fails on any memcheck error, on memory definitely or indirectly lost, or
# when the trainer does not finish its run normally. Logs in BUILD_DIR/valgrind/.
set -u

build_dir=${1:-build}
logs=$build_dir/valgrind
mkdir -p "$logs"

"$build_dir/standin_simulator" --port 0 --cycle-ms 50 --cycles 200 --kick-off-wait 10 \
  --silence-ms 30000 >"$logs/standin.out" 2>"$logs/standin.err" &
sim_pid=$!
trap 'kill "$sim_pid" 2>/dev/null' EXIT

port=""
for _ in $(seq 100); do
  port=$(head -n 1 "$logs/standin.out" 2>/dev/null)
  [ -n "$port" ] && break
  sleep 0.1
done
if [ -z "$port" ]; then
  echo "valgrind: the stand-in simulator did not start" >&2
  exit 1
fi

timeout 600 valgrind --tool=memcheck --leak-check=full --show-leak-kinds=definite,indirect \
  --errors-for-leak-kinds=definite,indirect --error-exitcode=99 --log-file="$logs/memcheck.log" \
  "$build_dir/trainer" --host 127.0.0.1 --port "$port" >"$logs/trainer.out" 2>"$logs/trainer.err"
status=$?

decisions=$(grep -c '^OK send command' "$logs/trainer.out")
if [ $status -ne 0 ] || ! grep -qx 'trainer: finished.' "$logs/trainer.err"; then
  echo "valgrind: FAILED (trainer status $status), see $logs/" >&2
  grep -E 'ERROR SUMMARY|definitely|indirectly' "$logs/memcheck.log" >&2
  exit 1
fi
echo "valgrind: drill run clean, $decisions commands sent; $(grep 'ERROR SUMMARY' "$logs/memcheck.log" | sed 's/^==[0-9]*== //')"
