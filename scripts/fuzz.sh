#!/usr/bin/env bash
# Runs every libFuzzer harness for SECONDS, all at once, one process each:
# scripts/fuzz.sh SECONDS [BUILD]. Each starts from its seeds (the shipped and
# test files, written fresh by make_fuzz_seeds) and the regression files in
# tests/fuzz/regressions/; what it learns is kept in BUILD/fuzz-corpus. A fault
# fails the run: its input is left in BUILD/fuzz-crashes, to be added to
# tests/fuzz/regressions/<harness>/ with its fix.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:?usage: scripts/fuzz.sh SECONDS [BUILD]}
build=${2:-build-fuzz}
bin=$build/tests/fuzz
seeds=$build/fuzz-seeds
rm -rf "$seeds"
"$bin/make_fuzz_seeds" "$seeds"
mkdir -p "$build/fuzz-crashes"

# Every fuzzer the build made (fuzz_NAME), so that a new harness runs too.
harnesses=()
for f in "$bin"/fuzz_*; do
  [ -f "$f" ] && [ -x "$f" ] && harnesses+=("${f##*/fuzz_}")
done
[ ${#harnesses[@]} -gt 0 ] || { echo "fuzz: no fuzzers in $bin" >&2; exit 1; }

pids=()
for harness in "${harnesses[@]}"; do
  corpus=$build/fuzz-corpus/$harness
  mkdir -p "$corpus"
  dirs=("$corpus")
  [ -d "$seeds/$harness" ] && dirs+=("$seeds/$harness")
  [ -d "tests/fuzz/regressions/$harness" ] && dirs+=("tests/fuzz/regressions/$harness")
  "$bin/fuzz_$harness" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$build/fuzz-crashes/$harness-" "${dirs[@]}" \
    >"$build/fuzz-$harness.log" 2>&1 &
  pids+=($!)
done

# Each one's result, in a fixed order, once all have ended.
status=0
for i in "${!harnesses[@]}"; do
  harness=${harnesses[$i]}
  log=$build/fuzz-$harness.log
  if wait "${pids[$i]}"; then
    echo "fuzz $harness: $(grep -E '^Done [0-9]+ runs' "$log" | tail -1)," \
         "corpus $(find "$build/fuzz-corpus/$harness" -type f | wc -l) inputs"
  else
    echo "fuzz $harness: FAULT (log: $log)" >&2
    grep -E 'ERROR|fuzz check failed|Test unit written' "$log" | head -5 >&2 || true
    status=1
  fi
done
exit $status
