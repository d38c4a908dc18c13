#!/usr/bin/env bash
# The Slurm path: a sweep written as one job array and submitted to a
# single-node Slurm that this script starts and stops; resumed after lost
# runs; a failing task reported; the outputs equal the same plan run on this
# machine with GNU parallel.
# Called as: sweep_slurm.sh TUMBITS_SWEEP TUMBITS_BATCH WORKDIR
set -euo pipefail
SWEEP=$(realpath "$1") BATCH=$(realpath "$2") WORK=$3
HERE=$(dirname "$(realpath "$0")")
rm -rf "$WORK"
mkdir -p "$WORK"
WORK=$(realpath "$WORK")
cd "$WORK"
fail() {
  echo "FAIL: $*" >&2
  tail -5 "$WORK"/cluster/*.log >&2 2>/dev/null || true
  exit 1
}
trap 'bash "$HERE/slurm_cluster.sh" stop "$WORK/cluster"' EXIT
SLURM_CONF=$(timeout 60 bash "$HERE/slurm_cluster.sh" start "$WORK/cluster") ||
  fail "the single-node cluster did not start"
export SLURM_CONF
echo "single-node Slurm up: $SLURM_CONF"

cat > plan.toml <<'EOF2'
repetitions = 3
[stop]
cycles = 20000
[measures]
every = 5000
[variables]
"--randomize" = ["ecology", "colony"]
"--screen" = ["640x480", "800x600"]
EOF2

# --slurm alone writes the job array and submits nothing.
"$SWEEP" plan.toml cl --batch "$BATCH" --slurm --sbatch=--time=10 2> write.err ||
  fail "writing the script: $(cat write.err)"
grep -q '^#SBATCH --array=1-12$' cl/sweep.sbatch || fail "the array: $(cat cl/sweep.sbatch)"
grep -q '^#SBATCH --time=10$' cl/sweep.sbatch || fail "the extra #SBATCH line"
[ "$(wc -l < cl/jobs.txt)" -eq 12 ] || fail "jobs.txt has not 12 lines"
[ ! -e cl/runs/r0001/params.kl ] || fail "--slurm without --submit ran something"

timeout 300 "$SWEEP" plan.toml cl --batch "$BATCH" --slurm --submit 2> submit.err ||
  fail "the submitted sweep: $(cat submit.err)"
grep -q "all 12 runs complete" submit.err || fail "$(cat submit.err)"
[ "$(ls cl/slurm/task-*.log | wc -l)" -eq 12 ] || fail "not one array task per run"

# Lost runs are run again, alone, as a smaller array; a failing one is named.
rm -f cl/runs/r0002/* cl/runs/r0011/*
mkdir cl/runs/r0011/params.kl
if timeout 300 "$SWEEP" plan.toml cl --batch "$BATCH" --slurm --submit 2> resume.err; then
  fail "a failed array task gave status 0"
fi
grep -q '^#SBATCH --array=1-2$' cl/sweep.sbatch || fail "the resumed array: $(grep array cl/sweep.sbatch)"
grep -q "run r0011 failed (exit 1): .*--seed 11 " resume.err || fail "$(cat resume.err)"
[ -f cl/runs/r0002/params.kl ] || fail "the other lost run was not run again"
rmdir cl/runs/r0011/params.kl
timeout 300 "$SWEEP" plan.toml cl --batch "$BATCH" --slurm --submit 2> retry.err ||
  fail "retry: $(cat retry.err)"

timeout 300 "$SWEEP" plan.toml local --batch "$BATCH" 2> local.err || fail "local: $(cat local.err)"
for n in $(seq -w 1 12); do
  for f in measures.csv long.csv params.kl; do
    cmp -s "cl/runs/r00$n/$f" "local/runs/r00$n/$f" || fail "r00$n $f differs between Slurm and local"
  done
done
QT_QPA_PLATFORM=offscreen "$SWEEP" collect cl 2> collect.err || fail "collect: $(cat collect.err)"
[ -s cl/chart-mean_score.png ] || fail "no chart"
echo "sweep_slurm: all checks passed"
