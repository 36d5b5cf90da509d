#!/usr/bin/env bash
# Builds the suite with AddressSanitizer and UBSan into build-san/ and runs
# every test there. Any report of either sanitizer ends the program it comes
# from (cmake/SanitizerDefaults.cpp), so the test fails. CI runs the release
# build (scripts/test.sh); this one takes about three times as long.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
if [[ ! -f build-san/CMakeCache.txt ]]; then
  cmake -S . -B build-san "${generator[@]}" -DSUITE_SANITIZE=ON -DSUITE_BUILD_BENCHMARKS=OFF
fi
cmake --build build-san --parallel "$(nproc)"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build-san --output-on-failure --parallel "$(nproc)" --timeout 600
