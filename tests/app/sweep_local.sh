#!/usr/bin/env bash
# A whole sweep on this machine, as a researcher runs it: 2 variables x 2
# values x 3 seeds through GNU parallel; killed midway and resumed; a run
# that fails named with its command and error while the others complete;
# any manifest line rerun alone gives the same bytes; collect; and plans
# refused before anything runs.
# Called as: sweep_local.sh TUMBITS_SWEEP TUMBITS_BATCH WORKDIR
set -euo pipefail
SWEEP=$(realpath "$1") BATCH=$(realpath "$2") WORK=$3
rm -rf "$WORK"
mkdir -p "$WORK"
cd "$WORK"

fail() { echo "FAIL: $*" >&2; exit 1; }
# A run is complete when all three of its outputs are there (tumbits-batch
# writes them one after another, so a kill can fall between them).
complete_runs() {
  local n=0 d
  for d in runs/*/; do
    [ -f "$d/params.kl" ] && [ -f "$d/measures.csv" ] && [ -f "$d/long.csv" ] && n=$((n + 1))
  done
  echo "$n"
}

"$BATCH" --quiet --seed 3 --cycles 0 --save world.kl > /dev/null
cat > plan.toml <<'EOF'
# Two variables of two values, three seeds each: 12 runs.
base = "world.kl"
repetitions = 3
[stop]
cycles = 150000
[measures]
every = 25000
[variables]
"--randomize" = ["ecology", "colony"]
"red.mutating" = [0, 4]
EOF

# Killed midway: the whole process group, as a lost session would be.
setsid "$SWEEP" plan.toml out --batch "$BATCH" --jobs 2 2> first.err &
pid=$!
for _ in $(seq 1 600); do
  [ -d out/runs ] && [ "$(cd out && complete_runs)" -ge 2 ] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.05
done
# Every process of the sweep's session: GNU parallel runs each job in a
# process group of its own, so the sweep's group alone would leave the runs
# going on and finishing after the count below.
in_session() { ps -o pid= -s "$pid" 2>/dev/null || true; }
for p in $(in_session); do kill -TERM "$p" 2>/dev/null || true; done
for _ in $(seq 1 200); do [ -z "$(in_session)" ] && break; sleep 0.05; done
for p in $(in_session); do kill -KILL "$p" 2>/dev/null || true; done
wait "$pid" 2>/dev/null || true
[ -z "$(in_session)" ] || fail "the killed sweep's processes are still running"
cd out
done_before=$(complete_runs)
[ "$done_before" -ge 2 ] || fail "no run completed before the kill"
echo "complete after the kill: $done_before of 12"
[ "$(wc -l < manifest.csv)" -eq 13 ] || fail "the manifest has not 12 runs"
head -1 manifest.csv | grep -q '^run,seed,--randomize,red.mutating,version,command$' ||
  fail "manifest header: $(head -1 manifest.csv)"
stamp=$(stat -c %Y.%s runs/r0001/long.csv 2>/dev/null || true)

# Resumed: the complete runs are skipped, the others run.
cd "$WORK"
"$SWEEP" plan.toml out --batch "$BATCH" --jobs 2 2> second.err || fail "resume: $(cat second.err)"
grep -q "12 runs, $done_before complete, $((12 - done_before)) to run" second.err ||
  fail "the resume did not skip the complete runs: $(cat second.err)"
cd out
[ "$(complete_runs)" -eq 12 ] || fail "not every run complete after the resume"
if [ -n "$stamp" ]; then
  [ "$(stat -c %Y.%s runs/r0001/long.csv)" = "$stamp" ] || fail "a complete run was run again"
fi
[ ! -e runs/r0001/exit-status ] || [ "$(cat runs/r0001/exit-status)" = 0 ] || fail "exit-status"

# Any single line of the manifest, rerun alone, gives byte-identical files.
for id in r0001 r0007 r0012; do
  cmd=$(grep "^$id," manifest.csv | sed 's/^[^"]*"[^"]*","\(.*\)"$/\1/')
  mkdir -p "$WORK/alone/runs/$id"
  cp base.kl "$WORK/alone/"
  (cd "$WORK/alone" && bash -c "$cmd" > /dev/null) || fail "$id alone: $cmd"
  for f in measures.csv long.csv params.kl; do
    cmp -s "runs/$id/$f" "$WORK/alone/runs/$id/$f" || fail "$id $f differs when run alone"
  done
done
# Different seeds of one setting are different runs.
cmp -s runs/r0001/long.csv runs/r0002/long.csv && fail "seeds 1 and 2 gave the same run"

# A run that fails is reported with its command and error; the others go on.
rm -f runs/r0003/* runs/r0010/*
mkdir runs/r0003/measures.csv  # a folder where the file goes: the write fails
cd "$WORK"
if "$SWEEP" plan.toml out --batch "$BATCH" 2> third.err; then fail "a failed run gave status 0"; fi
grep -q "run r0003 failed (exit 1): .*tumbits-batch .*--seed 3 " third.err ||
  fail "the failure is not reported with its command: $(cat third.err)"
grep -q "cannot write runs/r0003/measures.csv" third.err || fail "no error: $(cat third.err)"
[ -f out/runs/r0010/params.kl ] || fail "the other run did not go on"
rmdir out/runs/r0003/measures.csv
"$SWEEP" plan.toml out --batch "$BATCH" 2> fourth.err || fail "retry: $(cat fourth.err)"
grep -q "12 runs, 11 complete, 1 to run" fourth.err || fail "retry: $(cat fourth.err)"

# Collect: one tidy table and a chart per measure.
"$SWEEP" collect out 2> collect.err || fail "collect: $(cat collect.err)"
head -1 out/results.csv | grep -q '^run,seed,--randomize,red.mutating,cycle,breedings,at,colony,measure,value$' ||
  fail "results header: $(head -1 out/results.csv)"
[ "$(cut -d, -f1 out/results.csv | sort -u | grep -c '^r[0-9]')" -eq 12 ] || fail "not 12 runs collected"
grep -q '^r0012,12,colony,4,150000,' out/results.csv || fail "r0012's last cycle missing"
for m in members mean_score genomes; do
  [ "$(head -c 4 "out/chart-$m.png" | od -An -c | tr -d ' ')" = '211PNG' ] || fail "chart-$m.png"
done

# Refused before anything runs: another plan in the same folder, a bad plan,
# and a value that tumbits-batch refuses.
sed 's/repetitions = 3/repetitions = 4/' plan.toml > other.toml
set +e
"$SWEEP" other.toml out --batch "$BATCH" 2> refuse1.err; s1=$?
printf '[stop]\ncycles = 10\nrepetitons = 2\n' > typo.toml
"$SWEEP" typo.toml typo-out --batch "$BATCH" 2> refuse2.err; s2=$?
printf '[stop]\ncycles = 10\n[variables]\n"--screen" = ["640x480", "10x10"]\n' > bad.toml
"$SWEEP" bad.toml bad-out --batch "$BATCH" 2> refuse3.err; s3=$?
"$SWEEP" plan.toml usage-out --batch "$BATCH" --jobs 0 2> refuse4.err; s4=$?
"$SWEEP" plan.toml usage-out --batch "$BATCH" --submit 2> refuse5.err; s5=$?
"$SWEEP" collect nowhere 2> refuse6.err; s6=$?
set -e
[ "$s4" -eq 2 ] && grep -q -- "--jobs wants a whole number 1..4096, not '0'" refuse4.err ||
  fail "--jobs 0: $s4 $(cat refuse4.err)"
[ "$s5" -eq 2 ] && grep -q -- "--submit and --sbatch go with --slurm" refuse5.err ||
  fail "--submit alone: $s5 $(cat refuse5.err)"
[ "$s6" -eq 2 ] && grep -q "nowhere/manifest.csv" refuse6.err || fail "collect: $s6 $(cat refuse6.err)"
[ ! -e usage-out ] || fail "a refused command line made its folder"
[ "$s1" -eq 2 ] && grep -q "another plan.s runs" refuse1.err || fail "other plan: $s1 $(cat refuse1.err)"
[ "$s2" -eq 2 ] && grep -q "repetitons" refuse2.err || fail "typo: $s2 $(cat refuse2.err)"
[ "$s3" -eq 2 ] && grep -q "run r0002 is refused" refuse3.err && grep -q -- "--screen" refuse3.err ||
  fail "bad value: $s3 $(cat refuse3.err)"
[ ! -e bad-out/joblog.txt ] || fail "a refused plan ran"
echo "sweep_local: all checks passed"
