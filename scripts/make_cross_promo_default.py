#!/usr/bin/env python3
"""Writes the packaged default cross-promotion campaign: assets/Packaged/cp_def.bin (the campaign as
JSON) and assets/Packaged/cp_def_img.bin (its animated picture, a PNG sprite sheet of 4 x 2 cells
of 128 pixels: a ball bouncing over a tilted pin on a rounded tile).

Run from the repository root: python3 scripts/make_cross_promo_default.py
"""
import json
import math
import os

from make_render_showcase_textures import write_png

CELL = 128
COLS, ROWS = 4, 2


def clamp(v):
    return max(0.0, min(1.0, v))


def over(dst, src, a):
    return tuple(dst[i] * (1 - a) + src[i] * a for i in range(3))


def rounded_box(x, y, half, radius):
    qx, qy = abs(x) - half + radius, abs(y) - half + radius
    outside = math.hypot(max(qx, 0), max(qy, 0))
    return outside + min(max(qx, qy), 0) - radius


def segment(px, py, ax, ay, bx, by):
    vx, vy = bx - ax, by - ay
    t = clamp(((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy))
    return math.hypot(px - ax - vx * t, py - ay - vy * t)


def frame(f):
    t = f / (COLS * ROWS)
    bounce = abs(math.sin(t * math.pi))
    ball_x, ball_y = 44 + 40 * t, 92 - 52 * bounce
    squash = 1.0 + 0.25 * (1 - bounce) ** 6
    rows = []
    for y in range(CELL):
        row = []
        for x in range(CELL):
            px, py = x + 0.5 - CELL / 2, y + 0.5 - CELL / 2
            tile = rounded_box(px, py, 60, 22)
            a = clamp(0.5 - tile)
            if a <= 0:
                row.append((0, 0, 0, 0))
                continue
            g = (y / CELL)
            col = (40 + 30 * g, 120 - 50 * g, 210 - 60 * g)  # sky to dusk
            # ground
            if y > 100:
                col = over(col, (70, 170, 90), clamp(y - 100))
            # the pin, tilted, gold head
            d = segment(x + 0.5, y + 0.5, 20, 104, 100, 84) - 3.5
            col = over(col, (205, 210, 220), clamp(0.5 - d))
            d = math.hypot(x + 0.5 - 100, y + 0.5 - 84) - 8
            col = over(col, (250, 196, 40), clamp(0.5 - d))
            # the ball and its highlight
            dx, dy = (x + 0.5 - ball_x) / squash, (y + 0.5 - ball_y) * squash
            d = math.hypot(dx, dy) - 11
            col = over(col, (235, 70, 60), clamp(0.5 - d))
            d = math.hypot(dx + 4, dy + 4) - 3.5
            col = over(col, (255, 220, 210), clamp(0.5 - d) * 0.9)
            # inner rim
            rim = clamp(1.5 - abs(tile + 2.5))
            col = over(col, (255, 255, 255), rim * 0.35)
            row.append(tuple(int(round(c)) for c in col) + (int(round(a * 255)),))
        rows.append(row)
    return rows


def main():
    out = os.path.join("assets", "Packaged")
    os.makedirs(out, exist_ok=True)
    sheet = [[(0, 0, 0, 0)] * (CELL * COLS) for _ in range(CELL * ROWS)]
    for f in range(COLS * ROWS):
        cell = frame(f)
        ox, oy = (f % COLS) * CELL, (f // COLS) * CELL
        for y in range(CELL):
            sheet[oy + y][ox:ox + CELL] = cell[y]
    write_png(os.path.join(out, "cp_def_img.bin"), CELL * COLS, CELL * ROWS, sheet)
    campaign = {
        "imageLink": "",
        "clickedLink": "",
        "name": "Pin Bounce",
        "impressionLink": "",
        "campaignId": "",
        "bundleId": "com.boltfall.pinbounce",
        "appId": "",
        "resolution": "128x128",
    }
    with open(os.path.join(out, "cp_def.bin"), "w") as f:
        json.dump(campaign, f, indent=2)
        f.write("\n")


if __name__ == "__main__":
    main()
