"""Fixtures of the boardhost tests: simulated boards (boardsim on a pseudo-terminal) and
boardctl, from the build folder that the test names in the environment, else from PATH."""
import csv
import datetime
import io
import os
import re
import shutil
import subprocess
import threading
import time

import numpy as np
import pytest

BOARDSIM = os.environ.get("BOARDHOST_BOARDSIM") or shutil.which("boardsim")
BOARDCTL = os.environ.get("BOARDHOST_BOARDCTL") or shutil.which("boardctl")
DEADLINE_S = 20


def wait_for(condition, what, deadline_s=DEADLINE_S):
    """Polls condition() until it gives something other than None, which it returns."""
    end = time.monotonic() + deadline_s
    while True:
        value = condition()
        if value is not None:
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


def assert_record_is_file(record, path, same_time=True):
    """The record says what the file says, the capture time too unless not same_time."""
    header, rows = record_table(path)
    assert record.board == header["board"]
    assert record.timebase == header["timebase"]
    assert record.seconds_per_sample == float(header["seconds_per_sample"])
    captured = datetime.datetime.fromisoformat(header["captured"].replace("Z", "+00:00"))
    assert record.captured.tzinfo == datetime.timezone.utc
    assert record.captured == captured if same_time else abs(record.captured - captured).total_seconds() < 60
    assert record.source == header["trigger_source"].lower() and record.edge == header["edge"]
    assert record.channels == int(header.get("channels", 2))
    assert (record.received, record.expected) == tuple(int(n) for n in header["reply"].split()[::2][:2])
    assert record.more_followed == header["reply"].endswith("more followed")
    assert record.complete == (record.received == record.expected and not record.more_followed)
    for key in ("threshold", "level", "head"):
        assert getattr(record, key) == (int(header[key]) if key in header else None), key
    assert record.t.dtype == np.float64
    assert record.t.tolist() == [float(row["time_s"]) for row in rows]
    for channel in ("a", "b"):
        column = channel.upper()
        samples = getattr(record, channel)
        if column not in rows[0]:
            assert samples is None
            continue
        assert samples.dtype == np.uint8 and isinstance(samples, np.ma.MaskedArray)
        assert np.ma.getmaskarray(samples).tolist() == [row[column] == "" for row in rows]
        assert samples.filled(0).tolist() == [int(row[column] or 0) for row in rows]


def cut_short(path, keep_b):
    """The record with only the first keep_b samples of B, its reply line saying so."""
    lines = path.read_text().splitlines(keepends=True)
    data_start = next(i for i, line in enumerate(lines) if line.startswith("index,")) + 1
    for i in range(data_start + keep_b, len(lines)):
        lines[i] = lines[i][: lines[i].rindex(",") + 1] + "\n"
    text = "".join(lines)
    expected = int(text.split("# reply: ")[1].split(" of ")[1].split()[0])
    received = expected - (len(lines) - data_start - keep_b)
    text = text.replace(f"# reply: {expected} of {expected} bytes", f"# reply: {received} of {expected} bytes")
    short = path.with_name("short.csv")
    short.write_text(text)
    return short
