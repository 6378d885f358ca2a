#!/usr/bin/env python3
"""Writes tessel.svg and tessel-48.png: the program's icon, a rounded tile of
teal and amber triangles (the pattern of the wizard's gallery icon), drawn
from one description so that the two files show the same picture.

    python3 packaging/make_icons.py [FOLDER]
"""
import math
import os
import struct
import sys
import zlib

SIZE = 48
CELL = 12
RADIUS = 9.0
TEAL = (0x1F, 0x6F, 0x8B)
AMBER = (0xF2, 0xA5, 0x41)


def rising(row, col):
    """Cells alternate between a rising and a falling diagonal cut."""
    return (row + col) % 2 == 0


def triangles():
    """(points, colour) of every triangle: the upper one of each cell teal."""
    for row in range(SIZE // CELL):
        for col in range(SIZE // CELL):
            x, y = col * CELL, row * CELL
            a, b, c, d = (x, y), (x + CELL, y), (x + CELL, y + CELL), (x, y + CELL)
            if rising(row, col):
                yield [a, b, d], TEAL
                yield [b, c, d], AMBER
            else:
                yield [a, b, c], TEAL
                yield [a, c, d], AMBER


def inside_tile(x, y):
    dx = max(RADIUS - x, 0, x - (SIZE - RADIUS))
    dy = max(RADIUS - y, 0, y - (SIZE - RADIUS))
    return math.hypot(dx, dy) <= RADIUS


def colour_at(x, y):
    row, col = int(y // CELL), int(x // CELL)
    u, v = x % CELL, y % CELL
    upper = u + v < CELL if rising(row, col) else v < u
    return TEAL if upper else AMBER


def svg():
    shapes = "\n".join(
        '    <polygon points="{}" fill="#{:02x}{:02x}{:02x}"/>'.format(
            " ".join(f"{px},{py}" for px, py in points), *colour)
        for points, colour in triangles())
    return f"""<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="{SIZE}" height="{SIZE}" viewBox="0 0 {SIZE} {SIZE}">
  <title>tessel</title>
  <defs>
    <clipPath id="tile">
      <rect width="{SIZE}" height="{SIZE}" rx="{RADIUS:g}" ry="{RADIUS:g}"/>
    </clipPath>
  </defs>
  <g clip-path="url(#tile)">
{shapes}
  </g>
</svg>
"""


def png(samples=8):
    rows = []
    for py in range(SIZE):
        row = bytearray([0])  # filter: none
        for px in range(SIZE):
            r = g = b = a = 0
            for sy in range(samples):
                for sx in range(samples):
                    x = px + (sx + 0.5) / samples
                    y = py + (sy + 0.5) / samples
                    if inside_tile(x, y):
                        cr, cg, cb = colour_at(x, y)
                        r, g, b, a = r + cr, g + cg, b + cb, a + 1
            n = samples * samples
            row += bytes([r // a, g // a, b // a, round(255 * a / n)] if a else [0, 0, 0, 0])
        rows.append(bytes(row))

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b""))


def main(folder):
    with open(os.path.join(folder, "tessel.svg"), "w", encoding="utf-8") as f:
        f.write(svg())
    with open(os.path.join(folder, "tessel-48.png"), "wb") as f:
        f.write(png())


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__)))
