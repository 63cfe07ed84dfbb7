#!/usr/bin/env bash
# Builds the fuzz targets with clang (build/fuzz) and runs each on a copy of
# its corpus in tests/data/fuzz, all at once, one process each, nice'd.
#   scripts/fuzz.sh [SECONDS] [TARGET...]     (default: 5 s each, every target)
# Targets: content art sound animator script store frame. Findings and the
# grown corpora go to build/fuzz/runs/<target>/ (or $FUZZ_RUNS/<target>/). Exit status 1 if any target
# crashed, leaked, hung or tripped a sanitizer; the summary names them.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-5}"
shift || true
targets=("$@")
((${#targets[@]})) || targets=(content art sound animator script store frame)

if ! command -v clang++ >/dev/null; then
  echo "fuzz: clang++ is not installed (scripts/setup.sh installs it); skipped" >&2
  exit 0
fi
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DBRAWL_FUZZ=ON >/dev/null
cmake --build build/fuzz --target fuzz_targets -j "${FUZZ_BUILD_JOBS:-4}" >/dev/null

runs="${FUZZ_RUNS:-$PWD/build/fuzz/runs}"
pids=()
for t in "${targets[@]}"; do
  seeds="tests/data/fuzz/$t"
  [ "$t" = content ] && seeds="tests/data/fuzz"
  out="$runs/$t"
  rm -rf "$out"
  mkdir -p "$out/corpus"
  # A copy, so the committed seeds stay as they are.
  find "$seeds" -maxdepth 1 -type f -exec cp {} "$out/corpus/" \;
  (cd "$out" && exec nice "$OLDPWD/build/fuzz/tests/fuzz/${t}_fuzz" -max_total_time="$seconds" -timeout=30 \
     -rss_limit_mb=3072 -print_final_stats=1 -artifact_prefix="$out/" corpus >log.txt 2>&1) &
  pids+=($!)
done

failed=0
printf '%-9s %12s %8s %8s  %s\n' target executions exec/s cov result
for i in "${!targets[@]}"; do
  t="${targets[$i]}"
  log="$runs/$t/log.txt"
  if wait "${pids[$i]}"; then result=ok; else result="FAILED (see $log)"; failed=1; fi
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  cov=$(grep -Eo 'cov: [0-9]+' "$log" | tail -1 | cut -d' ' -f2)
  printf '%-9s %12s %8s %8s  %s\n' "$t" "${execs:-?}" "${rate:-?}" "${cov:-?}" "$result"
done
exit "$failed"
