"""The interpreter lock and Ctrl+C during exchanges: another thread runs while one
captures, two threads on one device take turns, and SIGINT ends a paced capture at once
with KeyboardInterrupt, after which the device captures again."""
import os
import signal
import subprocess
import sys
import threading
import time

import boardhost

INTERRUPTED_CHILD = r"""
import sys, boardhost
scope = boardhost.open("tarnel", port=sys.argv[1])
print("capturing", flush=True)
try:
    scope.capture(timebase="75ms")
    print("not interrupted", flush=True)
except KeyboardInterrupt:
    print("interrupted", flush=True)
print("again", scope.capture().complete, flush=True)
"""


def test_another_thread_runs_while_one_captures(boardsim):
    sim = boardsim("tarnel", fast=False)   # at the line's rate: over a second a capture
    stamps = []
    done = threading.Event()

    def count():
        while not done.is_set():
            for _ in range(1000):
                pass
            stamps.append(time.monotonic())

    with boardhost.open("tarnel", port=sim.device) as scope:
        counter = threading.Thread(target=count)
        counter.start()
        start = time.monotonic()
        record = scope.capture()
        end = time.monotonic()
        done.set()
        counter.join()
    assert record.complete and end - start > 0.8
    during = [stamp for stamp in stamps if start <= stamp <= end]
    gaps = [b - a for a, b in zip([start] + during, during + [end])]
    assert max(gaps) < 0.5, f"the counting thread stood still for {max(gaps):.3f} s"


def test_two_threads_on_one_device_take_turns(boardsim):
    records = {1: [], 2: []}
    with boardhost.open("tarnel", port=boardsim("tarnel").device) as scope:
        def capture(channels):
            for _ in range(6):
                records[channels].append(scope.capture(channels=channels))
        threads = [threading.Thread(target=capture, args=(channels,)) for channels in records]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()
    for channels, made in records.items():
        assert len(made) == 6
        assert all(r.complete and r.channels == channels and (r.b is None) == (channels == 1) for r in made)


def test_ctrl_c_ends_a_paced_capture_at_once_and_the_device_captures_again(boardsim):
    sim = boardsim("tarnel", fast=False)
    child = subprocess.Popen([sys.executable, "-c", INTERRUPTED_CHILD, sim.device],
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    try:
        assert child.stdout.readline() == "capturing\n"
        sim.received(2)   # the request is at the board, which records for 6.4 s
        sent = time.monotonic()
        os.kill(child.pid, signal.SIGINT)
        line = child.stdout.readline()
        latency = time.monotonic() - sent
        assert line == "interrupted\n", child.stderr.read()
        assert latency < 0.1, f"KeyboardInterrupt {latency * 1000:.0f} ms after SIGINT"
        assert child.stdout.readline() == "again True\n", child.stderr.read()
        assert child.wait(20) == 0
    finally:
        child.kill()
        child.wait()
