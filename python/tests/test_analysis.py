"""measure() and spectrum() of records against boardctl measure and boardctl spectrum of
the same files: whole records, one channel, one cut short and one without a reply."""
import math

import numpy as np
import pytest

import boardhost
from conftest import boardctl, boardctl_run, csv_rows, cut_short

# A record: the board, boardctl's capture options and how many samples of B to keep.
RECORDS = [
    ("tarnel", ["--timebase", "1ms"], None),
    ("tarnel", ["--channels", "1", "--edge", "falling"], None),
    ("tarnel", ["--source", "b"], 5),
    ("borvis", ["--timebase", "2ms"], None),
]


@pytest.fixture(params=RECORDS, ids=lambda r: " ".join([r[0], *r[1], f"b:{r[2]}"]))
def record_file(request, boardsim, tmp_path):
    board, options, keep_b = request.param
    path = tmp_path / "rec.csv"
    boardctl(board, "capture", "--port", boardsim(board).device, "--out", path, *options)
    return path if keep_b is None else cut_short(path, keep_b)


def test_measure_gives_boardctls_columns(record_file):
    [row] = csv_rows(boardctl("measure", record_file))
    measured = boardhost.measure(boardhost.load(record_file))
    assert list(measured) == list(row)
    assert measured.pop("time") == row.pop("time")
    assert {name: "" if value is None else format(value, ".12g") for name, value in measured.items()} == row


@pytest.mark.parametrize("window", ["hann", "rect", "hamming", "blackman-harris"])
def test_spectrum_gives_boardctls_table(record_file, window):
    rows = csv_rows(boardctl_run("spectrum", record_file, "--window", window).stdout)
    frequency, a, b = boardhost.spectrum(boardhost.load(record_file), window=window)
    assert [format(f, ".12g") for f in frequency] == [row["frequency_hz"] for row in rows]
    for levels, column in ((a, "A_dbfs"), (b, "B_dbfs")):
        if column not in rows[0]:
            assert levels is None
            continue
        assert levels.dtype == np.float64
        assert [None if math.isnan(v) else float(format(v, ".3f")) for v in levels] == \
               [float(row[column]) if row[column] else None for row in rows]


def test_a_record_without_a_reply_has_no_values(boardsim, tmp_path):
    path = tmp_path / "silent.csv"
    boardctl_run("tarnel", "capture", "--port", boardsim("silent").device, "--timeout", "50", "--out", path)
    record = boardhost.load(path)
    measured = boardhost.measure(record)
    del measured["time"]
    assert set(measured.values()) == {None}
    frequency, a, b = boardhost.spectrum(record)
    assert len(frequency) == len(a) == len(b) == 0
    with pytest.raises(ValueError, match="window"):
        boardhost.spectrum(record, window="flat")
