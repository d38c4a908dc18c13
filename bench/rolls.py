#!/usr/bin/env python3
"""Cycles per second over a fixed set of "Everything" rolls.

Runs tumbits-batch once per seed (--seed S --randomize everything --cycles N)
and prints the distribution of the rates: minimum, tenth percentile, median,
ninetieth percentile, and the slowest rolls with their seeds, so they can be
profiled one by one (valgrind --tool=callgrind tumbits-batch --seed S ...).

  bench/rolls.py [--batch PATH] [--first 101] [--count 100] [--cycles 20000]
                 [--core N]   (pin each run to one core with taskset)
"""
import argparse
import re
import subprocess
import sys


def rate(batch, seed, cycles, core):
    cmd = [batch, "--quiet", "--seed", str(seed), "--randomize", "everything",
           "--cycles", str(cycles)]
    if core is not None:
        cmd = ["taskset", "-c", str(core)] + cmd
    out = subprocess.run(cmd, capture_output=True, text=True, check=True).stdout
    m = re.search(r"cycles_per_second=([0-9.]+)", out)
    if not m:
        sys.exit("no cycles_per_second in: " + out)
    return float(m.group(1))


def percentile(sorted_rates, p):
    # Nearest rank: the smallest rate with at least p percent at or below it.
    k = max(0, -(-len(sorted_rates) * p // 100) - 1)
    return sorted_rates[int(k)]


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--batch", default="build/release/app/tumbits-batch")
    ap.add_argument("--first", type=int, default=101)
    ap.add_argument("--count", type=int, default=100)
    ap.add_argument("--cycles", type=int, default=20000)
    ap.add_argument("--core", type=int, default=None)
    ap.add_argument("--slowest", type=int, default=10)
    a = ap.parse_args()
    seeds = range(a.first, a.first + a.count)
    rates = {s: rate(a.batch, s, a.cycles, a.core) for s in seeds}
    ordered = sorted(rates.values())
    print(f"{a.count} Everything rolls, seeds {a.first}..{a.first + a.count - 1}, "
          f"{a.cycles} cycles each, cycles per second:")
    print(f"  minimum {ordered[0]:.0f}  10th percentile {percentile(ordered, 10):.0f}  "
          f"median {percentile(ordered, 50):.0f}  90th percentile {percentile(ordered, 90):.0f}")
    slow = sorted(rates, key=rates.get)[: a.slowest]
    print("  slowest: " + ", ".join(f"seed {s} {rates[s]:.0f}" for s in slow))


if __name__ == "__main__":
    main()
