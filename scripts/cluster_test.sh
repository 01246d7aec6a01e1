#!/usr/bin/env bash
# The Slurm example on a real Slurm: starts a one-node cluster (controller and
# node daemon from Debian's packages, on free loopback ports, every file in a
# fresh temporary folder), submits examples/cluster/submit.sh with a small
# campaign against the build tree's drill_campaign, waits for the merge job,
# and checks that the merged results equal those of the same campaign run on
# this machine at once. A second submission whose tasks fail must leave its
# merge job cancelled and no results. The Kubernetes examples are parsed as
# YAML where python3 has its yaml module. Installs the Slurm packages when
# they are missing; stops the daemons it started and removes its folder.
#
# Usage: scripts/cluster_test.sh [BUILD_DIR]   (default: build)
# Exits 0 when every check passed.
set -eu

src=$(cd "$(dirname "$0")/.." && pwd)
build_dir=$(cd "${1:-build}" && pwd)
campaign="$build_dir/drill_campaign"
# What the test waits for Slurm, at most, after the daemons started.
WAIT_SECONDS=120
RUNS=4
SHARDS=2
TRIALS=3
# Fast stand-in cycles; the same options for the cluster and for the run here.
# The stand-in by name: a machine with rcssserver installed would otherwise
# take the real simulator, which has no players of its own.
DRILL_ARGS="--simulator standin --simulator_arg server::simulator_step=10 --log_commands off"
NODE=vesknode

passed=0
failed=0
work=
daemon_pids=()
show_logs=

pass() {
  echo "cluster_test: ok: $1"
  passed=$((passed + 1))
}

fail() {
  echo "cluster_test: FAILED: $1" >&2
  failed=$((failed + 1))
  show_logs=yes
}

# Stops at once: later checks need what this one made.
die() {
  fail "$1"
  echo "$passed passed, $failed failed"
  exit 1
}

install_slurm() {
  if command -v slurmctld >/dev/null && command -v slurmd >/dev/null &&
    command -v sbatch >/dev/null; then
    return 0
  fi
  if [ "$(id -u)" -ne 0 ]; then
    echo "cluster_test: Slurm is missing; install slurmctld slurmd slurm-client as root" >&2
    exit 1
  fi
  echo "cluster_test: installing slurmctld slurmd slurm-client"
  timeout 300 apt-get update -q
  DEBIAN_FRONTEND=noninteractive timeout 600 apt-get install -y -q --no-install-recommends \
    -o DPkg::Lock::Timeout=120 slurmctld slurmd slurm-client
}

# A TCP port nobody listens on or uses, from /proc (no tool needed): the
# controller and the node daemon bind theirs themselves a moment later.
free_port() {
  local port hex
  for _ in $(seq 1 200); do
    port=$((20000 + RANDOM % 40000))
    hex=$(printf ':%04X ' "$port")
    if ! cat /proc/net/tcp /proc/net/tcp6 2>/dev/null | grep -q "$hex"; then
      echo "$port"
      return 0
    fi
  done
  return 1
}

print_logs() {
  local log
  for log in "$work"/*.log "$work"/*.out "$work"/campaign*/slurm-*.out; do
    if [ -f "$log" ]; then
      echo "----- tail of $log" >&2
      tail -n 30 "$log" >&2
    fi
  done
}

# The job steps' sockets in the spool folder are gone once slurmd has no
# step left to look after.
wait_for_steps() {
  local i
  for i in $(seq 1 50); do
    if [ -z "$(find "$work/spool" -type s 2>/dev/null)" ]; then
      return 0
    fi
    sleep 0.2
  done
}

stop_daemons() {
  local i pid
  if [ ${#daemon_pids[@]} -gt 0 ] && kill -0 "${daemon_pids[0]}" 2>/dev/null; then
    scancel --user="$(id -un)" 2>/dev/null || true
    wait_for_steps
  fi
  for ((i = ${#daemon_pids[@]} - 1; i >= 0; i--)); do
    pid=${daemon_pids[i]}
    kill -TERM "$pid" 2>/dev/null || continue
    for _ in $(seq 1 50); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
}

cleanup() {
  local status=$?
  if [ -n "$work" ]; then
    if [ -n "$show_logs" ] || [ "$status" -ne 0 ]; then
      print_logs
    fi
    stop_daemons
    rm -rf "$work"
  fi
}
trap cleanup EXIT

write_config() {
  local controller_port node_port
  controller_port=$(free_port) || die "no free port"
  node_port=$controller_port
  while [ "$node_port" = "$controller_port" ]; do
    node_port=$(free_port) || die "no free port"
  done
  cat >"$SLURM_CONF" <<EOF
ClusterName=vesk
SlurmctldHost=localhost
SlurmctldPort=$controller_port
SlurmdPort=$node_port
AuthType=auth/none
CredType=cred/none
SlurmUser=root
SlurmdUser=root
StateSaveLocation=$work/state
SlurmdSpoolDir=$work/spool
SlurmctldPidFile=$work/slurmctld.pid
SlurmdPidFile=$work/slurmd.pid
SlurmctldLogFile=$work/slurmctld.log
SlurmdLogFile=$work/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
JobCompType=jobcomp/none
SelectType=select/cons_tres
SelectTypeParameters=CR_Core
MpiDefault=none
SwitchType=switch/none
MailProg=/bin/true
SchedulerParameters=sched_interval=1
DependencyParameters=kill_invalid_depend
MinJobAge=600
ReturnToService=2
NodeName=$NODE NodeAddr=127.0.0.1 CPUs=$(nproc) RealMemory=500 State=UNKNOWN
PartitionName=drill Nodes=$NODE Default=YES MaxTime=INFINITE State=UP
EOF
}

start_cluster() {
  mkdir -p "$work/state" "$work/spool"
  write_config
  slurmctld -D -i -f "$SLURM_CONF" >"$work/slurmctld.out" 2>&1 &
  daemon_pids+=($!)
  slurmd -D -N "$NODE" -f "$SLURM_CONF" >"$work/slurmd.out" 2>&1 &
  daemon_pids+=($!)
  local state=
  while [ "$SECONDS" -lt "$deadline" ]; do
    state=$(sinfo -h -n "$NODE" -o %T 2>/dev/null || true)
    [ "$state" = idle ] && return 0
    sleep 0.2
  done
  die "the node is not idle in time (state: '$state')"
}

# job_state ID: the state of a job (of every task, for an array), one a line.
job_state() {
  scontrol show job -o "$1" 2>/dev/null | sed -n 's/.* JobState=\([A-Z_]*\) .*/\1/p'
}

# wait_until_done ID: waits until the job has left PENDING and RUNNING and
# prints its final state.
wait_until_done() {
  local state=
  while [ "$SECONDS" -lt "$deadline" ]; do
    state=$(job_state "$1")
    case "$state" in
      "" | PENDING | RUNNING | CONFIGURING | COMPLETING) sleep 0.2 ;;
      *) break ;;
    esac
  done
  echo "${state:-UNKNOWN}"
}

# submit OUT BIN: submits the example's campaign into OUT with BIN as the
# campaign program; prints the array's and the merge's job ids.
submit() {
  local listing
  listing=$(cd "$work" && CAMPAIGN_BIN=$2 CAMPAIGN_OUT=$1 CAMPAIGN_RUNS=$RUNS \
    CAMPAIGN_TRIALS=$TRIALS CAMPAIGN_SHARDS=$SHARDS CAMPAIGN_ARGS=$DRILL_ARGS \
    "$src/examples/cluster/submit.sh") || return 1
  echo "$listing" >&2
  echo "$listing" | sed -n 's/^array job \([0-9][0-9]*\):.*/\1/p'
  echo "$listing" | sed -n 's/^merge job \([0-9][0-9]*\):.*/\1/p'
}

check_yaml() {
  if ! python3 -c 'import yaml' 2>/dev/null; then
    echo "cluster_test: skipped: the Kubernetes examples' YAML (python3 has no yaml module)"
    return 0
  fi
  if python3 - "$src/examples/cluster" <<'EOF'; then
import sys, yaml
folder = sys.argv[1]
jobs = [d for name in ("indexed_job.yaml", "merge_job.yaml")
        for d in yaml.safe_load_all(open(folder + "/" + name)) if d["kind"] == "Job"]
shards = jobs[0]["spec"]
assert shards["completionMode"] == "Indexed", shards
assert "JOB_COMPLETION_INDEX" in shards["template"]["spec"]["containers"][0]["args"][0]
assert "merge" in jobs[1]["spec"]["template"]["spec"]["containers"][0]["args"][0]
EOF
    pass "the Kubernetes examples parse as an Indexed Job and a merge Job"
  else
    fail "the Kubernetes examples do not parse as an Indexed Job and a merge Job"
  fi
}

# ---------------------------------------------------------------------------

if [ ! -x "$campaign" ]; then
  echo "cluster_test: $campaign is not built; run 'make build' first." >&2
  exit 1
fi
check_yaml
install_slurm

work=$(mktemp -d)
export SLURM_CONF="$work/slurm.conf"

# The answer to compare with: the whole campaign on this machine.
read -r -a drill_args <<<"$DRILL_ARGS"
if ! timeout 120 "$campaign" --runs "$RUNS" --trials "$TRIALS" --jobs 2 --out "$work/whole" \
  "${drill_args[@]}" >"$work/whole.out" 2>&1; then
  die "the campaign on this machine failed"
fi

deadline=$((SECONDS + WAIT_SECONDS))
start_cluster
pass "a one-node Slurm cluster is up"

ids=$(submit "$work/campaign" "$campaign") || die "submit.sh failed"
array=$(echo "$ids" | sed -n 1p)
merge=$(echo "$ids" | sed -n 2p)
if [ -z "$array" ] || [ -z "$merge" ]; then
  die "submit.sh printed no job ids"
fi
merge_state=$(wait_until_done "$merge")
array_states=$(job_state "$array" | sort -u | tr '\n' ' ')
if [ "$merge_state" = COMPLETED ] && [ "$array_states" = "COMPLETED " ]; then
  pass "the array's tasks and then the merge job completed"
else
  fail "array tasks $array_states, merge job $merge_state"
fi
for ((i = 0; i < SHARDS; i++)); do
  if [ -f "$work/campaign/shard-$i/manifest.json" ]; then
    pass "array task $i ran shard $i/$SHARDS into its own folder"
  else
    fail "no campaign in shard-$i"
  fi
done
for result in stats.jsonl summary.txt; do
  if [ ! -s "$work/whole/$result" ]; then
    fail "the campaign on this machine wrote no $result"
  elif cmp -s "$work/whole/$result" "$work/campaign/$result"; then
    pass "the merged $result equals the single-machine campaign's"
  else
    fail "the merged $result differs from the single-machine campaign's"
    diff "$work/whole/$result" "$work/campaign/$result" | head -n 20 >&2 || true
  fi
done
if [ "$(wc -l <"$work/whole/stats.jsonl")" -eq $((RUNS * TRIALS)) ]; then
  pass "the campaign holds $RUNS runs of $TRIALS trials"
else
  fail "the campaign on this machine holds $(wc -l <"$work/whole/stats.jsonl") records"
fi
if [ -s "$work/campaign/report.svg" ]; then
  pass "the merge job drew the report"
else
  fail "the merge job drew no report"
fi

# A campaign whose every task fails must not be merged.
ids=$(submit "$work/campaign-failing" /bin/false) || die "submit.sh failed"
array=$(echo "$ids" | sed -n 1p)
merge=$(echo "$ids" | sed -n 2p)
merge_state=$(wait_until_done "$merge")
array_states=$(job_state "$array" | sort -u | tr '\n' ' ')
if [ "$merge_state" = CANCELLED ] && [ "$array_states" = "FAILED " ] &&
  [ ! -e "$work/campaign-failing/stats.jsonl" ]; then
  pass "failed tasks cancel the merge job"
else
  fail "failed tasks: array tasks $array_states, merge job $merge_state"
fi

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
