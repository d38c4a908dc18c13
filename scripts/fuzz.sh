#!/usr/bin/env bash
# Runs each reader's libFuzzer harness for SECONDS from its seed corpus and
# fails if any of them finds a crash, a sanitizer report, a leak, a timeout
# or an out-of-memory. Called by `make fuzz` as: fuzz.sh BUILD_DIR SECONDS
# The corpora grow in BUILD_DIR/fuzz-corpus between runs; their seeds are
# worlds rolled and saved by tumbits-batch and the files of tests/data.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "$1") seconds=$2
batch=$build/app/tumbits-batch
readers=(experiment params individual ca_cells)

for r in "${readers[@]}"; do
  mkdir -p "$build/fuzz-corpus/$r" "$build/fuzz-found/$r"
  cp tests/data/fuzz/"$r"/* "$build/fuzz-corpus/$r/"
done
if [ ! -e "$build/fuzz-corpus/.seeded" ]; then
  # Rolled worlds of every kind, saved after some cycles (scores, trails,
  # bred genes), and CA grids of every rule.
  for s in 1 2 3 5 8 13 21 34; do
    "$batch" --quiet --seed "$s" --randomize everything --cycles 300 \
      --save "$build/fuzz-corpus/experiment/roll-$s.kex" > /dev/null
    "$batch" --quiet --seed "$s" --randomize everything --cycles 0 \
      --save "$build/fuzz-corpus/params/roll-$s.kl" > /dev/null
    "$batch" --quiet --seed "$s" --ca-rule $((s % 9)) --ca-size 32x32 --generations 3 \
      --ca-cells-out "$build/fuzz-corpus/ca_cells/roll-$s.txt" > /dev/null
  done
  cp tests/data/*.kl tests/data/persist/*.kl "$build/fuzz-corpus/params/"
  cp tests/data/ca_*.txt "$build/fuzz-corpus/ca_cells/"
  touch "$build/fuzz-corpus/.seeded"
fi

failed=()
for r in "${readers[@]}"; do
  echo "fuzz_$r: ${seconds} s"
  # -timeout: one input may take at most 10 s; -rss_limit_mb: nor more than
  # 2 GB; leaks are reported by ASan at each input's end.
  if ! "$build/tests/fuzz/fuzz_$r" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$build/fuzz-found/$r/" \
      "$build/fuzz-corpus/$r" > "$build/fuzz-found/$r.log" 2>&1; then
    failed+=("$r")
    tail -40 "$build/fuzz-found/$r.log"
  fi
  grep -E '^stat::number_of_executed_units|^stat::peak_rss_mb' "$build/fuzz-found/$r.log" | tr '\n' ' '
  echo
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: ${failed[*]} failed; the inputs are in $build/fuzz-found/<reader>/." >&2
  echo "Put each in tests/data/fuzz/<reader>/ once it is mended, so make test keeps it." >&2
  exit 1
fi
