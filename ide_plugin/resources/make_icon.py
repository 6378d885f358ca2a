#!/usr/bin/env python3
"""Writes ZIVUDEVODEZI.ico: the wizard's 32 x 32 gallery icon, 32 bits per pixel."""
import math
import struct
import sys

SIZE = 32


def pixel(x, y):
    # A rounded tile filled with a pattern of triangles.
    cx, cy, r = x + 0.5, y + 0.5, 6.0
    dx = max(r - cx, 0, cx - (SIZE - r))
    dy = max(r - cy, 0, cy - (SIZE - r))
    if math.hypot(dx, dy) > r:
        return (0, 0, 0, 0)
    row, col = int(cy // 8), int(cx // 8)
    upper = (cx % 8) + (cy % 8) < 8
    if (row + col + upper) % 2:
        return (0x1f, 0x6f, 0x8b, 0xff)  # teal
    return (0xf2, 0xa5, 0x41, 0xff)  # amber


def main(path):
    rows = []
    for y in reversed(range(SIZE)):  # bottom-up
        for x in range(SIZE):
            r, g, b, a = pixel(x, y)
            rows.append(struct.pack("BBBB", b, g, r, a))
    xor = b"".join(rows)
    mask = bytearray()
    for y in reversed(range(SIZE)):
        bits = 0
        for x in range(SIZE):
            if pixel(x, y)[3] == 0:
                bits |= 1 << (31 - x)
        mask += struct.pack(">I", bits)
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    image = header + xor + bytes(mask)
    icondir = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, 1, 32, len(image), 6 + 16)
    with open(path, "wb") as f:
        f.write(icondir + entry + image)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "ZIVUDEVODEZI.ico")
