#!/usr/bin/env bash
# The install a distribution takes: `make deb` into a scratch folder and
# `make install` / `make uninstall` into a scratch root, from the release build.
#  - the package: version with its Debian revision, a hardened program
#    (fortified calls, relro, bind-now, PIE, stack clash and control-flow
#    protection: hardening-check clean), stripped, no .comment section,
#    nothing from `lintian -I`; the same bytes from a second build in another
#    folder, its files dated from the changelog;
#  - make install: the program and its data only (no test program), stripped,
#    the user's README; make uninstall: every file and the folders it made,
#    and nothing that was there before.
# Usage: package_test.sh SOURCE-DIR BUILD-DIR. Exit 77 (skipped) without dpkg-deb.
set -uo pipefail
src=$1 build=$2
for tool in dpkg-deb readelf; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIPPED: $tool is not installed (Debian package dpkg / binutils); the package is not checked"
    exit 77
  fi
done
tmp=$(mktemp -d /tmp/pelverin-package-XXXXXX)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }
make_() { env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL make -s -C "$src" BUILD="$build" JOBS=6 "$@"; }

# A program as a distribution ships it.
check_program() {  # FILE WHAT
  local elf=$1 what=$2 sections dynamic segments header symbols
  sections=$(readelf -SW "$elf") dynamic=$(readelf -dW "$elf") segments=$(readelf -lW "$elf")
  header=$(readelf -hW "$elf") symbols=$(readelf --dyn-syms -W "$elf")
  grep -q ' \.comment ' <<<"$sections" && fail "$what has a .comment section"
  grep -q ' \.symtab ' <<<"$sections" && fail "$what is not stripped (.symtab)"
  grep -q ' \.debug_' <<<"$sections" && fail "$what holds debug information"
  grep -q 'BIND_NOW' <<<"$dynamic" || fail "$what is not linked with bind-now"
  grep -q GNU_RELRO <<<"$segments" || fail "$what has no relro segment"
  grep -q 'DYN (Position-Independent' <<<"$header" || fail "$what is no PIE"
  grep -q '__[a-z]*_chk' <<<"$symbols" ||
    fail "$what calls no fortified function (_FORTIFY_SOURCE missing)"
  # devscripts' check as a distribution runs it: stack clash and control-flow
  # protection too.
  if command -v hardening-check >/dev/null; then
    hardening-check "$elf" >"$tmp/hardening.txt" 2>&1 || fail "hardening-check $what: $(cat "$tmp/hardening.txt")"
    # It finds the probes only in a function with a frame of a page or more;
    # without one, the flag on the compiler's line says it.
    grep -q 'Stack clash protection: yes' "$tmp/hardening.txt" ||
      grep -q -- '-fstack-clash-protection' "$build/release/compile_commands.json" ||
      fail "$what: $(grep 'Stack clash' "$tmp/hardening.txt")"
  else
    echo "hardening-check is not installed (Debian package devscripts): its check is left out"
  fi
}

# ---- the package
if ! make_ deb DEB_DIR="$tmp/deb" >"$tmp/deb.log" 2>&1; then
  cat "$tmp/deb.log"
  fail "make deb"
fi
deb=$(ls "$tmp"/deb/pelverin_*.deb 2>/dev/null | head -1)
if [ -z "$deb" ]; then
  fail "make deb wrote no package into $tmp/deb"
else
  [ "$(basename "$deb")" = "pelverin_2.1-1_$(dpkg --print-architecture)".deb ] ||
    fail "package file $(basename "$deb")"
  version=$(dpkg-deb -f "$deb" Version)
  [ "$version" = "2.1-1" ] || fail "package version '$version', not 2.1-1"
  dpkg-deb -x "$deb" "$tmp/root"
  # The description and the changelog tell of the whole program; the
  # copyright file of the C++ runtime linked into it.
  description=$(dpkg-deb -f "$deb" Description)
  changes=$(gzip -dc "$tmp/root/usr/share/doc/pelverin/changelog.Debian.gz")
  for word in payment balance compare payback dropin interest rate amount apr batch \
              CSV JSON xlsx SVG WK1 bash zsh fish; do
    grep -qw -- "$word" <<<"$description" || fail "the package's description has no '$word'"
    grep -qw -- "$word" <<<"$changes" || fail "the changelog has no '$word'"
  done
  for part in libstdc++ libgcc 'GCC Runtime Library Exception' 'Version 3.1, 31 March 2009' \
              /usr/share/common-licenses/GPL-3; do
    grep -qF -- "$part" "$tmp/root/usr/share/doc/pelverin/copyright" ||
      fail "the copyright file has no '$part'"
  done
  check_program "$tmp/root/usr/bin/pelverin" "the packaged program"
  if command -v lintian >/dev/null; then
    hints=$(lintian -I "$deb" 2>&1 | grep -v 'running with root privileges')
    [ -z "$hints" ] || fail "lintian -I: $hints"
  else
    echo "lintian is not installed (Debian package lintian): its check is left out"
  fi
fi

# ---- a second build of the same sources, in another folder, gives the same bytes
if [ -n "$deb" ]; then
  if ! make_ deb RELEASE="$tmp/again/release" DEB_DIR="$tmp/again" >"$tmp/again.log" 2>&1; then
    cat "$tmp/again.log"
    fail "make deb in a second folder"
  fi
  cmp -s "$deb" "$tmp/again/$(basename "$deb")" ||
    fail "two builds of the same sources give different packages"
  # Its files are dated from the changelog's last entry.
  want=$(date -u -d "@$(dpkg-parsechangelog -l "$src/packaging/changelog" -STimestamp)" '+%Y-%m-%d %H:%M')
  dated=$(TZ=UTC dpkg-deb -c "$deb" | awk '{print $4 " " $5}' | sort -u)
  [ "$dated" = "$want" ] || fail "the package's files are dated $dated, not $want"
fi

# ---- make install and make uninstall
dest=$tmp/dest
# A folder that was there before and another program's file in it stay.
mkdir -p "$dest/usr/share/man/man1" && echo other >"$dest/usr/share/man/man1/other.1"
if ! make_ install PREFIX=/usr DESTDIR="$dest" INSTALLED="$tmp/installed.txt" >"$tmp/install.log" 2>&1; then
  cat "$tmp/install.log"
  fail "make install"
fi
got=$(cd "$dest" && find . -type f | sort | tr '\n' ' ')
want="./usr/bin/pelverin ./usr/share/bash-completion/completions/pelverin ./usr/share/doc/pelverin/README.md ./usr/share/doc/pelverin/changelog.Debian.gz ./usr/share/doc/pelverin/copyright ./usr/share/fish/vendor_completions.d/pelverin.fish ./usr/share/lintian/overrides/pelverin ./usr/share/man/man1/other.1 ./usr/share/man/man1/pelverin.1.gz ./usr/share/pelverin/PRCODES.DBF ./usr/share/pelverin/PRCODES.NTX ./usr/share/zsh/vendor-completions/_pelverin "
[ "$got" = "$want" ] || fail "make install wrote: $got"
check_program "$dest/usr/bin/pelverin" "the installed program"
# Only the program and its data were built for it: no test program in the release build.
[ -z "$(find "$build/release" -name 'test_*' -type f -perm -u+x 2>/dev/null)" ] ||
  fail "the release build holds test programs"
readme=$dest/usr/share/doc/pelverin/README.md
for part in '## The screens' '## Files and printing' '## The command line' 'PELVERIN_LPT1' 'F1'; do
  grep -qF -- "$part" "$readme" || fail "the installed README has no '$part'"
done
for developer in 'make test' '## Layout' 'src/'; do
  grep -qF -- "$developer" "$readme" && fail "the installed README is the developer's ('$developer')"
done
cmp -s "$readme" "$src/README.md" && fail "the installed README is the sources' README"

if ! make_ uninstall INSTALLED="$tmp/installed.txt" >"$tmp/uninstall.log" 2>&1; then
  cat "$tmp/uninstall.log"
  fail "make uninstall"
fi
left=$(cd "$dest" && find . -mindepth 1 | sort | tr '\n' ' ')
[ "$left" = "./usr ./usr/share ./usr/share/man ./usr/share/man/man1 ./usr/share/man/man1/other.1 " ] ||
  fail "after make uninstall: $left"

[ "$failures" -eq 0 ] && echo "package and install checked"
exit $((failures > 0))
