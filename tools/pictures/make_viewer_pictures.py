#!/usr/bin/env python3
"""Draws the two small pictures of the name viewer's pages, with no library:
  arrow_200.gif    the add-to-favourites arrow of the result-list page
  button_prvs.gif  the delete button of the favourites page
Each is 16x16 on white, drawn with 8x8 samples per pixel and written as a GIF
with a 16-step palette from white to its colour. Output goes to data/pictures/.
With --check the pictures are drawn in memory and compared with the committed
files byte for byte (exit status 1 when they differ)."""

import math
import pathlib
import struct
import sys

SIZE = 16
SAMPLES = 8
LEVELS = 16
ROOT = pathlib.Path(__file__).resolve().parents[2]
OUT = ROOT / "data" / "pictures"


def inside_polygon(x, y, points):
    inside = False
    j = len(points) - 1
    for i, (xi, yi) in enumerate(points):
        xj, yj = points[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            inside = not inside
        j = i
    return inside


def distance_to_segment(x, y, a, b):
    (ax, ay), (bx, by) = a, b
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(x - ax - t * dx, y - ay - t * dy)


# Shapes in a 0..16 square: True where the picture's colour shows.
def arrow(x, y):
    in_disc = math.hypot(x - 8, y - 8) <= 7.6
    head = [(4, 6.5), (8.5, 6.5), (8.5, 3.5), (13, 8), (8.5, 12.5), (8.5, 9.5), (4, 9.5)]
    return in_disc and not inside_polygon(x, y, head)


def delete_button(x, y):
    r = 3.0
    cx = min(max(x, 1 + r), 15 - r)
    cy = min(max(y, 1 + r), 15 - r)
    in_button = math.hypot(x - cx, y - cy) <= r
    cross = min(distance_to_segment(x, y, (5, 5), (11, 11)), distance_to_segment(x, y, (11, 5), (5, 11)))
    return in_button and cross > 1.1


def coverage(shape):
    rows = []
    for py in range(SIZE):
        row = []
        for px in range(SIZE):
            hits = sum(shape(px + (sx + 0.5) / SAMPLES, py + (sy + 0.5) / SAMPLES)
                       for sy in range(SAMPLES) for sx in range(SAMPLES))
            row.append(round(hits * (LEVELS - 1) / (SAMPLES * SAMPLES)))
        rows.append(row)
    return rows


def lzw(indices, min_code_size):
    # Literal codes only, with a clear code before the table would widen the
    # codes: larger than real LZW, but trivially correct for 256 pixels.
    clear, end = 1 << min_code_size, (1 << min_code_size) + 1
    width = min_code_size + 1
    codes = []
    for i, index in enumerate(indices):
        if i % ((1 << width) - end - 2) == 0:
            codes.append(clear)
        codes.append(index)
    codes.append(end)
    bits = value = 0
    out = bytearray()
    for code in codes:
        value |= code << bits
        bits += width
        while bits >= 8:
            out.append(value & 0xFF)
            value >>= 8
            bits -= 8
    if bits:
        out.append(value & 0xFF)
    return bytes(out)


def gif(levels, colour):
    palette = bytearray()
    for level in range(LEVELS):
        for channel in colour:
            palette.append(round(255 + (channel - 255) * level / (LEVELS - 1)))
    data = lzw([v for row in levels for v in row], 4)
    blocks = b"".join(bytes([len(data[i:i + 255])]) + data[i:i + 255] for i in range(0, len(data), 255))
    return (b"GIF89a" + struct.pack("<HHBBB", SIZE, SIZE, 0xF3, 0, 0) + bytes(palette)
            + b"," + struct.pack("<HHHHB", 0, 0, SIZE, SIZE, 0) + bytes([4]) + blocks + b"\x00;")


def pictures():
    return {
        "arrow_200.gif": gif(coverage(arrow), (0xFE, 0xA0, 0x10)),
        "button_prvs.gif": gif(coverage(delete_button), (0xD2, 0x3A, 0x2A)),
    }


def main():
    check = sys.argv[1:] == ["--check"]
    stale = []
    for name, data in pictures().items():
        path = OUT / name
        if check:
            if not path.exists() or path.read_bytes() != data:
                stale.append(name)
        else:
            path.write_bytes(data)
    if stale:
        print("out of date:", " ".join(stale))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
