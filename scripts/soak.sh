#!/usr/bin/env bash
# Seeded soak runs of the whole game under the address and undefined-behaviour
# sanitizers, several at once, and a summary: crashes, sanitizer reports,
# soft-locks and peak memory.
#
#   scripts/soak.sh [-n RUNS] [-j JOBS] [-f FRAMES] [-x MORE] [-s FIRST_SEED] [-p PRESET]
#
# Run k uses seed FIRST_SEED + k, and the seed picks what plays:
#   0 bot      the bot, from the start page (a scripted click on Play)
#   1 random   random held input, from the start page
#   2 warp     random held input, from a random x along the street
#   3 mixed    the bot and random input together, from a random x
# A run that ends with the player alive and the stage not cleared is played
# again, MORE frames further: the game is deterministic, so if nothing in its
# report (player, boss, fighters, screen, flags, store, sounds) has changed between
# the two checkpoints, it is a soft-lock. Every run starts on a fresh store.
#
# Defaults: 100 runs, 4 at once, 7200 frames (two minutes of play), 1800
# more, the asan preset. Work files are kept under $TMPDIR for runs that
# failed; the exit status is 1 if any run crashed, tripped a sanitizer or locked.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" = --one ]; then
  # One run: scripts/soak.sh --one SEED (the settings come from the environment).
  seed=$2
  dir="$SOAK_WORK/$seed"
  mkdir -p "$dir"
  RANDOM=$seed
  mode=$((seed % 4))
  warp=$((RANDOM % 520))
  args=()
  input="$dir/input.txt"
  : >"$input"
  case $mode in
    0) name=bot; args=(--autoplay); echo "1 click=PlayButton" >>"$input" ;;
    1) name=random; echo "1 click=PlayButton" >>"$input" ;;
    2) name=warp; args=(--scene Stage1 --warp "$warp") ;;
    3) name=mixed; args=(--scene Stage1 --warp "$warp" --autoplay) ;;
  esac
  if [ "$mode" != 0 ]; then
    # Held input for the whole run and past its second checkpoint. No Escape:
    # a pause nothing resumes is not a fault of the game.
    axes=(-1 -0.5 0 0 0.5 1 1)
    keys=(shift j k l i)
    total=0
    while ((total < SOAK_FRAMES + SOAK_MORE)); do
      n=$((1 + RANDOM % 90))
      line="$n h=${axes[RANDOM % 7]} v=${axes[RANDOM % 7]}"
      for k in "${keys[@]}"; do ((RANDOM % 3 == 0)) && line+=" $k"; done
      echo "$line" >>"$input"
      total=$((total + n))
    done
  fi
  args+=(--input "$input")

  run() {  # run FRAMES TAG: one headless run to FRAMES, report and peak memory in $dir
    local memory=()
    [ -x /usr/bin/time ] && memory=(/usr/bin/time -f %M -o "$dir/mem$2")
    set +e
    nice "${memory[@]}" "$SOAK_EXE" --headless --seed "$seed" --data "$dir/data$2" --frames "$1" \
      --report "$dir/report$2.json" "${args[@]}" 2>"$dir/err$2" >/dev/null
    local rc=$?
    set -e
    return $rc
  }
  state() {  # the report without what always moves on (frame counts, clocks, periodic host calls)
    awk '/^  "/ { skip = ($0 ~ /^  "(frames|gameTime|gameClock|hostCalls)"/) } !skip' "$1"
  }

  command="$SOAK_EXE --headless --seed $seed --frames $SOAK_FRAMES ${args[*]}"
  verdict=ok
  if ! run "$SOAK_FRAMES" 1; then verdict=crash; fi
  if grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:|SUMMARY: UndefinedBehaviorSanitizer' "$dir/err1"; then
    verdict=sanitizer
  fi
  if [ "$verdict" = ok ]; then
    if grep -q '"player": null' "$dir/report1.json"; then verdict=no-player
    elif grep -q '"Playerdie": true' "$dir/report1.json"; then verdict=died
    elif grep -q '"bossdie": true' "$dir/report1.json"; then verdict=cleared
    else
      verdict=alive
      if ! run $((SOAK_FRAMES + SOAK_MORE)) 2; then verdict=crash
      elif grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$dir/err2"; then verdict=sanitizer
      elif [ "$(state "$dir/report1.json")" = "$(state "$dir/report2.json")" ]; then verdict=soft-lock
      fi
    fi
  fi
  peak=$(cat "$dir/mem1" 2>/dev/null || echo 0)
  rm -rf "$dir/data1" "$dir/data2"
  case $verdict in crash | sanitizer | soft-lock) ;; *) rm -rf "$dir" ;; esac
  printf '%s\t%s\t%s\t%s\t%s\n' "$seed" "$name" "$verdict" "$peak" "$command"
  exit 0
fi

runs=100 jobs=4 frames=7200 more=1800 first=1 preset=asan
while getopts "n:j:f:x:s:p:h" opt; do
  case $opt in
    n) runs=$OPTARG ;; j) jobs=$OPTARG ;; f) frames=$OPTARG ;; x) more=$OPTARG ;;
    s) first=$OPTARG ;; p) preset=$OPTARG ;;
    *) sed -n '2,21p' "$0"; exit 2 ;;
  esac
done

cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" --target brawlstreet -j "$jobs" >/dev/null
export SOAK_EXE="$PWD/build/$preset/brawlstreet" SOAK_FRAMES=$frames SOAK_MORE=$more
SOAK_WORK=$(mktemp -d "${TMPDIR:-/tmp}/soak-XXXXXX")
export SOAK_WORK
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
results="$SOAK_WORK/results.tsv"

echo "soak: $runs runs from seed $first, $jobs at once, $frames frames (+$more), preset $preset; work in $SOAK_WORK"
start=$SECONDS
seq "$first" $((first + runs - 1)) | xargs -P "$jobs" -I{} "$0" --one {} >"$results"

echo "soak: $(wc -l <"$results") runs in $((SECONDS - start)) s"
echo "by mode and verdict:"
cut -f2,3 "$results" | sort | uniq -c | sed 's/^/  /'
peaks=$(cut -f4 "$results" | sort -n)
if [ -n "$peaks" ] && [ "$(tail -1 <<<"$peaks")" != 0 ]; then
  count=$(wc -l <<<"$peaks")
  echo "peak memory (max RSS, MB): median $(($(sed -n "$(((count + 1) / 2))p" <<<"$peaks") / 1024)), largest $(($(tail -1 <<<"$peaks") / 1024))"
fi
bad=$(awk -F'\t' '$3 == "crash" || $3 == "sanitizer" || $3 == "soft-lock"' "$results")
if [ -n "$bad" ]; then
  echo "failures (seed, mode, verdict, command; files in $SOAK_WORK/<seed>/):"
  awk -F'\t' '{ printf "  %s %s %s: %s\n", $1, $2, $3, $5 }' <<<"$bad"
  exit 1
fi
echo "soak: no crash, no sanitizer report, no soft-lock"
