#!/bin/sh
# Cycles per second of the start world (seed 7) by screen size: headless
# (tumbits-batch) and in the window's Fast speed under Xvfb
# (measure_fast_mode), alternating the two on one pinned core.
#   bench/screen_sizes.sh [build dir] [core] [seconds]
# Prints one line per screen: size, world size, headless rate, window rate,
# its share of the headless one, frames per second.
set -eu
build=${1:-build/release}
core=${2:-2}
seconds=${3:-5}
display=:71
for screen in 1024x768 1920x1080 2560x1440 3840x2160; do
  Xvfb $display -screen 0 "${screen}x24" -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  sleep 1
  # About two seconds of cycles headless, counted from a short run's rate.
  probe=$(taskset -c "$core" "$build/app/tumbits-batch" --quiet --seed 7 --screen "$screen" \
    --cycles 200000 | sed -n 's/.*cycles_per_second=\([0-9]*\).*/\1/p')
  cycles=$((probe * 2))
  headless=$(taskset -c "$core" "$build/app/tumbits-batch" --quiet --seed 7 --screen "$screen" \
    --cycles "$cycles" | sed -n 's/.*cycles_per_second=\([0-9]*\).*/\1/p')
  window=$(DISPLAY=$display taskset -c "$core" "$build/bench/measure_fast_mode" "$seconds" \
    "$screen")
  headless2=$(taskset -c "$core" "$build/app/tumbits-batch" --quiet --seed 7 --screen "$screen" \
    --cycles "$cycles" | sed -n 's/.*cycles_per_second=\([0-9]*\).*/\1/p')
  kill "$xvfb"
  wait "$xvfb" 2>/dev/null || true
  cps=$(echo "$window" | sed -n 's/.*cycles_per_second=\([0-9]*\).*/\1/p')
  fps=$(echo "$window" | sed -n 's/.*frames_per_second=\([0-9.]*\).*/\1/p')
  mean=$(((headless + headless2) / 2))
  echo "$screen headless $headless $headless2 window $cps share $((100 * cps / mean))% fps $fps"
done
