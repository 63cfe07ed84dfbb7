#!/usr/bin/env bash
# Kills the game again and again while it saves its settings, and checks
# after every kill that the setting store is whole: the next start finds the
# old or the new file (never a damaged one), no value has gone back, and the
# temporary files of killed saves are cleaned up.
#
#   scripts/kill-during-saves.sh [-n KILLS] [-j JOBS] [-p PRESET]
#
# Each game buys upgrades every frame (instant adverts), so nearly every
# frame saves; it is killed (SIGKILL) at a random moment of its first second
# or two. Defaults: 1000 kills, 4 folders at once, the release preset.
# Exit status 1 if any start found a damaged store or a value went back.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" = --one ]; then
  # One folder: scripts/kill-during-saves.sh --one INDEX KILLS
  dir="$KILL_WORK/$2"
  mkdir -p "$dir/data"
  RANDOM=$2
  damaged=0 wentBack=0 leftovers=0 last=0
  for ((i = 0; i < $3; i++)); do
    nice "$KILL_EXE" --headless --scene Stage1 --input "$KILL_WORK/buy.txt" --data "$dir/data" \
      >/dev/null 2>>"$dir/game-err.txt" &
    pid=$!
    sleep "$((RANDOM % 2)).$((RANDOM % 1000))"
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    leftovers=$((leftovers + $(find "$dir/data" -name 'settings.json.tmp-*' | wc -l)))
    # A start reads the store and says so if it had to set anything aside or reset it.
    "$KILL_EXE" --headless --frames 1 --data "$dir/data" --report "$dir/report.json" 2>"$dir/err.txt" >/dev/null
    if grep -q "setting store" "$dir/err.txt"; then
      damaged=$((damaged + 1))
      cp "$dir/err.txt" "$dir/damaged-$i.txt"
    fi
    health=$(sed -n 's/^ *"MaxHealth": \([0-9]*\).*/\1/p' "$dir/report.json" | head -1)
    if ((health < last)); then wentBack=$((wentBack + 1)); fi
    last=$health
  done
  left=$(find "$dir/data" -name 'settings.json.tmp-*' | wc -l)
  printf '%s\t%s\t%s\t%s\t%s\t%s\n' "$2" "$3" "$damaged" "$wentBack" "$leftovers" "$left"
  exit 0
fi

kills=1000 jobs=4 preset=release
while getopts "n:j:p:h" opt; do
  case $opt in
    n) kills=$OPTARG ;; j) jobs=$OPTARG ;; p) preset=$OPTARG ;;
    *) sed -n '2,13p' "$0"; exit 2 ;;
  esac
done
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" --target brawlstreet -j "$jobs" >/dev/null
export KILL_EXE="$PWD/build/$preset/brawlstreet"
KILL_WORK=$(mktemp -d "${TMPDIR:-/tmp}/kill-during-saves-XXXXXX")
export KILL_WORK

# Past the intro, open the upgrade panel, then buy all three upgrades over and over.
{
  echo "330"
  echo "1 click=CheatButton"
  for ((i = 0; i < 3000; i++)); do
    echo "1 click=AddHealthButton"
    echo "1 click=AddAttackButton"
    echo "1 click=AddRangeButton"
  done
} >"$KILL_WORK/buy.txt"

per=$(((kills + jobs - 1) / jobs))
echo "kill-during-saves: $((per * jobs)) kills in $jobs folders; work in $KILL_WORK"
seq 1 "$jobs" | xargs -P "$jobs" -I{} "$0" --one {} "$per" >"$KILL_WORK/results.tsv"
awk -F'\t' '{ k += $2; d += $3; b += $4; l += $5; r += $6 }
  END { printf "kills %d, damaged stores %d, values gone back %d, temporary files left by kills %d, left after the last start %d\n", k, d, b, l, r
        exit (d + b + r > 0) }' "$KILL_WORK/results.tsv"
