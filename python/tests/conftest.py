"""Fixtures of the boardhost tests: simulated boards (boardsim on a pseudo-terminal) and
boardctl, from the build folder that the test names in the environment, else from PATH."""
import csv
import io
import os
import re
import shutil
import subprocess
import threading
import time

import pytest

BOARDSIM = os.environ.get("BOARDHOST_BOARDSIM") or shutil.which("boardsim")
BOARDCTL = os.environ.get("BOARDHOST_BOARDCTL") or shutil.which("boardctl")
DEADLINE_S = 20


def wait_for(condition, what, deadline_s=DEADLINE_S):
    """Polls condition() until it gives something true, which it returns."""
    end = time.monotonic() + deadline_s
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > end:
            raise AssertionError(f"timed out waiting for {what}")
        time.sleep(0.01)


class Boardsim:
    """boardsim MODEL [--fast] --verbose: its device, the lines it prints (the VARO board's
    latched outputs) and the bytes it reports receiving ("rx 0xAA")."""

    def __init__(self, model, folder, fast=True):
        self._err_path = folder / f"boardsim-{model}-{id(self)}.err"
        self._lines = []
        args = [BOARDSIM, model, "--verbose"] + (["--fast"] if fast else [])
        with open(self._err_path, "wb") as err:
            self._process = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=err, text=True)
        self.device = self._process.stdout.readline().strip()
        assert self.device.startswith("/dev/"), f"boardsim printed {self.device!r}"
        self._reader = threading.Thread(target=self._read_lines, daemon=True)
        self._reader.start()

    def _read_lines(self):
        for line in self._process.stdout:
            self._lines.append(line.strip())

    def received(self, count=0):
        """The bytes received so far, once at least count have come."""
        def parse():
            text = self._err_path.read_text()
            got = bytes(int(m, 16) for m in re.findall(r"^rx 0x([0-9A-F]{2})$", text, re.M))
            return got if len(got) >= count else None
        return wait_for(parse, f"{count} bytes at the board")

    def printed(self, count):
        """The lines printed after the device, once at least count have come."""
        return wait_for(lambda: self._lines[:] if len(self._lines) >= count else None,
                        f"{count} lines from boardsim")

    def stop(self):
        self._process.terminate()
        self._process.wait(DEADLINE_S)
        self._reader.join(DEADLINE_S)
        self._process.stdout.close()


@pytest.fixture
def boardsim(tmp_path):
    """boardsim(model, fast=True): a simulated board, stopped after the test."""
    started = []

    def start(model, fast=True):
        sim = Boardsim(model, tmp_path, fast)
        started.append(sim)
        return sim

    yield start
    for sim in started:
        sim.stop()


def boardctl_run(*args):
    """Runs boardctl to its end."""
    return subprocess.run([BOARDCTL, *map(str, args)], capture_output=True, text=True, timeout=60)


def boardctl(*args):
    """Runs boardctl, which must succeed; gives its standard output."""
    run = boardctl_run(*args)
    if run.returncode != 0:
        raise AssertionError(f"boardctl {' '.join(map(str, args))}: exit {run.returncode}: {run.stderr}")
    return run.stdout


def csv_rows(text):
    """A CSV text's rows as dicts, the header row giving the keys."""
    return list(csv.DictReader(io.StringIO(text)))


def record_table(path):
    """A record file read by the csv module alone: its header lines as a dict and its rows."""
    lines = path.read_text().splitlines()
    header = dict(line[2:].split(": ", 1) for line in lines if line.startswith("# ") and ": " in line)
    rows = csv_rows("\n".join(line for line in lines if not line.startswith("#")))
    return header, rows
