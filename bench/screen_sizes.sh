#!/bin/sh
# Cycles per second of the start world (seed 7) by screen size: headless
# (tumbits-batch) and in the window's Fast speed under Xvfb
# (measure_fast_mode), alternating the two on one pinned core.
#   bench/screen_sizes.sh [build dir] [cores] [seconds] [sizes...]
# Prints one line per screen: size, headless rate before and after the
# window, window rate, its share of the headless one, frames per second.
# Xvfb picks a free display itself, so runs beside other displays are safe.
# Cores is a taskset list: with two (e.g. 11,13) the cycle keeps one and the
# window's frame helpers get the other (tumbits-batch runs one thread
# whatever it is given). DISPLAY_CORE=N puts Xvfb on a core of its own, as
# a desktop's display server would be rather than beside the window.
set -eu
build=${1:-build/release}
core=${2:-2}
seconds=${3:-5}
shift $(($# < 3 ? $# : 3))
sizes=${*:-1024x768 1920x1080 2560x1440 3840x2160}
rate() {
  sed -n 's/.*cycles_per_second=\([0-9]*\).*/\1/p'
}
for screen in $sizes; do
  fifo=$(mktemp -u)
  mkfifo "$fifo"
  ${DISPLAY_CORE:+taskset -c "$DISPLAY_CORE"} Xvfb -displayfd 3 -screen 0 "${screen}x24" \
    -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  xvfb=$!
  display=$(head -n 1 "$fifo")
  rm -f "$fifo"
  # About two seconds of cycles headless, counted from a short run's rate.
  probe=$(taskset -c "$core" "$build/app/tumbits-batch" --quiet --seed 7 --screen "$screen" \
    --cycles 200000 | rate)
  cycles=$((probe * 2))
  headless=$(taskset -c "$core" "$build/app/tumbits-batch" --quiet --seed 7 --screen "$screen" \
    --cycles "$cycles" | rate)
  window=$(DISPLAY=":$display" taskset -c "$core" "$build/bench/measure_fast_mode" "$seconds" \
    "$screen" 2>/dev/null)
  headless2=$(taskset -c "$core" "$build/app/tumbits-batch" --quiet --seed 7 --screen "$screen" \
    --cycles "$cycles" | rate)
  kill "$xvfb"
  wait "$xvfb" 2>/dev/null || true
  cps=$(echo "$window" | rate)
  fps=$(echo "$window" | sed -n 's/.*frames_per_second=\([0-9.]*\).*/\1/p')
  mean=$(((headless + headless2) / 2))
  echo "$screen headless $headless $headless2 window $cps share $((100 * cps / mean))% fps $fps"
done
