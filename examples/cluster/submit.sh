#!/usr/bin/env bash
# Submits a drill campaign to Slurm: the job array of slurm_array.sbatch with
# one task per shard, then its merge job, which runs only when every task
# succeeded. The jobs' own output goes to CAMPAIGN_OUT/slurm-*.out.
#
#   CAMPAIGN_SHARDS=4 CAMPAIGN_RUNS=8 CAMPAIGN_OUT=/shared/campaign examples/cluster/submit.sh [SBATCH_OPTION...]
#
# The settings are those of slurm_array.sbatch (CAMPAIGN_BIN, CAMPAIGN_OUT,
# CAMPAIGN_RUNS, CAMPAIGN_TRIALS, CAMPAIGN_PLAYER, CAMPAIGN_ARGS) and
# CAMPAIGN_SHARDS, the number of array tasks (default: 4). Options given go to
# both sbatch calls (e.g. --partition=NAME). Prints the two job ids.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
shards=${CAMPAIGN_SHARDS:-4}
mkdir -p "${CAMPAIGN_OUT:-campaign}"
# The jobs may start in another folder than this one: give them the full path.
CAMPAIGN_OUT=$(cd "${CAMPAIGN_OUT:-campaign}" && pwd)
export CAMPAIGN_OUT CAMPAIGN_SHARDS="$shards"

array=$(sbatch --parsable "$@" --array="0-$((shards - 1))" \
  --output="$CAMPAIGN_OUT/slurm-%A_%a.out" "$here/slurm_array.sbatch")
array=${array%%;*}
echo "array job $array: $shards shards into $CAMPAIGN_OUT/shard-*"
merge=$(sbatch --parsable "$@" --dependency="afterok:$array" --job-name=drill-campaign-merge \
  --output="$CAMPAIGN_OUT/slurm-%j.out" "$here/slurm_array.sbatch" merge)
merge=${merge%%;*}
echo "merge job $merge: results in $CAMPAIGN_OUT once every shard succeeded"
