#!/usr/bin/env bash
# Sets up the machine, builds the suite and runs its benchmarks in full, one
# after the other in the program folder: each prints its figures, and at its
# end every subject against its baseline measured in the same run, the ratio
# and the target. (The tests run each benchmark only as a short check.) The
# figures are for people: a ratio above its target is marked, not failed; a
# benchmark that does not run to its end is named at the end and fails the
# command. Each one's output is kept in build/bench-output/<name>.txt.
#
#   scripts/bench.sh [name ...]    (names from build/benchmarks.txt; all when none)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen
build="$(pwd)/build"
if (($# > 0)); then
  names=("$@")
else
  mapfile -t names < <(grep -v '^$' "$build/benchmarks.txt")
fi
mkdir -p "$build/bench-output"
failed=()
for name in "${names[@]}"; do
  program="$build/benchmarks/$name"
  if [[ ! -x "$program" ]]; then
    echo "bench: $name is not a benchmark of this build (see build/benchmarks.txt)"
    failed+=("$name")
    continue
  fi
  echo "bench: $name"
  if ! (cd "$build/bin" && "$program") 2>&1 | tee "$build/bench-output/$name.txt"; then
    failed+=("$name")
  fi
done
if ((${#failed[@]} > 0)); then
  echo "bench: did not run to their end: ${failed[*]}"
  exit 1
fi
echo "bench: ${#names[@]} benchmark(s) run; their output is in build/bench-output/"
