#!/usr/bin/env bash
# Makes sure the Debian packages the build needs are installed: installs the
# missing ones when run as root, otherwise prints the exact command and fails.
set -euo pipefail
need=(build-essential cmake pkg-config libncurses-dev libcli11-dev libgtest-dev libgmock-dev
      libbenchmark-dev libvterm-dev libcups2-dev libxlsxwriter-dev)
# The tests also open our worksheet files in Gnumeric's converter, print
# through a CUPS scheduler of their own, run the program inside tmux, and
# build the fuzzers with clang and its libFuzzer and sanitizer runtimes.
[ "${1:-}" = "--test" ] && need+=(gnumeric cups-daemon cups-client clang libclang-rt-dev tmux)
# The xlsx test changes an input in the workbook with openpyxl before
# Gnumeric and LibreOffice recalculate it; the SVG test checks the pictures
# with xmllint and draws them with rsvg-convert, whose PNG files it reads with
# zlib.
[ "${1:-}" = "--test" ] && need+=(python3-openpyxl libxml2-utils libreoffice-calc-nogui librsvg2-bin zlib1g-dev)
# The shell completions are run in bash (with the loader of Debian's
# bash-completion) and fish, and read by zsh.
[ "${1:-}" = "--test" ] && need+=(bash-completion zsh fish)
# The locale test makes a German locale (decimal comma) with localedef from
# the locales package's sources.
[ "${1:-}" = "--test" ] && need+=(locales)
# Equal-principal schedules are held to the npm package loanjs, which the
# tests install into the build tree with npm: Debian's node and npm, unless a
# node with its npm is on the PATH already (as from NodeSource's package).
if [ "${1:-}" = "--test" ] && ! { command -v node && command -v npm; } >/dev/null 2>&1; then
  need+=(nodejs npm)
fi
# The README's recipe for many machines is run with GNU parallel.
[ "${1:-}" = "--test" ] && need+=(parallel)
# `make bench` measures the program's start and footprint against dialog, the
# text-mode program of its kind; a test machine is a bench machine too.
[ "${1:-}" = "--test" ] || [ "${1:-}" = "--bench" ] && need+=(dialog)
# `make deb` needs dpkg-shlibdeps and file; the tests of the package also run
# lintian on it and check the manual page with groff and man.
[ "${1:-}" = "--test" ] || [ "${1:-}" = "--deb" ] && need+=(dpkg-dev file)
[ "${1:-}" = "--test" ] && need+=(lintian groff-base man-db)
# The package's program is checked with devscripts' hardening-check too.
[ "${1:-}" = "--test" ] && need+=(devscripts)
# The annuities are checked against the npm package `financial`, installed
# with npm under the build tree: node, and npm where node does not bring it.
[ "${1:-}" = "--test" ] && need+=(nodejs)
[ "${1:-}" = "--test" ] && ! command -v npm >/dev/null 2>&1 && need+=(npm)
missing=()
for p in "${need[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "Missing Debian packages. Install them with:" >&2
  echo "  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
