#!/usr/bin/env python3
"""Draws the flag icons of the eleven languages into assets/Sprites/Flags/<CODE>.png and names
each one as its language's `languageSprite` in assets/Settings/LanguageData.json.

Each flag is a rounded card with a white rim, a soft shadow and a light gloss, drawn four times
larger and scaled down so the edges stay smooth; the cards stay recognisable at 64 to 96 pixels.
A language spoken in many countries shows the flag a language picker usually shows: the United
Kingdom for English, Saudi Arabia for Arabic (simplified to a script stroke and a sword) and
Brazil for Portuguese. Needs Pillow (python3-pil, see scripts/install-deps.sh). Run it from the
repository root:

    python3 scripts/make_language_flags.py
"""

import json
import math
import os

from PIL import Image, ImageDraw, ImageFilter

OUT_DIR = os.path.join("assets", "Sprites", "Flags")
LANGUAGE_DATA = os.path.join("assets", "Settings", "LanguageData.json")
SCALE = 4                 # drawn at four times the size, then scaled down
CANVAS = (124, 92)        # output size, shadow included
CARD = (4, 3, 120, 84)    # the flag card inside it
RADIUS = 18
RIM = 5

CODES = ["EN", "AR", "ZH", "FR", "DE", "JA", "KO", "PT", "RU", "ES", "VI"]


def star(cx, cy, outer, rotation=-90.0, inner_ratio=0.382):
    """The points of a five-pointed star; rotation -90 puts a point straight up."""
    points = []
    for i in range(10):
        r = outer if i % 2 == 0 else outer * inner_ratio
        a = math.radians(rotation + i * 36)
        points.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return points


def rotated_rect(cx, cy, w, h, angle):
    """A w x h rectangle centred on (cx, cy), turned by angle (radians)."""
    c, s = math.cos(angle), math.sin(angle)
    out = []
    for dx, dy in ((-w / 2, -h / 2), (w / 2, -h / 2), (w / 2, h / 2), (-w / 2, h / 2)):
        out.append((cx + dx * c - dy * s, cy + dx * s + dy * c))
    return out


def stripes(d, w, h, colours, vertical=False, weights=None):
    weights = weights or [1] * len(colours)
    total, at = sum(weights), 0.0
    for colour, weight in zip(colours, weights):
        size = (w if vertical else h) * weight / total
        box = (at, 0, at + size, h) if vertical else (0, at, w, at + size)
        d.rectangle([math.floor(box[0]), math.floor(box[1]), math.ceil(box[2]), math.ceil(box[3])], fill=colour)
        at += size


def flag_en(img, w, h):
    d = ImageDraw.Draw(img)
    blue, red, white = (1, 33, 105), (200, 16, 46), (255, 255, 255)
    d.rectangle([0, 0, w, h], fill=blue)
    d.line([(0, 0), (w, h)], fill=white, width=int(h * 0.2))
    d.line([(0, h), (w, 0)], fill=white, width=int(h * 0.2))
    d.line([(0, 0), (w, h)], fill=red, width=int(h * 0.07))
    d.line([(0, h), (w, 0)], fill=red, width=int(h * 0.07))
    d.rectangle([w / 2 - h / 6, 0, w / 2 + h / 6, h], fill=white)
    d.rectangle([0, h / 2 - h / 6, w, h / 2 + h / 6], fill=white)
    d.rectangle([w / 2 - h / 10, 0, w / 2 + h / 10, h], fill=red)
    d.rectangle([0, h / 2 - h / 10, w, h / 2 + h / 10], fill=red)


def flag_ar(img, w, h):
    d = ImageDraw.Draw(img)
    green, white = (0, 108, 53), (255, 255, 255)
    d.rectangle([0, 0, w, h], fill=green)
    # The line of script, drawn as one flowing stroke with upright letters of different heights,
    # two loops and a dot, read from right to left.
    line = max(2, int(h * 0.055))
    base = h * 0.46
    points = []
    for i in range(61):
        t = i / 60
        points.append((w * (0.18 + 0.64 * t), base - h * 0.035 * math.sin(t * math.pi * 6)))
    d.line(points, fill=white, width=line, joint="curve")
    for t, tall in ((0.08, 0.2), (0.27, 0.28), (0.41, 0.14), (0.6, 0.25), (0.86, 0.18)):
        x = w * (0.18 + 0.64 * t)
        d.line([(x, base), (x + h * 0.03, base - h * tall)], fill=white, width=line)
    for t in (0.18, 0.72):
        x, r = w * (0.18 + 0.64 * t), h * 0.06
        d.ellipse([x - r, base - 2 * r, x + r, base], outline=white, width=line)
    x = w * 0.5
    d.ellipse([x - line, base + h * 0.06, x + line, base + h * 0.06 + 2 * line], fill=white)
    # The sword beneath it: a blade with a curved tip, a guard and a grip.
    y = h * 0.7
    d.rounded_rectangle([w * 0.2, y - h * 0.025, w * 0.72, y + h * 0.025], radius=h * 0.02, fill=white)
    d.pieslice([w * 0.16, y - h * 0.09, w * 0.26, y + h * 0.025], 90, 270, fill=white)
    d.rectangle([w * 0.72, y - h * 0.07, w * 0.74, y + h * 0.07], fill=white)
    d.rounded_rectangle([w * 0.74, y - h * 0.03, w * 0.82, y + h * 0.03], radius=h * 0.02, fill=white)


def flag_zh(img, w, h):
    d = ImageDraw.Draw(img)
    red, yellow = (238, 28, 37), (255, 222, 0)
    d.rectangle([0, 0, w, h], fill=red)
    cx, cy, r = w * 0.2, h * 0.3, h * 0.2
    d.polygon(star(cx, cy, r), fill=yellow)
    for sx, sy in ((0.36, 0.12), (0.43, 0.24), (0.43, 0.4), (0.36, 0.52)):
        x, y = w * sx, h * sy
        toward = math.degrees(math.atan2(cy - y, cx - x))
        d.polygon(star(x, y, h * 0.07, rotation=toward), fill=yellow)


def flag_fr(img, w, h):
    d = ImageDraw.Draw(img)
    stripes(d, w, h, [(0, 38, 84), (255, 255, 255), (206, 17, 38)], vertical=True)


def flag_de(img, w, h):
    d = ImageDraw.Draw(img)
    stripes(d, w, h, [(20, 20, 20), (221, 0, 0), (255, 206, 0)])


def flag_ja(img, w, h):
    d = ImageDraw.Draw(img)
    d.rectangle([0, 0, w, h], fill=(255, 255, 255))
    r = h * 0.3
    d.ellipse([w / 2 - r, h / 2 - r, w / 2 + r, h / 2 + r], fill=(188, 0, 45))


def flag_ko(img, w, h):
    d = ImageDraw.Draw(img)
    white, red, blue, black = (255, 255, 255), (205, 46, 58), (0, 71, 160), (20, 20, 20)
    d.rectangle([0, 0, w, h], fill=white)
    cx, cy, r = w / 2, h / 2, h * 0.25
    # The circle split by an S-curve: red above, blue below, turned along the flag's diagonal.
    tilt = math.atan2(h, w)
    layer = Image.new("RGBA", (int(2 * r + 4), int(2 * r + 4)), (0, 0, 0, 0))
    ld = ImageDraw.Draw(layer)
    o = 2
    ld.pieslice([o, o, o + 2 * r, o + 2 * r], 180, 360, fill=red)
    ld.pieslice([o, o, o + 2 * r, o + 2 * r], 0, 180, fill=blue)
    ld.ellipse([o, o + r / 2, o + r, o + 1.5 * r], fill=red)
    ld.ellipse([o + r, o + r / 2, o + 2 * r, o + 1.5 * r], fill=blue)
    layer = layer.rotate(-math.degrees(tilt), resample=Image.BICUBIC)
    img.paste(layer, (int(cx - layer.width / 2), int(cy - layer.height / 2)), layer)
    # The four trigrams, each three bars across the diagonal through it (broken bars have a gap).
    bar_w, bar_h, gap = h * 0.2, h * 0.04, h * 0.025
    patterns = {(-1, -1): "111", (1, 1): "000", (1, -1): "010", (-1, 1): "101"}
    for (sx, sy), bars in patterns.items():
        direction = math.atan2(sy * h, sx * w)
        dist = h * 0.43
        tx, ty = cx + dist * math.cos(direction) * 1.12, cy + dist * math.sin(direction)
        across = direction + math.pi / 2
        for i, solid in enumerate(bars):
            off = (i - 1) * (bar_h + gap)
            bx, by = tx + off * math.cos(direction), ty + off * math.sin(direction)
            if solid == "1":
                d.polygon(rotated_rect(bx, by, bar_w, bar_h, across), fill=black)
            else:
                half = (bar_w - gap) / 2
                for side in (-1, 1):
                    shift = side * (half + gap) / 2
                    d.polygon(rotated_rect(bx + shift * math.cos(across), by + shift * math.sin(across),
                                           half, bar_h, across), fill=black)


def flag_pt(img, w, h):
    d = ImageDraw.Draw(img)
    green, yellow, blue, white = (0, 151, 57), (254, 221, 0), (1, 33, 105), (255, 255, 255)
    d.rectangle([0, 0, w, h], fill=green)
    m = h * 0.12
    d.polygon([(w / 2, m), (w - m * 1.1, h / 2), (w / 2, h - m), (m * 1.1, h / 2)], fill=yellow)
    r = h * 0.24
    d.ellipse([w / 2 - r, h / 2 - r, w / 2 + r, h / 2 + r], fill=blue)
    # The white band across the globe, clipped to it.
    band = Image.new("L", img.size, 0)
    ImageDraw.Draw(band).arc([w / 2 - r * 2.2, h / 2 - r * 0.45, w / 2 + r * 2.2, h / 2 + r * 3.6],
                             200, 340, fill=255, width=max(2, int(h * 0.05)))
    disc = Image.new("L", img.size, 0)
    ImageDraw.Draw(disc).ellipse([w / 2 - r, h / 2 - r, w / 2 + r, h / 2 + r], fill=255)
    mask = Image.composite(band, Image.new("L", band.size, 0), disc)
    img.paste(Image.new("RGB", band.size, white), (0, 0), mask)


def flag_ru(img, w, h):
    d = ImageDraw.Draw(img)
    stripes(d, w, h, [(255, 255, 255), (0, 57, 166), (213, 43, 30)])


def flag_es(img, w, h):
    d = ImageDraw.Draw(img)
    stripes(d, w, h, [(198, 11, 30), (255, 196, 0), (198, 11, 30)], weights=[1, 2, 1])


def flag_vi(img, w, h):
    d = ImageDraw.Draw(img)
    d.rectangle([0, 0, w, h], fill=(218, 37, 29))
    d.polygon(star(w / 2, h * 0.52, h * 0.3), fill=(255, 255, 0))


DRAW = {"EN": flag_en, "AR": flag_ar, "ZH": flag_zh, "FR": flag_fr, "DE": flag_de, "JA": flag_ja,
        "KO": flag_ko, "PT": flag_pt, "RU": flag_ru, "ES": flag_es, "VI": flag_vi}


def rounded_mask(size, box, radius):
    mask = Image.new("L", size, 0)
    ImageDraw.Draw(mask).rounded_rectangle(box, radius=radius, fill=255)
    return mask


def card(code):
    s = SCALE
    size = (CANVAS[0] * s, CANVAS[1] * s)
    x0, y0, x1, y1 = (v * s for v in CARD)
    out = Image.new("RGBA", size, (0, 0, 0, 0))

    # Soft shadow under the card.
    shadow = rounded_mask(size, (x0, y0 + 3 * s, x1, y1 + 3 * s), RADIUS * s).filter(ImageFilter.GaussianBlur(2 * s))
    out.paste(Image.new("RGBA", size, (16, 32, 72, 120)), (0, 0), shadow)

    # The white rim, then the flag inside it.
    out.paste(Image.new("RGBA", size, (255, 255, 255, 255)), (0, 0), rounded_mask(size, (x0, y0, x1, y1), RADIUS * s))
    inner = (x0 + RIM * s, y0 + RIM * s, x1 - RIM * s, y1 - RIM * s)
    fw, fh = inner[2] - inner[0], inner[3] - inner[1]
    flag = Image.new("RGB", (fw, fh), (255, 255, 255))
    DRAW[code](flag, fw, fh)

    # A light gloss over the top half, fading out towards the middle.
    gloss = Image.new("L", (fw, fh), 0)
    gd = ImageDraw.Draw(gloss)
    for y in range(fh // 2):
        gd.line([(0, y), (fw, y)], fill=int(70 * (1 - y / (fh / 2)) ** 1.5))
    flag = Image.composite(Image.new("RGB", (fw, fh), (255, 255, 255)), flag, gloss)

    inner_radius = (RADIUS - RIM) * s
    out.paste(flag, (inner[0], inner[1]), rounded_mask((fw, fh), (0, 0, fw - 1, fh - 1), inner_radius))

    # A thin dark line round the flag keeps white flags apart from the white rim.
    edge = Image.new("RGBA", size, (0, 0, 0, 0))
    ImageDraw.Draw(edge).rounded_rectangle(inner, radius=inner_radius, outline=(20, 40, 80, 70), width=s)
    out = Image.alpha_composite(out, edge)
    return out.resize(CANVAS, Image.LANCZOS)


def main():
    os.makedirs(OUT_DIR, exist_ok=True)
    for code in CODES:
        path = os.path.join(OUT_DIR, code + ".png")
        card(code).save(path, optimize=True)
        print("wrote", path)
    with open(LANGUAGE_DATA, encoding="utf-8") as f:
        data = json.load(f)
    for info in data["infos"]:
        if info["Name"] in DRAW:
            info["languageSprite"] = "Sprites/Flags/%s.png" % info["Name"]
    with open(LANGUAGE_DATA, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=1, ensure_ascii=False)
        f.write("\n")
    print("wrote", LANGUAGE_DATA)


if __name__ == "__main__":
    main()
