#!/usr/bin/env bash
# Runs every libFuzzer harness for SECONDS each: scripts/fuzz.sh SECONDS [BUILD].
# Each starts from its seeds (the shipped and test files, written fresh by
# make_fuzz_seeds) and the regression files in tests/fuzz/regressions/; what it
# learns is kept in BUILD/fuzz-corpus. A fault stops the run: its input is left
# in BUILD/fuzz-crashes, to be added to tests/fuzz/regressions/<harness>/ with
# its fix.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:?usage: scripts/fuzz.sh SECONDS [BUILD]}
build=${2:-build-fuzz}
bin=$build/tests/fuzz
seeds=$build/fuzz-seeds
rm -rf "$seeds"
"$bin/make_fuzz_seeds" "$seeds"
mkdir -p "$build/fuzz-crashes"
status=0
for harness in dbf name_index mem keys fields picture; do
  corpus=$build/fuzz-corpus/$harness
  mkdir -p "$corpus"
  dirs=("$corpus" "$seeds/$harness")
  [ -d "tests/fuzz/regressions/$harness" ] && dirs+=("tests/fuzz/regressions/$harness")
  log=$build/fuzz-$harness.log
  if "$bin/fuzz_$harness" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$build/fuzz-crashes/$harness-" "${dirs[@]}" >"$log" 2>&1; then
    echo "fuzz $harness: $(grep -E '^Done [0-9]+ runs' "$log" | tail -1)," \
         "corpus $(find "$corpus" -type f | wc -l) inputs"
  else
    echo "fuzz $harness: FAULT (log: $log)" >&2
    grep -E 'ERROR|fuzz check failed|Test unit written' "$log" | head -5 >&2 || true
    status=1
  fi
done
exit $status
