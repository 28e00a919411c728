#!/usr/bin/env python3
# Runs an interactive zsh on a pseudo-terminal with the completion folder
# FPATH, types LINE and two tabs, and prints what zsh lists.
# Usage: zsh_complete.py FPATH LINE [UNTIL]: the list is read until UNTIL
# (default " -- ", which comes between an option and its description).
import os, pty, select, sys, time

fpath, line = sys.argv[1], sys.argv[2]
until = (sys.argv[3] if len(sys.argv) > 3 else " -- ").encode()
pid, fd = pty.fork()
if pid == 0:
    os.environ["TERM"] = "dumb"
    os.execvp("zsh", ["zsh", "-f", "-i"])


def read_until_quiet(quiet=0.3, limit=10.0, until=b""):
    # Reads until `until` has come and then nothing more for `quiet` seconds.
    out, end, last = b"", time.time() + limit, time.time()
    while time.time() < end and (until not in out or time.time() - last < quiet):
        ready, _, _ = select.select([fd], [], [], 0.05)
        if ready:
            try:
                chunk = os.read(fd, 65536)
            except OSError:
                break
            if not chunk:
                break
            out, last = out + chunk, time.time()
    return out.decode("utf-8", "replace")


read_until_quiet()
os.write(fd, ("fpath=(%s $fpath); autoload -Uz compinit; compinit -u -D; pelverin() {}; "
              "LISTMAX=10000\n" % fpath).encode())
read_until_quiet()
os.write(fd, line.encode() + b"\t\t")
# The list comes after the line as typed, on a line of its own.
sys.stdout.write(read_until_quiet(quiet=0.5, until=until))
os.write(fd, b"\x03exit\n")
read_until_quiet(quiet=0.3, limit=2.0)
try:
    os.kill(pid, 9)
except ProcessLookupError:
    pass
os.waitpid(pid, 0)
