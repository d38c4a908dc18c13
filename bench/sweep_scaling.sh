#!/usr/bin/env bash
# How well a sweep keeps every core busy: the rate of one run alone against
# the rate of each of N identical runs (same world, same seed) that
# tumbits-sweep starts at once through GNU parallel. Prints the alone rate,
# each run's rate and the least ratio. On a shared machine other work takes
# cores too, so it also gives the rate per CPU second (user + system time of
# all the runs), which other load disturbs far less than the wall clock.
#   bench/sweep_scaling.sh [N] [CYCLES]   (from the repository, after make)
set -euo pipefail
N=${1:-$(nproc)}
CYCLES=${2:-3000000}
BUILD=${BUILD_DIR:-build/release}
BATCH=$(realpath "$BUILD/app/tumbits-batch")
SWEEP=$(realpath "$BUILD/app/tumbits-sweep")
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

cpu() { awk '{ printf "%.3f", $1 + $2 }' "$1"; }
alone() {
  /usr/bin/time -f "%U %S" -o "$WORK/alone.time" "$BATCH" --quiet --seed 7 --cycles "$CYCLES" |
    sed 's/.*cycles_per_second=\([0-9]*\).*/\1/'
}
load_before=$(cut -d' ' -f1 /proc/loadavg)
a1=$(alone)
cpu_alone=$(cpu "$WORK/alone.time")
seeds=$(printf '7, %.0s' $(seq 1 "$N"))
cat > "$WORK/plan.toml" <<PLAN
repetitions = $N
seeds = [${seeds%, }]
[stop]
cycles = $CYCLES
PLAN
/usr/bin/time -f "%U %S" -o "$WORK/sweep.time" \
  "$SWEEP" "$WORK/plan.toml" "$WORK/out" --batch "$BATCH" --jobs "$N" 2> /dev/null
a2=$(alone)
rates=$(cat "$WORK"/out/runs/*/stdout.txt | sed 's/.*cycles_per_second=\([0-9]*\).*/\1/' | sort -n)
least=$(echo "$rates" | head -1)
alone_rate=$(( (a1 + a2) / 2 ))
cpu_sweep=$(cpu "$WORK/sweep.time")
echo "cores: $(nproc)  runs at once: $N  cycles per run: $CYCLES  load average before: $load_before, after: $(cut -d' ' -f1 /proc/loadavg)"
echo "one run alone: $a1 and $a2 cycles/s (before and after; mean $alone_rate)"
echo "each of the $N runs: $(echo $rates | tr '\n' ' ')"
echo "least ratio: $(awk -v l="$least" -v a="$alone_rate" 'BEGIN { printf "%.2f", l / a }')"
echo "per CPU second: alone $(awk -v c="$CYCLES" -v t="$cpu_alone" 'BEGIN { printf "%.0f", c / t }')," \
  "in the sweep $(awk -v c="$CYCLES" -v n="$N" -v t="$cpu_sweep" 'BEGIN { printf "%.0f", c * n / t }')" \
  "cycles (ratio $(awk -v n="$N" -v a="$cpu_alone" -v t="$cpu_sweep" 'BEGIN { printf "%.2f", a * n / t }'))"
