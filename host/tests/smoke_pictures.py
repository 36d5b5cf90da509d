#!/usr/bin/env python3
"""Checks the pictures of a smoke run (Selection --smoke <stem>.png): the two
piping pictures show the demo tree in the editor's area and the result picture
shows text. Only the standard library is used.

    smoke_pictures.py <stem>.png
"""
import struct
import sys
import zlib


def read_png(path):
    """(width, height, channels, rows of bytes) of an 8-bit RGB or RGBA PNG."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(path + " is no PNG file")
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace:
                raise ValueError(path + ": not an 8-bit RGB(A) picture")
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b, c = prev[i], prev[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return width, height, channels, rows


def dark_pixels(picture, x0, y0, x1, y1):
    """The pixels of a rectangle darker than light grey."""
    width, height, channels, rows = picture
    count = 0
    for y in range(max(y0, 0), min(y1, height)):
        row = rows[y]
        for x in range(max(x0, 0), min(x1, width)):
            if sum(row[x * channels:x * channels + 3]) < 3 * 160:
                count += 1
    return count


def main():
    stem = sys.argv[1][:-4] if sys.argv[1].endswith(".png") else sys.argv[1]
    failures = []
    for suffix in ("piping", "piping-sizes"):
        picture = read_png(f"{stem}-{suffix}.png")
        # The editor's area right of the navigation column, below the palette.
        if dark_pixels(picture, 260, 120, 1000, 420) < 500:
            failures.append(f"{stem}-{suffix}.png shows no tree in the editor's area")
    result = read_png(f"{stem}-result.png")
    if dark_pixels(result, 0, 0, result[0], result[1]) < 200:
        failures.append(f"{stem}-result.png shows no text")
    for failure in failures:
        print("smoke pictures: " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
