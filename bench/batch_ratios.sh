#!/usr/bin/env bash
# make bench: `pelverin batch` side by side with the limits of the machine and
# with its peers. Each measure runs its two sides as interleaved pairs (one,
# then the other, PAIRS times, at least 5) and gives the median of each side
# and their ratio; every output goes to a file, as a user's would.
#   CSV schedules, 1 job         against writing the same bytes (dd, 64 KiB blocks)
#   JSON Lines / CSV, per byte   the same loans both ways
#   100,000 loans, no schedules  against a plain python3 loop, and against writing the bytes
#   8 jobs / 1 job               200,000 loans without schedules, 10,000 with
#   node + financial             1,000 loans with schedules (bench/node/schedules.js)
# and the peak memory of 40,000 loans of 900 rows at several --jobs.
# Each timed run writes a new file: the last run's output is removed before
# the clock starts (freeing a 455 MB file takes the kernel 80-150 ms here,
# which is neither side's work).
# Usage: bench/batch_ratios.sh [PELVERIN] (PAIRS=n, LOANS=n scale the runs).
set -euo pipefail
pelverin=$(realpath "${1:-build-bench/pelverin}")
here=$(cd "$(dirname "$0")" && pwd)
pairs=${PAIRS:-7}
[ "$pairs" -ge 5 ] || pairs=5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# Inputs: loans of 360 rows, and loans without schedules of every term.
loans() {  # loans COUNT TERM (TERM 0: 12 to 360 by the loan)
  python3 - "$1" "$2" <<'EOF'
import sys
count, term = int(sys.argv[1]), int(sys.argv[2])
out = ["amount,rate,term,first\n"]
for i in range(count):
    t = term if term else 12 + i % 349
    out.append("%d,%d.%02d,%d,%02d/01/%d\n" % (10000 + i * 487 % 900000, 3 + i % 9, i % 100, t,
                                               1 + i % 12, 2000 + i % 30))
sys.stdout.write("".join(out))
EOF
}
loans 10000 360 > sched.csv
loans 1000 360 > sched1k.csv
loans 100000 0 > plain100k.csv
loans 200000 0 > plain200k.csv

now() { date +%s%N; }
# The outputs of the timed runs, removed before each one.
fresh() { rm -f out.csv out.jsonl copy.csv plain.csv py.csv copyplain.csv j.csv node.csv ours.csv; }
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# pair NAME LIMIT-TEXT A B: runs the shell functions A and B as interleaved
# pairs; prints their medians in ms and the ratio A / B.
pair() {
  local name=$1 limit=$2 a=$3 b=$4 ta=() tb=() t0
  for _ in $(seq "$pairs"); do
    fresh; t0=$(now); "$a"; ta+=($(( $(now) - t0 )))
    fresh; t0=$(now); "$b"; tb+=($(( $(now) - t0 )))
  done
  local ma mb
  ma=$(printf '%s\n' "${ta[@]}" | median)
  mb=$(printf '%s\n' "${tb[@]}" | median)
  awk -v n="$name" -v a="$ma" -v b="$mb" -v l="$limit" 'BEGIN {
    printf "%-58s %8.1f ms / %8.1f ms = %6.2f  (%s)\n", n, a / 1e6, b / 1e6, a / b, l }'
}

csv_1() { "$pelverin" batch payment --schedule --input sched.csv > out.csv; }
json_1() { "$pelverin" batch payment --schedule --format json --input sched.csv > out.jsonl; }
csv_1
json_1
cp out.csv ref.csv
cp out.jsonl ref.jsonl
copy_csv() { dd if=ref.csv of=copy.csv bs=64K status=none; }
echo "== batch against its limits and peers (median of $pairs interleaved pairs)"
echo "   $(wc -c < ref.csv) bytes of CSV, $(wc -c < ref.jsonl) of JSON Lines for 10,000 loans x 360 rows"
pair "10,000 loans x 360 rows, CSV, 1 job / writing the same bytes" "at most 2.5" csv_1 copy_csv

# Per byte: JSON's time over its bytes against CSV's over its own.
per_byte() {
  local tj=() tc=() t0
  for _ in $(seq "$pairs"); do
    fresh; t0=$(now); json_1; tj+=($(( $(now) - t0 )))
    fresh; t0=$(now); csv_1; tc+=($(( $(now) - t0 )))
  done
  local mj mc bj bc
  mj=$(printf '%s\n' "${tj[@]}" | median)
  mc=$(printf '%s\n' "${tc[@]}" | median)
  bj=$(wc -c < ref.jsonl)
  bc=$(wc -c < ref.csv)
  awk -v a="$mj" -v b="$mc" -v x="$bj" -v y="$bc" 'BEGIN {
    printf "%-58s %8.1f ms / %8.1f ms = %6.2f  (per byte %.2f; at most 1.0 per byte)\n",
      "10,000 loans x 360 rows, JSON Lines / CSV", a / 1e6, b / 1e6, a / b, (a / x) / (b / y) }'
}
per_byte

cat > loop.py <<'EOF'
# The same CSV as `pelverin batch payment` without schedules, by a plain loop.
import sys
out = sys.stdout
lines = open(sys.argv[1]).read().split("\n")
out.write("loan,amount,rate,term,first,payment,interest_paid,total_paid\r\n")
rows = []
for n, line in enumerate(lines[1:], 1):
    if not line:
        continue
    a, r, t, f = line.split(",")
    amount, rate, term = float(a), float(r), float(t)
    i = rate / 1200
    payment = amount * i / (1 - (1 + i) ** -term)
    total = payment * term
    m, d, y = f.split("/")
    rows.append("%d,%.2f,%.2f,%.2f,%s-%s-%s,%.2f,%.2f,%.2f\r\n" % (
        n, amount, rate, term, y, m, d, payment, total - amount, total))
out.write("".join(rows))
EOF
plain_1() { "$pelverin" batch payment --input plain100k.csv > plain.csv; }
python_loop() { python3 loop.py plain100k.csv > py.csv; }
plain_1
cp plain.csv refplain.csv
copy_plain() { dd if=refplain.csv of=copyplain.csv bs=64K status=none; }
pair "100,000 loans without schedules / a python3 loop" "at most 0.25" plain_1 python_loop
pair "100,000 loans without schedules / writing the same bytes" "at most 8" plain_1 copy_plain

jobs_1() { "$pelverin" batch payment --jobs 1 --input plain200k.csv > j.csv; }
jobs_8() { "$pelverin" batch payment --jobs 8 --input plain200k.csv > j.csv; }
pair "200,000 loans without schedules, 1 job / 8 jobs (speed-up)" "at least 5" jobs_1 jobs_8
sjobs_1() { "$pelverin" batch payment --schedule --jobs 1 --input sched.csv > j.csv; }
sjobs_8() { "$pelverin" batch payment --schedule --jobs 8 --input sched.csv > j.csv; }
pair "10,000 loans x 360 rows, 1 job / 8 jobs (speed-up)" "at least 5" sjobs_1 sjobs_8

if command -v node >/dev/null && command -v npm >/dev/null; then
  [ -d "$here/node/node_modules/financial" ] ||
    npm ci --prefix "$here/node" --no-audit --no-fund --silent
  # The node script reads m/d/y dates: the same loans, every one dated.
  node_run() { node "$here/node/schedules.js" sched1k.csv > node.csv; }
  ours_1k() { "$pelverin" batch payment --schedule --input sched1k.csv > ours.csv; }
  pair "1,000 loans x 360 rows, node + financial / pelverin" "at least 10" node_run ours_1k
else
  echo "node + financial: node and npm are not installed (apt-get install nodejs npm); skipped"
fi

echo "== peak memory of 40,000 loans x 900 rows, CSV, by --jobs (/usr/bin/time -v)"
loans 40000 900 > long.csv
for jobs in 1 8 64 256; do
  if [ -x /usr/bin/time ]; then
    /usr/bin/time -v "$pelverin" batch payment --schedule --jobs "$jobs" --input long.csv \
      2> time.txt > long.out
    awk -v j="$jobs" '/Maximum resident set size/ { printf "--jobs %-4s %8.1f MB (at most 64 MB)\n", j, $NF / 1024 }' time.txt
  fi
done
rm -f long.out
