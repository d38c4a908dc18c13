#!/usr/bin/env bash
# What `make test-cluster` needs beyond the build: a single-node Slurm.
set -euo pipefail
cd "$(dirname "$0")/.."
exec ./scripts/install-deps.sh slurmctld slurmd slurm-client munge
