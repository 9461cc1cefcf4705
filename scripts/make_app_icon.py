#!/usr/bin/env python3
"""Draws the game's icon (a golden bolt on a blue rounded tile, with a pin across it) into
assets/Icons/AppIcon.png (the window's icon) and packaging/icons/boltfall-SIZE.png (the desktop
icon in the sizes the icon theme wants). Plain Python: no imaging library needed."""

import math
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")

BOLT = [(0.60, 0.10), (0.28, 0.55), (0.48, 0.55), (0.38, 0.90), (0.74, 0.42), (0.54, 0.42), (0.66, 0.10)]


def inside(poly, x, y):
    c = False
    j = len(poly) - 1
    for i in range(len(poly)):
        xi, yi = poly[i]
        xj, yj = poly[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            c = not c
        j = i
    return c


def dist_segment(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def edge_distance(poly, x, y):
    return min(dist_segment(x, y, *poly[i], *poly[(i + 1) % len(poly)]) for i in range(len(poly)))


def lerp(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(len(a)))


def sample(x, y):
    """Colour (r, g, b, a) in 0..1 at a point of the unit square, y down."""
    # Rounded tile.
    r = 0.2
    qx, qy = abs(x - 0.5) - (0.5 - r) + 0.02, abs(y - 0.5) - (0.5 - r) + 0.02
    d = math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r
    if d > 0:
        return (0, 0, 0, 0)
    col = lerp((0.45, 0.75, 0.99), (0.23, 0.36, 0.86), y)
    if d > -0.025:
        col = (1, 1, 1)
    # Pin across the tile, behind the bolt.
    pin = dist_segment(x, y, 0.16, 0.70, 0.84, 0.30)
    if pin < 0.045:
        col = lerp((0.75, 0.78, 0.82), (0.55, 0.58, 0.64), min(1.0, pin / 0.045))
    if math.hypot(x - 0.16, y - 0.70) < 0.085:
        col = (0.98, 0.32, 0.32)
    # Bolt with a dark outline.
    if inside(BOLT, x, y):
        e = edge_distance(BOLT, x, y)
        col = (0.76, 0.25, 0.05) if e < 0.022 else lerp((1.0, 0.93, 0.45), (1.0, 0.70, 0.0), y)
    return (*col, 1)


def render(size, ss=3):
    rows = []
    for py in range(size):
        row = bytearray([0])
        for px in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(ss):
                for sx in range(ss):
                    c = sample((px + (sx + 0.5) / ss) / size, (py + (sy + 0.5) / ss) / size)
                    a = c[3]
                    acc[0] += c[0] * a
                    acc[1] += c[1] * a
                    acc[2] += c[2] * a
                    acc[3] += a
            n = ss * ss
            a = acc[3] / n
            if a > 0:
                row += bytes([round(acc[0] / acc[3] * 255), round(acc[1] / acc[3] * 255),
                              round(acc[2] / acc[3] * 255), round(a * 255)])
            else:
                row += bytes(4)
        rows.append(bytes(row))
    return b"".join(rows)


def png(path, size):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(render(size), 9)) + chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def main():
    png(os.path.join(ROOT, "assets", "Icons", "AppIcon.png"), 128)
    for size in (48, 128, 256):
        png(os.path.join(ROOT, "packaging", "icons", "boltfall-%d.png" % size), size)


if __name__ == "__main__":
    main()
