#!/usr/bin/env bash
# `make uninstall`: removes the files the last `make install` wrote, then the
# folders it made, each only when nothing else is left in it.
# Usage: uninstall.sh RECORD
set -euo pipefail
record=$1
if [ ! -f "$record" ]; then
  echo "make uninstall: no $record; nothing was installed from this build" >&2
  exit 1
fi
while IFS= read -r file || [ -n "$file" ]; do
  rm -f "$file" && echo "Removed: $file"
done < "$record"
# Deepest first, so that a folder emptied by removing its sub-folder goes too.
# The program's own folders (share/pelverin, share/doc/pelverin) go when empty
# even if an older install made them.
{ [ -f "$record.dirs" ] && cat "$record.dirs"; sed -n 's|/[^/]*$||p' "$record" | grep '/pelverin$' || true; } |
  sort -ru | while IFS= read -r dir; do
    [ -d "$dir" ] && rmdir "$dir" 2>/dev/null && echo "Removed: $dir/"
    true
  done
rm -f "$record" "$record.dirs"
