#!/usr/bin/env python3
"""Writes the character skins and the emoji: the skin textures (hair and clothes, boy and girl),
the face and body materials the figures wear them on, the emoji sprites in EMOJI order with their
pop clip and controller, and the character list of the shop catalogue (assets/Shop/ShopInfo.json).

Run from anywhere: python3 scripts/make_character_skins.py
"""
import json
import math
import os

from make_render_showcase_textures import write_png

A = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")


def rgb(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) / 255 for i in (0, 2, 4))


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def clamp(v, lo=0.0, hi=1.0):
    return max(lo, min(hi, v))


def paint(size, layers):
    """Layers of (signed distance in pixels from (x, y), colour or colour function, alpha) painted
    over each other with a one-pixel soft edge."""
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            px, py = x + 0.5, y + 0.5
            col, a = (0, 0, 0), 0.0
            for dist, c, alpha in layers:
                cov = clamp(0.5 - dist(px, py)) * alpha
                if cov <= 0:
                    continue
                cc = c(px, py) if callable(c) else c
                na = cov + a * (1 - cov)
                col = tuple((cc[i] * cov + col[i] * a * (1 - cov)) / na for i in range(3))
                a = na
            row.append(tuple(int(round(v * 255)) for v in col) + (int(round(a * 255)),))
        rows.append(row)
    return rows


def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ellipse(cx, cy, rx, ry):
    return lambda x, y: (math.hypot((x - cx) / rx, (y - cy) / ry) - 1) * min(rx, ry)


def box(cx, cy, hw, hh, r=0.0):
    def d(x, y):
        qx, qy = abs(x - cx) - hw + r, abs(y - cy) - hh + r
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r
    return d


def rotated(fn, cx, cy, degrees):
    c, s = math.cos(math.radians(degrees)), math.sin(math.radians(degrees))
    return lambda x, y: fn(cx + (x - cx) * c + (y - cy) * s, cy - (x - cx) * s + (y - cy) * c)


def heart(cx, cy, s):
    """A heart of width about 2s: two discs and a square turned 45 degrees."""
    sq = rotated(box(cx, cy + s * 0.15, s * 0.62, s * 0.62, s * 0.1), cx, cy + s * 0.15, 45)
    l, r = circle(cx - s * 0.45, cy - s * 0.25, s * 0.62), circle(cx + s * 0.45, cy - s * 0.25, s * 0.62)
    return lambda x, y: min(sq(x, y), l(x, y), r(x, y))


def star(cx, cy, outer, inner):
    pts = []
    for i in range(10):
        ang = math.radians(-90 + i * 36)
        rad = outer if i % 2 == 0 else inner
        pts.append((cx + rad * math.cos(ang), cy + rad * math.sin(ang)))

    def d(x, y):
        best, inside = 1e9, False
        for i in range(10):
            (ax, ay), (bx, by) = pts[i], pts[(i + 1) % 10]
            ex, ey = bx - ax, by - ay
            t = clamp(((x - ax) * ex + (y - ay) * ey) / (ex * ex + ey * ey))
            best = min(best, math.hypot(x - ax - ex * t, y - ay - ey * t))
            if (ay > y) != (by > y) and x < ax + (y - ay) * ex / ey:
                inside = not inside
        return -best if inside else best
    return d


FULL = lambda x, y: -100  # noqa: E731 (the whole picture)
S = 32  # skin textures: stretched over a piece of a figure, so small and soft


def hair(base, light):
    b, l = rgb(base), rgb(light)

    def col(x, y):
        streak = 0.5 + 0.5 * math.sin((x * 0.9 + y * 0.35) * 0.9)
        return mix(mix(b, l, 0.55 * (1 - y / S)), l, 0.25 * streak ** 3)
    return paint(S, [(FULL, col, 1)])


def plain(base, light):
    b, l = rgb(base), rgb(light)
    return paint(S, [(FULL, lambda x, y: mix(b, l, 1 - y / S), 1)])


def stripes(a, b, n=5):
    ca, cb = rgb(a), rgb(b)
    return paint(S, [(FULL, ca, 1)] + [(box(S / 2, (i + 0.5) * S / n, S, S / n / 4), cb, 1) for i in range(n)])


def with_star(base, light, mark):
    return plain(base, light)[:0] or paint(S, [(FULL, lambda x, y: mix(rgb(base), rgb(light), 1 - y / S), 1),
                                              (star(S / 2, S * 0.48, S * 0.3, S * 0.13), rgb(mark), 1)])


def dots(base, dot, centre=None):
    layers = [(FULL, rgb(base), 1)]
    for i, (x, y) in enumerate([(6, 6), (22, 4), (14, 14), (4, 22), (26, 19), (16, 28), (28, 30)]):
        layers.append((circle(x, y, 3.2), rgb(dot), 1))
        if centre:
            layers.append((circle(x, y, 1.2), rgb(centre), 1))
    return paint(S, layers)


def checks(a, b):
    ca, cb = rgb(a), rgb(b)
    return paint(S, [(FULL, lambda x, y: ca if (int(x // 8) + int(y // 8)) % 2 else cb, 1)])


# name, shop colour, boy (hair, clothes), girl (hair, clothes)
SKINS = [
    ("CHAR_CLASSIC", "#2fb36a", hair("#4a2d1a", "#7a4c2c"), plain("#2fb36a", "#62d892"),
     hair("#8a4b2a", "#c27742"), plain("#ff6fa8", "#ffa3ca")),
    ("CHAR_SAILOR", "#2c4f9e", hair("#e0a92e", "#ffe08a"), stripes("#ffffff", "#2c4f9e"),
     hair("#f0c04a", "#fff0a8"), stripes("#ffffff", "#4fa3e8")),
    ("CHAR_HERO", "#e63946", hair("#1d1d2b", "#48486a"), with_star("#e63946", "#ff7480", "#ffd23f"),
     hair("#2b1d3a", "#5e4580"), with_star("#7b2cbf", "#a663e0", "#ffd23f")),
    ("CHAR_GARDEN", "#f4c430", hair("#b5542a", "#e88a52"), dots("#ffd84a", "#ffffff", "#ff8a3d"),
     hair("#c0392b", "#f07050"), dots("#8fd16a", "#ffffff", "#ff6fa8")),
    ("CHAR_PUNK", "#9b5de5", hair("#ff4fa3", "#ff9fd0"), checks("#2b2b3a", "#9b5de5"),
     hair("#3ad1c8", "#a0f0ea"), checks("#2b2b3a", "#ff4fa3")),
    ("CHAR_FROST", "#8ecae6", hair("#dfe8f0", "#ffffff"), dots("#5fa8d3", "#e8f6ff"),
     hair("#e8eef5", "#ffffff"), dots("#b8e2f8", "#ffffff", "#5fa8d3")),
]


def write_skins():
    items = []
    for name, colour, boy_head, boy_body, girl_head, girl_body in SKINS:
        stem = name.split("_", 1)[1].capitalize()
        paths = {}
        for key, pixels in (("headTextureBoy", boy_head), ("bodyTextureBoy", boy_body),
                            ("headTextureGirl", girl_head), ("bodyTextureGirl", girl_body)):
            part, who = key.split("Texture")
            rel = "Textures/Characters/Skins/%s%s%s.png" % (stem, part.capitalize(), who)
            write_png(os.path.join(A, rel), S, S, pixels)
            paths[key] = rel
        items.append(dict(name=name, mainColor=colour, **paths))
    return items


def material(rel, name, color="#ffffff", texture=None):
    m = {"type": "Material", "name": name, "colors": {"_Color": color}}
    if texture:
        m["textures"] = {"_MainTex": texture}
    path = os.path.join(A, rel + ".json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(m, f, indent=1)
        f.write("\n")


FACES = ["Normal", "Happy", "Sad", "Angry", "Fire"]
BURNT = "#4a3b38"


def write_materials(items):
    """Face materials (one per FaceID, on the hair) and body materials (the clothes), boy and girl.
    The burnt face and body turn the skin's colours to soot. The textures are the first skin's, as
    they would be before the catalogue dresses the figure."""
    first = items[0]
    for kind in ("Boy", "Girl"):
        for f in FACES:
            material("Materials/Characters/%sFace%s" % (kind, f), "%sFace%s" % (kind, f),
                     BURNT if f == "Fire" else "#ffffff", first["headTexture" + kind])
        for f in ("Normal", "Fire"):
            material("Materials/Characters/%sBody%s" % (kind, f), "%sBody%s" % (kind, f),
                     BURNT if f == "Fire" else "#ffffff", first["bodyTexture" + kind])


E = 64
YELLOW, YELLOW_LIGHT, BROWN = rgb("#ffc93c"), rgb("#ffe88a"), rgb("#6b3a1f")


def emoji_face(extra, base=None):
    light = YELLOW_LIGHT
    base = base or YELLOW
    shade = lambda x, y: mix(light, base, clamp((y - 8) / 44))  # noqa: E731
    return paint(E, [(circle(32, 33, 28), mix(base, BROWN, 0.55), 1), (circle(32, 33, 25.5), shade, 1),
                     (ellipse(24, 20, 8, 4), (1, 1, 1), 0.45)] + extra)


def eyes(y=30, r=3.6):
    return [(ellipse(22, y, r, r * 1.3), BROWN, 1), (ellipse(42, y, r, r * 1.3), BROWN, 1)]


def write_emoji():
    red, blush, blue = rgb("#e5383b"), rgb("#ff7a8a"), rgb("#5fb3f0")
    smile = lambda cx, cy, r, w: (lambda x, y: max(abs(math.hypot(x - cx, y - cy) - r) - w, cy + 2 - y))  # noqa
    frown = lambda cx, cy, r, w: (lambda x, y: max(abs(math.hypot(x - cx, y - cy) - r) - w, y - cy + 2))  # noqa
    sprites = {
        # In love: a red heart that beats (the pop).
        "InLove": paint(E, [(heart(32, 34, 22), mix(red, BROWN, 0.35), 1), (heart(32, 34, 19.5), red, 1),
                            (ellipse(22, 22, 5, 3.5), (1, 1, 1), 0.6)]),
        "Happy": emoji_face(eyes() + [(smile(32, 34, 13, 2.2), BROWN, 1), (circle(16, 40, 4.5), blush, 0.6),
                                      (circle(48, 40, 4.5), blush, 0.6)]),
        "Sad": emoji_face(eyes(31) + [(frown(32, 52, 10, 2.2), BROWN, 1),
                                      (lambda x, y: min(circle(44, 44, 4)(x, y), circle(44, 38, 2)(x, y) + 0.5),
                                       blue, 1)]),
        "Angry": emoji_face(eyes(33) + [(rotated(box(22, 24, 7, 1.8, 1.5), 22, 24, 20), BROWN, 1),
                                        (rotated(box(42, 24, 7, 1.8, 1.5), 42, 24, -20), BROWN, 1),
                                        (frown(32, 54, 10, 2.2), BROWN, 1)], rgb("#ff7b47")),
        "Awww": emoji_face(eyes(28, 4.2) + [(ellipse(32, 45, 6, 7.5), BROWN, 1), (circle(16, 40, 4.5), blush, 0.7),
                                             (circle(48, 40, 4.5), blush, 0.7)]),
    }
    names = ["InLove", "Happy", "Sad", "Angry", "Awww"]  # EMOJI order
    for n in names:
        write_png(os.path.join(A, "Sprites/Emoji/%s.png" % n), E, E, sprites[n])
    # The pop: out of nothing, overshoot, settle, hold, and shrink away.
    clips = os.path.join(A, "Animations/Characters")
    os.makedirs(clips, exist_ok=True)
    for name, length, keys in (("EmojiHidden", 0.1, [(0, [0, 0]), (0.1, [0, 0])]),
                               ("EmojiPop", 1.6, [(0, [0, 0]), (0.14, [1.3, 1.3]), (0.24, [0.92, 0.92]),
                                                  (0.32, [1, 1]), (1.35, [1, 1]), (1.6, [0, 0])])):
        with open(os.path.join(clips, name + ".json"), "w") as f:
            json.dump({"type": "AnimationClip", "length": length, "loop": False,
                       "curves": [{"path": "", "property": "scale", "interpolation": "linear",
                                   "keys": [{"time": t, "value": v} for t, v in keys]}], "events": []}, f, indent=1)
    with open(os.path.join(A, "Controllers/Characters/Emoji.json"), "w") as f:
        json.dump({"type": "AnimatorController", "parameters": [{"name": "show", "type": "trigger"}],
                   "defaultState": "Hidden",
                   "states": [{"name": "Hidden", "clip": "Animations/Characters/EmojiHidden"},
                              {"name": "Pop", "clip": "Animations/Characters/EmojiPop"}],
                   "anyState": [{"to": "Pop", "conditions": [{"parameter": "show"}], "canTransitionToSelf": True}]},
                  f, indent=1)
    return ["Sprites/Emoji/%s.png" % n for n in names]


def write_catalogue(items):
    path = os.path.join(A, "Shop/ShopInfo.json")
    with open(path) as f:
        shop = json.load(f)
    shop["ShopCharsList"] = items
    with open(path, "w") as f:
        json.dump(shop, f, indent=1)
        f.write("\n")


def main():
    items = write_skins()
    write_materials(items)
    write_emoji()
    write_catalogue(items)


if __name__ == "__main__":
    main()
