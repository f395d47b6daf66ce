"""Records from files: load() against the file as the csv module reads it, save() byte for
byte, the reader's refusals, and arrays that outlive their record."""
import gc

import numpy as np
import pytest

import boardhost
from conftest import assert_record_is_file, boardctl, boardctl_run, cut_short, record_table

# A capture's options, and how many samples of B to keep of it (None: the whole record).
CAPTURES = [
    ("tarnel", ["--channels", "2", "--timebase", "1ms"], None),
    ("tarnel", ["--channels", "2", "--source", "b"], 300),
    ("tarnel", ["--channels", "1", "--source", "ext"], None),
    ("borvis", ["--level", "200", "--edge", "falling"], None),
    ("borvis", [], 0),
]


@pytest.fixture
def recorded(boardsim, tmp_path):
    """recorded(board, options): a record file boardctl wrote from a simulated board."""
    def record(board, options):
        sim = boardsim(board)
        path = tmp_path / f"{board}.csv"
        boardctl(board, "capture", "--port", sim.device, "--out", path, *options)
        return path
    return record


@pytest.mark.parametrize("board,options,keep_b", CAPTURES)
def test_load_gives_the_file_and_save_writes_it_back(recorded, tmp_path, board, options, keep_b):
    path = recorded(board, options)
    if keep_b is not None:
        path = cut_short(path, keep_b)
    record = boardhost.load(path)
    assert_record_is_file(record, path)
    again = tmp_path / "again.csv"
    record.save(again)
    assert again.read_bytes() == path.read_bytes()


def test_a_short_record_masks_the_samples_that_did_not_come(recorded):
    record = boardhost.load(cut_short(recorded("tarnel", ["--channels", "2"]), keep_b=300))
    assert not record.complete and record.received == record.expected - (2050 - 300)
    assert record.a.mask is np.ma.nomask
    assert record.b.count() == 300 and record.b.mask[300:].all()


@pytest.mark.parametrize("edit,line,reason", [
    (lambda text: text.replace(",128,", ",300,", 1), None, "'300' is not a sample (0 to 255)"),
    (lambda text: text.replace("# board: tarnel", "# board: nobody"), 2, "unknown board 'nobody'"),
    (lambda text: text.replace("index,time_s,A,B\n", ""), None, "column row"),
    (lambda text: text.rsplit("\n", 2)[0] + "\n", None, "2050 data rows expected, only 2049 found"),
])
def test_a_bad_file_is_refused_with_its_line_and_reason(recorded, tmp_path, edit, line, reason):
    good = recorded("tarnel", ["--channels", "2"])
    bad = tmp_path / "bad.csv"
    text = good.read_text()
    bad.write_text(edit(text))
    with pytest.raises(boardhost.RecordError) as refused:
        boardhost.load(bad)
    error = refused.value
    assert isinstance(error, boardhost.Error)
    assert reason in error.reason and error.path == str(bad)
    if line is not None:
        assert error.line == line
    # boardctl measure refuses it in the same words.
    assert boardctl_run("measure", bad).stderr == f"boardctl: {error}\n"


def test_files_the_system_refuses_raise_oserror(tmp_path):
    with pytest.raises(FileNotFoundError) as missing:
        boardhost.load(tmp_path / "none.csv")
    assert missing.value.filename == str(tmp_path / "none.csv")
    with pytest.raises(IsADirectoryError):
        boardhost.load(tmp_path)


def test_the_arrays_are_read_only_and_outlive_their_record(recorded, tmp_path):
    path = recorded("borvis", [])
    a = boardhost.load(path).a
    expected = [int(row["A"]) for row in record_table(path)[1]]
    gc.collect()
    [bytearray(451) for _ in range(1000)]
    assert a.tolist() == expected
    with pytest.raises(ValueError):
        a[0] = 1
    # A mask set on one array is that array's own: the record stays as it came.
    record = boardhost.load(path)
    record.b.mask = True
    assert record.b.count() == 451
    record.save(tmp_path / "again.csv")
    assert (tmp_path / "again.csv").read_bytes() == path.read_bytes()
