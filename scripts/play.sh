#!/usr/bin/env bash
# Set-up, a release build, then the game. Arguments go to the game (e.g. --headless).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target brawlstreet
exec build/release/brawlstreet "$@"
