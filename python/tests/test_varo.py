"""The VARO board against boardsim varo: the bytes of each write and of a poll equal those
boardctl sends for the same command, the inputs are read as boardctl reads them, and bad
values are refused before anything is sent."""
import pytest

import boardhost
from conftest import boardctl, csv_rows

# A call on the device, the boardctl command that does the same, and the outputs the
# board latches (a line it prints each).
WRITES = [
    (lambda varo: varo.write_dout(0x5A), ["varo", "write", "--dout", "0x5A"], 1),
    (lambda varo: varo.write_aout("a", 100), ["varo", "write", "--aout-a", "100"], 1),
    (lambda varo: varo.write_aout("b", 255), ["varo", "write", "--aout-b", "255"], 1),
    (lambda varo: varo.read(dout=3), ["varo", "read", "--dout", "3"], 1),
    (lambda varo: varo.read(), ["varo", "read"], 0),
]


@pytest.mark.parametrize("call,command,latched", WRITES)
def test_the_board_gets_what_boardctl_sends(boardsim, call, command, latched):
    ours, theirs = boardsim("varo"), boardsim("varo")
    with boardhost.open("varo", port=ours.device) as varo:
        call(varo)
    boardctl(*command, "--port", theirs.device)
    sent = theirs.received(1)
    assert ours.received(len(sent)) == sent
    assert ours.printed(latched) == theirs.printed(latched)


def test_a_reading_holds_the_inputs_as_boardctl_reads_them(boardsim):
    sim = boardsim("varo")
    with boardhost.open("varo", port=sim.device) as varo:
        reading = varo.read()
    [row] = csv_rows(boardctl("varo", "read", "--port", sim.device))
    assert reading.complete
    assert len(reading.ain) == len(reading.ain_v) == 4
    assert all(0 <= word <= 1023 for word in reading.ain)
    assert bin(reading.din).count("1") == 1   # the simulated board's running bit
    # The inputs move on between the two reads; the volts of a word are boardctl's.
    volts_per_word = next(float(row[f"volts_{c}"]) / int(row[f"ain_{c}"]) for c in "abcd" if int(row[f"ain_{c}"]))
    assert reading.ain_v == pytest.approx([word * volts_per_word for word in reading.ain])


@pytest.mark.parametrize("call,error", [
    (lambda varo: varo.write_dout(256), ValueError),
    (lambda varo: varo.write_dout("1"), TypeError),
    (lambda varo: varo.write_aout("c", 1), ValueError),
    (lambda varo: varo.write_aout("a", -1), ValueError),
    (lambda varo: varo.read(dout=True), TypeError),
])
def test_bad_values_are_refused_before_anything_is_sent(boardsim, call, error):
    sim = boardsim("varo")
    with boardhost.open("varo", port=sim.device) as varo:
        with pytest.raises(error):
            call(varo)
        varo.write_dout(1)
    assert sim.printed(1) == ["Dout 00000001"]
