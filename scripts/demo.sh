#!/usr/bin/env bash
# The trainer's main job: the sampling drill against the stand-in simulator,
# measured, first in one run, then in a small campaign.
#
# 1. Starts the stand-in simulator (two full teams, cycles of 10 ms) on a free
#    loopback port and runs the trainer against it with a fixed seed and a
#    limit of 20 trials of at most 40 cycles each. The trainer ends by itself
#    after the last trial and prints its summary; every trial is written to
#    the statistics file, and drill_report draws them. Both stay in
#    BUILD_DIR/demo.
# 2. drill_campaign runs the drill 4 times, 2 runs at once, each against a
#    simulator of its own, and leaves the runs, their merged records, summary
#    and picture in BUILD_DIR/demo/campaign. The simulator is the stand-in
#    when rcssserver is not installed, else the real one, each run with a
#    player of its own: DEMO_PLAYER's command line (with the placeholders
#    {host} {port} {team}, see drill_campaign --help), or else the project's
#    own test player (tools/test_player), chasing the ball it sees.
# 3. drill_campaign compares two players on the same shots: the stand-in's
#    chaser at full speed ("fast") and at 0.7 of it ("slow"), 4 runs of 20
#    trials each with a limit of 30 cycles per trial. Every run is run once
#    per player with the same seed; the campaign ends by pairing the two
#    players' trials. The demo prints that comparison and leaves everything
#    in BUILD_DIR/demo/compare.
#
# Exits 0 when the trainer and both campaigns ended normally and every
# report and picture was written.
#
# Usage: scripts/demo.sh [BUILD_DIR]   (default: build)
# Environment: DEMO_PLAYER (the player's command line for the real simulator).
set -u

build_dir=${1:-build}
trainer="$build_dir/trainer"
standin="$build_dir/standin_simulator"
report="$build_dir/drill_report"
campaign="$build_dir/drill_campaign"
test_player="$build_dir/test_player"
demo_dir="$build_dir/demo"
campaign_dir="$demo_dir/campaign"
compare_dir="$demo_dir/compare"
stats="$demo_dir/stats.jsonl"
picture="$demo_dir/report.svg"

for program in "$trainer" "$standin" "$report" "$campaign" "$test_player"; do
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

mkdir -p "$demo_dir"
# A fresh file: the statistics file is appended to, run after run. A fresh
# campaign folder: the campaign would skip the runs it finds completed.
rm -f "$stats" "$picture"
rm -rf "$campaign_dir" "$compare_dir"

"$standin" --port 0 --cycle-ms 10 --cycles 3000 \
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

drill_options=(--random_seed 7 --trials 20 --trial_cycles 40 --stats_file "$stats")
echo "demo: stand-in simulator on 127.0.0.1:$port (ORVANE2007 vs Opp, 11 a side, 10 ms cycles)"
echo "demo: trainer --host 127.0.0.1 --port $port --use_ear on ${drill_options[*]}"
echo "----------------------------------------------------------------------"

# The ear brings the referee's messages, so a time_over would end the trainer
# at once; the trial limit comes first.
"$trainer" --host 127.0.0.1 --port "$port" --use_ear on --server_wait_seconds 3 \
  "${drill_options[@]}"
trainer_status=$?

echo "----------------------------------------------------------------------"
echo "demo: the simulator received $(wc -l <"$work/commands.txt") commands:" \
  "$(grep -c '(recover)' "$work/commands.txt") resets," \
  "$(grep -F '(move (ball) 0 0 0 ' "$work/commands.txt" | grep -vcF '(move (ball) 0 0 0 0 0)') shots."
echo "demo: trainer exit status $trainer_status"

echo "demo: drill_report $stats -o $picture"
"$report" "$stats" -o "$picture" >/dev/null
report_status=$?
echo "demo: statistics file (one JSON record per trial): $stats"
echo "demo: picture of the trials (open it in a browser):  $picture"


# The real simulator has no players of its own: without a player to start,
# the stand-in's chasers play.
campaign_options=(--runs 4 --jobs 2 --trials 10 --trial_cycles 40 --random_seed 7
  --out "$campaign_dir")
if [ -n "${DEMO_PLAYER:-}" ]; then
  campaign_options+=(--simulator auto --player "$DEMO_PLAYER")
elif command -v rcssserver >/dev/null 2>&1; then
  echo "demo: rcssserver is installed and DEMO_PLAYER names no player:" \
    "the campaign's player is the project's own test player, chasing what it sees"
  campaign_options+=(--simulator real
    --player "$test_player --host {host} --port {port} --team {team} --role see_chaser")
else
  campaign_options+=(--simulator auto)
fi
echo
echo "demo: a campaign: 4 runs of 10 trials, 2 at once, each against a simulator of its own"
echo "demo: drill_campaign ${campaign_options[*]}"
echo "----------------------------------------------------------------------"
"$campaign" "${campaign_options[@]}"
campaign_status=$?
echo "----------------------------------------------------------------------"
echo "demo: campaign exit status $campaign_status"
echo "demo: each run's records and logs: $campaign_dir/run-*"
echo "demo: summary of all runs:          $campaign_dir/summary.txt"
echo "demo: picture of all runs' trials:  $campaign_dir/report.svg (open it in a browser)"

# Two players on the same shots: the stand-in's chaser, slowed down, against
# himself at full speed. A limit per trial is what makes speed count.
compare_options=(--simulator standin --runs 4 --jobs 2 --trials 20 --trial_cycles 30
  --random_seed 7 --player slow= --player fast=
  --player_simulator_arg slow=--chaser-speed=0.7 --out "$compare_dir")
echo
echo "demo: a comparison: the stand-in's chaser at 0.7 of his speed (slow) and at full speed (fast),"
echo "demo: the same 4 runs of 20 shots each"
echo "demo: drill_campaign ${compare_options[*]}"
"$campaign" "${compare_options[@]}" >"$work/compare.out" 2>&1
compare_status=$?
echo "----------------------------------------------------------------------"
if [ -s "$compare_dir/compare-slow-fast.txt" ]; then
  grep -v '^report: ' "$compare_dir/compare-slow-fast.txt"
else
  cat "$work/compare.out"
fi
echo "----------------------------------------------------------------------"
echo "demo: campaign exit status $compare_status"
echo "demo: each player's runs and results: $compare_dir/slow, $compare_dir/fast"
echo "demo: the comparison:                 $compare_dir/compare-slow-fast.txt"
echo "demo: its picture (open it in a browser): $compare_dir/compare-slow-fast.svg"

[ "$trainer_status" -eq 0 ] && [ "$report_status" -eq 0 ] && [ "$campaign_status" -eq 0 ] &&
  [ -s "$campaign_dir/report.svg" ] && [ "$compare_status" -eq 0 ] &&
  [ -s "$compare_dir/compare-slow-fast.svg" ]
