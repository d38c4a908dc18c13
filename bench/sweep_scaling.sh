#!/usr/bin/env bash
# How well a sweep keeps every core busy: the rate of one run alone against
# the rate of each of N identical runs (same world, same seed) that
# tumbits-sweep starts at once through GNU parallel. Prints the alone rate,
# each run's rate and the least ratio.
#   bench/sweep_scaling.sh [N] [CYCLES]   (from the repository, after make)
set -euo pipefail
N=${1:-$(nproc)}
CYCLES=${2:-3000000}
BUILD=${BUILD_DIR:-build/release}
BATCH=$(realpath "$BUILD/app/tumbits-batch")
SWEEP=$(realpath "$BUILD/app/tumbits-sweep")
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

alone() { "$BATCH" --quiet --seed 7 --cycles "$CYCLES" | sed 's/.*cycles_per_second=\([0-9]*\).*/\1/'; }
a1=$(alone)
seeds=$(printf '7, %.0s' $(seq 1 "$N"))
cat > "$WORK/plan.toml" <<PLAN
repetitions = $N
seeds = [${seeds%, }]
[stop]
cycles = $CYCLES
PLAN
"$SWEEP" "$WORK/plan.toml" "$WORK/out" --batch "$BATCH" --jobs "$N" 2> /dev/null
a2=$(alone)
rates=$(cat "$WORK"/out/runs/*/stdout.txt | sed 's/.*cycles_per_second=\([0-9]*\).*/\1/' | sort -n)
least=$(echo "$rates" | head -1)
alone_rate=$(( (a1 + a2) / 2 ))
echo "cores: $(nproc)  runs at once: $N  cycles per run: $CYCLES"
echo "one run alone: $a1 and $a2 cycles/s (before and after; mean $alone_rate)"
echo "each of the $N runs: $(echo $rates | tr '\n' ' ')"
echo "least ratio: $(awk -v l="$least" -v a="$alone_rate" 'BEGIN { printf "%.2f", l / a }')"
