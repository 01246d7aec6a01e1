#!/usr/bin/env bash
# A drill campaign on a Slurm cluster: each task of a job array runs one shard
# of the campaign into a folder of its own, and a second job, started only
# when every task succeeded, merges the shards into the results one machine
# would have given.
#
#   examples/cluster/submit.sh               (submits both jobs)
# or by hand, the array first, then the merge that waits for it:
#   array=$(sbatch --parsable --array=0-3 examples/cluster/slurm_array.sbatch)
#   CAMPAIGN_SHARDS=4 sbatch --dependency=afterok:"$array" examples/cluster/slurm_array.sbatch merge
#
# As an array task it runs shard SLURM_ARRAY_TASK_ID - SLURM_ARRAY_TASK_MIN of
# SLURM_ARRAY_TASK_COUNT (the array must be a plain range such as 0-3); with
# the word "merge" it merges the shard folders.
#
# Settings, from the environment at submission (sbatch passes it on; give
# every job of one campaign the same):
#   CAMPAIGN_BIN     the campaign program            (default: vesk-drill-campaign)
#   CAMPAIGN_OUT     the campaign folder: shard I runs into CAMPAIGN_OUT/shard-I
#                    and the merged stats.jsonl, summary.txt and report.svg go
#                    into CAMPAIGN_OUT itself; on a file system every node sees
#                                                    (default: campaign)
#   CAMPAIGN_RUNS    runs of the whole campaign      (default: 8)
#   CAMPAIGN_TRIALS  trials of each run              (default: 50)
#   CAMPAIGN_PLAYER  the --player command line, one string with {host} {port}
#                    {team} {run} {seed}             (default: none, the stand-in's players)
#   CAMPAIGN_ARGS    further options, split at blanks, e.g. "--adapt speed
#                    --trial_cycles 60 --simulator_arg server::NAME=VALUE"
#                                                    (default: none)
#   CAMPAIGN_SHARDS  for the merge: the array's size (default: 4)
# Each task runs --jobs SLURM_CPUS_PER_TASK runs at once (1 unless
# --cpus-per-task is given). A failed task leaves its shard folder: submit the
# same array again and each shard redoes only its runs that did not complete.
#SBATCH --job-name=drill-campaign
#SBATCH --cpus-per-task=1
#SBATCH --time=02:00:00
set -eu

campaign=${CAMPAIGN_BIN:-vesk-drill-campaign}
out=${CAMPAIGN_OUT:-campaign}

if [ "${1:-}" = merge ]; then
  shards=${CAMPAIGN_SHARDS:-4}
  folders=()
  for ((i = 0; i < shards; i++)); do
    # A shard that never ran would otherwise go unnoticed: the merge takes
    # the runs it finds.
    if [ ! -f "$out/shard-$i/manifest.json" ]; then
      echo "merge: $out/shard-$i holds no campaign" >&2
      exit 1
    fi
    folders+=("$out/shard-$i")
  done
  exec "$campaign" merge "${folders[@]}" --out "$out"
fi

if [ -z "${SLURM_ARRAY_TASK_ID:-}" ]; then
  echo "slurm_array.sbatch: submit it with --array=0-N, or give the word merge" >&2
  exit 1
fi
shard=$((SLURM_ARRAY_TASK_ID - ${SLURM_ARRAY_TASK_MIN:-0}))
count=${SLURM_ARRAY_TASK_COUNT:?the array size is not set}

args=(--runs "${CAMPAIGN_RUNS:-8}" --trials "${CAMPAIGN_TRIALS:-50}"
  --shard "$shard/$count" --jobs "${SLURM_CPUS_PER_TASK:-1}" --out "$out/shard-$shard")
if [ -n "${CAMPAIGN_PLAYER:-}" ]; then
  args+=(--player "$CAMPAIGN_PLAYER")
fi
# Split at blanks, nothing else: plain options and values, no quoting.
read -r -a extra <<<"${CAMPAIGN_ARGS:-}"
args+=("${extra[@]}")
exec "$campaign" "${args[@]}"
