"""The Tarnel and Borvis scope boards and the VARO I/O board from Python.

    import boardhost
    with boardhost.open("tarnel", port="/dev/ttyUSB0") as scope:
        record = scope.capture(timebase="1ms", channels=2)
    record.a, record.b, record.t        # NumPy arrays: samples (uint8) and times (s)
    record.save("rec.csv")              # the record file, as boardctl writes it
    boardhost.measure(record)["a_rms"]  # boardctl measure's columns

The work is done by the same C++ libraries as boardctl's and the windows', in the
extension boardhost._boardhost; this package only gives its names.
"""
from . import _boardhost
from ._boardhost import *  # noqa: F401,F403 (the extension's names are the package's)
from ._boardhost import __version__  # noqa: F401

__all__ = [name for name in dir(_boardhost) if not name.startswith("_")]
