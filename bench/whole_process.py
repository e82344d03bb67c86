#!/usr/bin/env python3
"""Whole-process figures of the program in a pseudo-terminal of 80x25, next to the same figures
of a minimal curses program built here (bench/minimal_curses.cpp):

  start-up   from the start of the process until its first screen has been written to the
             terminal (median and fastest of several runs)
  peak RSS   the largest resident set of the process (VmHWM): for the program, with one case
             of the case folder typed into it up to the results screen; for the minimal
             program, with its one screen shown.

Usage: whole_process.py PROGRAM [CASE_FILE]
CASE_FILE defaults to leo_circular_radec.case of TARNEX_CASES, else of tests/cases. Exits 1,
with one line, when a figure cannot be taken.
"""

import fcntl
import os
import select
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import termios
import time

RUNS = 20
INTRODUCTION = b"< Continue >"  # the last button of the program's first screen
READY = b"READY"                # the minimal program's one text
KEYS = {"Enter": b"\r", "Tab": b"\t", "BTab": b"\x1b[Z", "End": b"\x1bOF", "BSpace": b"\x7f"}
HERE = os.path.dirname(os.path.abspath(__file__))


class Failure(Exception):
    pass


class Terminal:
    """A process on the slave side of a new pseudo-terminal; its output read from the master."""

    def __init__(self, argv):
        master, slave = os.openpty()
        fcntl.ioctl(master, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        env = dict(os.environ, TERM="xterm-256color", LANG="C.UTF-8", LC_ALL="C.UTF-8")
        self.started = time.perf_counter()
        self.process = subprocess.Popen(
            argv, stdin=slave, stdout=slave, stderr=slave, env=env, start_new_session=True,
            preexec_fn=lambda: fcntl.ioctl(0, termios.TIOCSCTTY, 0))
        os.close(slave)
        self.master = master
        self.output = b""

    def read(self, seconds):
        """Reads what comes within `seconds`; False once the process has closed the terminal."""
        ready, _, _ = select.select([self.master], [], [], seconds)
        if not ready:
            return True
        try:
            chunk = os.read(self.master, 65536)
        except OSError:
            return False
        self.output += chunk
        return bool(chunk)

    def wait_for(self, text, seconds=10):
        """Seconds from the start of the process until `text` has been written."""
        deadline = time.perf_counter() + seconds
        while text not in self.output:
            if time.perf_counter() > deadline or not self.read(0.5):
                raise Failure(f"{text.decode()!r} never showed")
        return time.perf_counter() - self.started

    def settle(self, quiet=0.05, seconds=10):
        """Reads until nothing more comes for `quiet` seconds: the process waits for a key."""
        deadline = time.perf_counter() + seconds
        while time.perf_counter() < deadline:
            before = len(self.output)
            if not self.read(quiet):
                return
            if len(self.output) == before:
                return

    def send(self, *keys):
        """Types the keys (names of KEYS, else literal text) in one go, then lets it settle."""
        os.write(self.master, b"".join(KEYS.get(key, key.encode()) for key in keys))
        self.settle()

    def peak_rss(self):
        """The largest resident set of the process so far, KiB (VmHWM: the kernel's high-water
        mark, which starts afresh at exec, unlike ru_maxrss, which would count the forking
        Python)."""
        with open(f"/proc/{self.process.pid}/status", encoding="ascii") as status:
            for line in status:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
        raise Failure("no VmHWM in /proc/PID/status")

    def end(self, how):
        """Ends the process (`how`: keys, or a signal number) and returns its peak RSS in KiB,
        taken just before."""
        peak = self.peak_rss()
        if isinstance(how, int):
            self.process.send_signal(how)
        else:
            os.write(self.master, how)
        while self.read(1.0):
            pass
        self.process.wait()
        os.close(self.master)
        return peak


def start_up(argv, marker, quit_keys):
    """Median and fastest start-up in milliseconds, and the peak RSS of the last run."""
    times = []
    peak = 0
    for _ in range(RUNS):
        terminal = Terminal(argv)
        times.append(terminal.wait_for(marker) * 1000)
        terminal.settle()
        peak = terminal.end(quit_keys)
    return statistics.median(times), min(times), peak


def case_values(path):
    values = {}
    with open(path, encoding="utf-8") as file:
        for line in file:
            key, separator, value = line.rstrip("\n").partition(" = ")
            if separator:
                values[key] = value
    return values


def typed_case_peak(program, case_path):
    """Peak RSS in KiB of the program with the case typed in up to the results screen."""
    case = case_values(case_path)
    terminal = Terminal([program])
    terminal.wait_for(INTRODUCTION)
    terminal.settle()
    terminal.send("Enter")        # Continue
    terminal.send("Tab", "Enter")  # No to the site file offer: the site is typed
    last_form = "radec"
    for n in (1, 2, 3):
        form = case[f"obs{n}.form"]
        if form != last_form:
            terminal.send("Tab")
        terminal.send("Enter")
        last_form = form
        if n > 1:
            terminal.send("BTab", "BTab", "BTab", "BTab")  # back to the site fields
        fields = [case["site.latitude"], case["site.longitude"], case["site.altitude"],
                  case[f"obs{n}.date"], case[f"obs{n}.time"],
                  case[f"obs{n}.angle1"], case[f"obs{n}.angle2"]]
        if n < 3:
            fields.append(case[f"obs{n}.height"])
        for i, text in enumerate(fields):
            if i > 0:
                terminal.send("Tab")
            terminal.send("End", *(["BSpace"] * 20), text)
        terminal.send("Enter")
    terminal.wait_for(b"Output Data")
    return terminal.end(signal.SIGTERM)


def build_minimal(folder):
    binary = os.path.join(folder, "minimal_curses")
    command = ["c++", "-O2", "-o", binary, os.path.join(HERE, "minimal_curses.cpp"), "-lncursesw"]
    built = subprocess.run(command, capture_output=True, text=True)
    if built.returncode != 0:
        raise Failure("cannot build the minimal curses program: " + built.stderr.strip())
    return binary


def main():
    if len(sys.argv) not in (2, 3):
        print("usage: whole_process.py PROGRAM [CASE_FILE]", file=sys.stderr)
        return 2
    program = os.path.abspath(sys.argv[1])
    folder = os.environ.get("TARNEX_CASES") or os.path.join(HERE, "..", "tests", "cases")
    case_path = sys.argv[2] if len(sys.argv) == 3 else os.path.join(folder, "leo_circular_radec.case")
    try:
        if not os.access(program, os.X_OK):
            raise Failure(f"no program {program}")
        if not os.path.isfile(case_path):
            raise Failure(f"no case file {case_path}")
        with tempfile.TemporaryDirectory(prefix="tarnex-bench-") as scratch:
            minimal = build_minimal(scratch)
            os.chdir(scratch)  # anything the program writes stays in the scratch folder
            median, fastest, _ = start_up([program], INTRODUCTION, KEYS["Tab"] + KEYS["Enter"])
            peak = typed_case_peak(program, case_path)
            minimal_median, minimal_fastest, minimal_peak = start_up([minimal], READY, b"q")
    except Failure as failure:
        print(f"whole_process: {failure}", file=sys.stderr)
        return 1
    print(f"Whole process in an 80x25 pseudo-terminal, start-up to the first screen over {RUNS} runs")
    print(f"{'':40}{'start-up median':>17}{'fastest':>10}{'peak RSS':>12}")
    print(f"{'tarnex, ' + os.path.basename(case_path) + ' typed':40}"
          f"{median:>14.2f} ms{fastest:>7.2f} ms{peak:>8} KiB")
    print(f"{'minimal curses program':40}"
          f"{minimal_median:>14.2f} ms{minimal_fastest:>7.2f} ms{minimal_peak:>8} KiB")
    return 0


if __name__ == "__main__":
    sys.exit(main())
