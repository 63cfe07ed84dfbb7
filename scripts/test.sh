#!/usr/bin/env bash
# Set-up, build and the whole test suite. CI runs exactly this.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
preset="${PRESET:-debug}"
werror=OFF
[ -n "${CI:-}" ] && werror=ON
cmake --preset "$preset" -DBRAWL_WERROR="$werror" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"
ctest --preset "$preset" -j "$(nproc)"
# Short slices of the long runs: every fuzz target on its corpus (skipped
# without clang) and a few soak runs on the build just tested.
FUZZ_BUILD_JOBS="$(nproc)" scripts/fuzz.sh 4
scripts/soak.sh -p "$preset" -n 4 -j 4 -f 600 -x 300
