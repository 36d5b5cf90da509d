#!/usr/bin/env bash
# Configures and builds the suite into build/ (program folder build/bin).
set -euo pipefail
cd "$(dirname "$0")/.."
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
if [[ ! -f build/CMakeCache.txt ]]; then
  cmake -S . -B build "${generator[@]}" "$@"
fi
cmake --build build --parallel "$(nproc)"
