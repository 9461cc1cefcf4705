#!/usr/bin/env python3
"""Draws the tutorial hand sprite (assets/Sprites/Level/TutorialHand.png): a cartoon hand pointing
up with its index finger, white with a dark outline, a blue cuff and a soft drop shadow. Shapes are
signed distance fields, so the edges come out anti-aliased without any imaging library."""
import math
import struct
import sys
import zlib

SIZE = 256
OUTLINE = 0.018
INK = (43, 43, 58)
SKIN = (255, 255, 255)
SHADE = (226, 230, 240)
CUFF = (74, 144, 226)
CUFF_DARK = (52, 110, 190)


def capsule(px, py, ax, ay, bx, by, r):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - (ax + dx * t), py - (ay + dy * t)) - r


def rounded_box(px, py, cx, cy, hx, hy, r):
    qx, qy = abs(px - cx) - hx + r, abs(py - cy) - hy + r
    return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r


def hand(px, py):
    """Distance to the hand's skin and to its cuff, and to the folded fingers' separations."""
    finger = capsule(px, py, 0.44, 0.10, 0.44, 0.56, 0.072)
    palm = rounded_box(px, py, 0.52, 0.66, 0.165, 0.15, 0.085)
    folded = [capsule(px, py, 0.53, y, 0.66, y, 0.052) for y in (0.52, 0.61, 0.70)]
    thumb = capsule(px, py, 0.37, 0.66, 0.29, 0.55, 0.056)
    skin = min([finger, palm, thumb] + folded)
    cuff = rounded_box(px, py, 0.52, 0.86, 0.19, 0.06, 0.03)
    creases = min(abs(d) for d in folded + [thumb])
    return skin, cuff, creases


def coverage(d, px_size):
    return max(0.0, min(1.0, 0.5 - d / px_size))


def over(dst, rgb, a):
    r, g, b, da = dst
    oa = a + da * (1 - a)
    if oa <= 0:
        return (0, 0, 0, 0)
    mix = lambda s, d: (s * a + d * da * (1 - a)) / oa
    return (mix(rgb[0], r), mix(rgb[1], g), mix(rgb[2], b), oa)


def pixel(x, y):
    px_size = 1.0 / SIZE
    u, v = (x + 0.5) / SIZE, (y + 0.5) / SIZE
    out = (0, 0, 0, 0)
    # Shadow: the silhouette shifted down-right and blurred by a wide edge.
    s_skin, s_cuff, _ = hand(u - 0.025, v - 0.03)
    out = over(out, (20, 20, 40), 0.28 * coverage(min(s_skin, s_cuff), 0.05))
    skin, cuff, creases = hand(u, v)
    body = min(skin, cuff)
    out = over(out, INK, coverage(body - OUTLINE, px_size))
    if skin < cuff:
        shade = max(0.0, min(1.0, (u - 0.40) * 2.2))  # right side a little darker
        col = tuple(SKIN[i] * (1 - shade) + SHADE[i] * shade for i in range(3))
        out = over(out, col, coverage(skin, px_size))
        inside_palm = skin < -OUTLINE
        if inside_palm:
            out = over(out, INK, coverage(creases - OUTLINE * 0.45, px_size))
    cuff_fill = coverage(cuff, px_size) * (1 if cuff <= skin + OUTLINE else 0)
    stripe = CUFF_DARK if v > 0.885 else CUFF
    out = over(out, stripe, cuff_fill)
    return out


def write_png(path, rows):
    raw = b"".join(b"\x00" + bytes(row) for row in rows)
    chunk = lambda tag, data: struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data))
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "assets/Sprites/Level/TutorialHand.png"
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            r, g, b, a = pixel(x, y)
            row += [int(round(r)), int(round(g)), int(round(b)), int(round(a * 255))]
        rows.append(row)
    write_png(out, rows)


if __name__ == "__main__":
    main()
