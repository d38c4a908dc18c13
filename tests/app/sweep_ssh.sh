#!/usr/bin/env bash
# The many-machines path: a sweep whose runs GNU parallel sends over ssh, to
# an sshd on the loopback that this test starts (its own port, host key and
# login key) and stops. The outputs must equal those of the same plan run
# on this machine alone.
# Called as: sweep_ssh.sh TUMBITS_SWEEP TUMBITS_BATCH WORKDIR
set -euo pipefail
SWEEP=$(realpath "$1") BATCH=$(realpath "$2") WORK=$3
rm -rf "$WORK"
mkdir -p "$WORK"
WORK=$(realpath "$WORK")
cd "$WORK"
fail() { echo "FAIL: $*" >&2; [ -f sshd.log ] && tail -20 sshd.log >&2; exit 1; }
SSHD=/usr/sbin/sshd
[ -x "$SSHD" ] || fail "no $SSHD (scripts/install-deps.sh installs openssh-server)"

sshd_pid=
cleanup() { [ -n "$sshd_pid" ] && kill "$sshd_pid" 2>/dev/null; wait 2>/dev/null || true; }
trap cleanup EXIT

ssh-keygen -q -t ed25519 -N '' -f host_key
ssh-keygen -q -t ed25519 -N '' -f login_key
cp login_key.pub authorized_keys
chmod 600 authorized_keys
# The privilege-separation folder sshd wants when started as root.
[ "$(id -u)" -ne 0 ] || mkdir -p /run/sshd

start_sshd() {
  cat > sshd_config <<EOF
Port $1
ListenAddress 127.0.0.1
HostKey $WORK/host_key
AuthorizedKeysFile $WORK/authorized_keys
PidFile $WORK/sshd.pid
PasswordAuthentication no
KbdInteractiveAuthentication no
UsePAM no
StrictModes no
PermitRootLogin prohibit-password
LogLevel ERROR
EOF
  "$SSHD" -D -f "$WORK/sshd_config" -E "$WORK/sshd.log" &
  sshd_pid=$!
}

cat > ssh_config <<EOF
Host tumbits-loop
  HostName 127.0.0.1
  User $(id -un)
  IdentityFile $WORK/login_key
  IdentitiesOnly yes
  StrictHostKeyChecking no
  UserKnownHostsFile /dev/null
  BatchMode yes
  ConnectTimeout 5
  LogLevel ERROR
EOF

# A port of its own: try a few until sshd takes one and a login works.
up=
for try in 1 2 3 4 5; do
  port=$((20000 + (($$ * 7 + try * 1009) % 40000)))
  start_sshd "$port"
  sed -i "/^  Port /d; /^  HostName/a\\  Port $port" ssh_config
  for _ in $(seq 1 50); do
    kill -0 "$sshd_pid" 2>/dev/null || break
    if timeout 10 ssh -F ssh_config tumbits-loop true 2>/dev/null; then up=1; break; fi
    sleep 0.1
  done
  [ -n "$up" ] && break
  kill "$sshd_pid" 2>/dev/null || true
  wait "$sshd_pid" 2>/dev/null || true
  sshd_pid=
done
[ -n "$up" ] || fail "sshd did not come up on the loopback"
echo "sshd on 127.0.0.1:$port"

cat > plan.toml <<'EOF'
repetitions = 2
[stop]
cycles = 20000
[measures]
every = 5000
[variables]
"--randomize" = ["ecology", "colony"]
EOF
echo "2/tumbits-loop" > hosts
export PARALLEL_SSH="ssh -F $WORK/ssh_config"
timeout 240 "$SWEEP" plan.toml remote --batch "$BATCH" --hosts hosts 2> remote.err ||
  fail "the ssh sweep: $(cat remote.err)"
# Every run went through the ssh login, none ran here directly.
hosts_used=$(tail -n +2 remote/joblog.txt | cut -f2 | sort -u)
[ "$hosts_used" = "2/tumbits-loop" ] || [ "$hosts_used" = "tumbits-loop" ] ||
  fail "the runs ran on: $hosts_used"
[ "$(tail -n +2 remote/joblog.txt | wc -l)" -eq 4 ] || fail "not 4 runs in the joblog"

timeout 240 "$SWEEP" plan.toml local --batch "$BATCH" 2> local.err || fail "local: $(cat local.err)"
for id in r0001 r0002 r0003 r0004; do
  for f in measures.csv long.csv params.kl; do
    cmp -s "remote/runs/$id/$f" "local/runs/$id/$f" || fail "$id $f differs between ssh and local"
  done
done
echo "sweep_ssh: all checks passed"
