#!/usr/bin/env bash
# make bench: `pelverin batch` against a node script that builds the same rows
# with the npm package `financial` in one process (bench/node/schedules.js):
# 1,000 loans with 360-row schedules written as CSV, the best of five runs
# each, and the ratio, held to at least 4 x.
set -euo pipefail
pelverin=${1:-build-bench/pelverin}
here=$(cd "$(dirname "$0")" && pwd)
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
  echo "batch against node: node and npm are not installed (apt-get install nodejs npm); skipped"
  exit 0
fi
if [ ! -d "$here/node/node_modules/financial" ]; then
  npm ci --prefix "$here/node" --no-audit --no-fund --silent
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
{
  echo "amount,rate,term,first"
  for i in $(seq 0 999); do
    printf '%d,%d.%02d,360,%02d/01/%d\n' $((10000 + i * 487)) $((3 + i % 9)) $((i % 100)) \
      $((1 + i % 12)) $((2000 + i % 30))
  done
} > "$work/loans.csv"

best() {  # the fastest of five runs of "$@", in milliseconds
  local best=
  for _ in 1 2 3 4 5; do
    local t0 t1
    rm -f "$work/out.csv"  # a new file each run, the old one freed untimed
    t0=$(date +%s%N)
    "$@" > "$work/out.csv"
    t1=$(date +%s%N)
    local ms=$(( (t1 - t0) / 1000000 ))
    if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
  done
  echo "$best"
}

ours=$(best "$pelverin" batch payment --schedule --input "$work/loans.csv")
rows=$(($(wc -l < "$work/out.csv") - 1))
node_ms=$(best node "$here/node/schedules.js" "$work/loans.csv")
node_rows=$(($(wc -l < "$work/out.csv") - 1))
ours_jobs=$(best "$pelverin" batch payment --schedule --jobs 4 --input "$work/loans.csv")
echo "== batch against node: 1,000 loans, 360-row schedules as CSV (best of 5)"
echo "pelverin batch payment --schedule   ${ours} ms  (${rows} rows)"
echo "pelverin batch ... --jobs 4         ${ours_jobs} ms"
echo "node + financial                    ${node_ms} ms  (${node_rows} rows)"
awk -v a="$ours" -v b="$node_ms" 'BEGIN {
  if (a < 1) a = 1
  r = b / a
  printf "node / pelverin batch               %.1f x  (at least 4 x: %s)\n", r, (r >= 4 ? "holds" : "MISSED")
}'
