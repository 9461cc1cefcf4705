#!/usr/bin/env python3
"""Writes the sample cross-promotion pictures of boltfall-server (server/samples/campaigns/):
one animated sprite sheet per promoted game, 4 columns x 2 rows of 128-pixel cells, frames running
left to right and top to bottom.

Run from the repository root: python3 scripts/make_campaign_sheets.py
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_render_showcase_textures import clamp, write_png  # noqa: E402

CELL = 128
COLS, ROWS = 4, 2
FRAMES = COLS * ROWS


def rounded_box(x, y, size, radius):
    """Signed distance to a rounded square filling the cell with a small margin."""
    half = size / 2 - 4
    qx = abs(x - size / 2) - (half - radius)
    qy = abs(y - size / 2) - (half - radius)
    outside = math.hypot(max(qx, 0), max(qy, 0))
    return outside + min(max(qx, qy), 0) - radius


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def gem(dx, dy, r):
    return max(abs(dx), abs(dx * 0.5 + dy * 0.866), abs(dx * 0.5 - dy * 0.866)) - r


def star(dx, dy, r, turn):
    ang = math.atan2(dy, dx) + turn
    k = 0.55 + 0.45 * (0.5 + 0.5 * math.cos(5 * ang))
    return math.hypot(dx, dy) - r * k


def heart(dx, dy, r):
    """Two lobes and a square turned by 45 degrees whose lower corner is the tip."""
    lobe = r * 0.52
    left = math.hypot(dx + r * 0.48, dy + r * 0.3) - lobe
    right = math.hypot(dx - r * 0.48, dy + r * 0.3) - lobe
    sy = dy - r * 0.12
    u, v = (dx + sy) / math.sqrt(2), (dx - sy) / math.sqrt(2)
    square = max(abs(u), abs(v)) - r * 0.68
    return min(left, right, square)


def cell(kind, frame):
    t = frame / FRAMES
    top, bottom, shape_col = {
        "gems": ((0.45, 0.35, 0.95), (0.25, 0.15, 0.55), (0.35, 0.9, 0.95)),
        "stars": ((1.0, 0.6, 0.3), (0.85, 0.25, 0.35), (1.0, 0.95, 0.55)),
        "hearts": ((0.45, 0.85, 0.45), (0.15, 0.55, 0.35), (1.0, 0.45, 0.55)),
    }[kind]
    rows = []
    for y in range(CELL):
        row = []
        for x in range(CELL):
            px, py = x + 0.5, y + 0.5
            box = rounded_box(px, py, CELL, 22)
            alpha = clamp(0.5 - box)
            col = mix(top, bottom, py / CELL)
            # Soft rim light along the top edge.
            col = mix(col, (1, 1, 1), clamp(0.35 - abs(box + 5) / 10) * 0.5)
            c = CELL / 2
            if kind == "gems":
                bob = math.sin(t * 2 * math.pi) * 8
                d = gem(px - c, py - c - bob, 34)
                shine = clamp(1 - math.hypot(px - c + 12, py - c - bob + 14) / 14)
            elif kind == "stars":
                d = star(px - c, py - c, 40, t * 2 * math.pi / 5)
                shine = clamp(1 - math.hypot(px - c + 10, py - c + 10) / 12)
            else:
                pulse = 30 + 5 * math.sin(t * 2 * math.pi)
                d = heart(px - c, py - c, pulse)
                shine = clamp(1 - math.hypot(px - c + 12, py - c + 8) / 10)
            inside = clamp(0.5 - d)
            edge = clamp(0.5 - (d + 3))
            shape = mix(mix(shape_col, (0, 0, 0), 0.45), shape_col, edge)
            shape = mix(shape, (1, 1, 1), shine * 0.8)
            # Shadow under the shape.
            shadow = clamp(0.5 - (math.hypot((px - c) / 1.0, (py - c - 44) * 3.0) - 26)) * 0.25
            col = mix(col, (0, 0, 0), shadow)
            col = mix(col, shape, inside)
            row.append(tuple(int(round(clamp(v) * 255)) for v in col) + (int(round(alpha * 255)),))
        rows.append(row)
    return rows


def main():
    out = "server/samples/campaigns"
    for kind in ("gems", "stars", "hearts"):
        frames = [cell(kind, f) for f in range(FRAMES)]
        sheet = []
        for r in range(ROWS):
            for y in range(CELL):
                line = []
                for c in range(COLS):
                    line += frames[r * COLS + c][y]
                sheet.append(line)
        write_png(os.path.join(out, kind + ".png"), CELL * COLS, CELL * ROWS, sheet)


if __name__ == "__main__":
    main()
