"""How fast boardhost captures, side by side with boardctl and a plain pyserial script in
one run on one machine, against boardsim tarnel (25us/Teil, two channels: 4101 bytes):

  paced  at the line's rate (38400 baud, about 1.1 s a capture): CPU time per capture
  fast   boardsim --fast, answering at once: wall time per capture, back to back
  import the time `import boardhost` takes beyond NumPy's own import
  memory what one capture leaves allocated, against the bytes of its samples

Prints a table of figures; it asserts nothing. boardctl's figures are the difference of two
runs, and its paced CPU per capture varies by about 0.1 ms from one run to the next. Run it
on an optimised build:

  PYTHONPATH=build-release/python /usr/bin/python3 python/bench/capture_bench.py --bin build-release/bin
"""
import argparse
import ctypes
import os
import pathlib
import resource
import statistics
import subprocess
import sys
import tempfile
import time
import tracemalloc

import boardhost
import pyserial_capture

SAMPLES_BYTES = 2 * 2050   # one uint8 per sample of A and B


def cpu_seconds(who=resource.RUSAGE_SELF):
    usage = resource.getrusage(who)
    return usage.ru_utime + usage.ru_stime


class Boardsim:
    def __init__(self, binaries, fast):
        self._process = subprocess.Popen([str(binaries / "boardsim"), "tarnel"] + (["--fast"] if fast else []),
                                         stdout=subprocess.PIPE, text=True)
        self.device = self._process.stdout.readline().strip()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self._process.terminate()
        self._process.wait()


def measured(run, count):
    """CPU and wall seconds per call of run() (this process, every thread), after one call
    that warms up (the first capture on a port waits for a quiet line)."""
    run()
    cpu, wall = cpu_seconds(), time.perf_counter()
    for _ in range(count):
        run()
    return (cpu_seconds() - cpu) / count, (time.perf_counter() - wall) / count


def boardhost_captures(device, count):
    with boardhost.open("tarnel", port=device) as scope:
        def capture():
            record = scope.capture()
            assert record.complete, record
            record.a, record.b
        return measured(capture, count)


def pyserial_captures(device, count):
    with pyserial_capture.open_tarnel(device) as port:
        def capture():
            threshold, a, b = pyserial_capture.capture(port)
            assert len(a) == len(b) == pyserial_capture.SAMPLES
        return measured(capture, count)


def boardctl_captures(binaries, device, count):
    """CPU and wall seconds per capture of `boardctl --count`, record files written (on a
    tmpfs where there is one): what a run of count + 1 costs beyond a run of one, so that
    the program's start and end are left out."""
    folder = "/dev/shm" if os.path.isdir("/dev/shm") else None
    with tempfile.TemporaryDirectory(dir=folder) as out:
        def run(captures):
            cpu, wall = cpu_seconds(resource.RUSAGE_CHILDREN), time.perf_counter()
            subprocess.run([str(binaries / "boardctl"), "tarnel", "capture", "--port", device, "-q",
                            "--count", str(captures), "--out", f"{out}/rec-{{n}}.csv"], check=True)
            return cpu_seconds(resource.RUSAGE_CHILDREN) - cpu, time.perf_counter() - wall
        one = run(1)
        many = run(count + 1)
        return (many[0] - one[0]) / count, (many[1] - one[1]) / count


def import_seconds(runs):
    """The median time of `import boardhost` after `import numpy`, each in a new interpreter."""
    script = ("import time; t = time.perf_counter(); import numpy; n = time.perf_counter(); "
              "import boardhost; print(n - t, time.perf_counter() - n)")
    times = [tuple(map(float, subprocess.run([sys.executable, "-c", script], check=True, capture_output=True,
                                              text=True).stdout.split())) for _ in range(runs)]
    return statistics.median(t[0] for t in times), statistics.median(t[1] for t in times)


class MallInfo2(ctypes.Structure):
    _fields_ = [(name, ctypes.c_size_t) for name in
                ("arena", "ordblks", "smblks", "hblks", "hblkhd", "usmblks", "fsmblks", "uordblks", "fordblks",
                 "keepcost")]


def heap_in_use():
    """Bytes the C library's allocator has handed out, in every arena (glibc's mallinfo2)."""
    libc = ctypes.CDLL(None)
    libc.mallinfo2.restype = MallInfo2
    info = libc.mallinfo2()
    return info.uordblks + info.hblkhd


def memory_per_capture(device, count):
    """Bytes that `count` records, their arrays made, hold per record: on the C heap (the
    C++ record and NumPy's data alike) and as Python traces them (NumPy's data and the
    objects)."""
    with boardhost.open("tarnel", port=device) as scope:
        scope.capture().a
        records = []
        heap = heap_in_use()
        tracemalloc.start()
        for _ in range(count):
            record = scope.capture()
            records.append((record, record.a, record.b))
        traced, _ = tracemalloc.get_traced_memory()
        tracemalloc.stop()
        held = heap_in_use() - heap
    return held / count, traced / count


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--bin", type=pathlib.Path, required=True, help="the build's bin/ with boardsim and boardctl")
    parser.add_argument("--paced", type=int, default=10, help="paced captures of each (default 10)")
    parser.add_argument("--fast", type=int, default=200, help="fast captures of each (default 200)")
    args = parser.parse_args()

    with Boardsim(args.bin, fast=False) as sim:
        paced = {"boardhost": boardhost_captures(sim.device, args.paced),
                 "boardctl": boardctl_captures(args.bin, sim.device, args.paced),
                 "pyserial": pyserial_captures(sim.device, args.paced)}
    with Boardsim(args.bin, fast=True) as sim:
        fast = {"boardhost": boardhost_captures(sim.device, args.fast),
                "boardctl": boardctl_captures(args.bin, sim.device, args.fast),
                "pyserial": pyserial_captures(sim.device, args.fast)}
        held, traced = memory_per_capture(sim.device, 50)
    numpy_s, boardhost_s = import_seconds(15)

    print(f"tarnel 25us/Teil, two channels (4101 bytes); {args.paced} paced and {args.fast} fast captures each\n")
    print(f"{'':12}{'paced CPU/capture':>20}{'paced wall':>12}{'fast wall/capture':>20}{'fast CPU':>12}")
    for name in paced:
        print(f"{name:12}{paced[name][0] * 1e3:17.2f} ms{paced[name][1]:10.3f} s"
              f"{fast[name][1] * 1e3:17.2f} ms{fast[name][0] * 1e3:9.2f} ms")
    ours, theirs, script = paced["boardhost"][0], paced["boardctl"][0], paced["pyserial"][0]
    print(f"\npaced CPU: boardhost {ours / theirs:.2f}x boardctl's (target <= 1.1), "
          f"{ours / script:.3f}x pyserial's (target <= 0.2)")
    print(f"fast wall: boardhost {fast['boardhost'][1] / fast['boardctl'][1]:.2f}x boardctl --count's "
          f"(target <= 1.1)")
    print(f"import boardhost after numpy: {boardhost_s * 1e3:.1f} ms (numpy itself {numpy_s * 1e3:.1f} ms; "
          f"target < 20 ms)")
    print(f"held per record with a and b: {held:.0f} bytes on the C heap, {traced:.0f} traced by Python; "
          f"the samples are {SAMPLES_BYTES} bytes as uint8, {4 * SAMPLES_BYTES} as the C++ record's int32")


if __name__ == "__main__":
    main()
