#!/usr/bin/env bash
# Writes the linker script that places the functions the program runs as it
# starts side by side at the front of its code, so that starting touches a few
# pages of the binary instead of pages all over it:
#
#   scripts/startup_order.sh build/release/pelverin build-bench/pelverin > cmake/startup_order.ld
#
# Each program named must be built with -ffunction-sections (every build of
# this project is); the installed build (-O2) and an -O3 one inline
# differently, so both are named. Under callgrind each runs twice: to the main
# menu's first frame in a pseudo-terminal of 80 x 25, and as
# `pelverin payment ...`. The functions only the menu runs come first, then
# those both run, then those only the subcommand runs: each start reads one run
# of code. A function renamed or added since is only left in place, so the
# script is written anew now and then, not at every change.
set -euo pipefail

(($# > 0)) || { echo "usage: startup_order.sh PELVERIN..." >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

grind=(valgrind --tool=callgrind --demangle=no --dump-instr=no --compress-strings=no
       --compress-pos=no)

# The functions of the binary itself that a callgrind output names. (Valgrind
# takes the binary's code for its .text alone: once the binary is ordered, the
# functions placed before it are named without their object.)
functions() {
    awk '/^fn=/ { print substr($0, 4) }' "$1" | sort -u | comm -12 - "$work/defined"
}

# One program's functions, added to those of the menu and of the subcommand.
# The main menu runs until its output falls quiet and is then ended with SIGTERM.
profile() {
bin=$(realpath "$1")
nm --defined-only "$bin" | awk '$2 ~ /^[tTwW]$/ { print $3 }' | sort -u >"$work/defined"
python3 - "$work/menu.out" "${grind[@]}" "$bin" <<'EOF'
import fcntl, os, pty, select, signal, struct, sys, termios, time
out, argv = sys.argv[1], sys.argv[2:]
argv.insert(2, "--callgrind-out-file=" + out)
pid, fd = pty.fork()
if pid == 0:
    os.environ.update(TERM="xterm-256color", LC_ALL="C.UTF-8")
    os.execvp(argv[0], argv)
fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
# Valgrind may take long to start on a busy machine: the first frame is waited
# for, then the output is over once it has been quiet for 3 s.
wait = 120
while select.select([fd], [], [], wait)[0]:
    try:
        os.read(fd, 65536)
    except OSError:
        break
    wait = 3
os.kill(pid, signal.SIGTERM)
deadline = time.time() + 30
while time.time() < deadline and os.waitpid(pid, os.WNOHANG)[0] == 0:
    if select.select([fd], [], [], 0.2)[0]:
        try:
            os.read(fd, 65536)
        except OSError:
            pass
EOF
"${grind[@]}" --callgrind-out-file="$work/payment.out" \
    "$bin" payment --amount 100000 --rate 8 --term 360 >/dev/null 2>&1

for run in menu payment; do
    functions "$work/$run.out" >"$work/$run.one"
    grep -qx main "$work/$run.one" || { echo "startup_order.sh: $bin $run: main never ran" >&2; exit 1; }
    sort -u -o "$work/$run" "$work/$run.one" "$work/$run"
done
}

touch "$work/menu" "$work/payment"
for bin in "$@"; do profile "$bin"; done

# A constructor or destructor is named after its complete-object symbol (C1,
# D1) but compiled into the section of its base-object one (C2, D2). The C
# run-time's start code and atexit have no sections of their own: their objects'
# code comes first, and so do the static initialisers of every file, those of
# files added since included.
sections() {
    awk '{ print; if (match($0, /[CD]1[EI]/)) { n = $0
           print substr(n, 1, RSTART) "2" substr(n, RSTART + 2) } }' |
        awk '{ printf "    *(.text.%s .text.unlikely.%s .text.startup.%s .text.hot.%s)\n", $0, $0, $0, $0 }'
}

echo "/* The functions the program runs as it starts, side by side at the front"
echo "   of its code. Written by scripts/startup_order.sh; do not edit. */"
echo "SECTIONS {"
echo "  .text.startup_order : {"
echo "    *crt1.o(.text) *crtbegin*.o(.text) *libc_nonshared.a:*(.text .text.*)"
echo "    *(.text.startup .text.startup.*)"
comm -23 "$work/menu" "$work/payment" | sections
comm -12 "$work/menu" "$work/payment" | sections
comm -13 "$work/menu" "$work/payment" | sections
echo "  }"
echo "} INSERT BEFORE .text;"
