#!/usr/bin/env python3
"""Writes the procedural textures of the render showcase scene (gem sprite sheet, dissolve noise).

Run from the repository root: python3 scripts/make_render_showcase_textures.py
"""
import math
import os
import random
import struct
import zlib


def write_png(path, w, h, pixels):
    """pixels: list of rows of (r, g, b, a) tuples, 0..255."""
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in pixels)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)


def clamp(v, lo=0.0, hi=1.0):
    return max(lo, min(hi, v))


def gem_cell(size, base):
    """A faceted round gem with a soft highlight, antialiased by distance."""
    rows = []
    c = size / 2
    r = size * 0.42
    for y in range(size):
        row = []
        for x in range(size):
            dx, dy = x + 0.5 - c, y + 0.5 - c
            # Hexagon-ish gem: max of three rotated slabs.
            d = max(abs(dx), abs(dx * 0.5 + dy * 0.866), abs(dx * 0.5 - dy * 0.866)) - r
            a = clamp(0.5 - d)
            outline = clamp(0.5 - (d + size * 0.05))
            light = clamp(0.55 - (dy / r) * 0.35 - (dx / r) * 0.15)
            facet = 0.12 if (dx > 0) != (dy > 0) else 0.0
            col = [clamp(ch * (0.65 + light * 0.6) + facet) for ch in base]
            # Highlight blob at the upper left.
            hx, hy = dx + r * 0.35, dy + r * 0.4
            h = clamp(1.0 - math.hypot(hx, hy * 1.6) / (r * 0.28))
            col = [ch + (1 - ch) * h * 0.85 for ch in col]
            dark = [ch * 0.45 for ch in base]
            mix = [dark[i] + (col[i] - dark[i]) * outline for i in range(3)]
            row.append(tuple(int(round(v * 255)) for v in mix) + (int(round(a * 255)),))
        rows.append(row)
    return rows


def main():
    size = 64
    colors = [(0.98, 0.36, 0.45), (0.35, 0.78, 0.98), (0.55, 0.9, 0.45), (1.0, 0.8, 0.3)]
    cells = [gem_cell(size, c) for c in colors]
    sheet = []
    for cy in range(2):
        for y in range(size):
            sheet.append(cells[cy * 2][y] + cells[cy * 2 + 1][y])
    write_png("assets/Sprites/Tests/Gems.png", size * 2, size * 2, sheet)

    rnd = random.Random(7)

    def octave(n):
        grid = [[rnd.random() for _ in range(n + 1)] for _ in range(n + 1)]
        for row in grid:  # tile seamlessly
            row[n] = row[0]
        grid[n] = grid[0][:]

        def sample(u, v):
            fx, fy = u * n, v * n
            ix, iy = min(int(fx), n - 1), min(int(fy), n - 1)
            tx, ty = fx - ix, fy - iy
            tx, ty = tx * tx * (3 - 2 * tx), ty * ty * (3 - 2 * ty)
            a = grid[iy][ix] + (grid[iy][ix + 1] - grid[iy][ix]) * tx
            b = grid[iy + 1][ix] + (grid[iy + 1][ix + 1] - grid[iy + 1][ix]) * tx
            return a + (b - a) * ty
        return sample

    coarse, fine, finer = octave(4), octave(9), octave(23)
    w = 128
    noise = []
    for y in range(w):
        row = []
        for x in range(w):
            u, v = (x + 0.5) / w, (y + 0.5) / w
            n = coarse(u, v) * 0.55 + fine(u, v) * 0.3 + finer(u, v) * 0.15
            val = int(round(clamp((n - 0.2) / 0.6) * 255))
            row.append((val, val, val, 255))
        noise.append(row)
    write_png("assets/Textures/Tests/DissolveNoise.png", w, w, noise)


if __name__ == "__main__":
    main()
