#!/usr/bin/env python3
"""Reads a GEDCOM file into a new LifeLines database, for scripts/bench.

    inlezen.py DATABASE-FOLDER GEDCOM-FILE

LifeLines reads GEDCOM only from its full-screen menu, so this drives
llines through a pseudo terminal: create the database, Utilities, Read,
the file name, and quit once the import reports its time.
"""
import os
import pty
import re
import select
import sys
import time


def main():
    if len(sys.argv) != 3:
        print("gebruik: inlezen.py DATABASEMAP GEDCOM", file=sys.stderr)
        return 2
    db = os.path.abspath(sys.argv[1])
    ged = os.path.abspath(sys.argv[2])
    if os.path.exists(db):
        print(f"{db} bestaat al", file=sys.stderr)
        return 2
    # The file name field is short: run beside the file and give its bare name.
    os.chdir(os.path.dirname(ged))
    with open(ged, "rb") as f:
        kop = f.read(4096)
    pid, fd = pty.fork()
    if pid == 0:
        os.environ["TERM"] = "xterm"
        os.execvp("llines", ["llines", "-u100,40", db])
    scherm = b""

    def wacht(patroon, seconden):
        nonlocal scherm
        eind = time.time() + seconden
        while time.time() < eind:
            if re.search(patroon, scherm):
                scherm = b""
                return True
            # A character set LifeLines cannot convert: take it as code page
            # 437 (the only such file among the fixtures), else as bytes.
            if re.search(rb"Enter codeset to assume", scherm):
                scherm = b""
                os.write(fd, b"CP437\r" if b"IBMPC" in kop else b"*\r")
            klaar, _, _ = select.select([fd], [], [], 0.2)
            if not klaar:
                continue
            try:
                stuk = os.read(fd, 65536)
            except OSError:
                return False
            if not stuk:
                return False
            scherm = scherm[-4096:] + stuk
        return False

    stappen = [
        (rb"create a database", b"y", 30),
        (rb"Main Menu", b"u", 30),
        (rb"Read in data from a GEDCOM", b"r", 30),
        (rb"enter file name", os.path.basename(ged).encode() + b"\r", 30),
        (rb"Import time", b" ", 3600),
        (rb"Quit program", b"q", 60),
    ]
    for patroon, toets, seconden in stappen:
        if not wacht(patroon, seconden):
            print(f"lifelines: '{patroon.decode()}' kwam niet", file=sys.stderr)
            os.kill(pid, 9)
            os.waitpid(pid, 0)
            return 1
        time.sleep(0.2)
        os.write(fd, toets)
    _, status = os.waitpid(pid, 0)
    return 0 if os.WEXITSTATUS(status) == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
