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
