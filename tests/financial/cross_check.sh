#!/bin/sh
# The annuity cross-check against the npm package `financial`, installed from
# this folder's lock file under the build tree. Skipped (77) where node or npm
# is missing. Usage: cross_check.sh SOURCE_DIR BUILD_DIR PELVERIN
set -eu
here=$1/tests/financial
into=$2/financial
command -v node >/dev/null 2>&1 && command -v npm >/dev/null 2>&1 || { echo "node or npm is not installed"; exit 77; }
mkdir -p "$into"
if ! cmp -s "$here/package-lock.json" "$into/package-lock.json" || [ ! -d "$into/node_modules/financial" ]; then
  cp "$here/package.json" "$here/package-lock.json" "$into/"
  (cd "$into" && npm ci --no-audit --no-fund --silent)
fi
exec node "$here/cross_check.js" "$3" "$into/node_modules"
