#!/usr/bin/env python3
"""Checks a picture of the boltfall-server dashboard: the level funnel must show several levels, each
as a pale "started" bar with a teal "completed" bar inside, and the events-per-day chart must show
bars. Exits 1 saying what is missing.

usage: check_dashboard_png.py FILE.png
"""
import struct
import sys
import zlib

STARTED = (0xC9, 0xD6, 0xFF)
COMPLETED = (0x26, 0xC6, 0xA6)
DAY_BAR = (0x4F, 0x7C, 0xFF)


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit(f"{path}: not a PNG")
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour not in (2, 6):
                raise SystemExit(f"{path}: only 8-bit RGB or RGBA pictures are read")
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
        prev = line
    return rows


def bands(rows, colour, min_pixels):
    """Runs of consecutive rows holding at least min_pixels pixels of the colour."""
    count, inside = 0, False
    for row in rows:
        hit = sum(1 for px in row if px == colour) >= min_pixels
        if hit and not inside:
            count += 1
        inside = hit
    return count


def main():
    rows = read_png(sys.argv[1])
    completed = bands(rows, COMPLETED, 20)
    started = bands(rows, STARTED, 20)
    days = sum(1 for row in rows for px in row if px == DAY_BAR)
    problems = []
    if completed < 5:
        problems.append(f"only {completed} completed bars in the funnel")
    if started < 5:
        problems.append(f"only {started} started bars in the funnel")
    if days < 500:
        problems.append("no events-per-day bars")
    if problems:
        raise SystemExit(f"{sys.argv[1]}: " + "; ".join(problems))
    print(f"{sys.argv[1]}: funnel shows {completed} levels; events-per-day bars present")


if __name__ == "__main__":
    main()
