"""A Tarnel capture as a plain pyserial script makes it, the benchmark's yardstick: the
request (0xAA, then the control byte), then the threshold and each channel's block read
with pyserial's read(n) under a time-out.

Control byte: bit 0 two channels, bits 1-2 the trigger source (0 A, 2 B, 4 external),
bit 3 the falling edge, bits 4-7 the timebase (0 = 25us/Teil)."""
import serial

SAMPLES = 2050


def open_tarnel(device, timeout_s=2.5):
    return serial.Serial(device, 38400, bytesize=8, parity="N", stopbits=1, timeout=timeout_s)


def capture(port, timebase=0, two_channels=True):
    """One capture: (threshold, samples of A, samples of B or None), as bytes."""
    port.reset_input_buffer()
    port.write(bytes([0xAA, timebase << 4 | int(two_channels)]))
    threshold = port.read(1)
    a = port.read(SAMPLES)
    b = port.read(SAMPLES) if two_channels else None
    return threshold, a, b
