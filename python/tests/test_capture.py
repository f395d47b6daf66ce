"""Captures against simulated boards, each beside boardctl's from a board in the same state
(a fresh one each): the arrays are those of boardctl's record file, the saved record is
that file but for the capture time, and boardctl measures it as measure() does. Then the
arguments capture() and open() refuse, and the boards that do not answer or open."""
import json

import pytest

import boardhost
from conftest import assert_record_is_file, boardctl, csv_rows

# The board and capture()'s options; boardctl gets each as --name value.
OPTION_ROWS = [
    ("tarnel", {}),
    ("tarnel", {"timebase": "25us/Teil", "channels": 1}),
    ("tarnel", {"timebase": "75ms", "source": "b"}),
    ("tarnel", {"timebase": "1ms/T.", "source": "ext", "edge": "falling"}),
    ("tarnel", {"timebase": "2ms", "source": "b", "edge": "falling", "channels": 2}),
    ("borvis", {}),
    ("borvis", {"timebase": "50ms", "source": "b", "level": 0}),
    ("borvis", {"timebase": "1ms/Teil", "source": "ext", "edge": "falling", "level": 255}),
]


def without_capture_time(path):
    return [line for line in path.read_text().splitlines() if not line.startswith("# captured: ")]


@pytest.mark.parametrize("board,options", OPTION_ROWS)
def test_a_capture_is_the_one_boardctl_makes(boardsim, tmp_path, board, options):
    with boardhost.open(board, port=boardsim(board).device) as scope:
        record = scope.capture(**options)
    theirs = tmp_path / "boardctl.csv"
    cli = [arg for name, value in options.items() for arg in (f"--{name}", value)]
    boardctl(board, "capture", "--port", boardsim(board).device, "--out", theirs, *cli)

    assert record.complete
    assert_record_is_file(record, theirs, same_time=False)
    ours = tmp_path / "python.csv"
    record.save(ours)
    assert without_capture_time(ours) == without_capture_time(theirs)
    [row] = csv_rows(boardctl("measure", ours))
    measured = boardhost.measure(record)
    assert row.pop("time") == measured.pop("time") == record.captured.strftime("%Y-%m-%dT%H:%M:%S.%f")[:-3] + "Z"
    assert row == {name: "" if value is None else format(value, ".12g") for name, value in measured.items()}


# What capture() and open() refuse, and a word the message must hold.
REFUSED = [
    ("tarnel", {"level": 5}, ValueError, "level"),
    ("borvis", {"channels": 1}, ValueError, "channels"),
    ("tarnel", {"timebase": "7us"}, ValueError, "'7us' is not a timebase of tarnel"),
    ("tarnel", {"source": "c"}, ValueError, "source"),
    ("borvis", {"edge": "up"}, ValueError, "edge"),
    ("tarnel", {"channels": 3}, ValueError, "channels"),
    ("borvis", {"level": 256}, ValueError, "level"),
    ("tarnel", {"colour": "red"}, ValueError, "colour"),
    ("tarnel", {"channels": 1.0}, TypeError, "channels"),
    ("borvis", {"timebase": b"50us"}, TypeError, "timebase"),
    ("tarnel", {"strict": "yes"}, TypeError, "strict"),
]


@pytest.mark.parametrize("board,options,error,word", REFUSED)
def test_capture_refuses_what_boardctl_refuses(boardsim, board, options, error, word):
    with boardhost.open(board, port=boardsim(board).device) as scope:
        with pytest.raises(error, match=word):
            scope.capture(**options)
        assert scope.capture().complete


@pytest.mark.parametrize("arguments,error,word", [
    (("scope",), ValueError, "scope"),
    (("tarnel", "/dev/null", -1), ValueError, "timeout"),
    (("tarnel", "/dev/null", "1"), TypeError, "timeout"),
    (("tarnel", 5), TypeError, ""),
])
def test_open_refuses_bad_arguments(arguments, error, word):
    with pytest.raises(error, match=word):
        boardhost.open(*arguments)


def test_a_silent_board_gives_a_record_saying_so_and_strict_raises(boardsim):
    sim = boardsim("silent")
    with boardhost.open("tarnel", port=sim.device, timeout=0.05) as scope:
        record = scope.capture(channels=1)
        assert (record.received, record.expected, record.complete) == (0, 2051, False)
        assert record.a.count() == 0 and record.threshold == -1
        with pytest.raises(boardhost.ReplyError) as raised:
            scope.capture(channels=1, strict=True)
    error = raised.value
    assert str(error) == f"no reply from the board on {sim.device}"
    assert (error.received, error.expected, error.more_followed) == (0, 2051, False)
    assert error.record.expected == 2051 and not error.record.complete


def test_a_port_that_does_not_open_raises_port_error_with_its_parts(tmp_path, monkeypatch):
    missing = tmp_path / "no-board"
    monkeypatch.setenv("SERIAL_COM7", str(missing))
    with pytest.raises(boardhost.PortError) as raised:
        boardhost.open("varo", port="COM7")
    error = raised.value
    assert (error.port, error.device) == ("COM7", str(missing))
    assert "No such file or directory" in error.reason and error.advice
    assert str(error).startswith("port COM7 did not open") and error.reason in str(error)


def test_a_closed_device_refuses_to_capture(boardsim):
    scope = boardhost.open("borvis", port=boardsim("borvis").device)
    assert "borvis" in repr(scope) and not scope.closed
    scope.close()
    scope.close()
    assert scope.closed and "closed" in repr(scope)
    with pytest.raises(ValueError, match="closed"):
        scope.capture()


def test_ports_are_boardctls(boardsim, monkeypatch):
    device = boardsim("varo").device
    monkeypatch.setenv("SERIAL_COM5", device)
    listed = json.loads(boardctl("ports", "--json"))
    assert [{"device": p.device, "com": p.com, "by_id": p.by_id,
             "usb": p.usb and {key: getattr(p.usb, key) for key in ("vendor_id", "product_id", "vendor",
                                                                     "product", "serial")}}
            for p in boardhost.ports()] == listed
    assert {"device": device, "com": ["COM5"], "by_id": None, "usb": None} in listed
