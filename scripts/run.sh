#!/usr/bin/env bash
# Sets up the machine, builds the suite and starts the program on its demo data.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
exec build/bin/Selection "$@"
