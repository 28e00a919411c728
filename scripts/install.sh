#!/usr/bin/env bash
# `make install`: installs the release build under PREFIX (DESTDIR before it),
# stripped, and records for `make uninstall` the files it wrote and the folders
# it made.  Usage: install.sh RELEASE-BUILD PREFIX DESTDIR RECORD
set -euo pipefail
release=$1 prefix=$2 destdir=$3 record=$4
case "$prefix" in
  /*) ;;
  *) echo "make install: PREFIX must be an absolute path, not '$prefix'" >&2; exit 1 ;;
esac
prefix=${prefix%/}

# What it writes, from an install into a scratch folder first: the files, and
# the folders they go in that are not there yet. (The build's own manifest is
# not used: two installs from one build at once would share it.)
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
DESTDIR="$stage" cmake --install "$release" --prefix "$prefix" >/dev/null
files=() made=()
while IFS= read -r file; do
  files+=("$destdir$file")
  dir=$(dirname "$file")
  while [ "$dir" != "/" ] && [ "$dir" != "." ]; do
    [ -d "$destdir$dir" ] || made+=("$destdir$dir")
    dir=$(dirname "$dir")
  done
done < <(cd "$stage" && find . \( -type f -o -type l \) | sed 's|^\.||' | sort)

DESTDIR="$destdir" cmake --install "$release" --prefix "$prefix" --strip
mkdir -p "$(dirname "$record")"
printf '%s\n' "${files[@]}" > "$record"
# A second install over the first keeps the folders the first one made.
{ [ -f "$record.dirs" ] && cat "$record.dirs"; printf '%s\n' "${made[@]+"${made[@]}"}"; } |
  sed '/^$/d' | sort -u > "$record.dirs.new"
mv "$record.dirs.new" "$record.dirs"
