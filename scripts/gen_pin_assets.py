#!/usr/bin/env python3
"""Writes the pin assets: the seven pin head models, the pin, cave pin and mirror templates, the
shop catalogue with its block looks and the shared block material.

The heads are drawn from vector shapes (hearts, stars and petals are computed here, which is why
this is a script and not hand-written JSON). Run it from the repository root after changing a look:

    python3 scripts/gen_pin_assets.py
"""
import json
import math
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")

# Sorting orders: blocks draw below 10, pin bodies 20-24, heads 30-38, the locked badge 40.
HEAD_ORDER = 30
ARROW_ORDER = 37
BADGE_ORDER = 40

# Arrow colours by pin state: ACTIVE, LOCKED, DONE. Blue and orange stay apart for every common
# kind of colour blindness (they differ along the blue-yellow axis and in lightness); the locked
# state also shows a padlock, so colour never carries it alone.
KNOT_COLORS = ["#1e88e5", "#f4511e", "#9aa0a6"]


def wear_listener(target):
    """A pin head hears the shop's pin channel, so a head worn in the shop dresses every pin at once."""
    return {"type": "IntEventListener", "Event": "Shop/PinChange",
            "Response": [{"target": target, "component": "PinShape", "method": "OnPinChanged"}]}


def write(path, data):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def r(v):
    return round(v, 4)


def shape(kind, size, fill, order, **extra):
    c = {"type": "ShapeRenderer", "shape": kind, "size": [r(size[0]), r(size[1])], "fillColor": fill,
         "sortingOrder": order}
    c.update(extra)
    return c


def poly(points, fill, order, **extra):
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    c = {"type": "ShapeRenderer", "shape": "Polygon",
         "size": [r(max(xs) - min(xs)), r(max(ys) - min(ys))],
         "points": [[r(x), r(y)] for x, y in points], "fillColor": fill, "sortingOrder": order}
    c.update(extra)
    return c


def obj(name, pos=None, components=None, children=None, **extra):
    o = {"name": name}
    if pos is not None:
        o["position"] = [r(p) for p in pos]
    o.update(extra)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def glossy(d, fill, light, edge, order):
    """A round glossy disc: gradient body, dark rim, soft shadow and a shine."""
    return [
        obj("Shadow", (0.04, -0.07, 0.01), [shape("Circle", (d, d), "#1b103040", order - 1, softness=0.08)]),
        obj("Disc", (0, 0), [shape("Circle", (d, d), fill, order, gradient=True, gradientColor=light,
                                   gradientAngle=90, outlineWidth=0.055, outlineColor=edge)]),
        obj("Shine", (-d * 0.2, d * 0.22), [shape("Circle", (d * 0.3, d * 0.2), "#ffffffa0", order + 3,
                                                  softness=0.03)], rotation=30),
    ]


# ---- arrow -------------------------------------------------------------------------------------
ARROW = [(0, 0.25), (0.2, 0.04), (0.075, 0.04), (0.075, -0.22), (-0.075, -0.22), (-0.075, 0.04), (-0.2, 0.04)]


def arrow():
    back = [(x * 1.32, y * 1.25 - 0.005) for x, y in ARROW]
    return obj("Arrow", (0, 0, -0.05), [
        poly(ARROW, "#ffffff", ARROW_ORDER + 1, outlineWidth=0.025, outlineColor="#00000030")
    ], [obj("Backing", (0, 0, 0.01), [poly(back, "#ffffffe8", ARROW_ORDER, softness=0.02)])], id="arrow")


def head(name, children):
    return obj(name, components=[{"type": "PinHead", "Arrow": "arrow", "arrowSprite": "arrow"}],
               children=children + [arrow()])


# ---- the seven heads ---------------------------------------------------------------------------
def circle_head():
    return head("Circle", glossy(0.9, "#ff6f91", "#ffb3c6", "#b03a5b", HEAD_ORDER))


def heart_points(w):
    pts = []
    for i in range(48):
        t = 2 * math.pi * i / 48
        x = 16 * math.sin(t) ** 3
        y = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
        pts.append((x / 32 * w, (y + 2.5) / 32 * w))
    return pts


def heart_head():
    pts = heart_points(1.0)
    return head("Heart", [
        obj("Shadow", (0.04, -0.07, 0.01), [poly(pts, "#1b103040", HEAD_ORDER - 1, softness=0.08)]),
        obj("Body", (0, 0), [poly(pts, "#e5383b", HEAD_ORDER, gradient=True, gradientColor="#ff8fa3",
                                  gradientAngle=90, outlineWidth=0.055, outlineColor="#8d1b2a")]),
        obj("Shine", (-0.22, 0.2), [shape("Circle", (0.22, 0.14), "#ffffffa0", HEAD_ORDER + 3,
                                          softness=0.03)], rotation=35),
    ])


def ring(n, radius, d, fill, order, phase=0.0, **extra):
    out = []
    for i in range(n):
        a = phase + 2 * math.pi * i / n
        out.append(obj("Petal %d" % i, (radius * math.cos(a), radius * math.sin(a)),
                       [shape("Circle", (d, d), fill, order, **extra)]))
    return out


def rose_head():
    leaf = lambda name, x, rot: obj(name, (x, -0.36, 0.02), [
        shape("Circle", (0.42, 0.2), "#2d9c4a", HEAD_ORDER - 1, gradient=True, gradientColor="#7bd389",
              gradientAngle=90, outlineWidth=0.04, outlineColor="#1d6b33")], rotation=rot)
    petals = ring(6, 0.24, 0.42, "#c9184a", HEAD_ORDER, gradient=True, gradientColor="#ff4d6d",
                  gradientAngle=90, outlineWidth=0.045, outlineColor="#800f2f")
    inner = ring(4, 0.12, 0.3, "#ff4d6d", HEAD_ORDER + 1, phase=0.4, gradient=True, gradientColor="#ff8fa3",
                 gradientAngle=90, outlineWidth=0.04, outlineColor="#a4133c")
    for p in inner:
        p["name"] = p["name"].replace("Petal", "Inner")
    return head("Rose", [leaf("Leaf L", -0.3, 25), leaf("Leaf R", 0.3, -25)] + petals + inner + [
        obj("Bud", (0, 0), [shape("Circle", (0.2, 0.2), "#ffb3c1", HEAD_ORDER + 2, outlineWidth=0.04,
                                  outlineColor="#a4133c")])])


def star_points(outer, inner):
    pts = []
    for i in range(10):
        a = math.pi / 2 + math.pi * i / 5
        rad = outer if i % 2 == 0 else inner
        pts.append((rad * math.cos(a), rad * math.sin(a) - 0.03))
    return pts


def star_head():
    pts = star_points(0.54, 0.25)
    return head("Star", [
        obj("Shadow", (0.04, -0.07, 0.01), [poly(pts, "#1b103040", HEAD_ORDER - 1, softness=0.08)]),
        obj("Body", (0, 0), [poly(pts, "#ffb703", HEAD_ORDER, gradient=True, gradientColor="#ffe66d",
                                  gradientAngle=90, outlineWidth=0.055, outlineColor="#b86e00")]),
        obj("Shine", (-0.1, 0.16), [shape("Circle", (0.16, 0.1), "#ffffffb0", HEAD_ORDER + 3,
                                          softness=0.03)], rotation=30),
    ])


def smile_points():
    pts = []
    for i in range(13):
        a = math.pi * (1.15 + 0.7 * i / 12)
        pts.append((0.26 * math.cos(a), 0.26 * math.sin(a) + 0.02))
    for i in range(13):
        a = math.pi * (1.85 - 0.7 * i / 12)
        pts.append((0.2 * math.cos(a), 0.16 * math.sin(a) + 0.0))
    return pts


def emoji_head():
    parts = glossy(0.92, "#ffc93c", "#fff07a", "#c98a00", HEAD_ORDER)
    parts += [
        obj("Eye L", (-0.15, 0.1), [shape("Circle", (0.1, 0.16), "#4a2c0a", HEAD_ORDER + 1)]),
        obj("Eye R", (0.15, 0.1), [shape("Circle", (0.1, 0.16), "#4a2c0a", HEAD_ORDER + 1)]),
        obj("Cheek L", (-0.27, -0.07), [shape("Circle", (0.14, 0.09), "#ff8fa3a0", HEAD_ORDER + 1,
                                              softness=0.03)]),
        obj("Cheek R", (0.27, -0.07), [shape("Circle", (0.14, 0.09), "#ff8fa3a0", HEAD_ORDER + 1,
                                             softness=0.03)]),
        obj("Smile", (0, -0.04), [poly(smile_points(), "#4a2c0a", HEAD_ORDER + 1)]),
    ]
    return head("Emoji", parts)


def flower_head():
    petals = ring(6, 0.27, 0.36, "#b983ff", HEAD_ORDER, phase=math.pi / 2, gradient=True,
                  gradientColor="#e5d4ff", gradientAngle=90, outlineWidth=0.045, outlineColor="#6a3fb5")
    return head("Flower", [obj("Shadow", (0.04, -0.07, 0.01), [
        shape("Circle", (0.92, 0.92), "#1b103030", HEAD_ORDER - 1, softness=0.1)])] + petals + [
        obj("Centre", (0, 0), [shape("Circle", (0.32, 0.32), "#ffd166", HEAD_ORDER + 1, gradient=True,
                                     gradientColor="#fff3b0", gradientAngle=90, outlineWidth=0.045,
                                     outlineColor="#c98a00")])])


def rainbow_head():
    bands = ["#e63946", "#f77f00", "#fcbf49", "#52b788", "#4895ef", "#7b2cbf"]
    parts = [obj("Shadow", (0.04, -0.07, 0.01), [shape("Circle", (0.94, 0.94), "#1b103040", HEAD_ORDER - 1,
                                                       softness=0.08)])]
    for i, c in enumerate(bands):
        d = 0.94 - i * 0.11
        extra = {"outlineWidth": 0.05, "outlineColor": "#3c1f5c"} if i == 0 else {}
        parts.append(obj("Band %d" % i, (0, 0), [shape("Circle", (d, d), c, HEAD_ORDER + i // 3, **extra)]))
    parts.append(obj("Middle", (0, 0), [shape("Circle", (0.3, 0.3), "#ffffff", HEAD_ORDER + 2)]))
    parts.append(obj("Shine", (-0.2, 0.22), [shape("Circle", (0.26, 0.16), "#ffffff80", HEAD_ORDER + 3,
                                                   softness=0.03)], rotation=30))
    return head("Rainbow", parts)


HEADS = [("CIRCLE", "Circle", circle_head, "#ff6f91"), ("HEART", "Heart", heart_head, "#e5383b"),
         ("ROSE", "Rose", rose_head, "#c9184a"), ("STAR", "Star", star_head, "#ffb703"),
         ("EMOJI", "Emoji", emoji_head, "#ffc93c"), ("FLOWER", "Flower", flower_head, "#b983ff"),
         ("RAINBOW", "Rainbow", rainbow_head, "#4895ef")]


# ---- pins --------------------------------------------------------------------------------------
SHAFT_W = 0.26
KNOT_GAP = 0.36  # from the shaft's end to the knot's centre
HEAD_R = 0.45


def padlock():
    shackle = shape("Circle", (0.22, 0.26), "#00000000", BADGE_ORDER + 1, filled=False, outlineWidth=0.055,
                    outlineColor="#3a3f4b")
    return obj("LockBadge", None, [shape("Circle", (0.5, 0.5), "#ffffff", BADGE_ORDER, outlineWidth=0.05,
                                                outlineColor="#3a3f4b")], [
        obj("Shackle", (0, 0.07), [shackle]),
        obj("Body", (0, -0.05), [shape("RoundedRectangle", (0.3, 0.21), "#f4511e", BADGE_ORDER + 2,
                                       cornerRadius=0.05, outlineWidth=0.04, outlineColor="#3a3f4b")]),
        obj("Keyhole", (0, -0.05), [shape("Circle", (0.06, 0.06), "#3a3f4b", BADGE_ORDER + 3)]),
    ])


def lock_ref():
    return obj("Lock", (0.4, 0.4, -0.2), template="Templates/Pins/LockBadge", id="lock", active=False)


def pin_object(length, kind="Pin", extra_fields=None, extra_children=None):
    half = length / 2
    knot_x = half + KNOT_GAP
    fields = {"type": kind, "id": "pin", "canOverlap": False, "IsElevator": False, "knot": "knot",
              "knotColors": KNOT_COLORS, "body": "body", "startPin": "start", "middlePin": "middle",
              "endPin": "end", "pinShape": "shape", "MOVE_TIMER": 0.5, "RaycastLength": 5,
              "lockedBadge": "lock"}
    fields.update(extra_fields or {})
    handlers = {ev: [{"target": "root", "component": kind, "method": m}]
                for ev, m in (("press", "OnPointerDown"), ("drag", "OnDrag"), ("release", "OnPointerUp"),
                              ("click", "OnClick"))}
    children = [
        obj("Shadow", (0.05, -0.09, 0.02), [shape("Capsule", (length + 0.1, SHAFT_W + 0.06), "#1b103048", 19,
                                                   softness=0.1)]),
        obj("Start", (0, 0), children=[obj("Tip", (-half, 0))], id="start"),
        obj("Middle", (0, 0), [shape("Capsule", (length, SHAFT_W), "#8e97ab", 20, gradient=True,
                                     gradientColor="#eef1f7", gradientAngle=90, outlineWidth=0.05,
                                     outlineColor="#454b5c")], [
            obj("Shine", (0, SHAFT_W * 0.2), [shape("Capsule", (length - 0.2, SHAFT_W * 0.22), "#ffffffb0", 21)]),
            obj("Collar", (half - 0.08, 0), [shape("RoundedRectangle", (0.16, SHAFT_W + 0.1), "#6c7488", 22,
                                                   cornerRadius=0.05, gradient=True, gradientColor="#c4cad8",
                                                   gradientAngle=90, outlineWidth=0.04,
                                                   outlineColor="#454b5c")]),
        ], id="middle"),
        # The shaft as a solid for what rests on the pin (drops, rocks, figures). It lies on "Ground",
        # so the pins' path rays and their contacts with each other (both on "PinBody") ignore it.
        obj("Solid", (0, 0), components=[{"type": "BoxCollider2D", "size": [r(length), SHAFT_W]}], layer="Ground"),
        obj("End", (knot_x + HEAD_R, 0), id="end"),
        obj("Knot", (knot_x, 0, -0.1), [{"type": "PinShape", "id": "shape", "_shop": "Shop/ShopInfo",
                                          "container": "knot"}, wear_listener("knot")], [lock_ref()], id="knot"),
    ]
    children += extra_children or []
    return obj(kind, layer="PinBody", id="root", components=[
        dict(fields),
        {"type": "Rigidbody2D", "id": "body", "bodyType": "Kinematic", "useFullKinematicContacts": True},
        {"type": "BoxCollider2D", "isTrigger": True, "size": [r(length), 0.36]},
        {"type": "CircleCollider2D", "isTrigger": True, "radius": HEAD_R, "offset": [r(knot_x), 0]},
        dict({"type": "EventTrigger"}, **handlers),
    ], children=children)


def cave_pin():
    length = 2.6
    plat = 1.5

    def platform(name, y, pid, left, right):
        return obj(name, (0, y), [shape("RoundedRectangle", (plat, 0.3), "#ffffff", 18, cornerRadius=0.1,
                                        gradient=True, gradientColor="#ffffff", gradientAngle=90,
                                        outlineWidth=0.05, outlineColor="#00000050",
                                        materials=["Materials/Blocks/Block"])], [
            obj("Left End", (-plat / 2, 0), id=left), obj("Right End", (plat / 2, 0), id=right)], id=pid)

    return pin_object(length, "CavePin", {
        "upperPlatform": "upper", "uLeftEnd": "ul", "uRightEnd": "ur",
        "lowerPlatform": "lower", "lLeftEnd": "ll", "lRightEnd": "lr"}, [
        platform("Upper Platform", 0.55, "upper", "ul", "ur"),
        platform("Lower Platform", -0.55, "lower", "ll", "lr")])


def mirror():
    length = 1.0
    return obj("Mirror", layer="Obstacle", id="root", components=[
        {"type": "MirrorPin", "pinShape": "shape", "display": "display", "col2D": "touch", "length": length},
        {"type": "BoxCollider2D", "id": "touch", "isTrigger": True, "size": [0.9, r(2 * length + 0.9)]},
        {"type": "EventTrigger",
         "press": [{"target": "root", "component": "MirrorPin", "method": "OnPointerDown"}],
         "drag": [{"target": "root", "component": "MirrorPin", "method": "OnDrag"}],
         "release": [{"target": "root", "component": "MirrorPin", "method": "OnPointerUp"}]},
    ], children=[
        obj("Track", (0, 0, 0.05), [shape("Capsule", (0.16, 2 * length + 0.3), "#3b3552", 17,
                                          outlineWidth=0.04, outlineColor="#241f36")]),
        obj("Display", (0, 0), children=[
            obj("Plate Shadow", (0.05, -0.08, 0.02), [shape("RoundedRectangle", (1.1, 0.2), "#1b103048", 18,
                                                            cornerRadius=0.08, softness=0.08)], rotation=45),
            obj("Plate", (0, 0), [shape("RoundedRectangle", (1.1, 0.2), "#8fd3ff", 23, cornerRadius=0.08,
                                        gradient=True, gradientColor="#f2fbff", gradientAngle=90,
                                        outlineWidth=0.05, outlineColor="#2b5d86")], [
                obj("Glint", (-0.2, 0.03), [shape("Capsule", (0.4, 0.05), "#ffffffd0", 24)])], rotation=45),
            obj("Knob", (0, 0, -0.1), [{"type": "PinShape", "id": "shape", "_shop": "Shop/ShopInfo",
                                        "container": "knob"}, wear_listener("knob")], scale=0.5, id="knob"),
            # What laser beams bounce off: a body on the plate whose right axis is the plate's
            # normal (beams are mirrored about that axis).
            obj("Face", (0, 0), [{"type": "Rigidbody2D", "bodyType": "Kinematic"},
                                 {"type": "BoxCollider2D", "isTrigger": True, "size": [0.06, 1.1]}],
                layer="Obstacle", rotation=135),
        ], id="display"),
    ])


BLOCKS = [
    ("BLOCK_STONE", "#8d8aa6", "#c4c1da", "#4b4766"),
    ("BLOCK_WOOD", "#b8763c", "#f0b77a", "#6b3f1d"),
    ("BLOCK_GRASS", "#4c9f50", "#a8e08c", "#2a5e2d"),
    ("BLOCK_ICE", "#5fa8d3", "#d6f1ff", "#2c5d7c"),
    ("BLOCK_CANDY", "#e0609a", "#ffc2dc", "#8a2c58"),
    ("BLOCK_LAVA", "#c0392b", "#ffb347", "#6e1a12"),
    ("BLOCK_GOLD", "#c99a1e", "#fff0a0", "#7a5a0a"),
    ("BLOCK_NIGHT", "#3d3b6e", "#8c89e0", "#1e1c3d"),
]


# ---- scenes ------------------------------------------------------------------------------------
CUTTER_DEMO = "Scenes/Tests/CutterDemo.json"


def backdrop():
    """The sky, sun and clouds of the cutter demo, and a warm back panel."""
    with open(os.path.join(ROOT, CUTTER_DEMO)) as f:
        demo = json.load(f)["objects"]
    keep = [o for o in demo if o["name"] in ("Sky", "Sun Glow", "Sun", "Cloud")]
    return keep + [obj("Back Panel", (0, -0.4, 6), [shape("RoundedRectangle", (8.4, 12.4), "#f7e7cf", -60,
                                                         cornerRadius=0.5, gradient=True, gradientColor="#f1d8b8",
                                                         gradientAngle=90, outlineWidth=0.06,
                                                         outlineColor="#d9b98f")])]


def block(name, pos, size):
    """A wall block on the shared block material: the shop's block look paints it."""
    return obj(name, (pos[0], pos[1], 1), [
        shape("RoundedRectangle", size, "#ffffff", 4, cornerRadius=0.22, gradient=True, gradientColor="#ffffff",
              gradientAngle=90, outlineWidth=0.08, outlineColor="#00000050", materials=["Materials/Blocks/Block"]),
        {"type": "BoxCollider2D", "size": [r(size[0]), r(size[1])]},
    ], [obj("Shadow", (0.05, -0.12, 0.01), [shape("RoundedRectangle", size, "#2b1d4a38", 3, cornerRadius=0.22,
                                                  softness=0.2)])], layer="Ground")


def camera(mask_layers):
    bits = {"PinBody": 8, "Obstacle": 9, "InputSurface": 15}
    mask = sum(1 << bits[n] for n in mask_layers)
    return {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
            "components": [{"type": "Camera", "orthographicSize": 8, "backgroundColor": "#9ed8ec",
                            "eventMask": mask}]}


def pin_at(name, template, pos, rotation, target, overrides=None):
    kind = "CavePin" if template.endswith("CavePin") else "Pin"
    fields = {"type": kind, "targetPoint": name.lower() + "_target"}
    fields.update(overrides or {})
    return [obj(name, (pos[0], pos[1]), [fields], template="Templates/Pins/" + template, rotation=rotation,
                id=name.lower()),
            obj(name + " Target", (target[0], target[1]), id=name.lower() + "_target")]


def level(pins, extra=None):
    children = [obj("Characters", id="chars"), obj("Pins", id="pins", children=pins)]
    return obj("Level", id="level", components=[{
        "type": "Game", "charactersParent": "chars", "pinsParent": "pins",
        "hitFXTemplate": "Templates/Effects/HitFX", "smokeFXTemplate": "Templates/Effects/SmokeFX"}],
        children=children + (extra or []))


def gem(name, pos, fill, light, edge):
    """A loose gem: it rests on what holds it and falls once that is pulled away."""
    return obj(name, (pos[0], pos[1], 0.2), [
        shape("Circle", (0.7, 0.7), fill, 12, gradient=True, gradientColor=light, gradientAngle=90,
              outlineWidth=0.06, outlineColor=edge),
        {"type": "Rigidbody2D", "bodyType": "Dynamic", "mass": 0.4, "fixedRotation": True},
        {"type": "CircleCollider2D", "radius": 0.35, "friction": 0.05, "bounciness": 0.25},
    ], [obj("Shine", (-0.14, 0.15), [shape("Circle", (0.2, 0.14), "#ffffffb0", 13)])], layer="Item")


def pin_demo():
    """Three pins and a mirror: the bolt is locked by the gate until the gate is out; the lift
    below is an elevator that can be pushed back and forth."""
    pins = (pin_at("Gate", "Pin", (2.9, 0.3), 90, (2.9, 2.7)) +
            pin_at("Bolt", "Pin", (0.0, 0.3), 0, (1.6, 0.3)) +
            pin_at("Lift", "PinShort", (-0.2, -3.0), 180, (-1.6, -3.0), {"IsElevator": True}))
    mirror_obj = obj("Mirror", (-2.7, 3.6), template="Templates/Pins/Mirror", id="mirror")
    objects = [camera(["PinBody", "Obstacle"])] + backdrop() + [
        block("Ceiling", (0, 5.4), (8.6, 0.7)),
        block("Left Wall", (-4.05, -0.4), (0.7, 11.0)),
        block("Right Wall", (4.05, -0.4), (0.7, 11.0)),
        block("Shelf", (-2.35, 0.3), (2.4, 0.55)),
        block("Step", (2.0, -3.0), (3.4, 0.55)),
        block("Floor", (0, -5.9), (8.6, 0.9)),
        gem("Ruby", (-0.2, 0.8), "#e63946", "#ff8fa3", "#8d1b2a"),
        gem("Emerald", (-1.0, 0.8), "#2d9c4a", "#8be28f", "#1d6b33"),
        gem("Sapphire", (0.2, -2.5), "#3a86ff", "#a0c4ff", "#1d4f9c"),
        level(pins + [mirror_obj]),
    ]
    return {"objects": objects}


def pin_cases():
    """Pins laid out for the pin tests, each case in its own row."""
    pins = (pin_at("Pusher", "Pin", (-1.5, -6.0), 0, (0.3, -6.0)) +
            pin_at("Bystander", "PinShort", (1.5, -4.8), 90, (1.5, -3.5)) +
            pin_at("Ghost", "Pin", (-1.5, -1.0), 0, (0.3, -1.0), {"canOverlap": True}) +
            pin_at("Crossbar", "PinShort", (2.1, -1.0), 90, (2.1, 0.0)) +
            pin_at("Short", "Pin", (-1.5, 3.0), 0, (-0.5, 3.0)) +
            pin_at("Far", "PinShort", (2.6, 3.0), 90, (2.6, 3.5)) +
            pin_at("Cave", "CavePin", (-1.0, 5.0), 0, (0.2, 5.0)) +
            pin_at("Roof", "PinShort", (0.0, 6.4), 90, (0.0, 7.4)))
    return {"objects": [camera(["PinBody", "Obstacle"])] + backdrop() + [level(pins)]}


def block_template():
    size = (1.9, 0.9)
    return obj("Block", components=[
        shape("RoundedRectangle", size, "#ffffff", 4, cornerRadius=0.22, gradient=True, gradientColor="#ffffff",
              gradientAngle=90, outlineWidth=0.08, outlineColor="#00000050", materials=["Materials/Blocks/Block"])],
        children=[obj("Shadow", (0.05, -0.12, 0.01), [shape("RoundedRectangle", size, "#2b1d4a38", 3,
                                                           cornerRadius=0.22, softness=0.2)])])


def captions():
    """Column titles over the heads and a title over the blocks, on a screen canvas."""
    def label(name, text, x, y_from_top, size=46):
        return obj(name, components=[
            {"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 0.5],
             "anchoredPosition": [x, -y_from_top], "sizeDelta": [320, 80]},
            {"type": "TextLabel", "text": text, "fontSize": size, "color": "#6b4a2b", "alignment": "Center",
             "verticalAlignment": "Middle", "outline": True, "outlineWidth": 3, "outlineColor": "#ffffff",
             "raycastTarget": False}])
    return obj("Captions", components=[{"type": "Canvas", "sortingOrder": 10}], children=[
        label("Free", "FREE", -312, 112), label("Locked", "LOCKED", 0, 112), label("Out", "OUT", 312, 112),
        label("Blocks", "BLOCK LOOKS", 0, 1390)])


def shop_showcase():
    """Every pin head in the three states a pin shows (ACTIVE, LOCKED, DONE), and every block look."""
    return {"objects": [camera([])] + backdrop()[:4] + [
        obj("Panel", (0, 0, 6), [shape("RoundedRectangle", (8.6, 15.4), "#fff4e3", -60, cornerRadius=0.5,
                                       gradient=True, gradientColor="#f7e2c4", gradientAngle=90, outlineWidth=0.06,
                                       outlineColor="#d9b98f")]),
        captions(),
        obj("Showcase", components=[{"type": "ShopShowcase", "_shop": "Shop/ShopInfo", "knotColors": KNOT_COLORS,
                                     "lockBadge": "Templates/Pins/LockBadge", "blockTemplate": "Templates/Level/Block",
                                     "headOrigin": [-2.6, 5.95], "headSpacing": [2.6, 1.47], "headScale": 1.25,
                                     "blockOrigin": [-3.15, -4.75], "blockSpacing": [2.1, -1.4], "blockColumns": 4}]),
    ]}


def demo_host(name, script):
    # With the sound system of the boot scene, so that the pins pop and clank.
    return {"objects": [obj("SoundSystem", template="Templates/Audio/SoundSystem"),
                        obj("Demo Host", components=[{"type": "LevelDemoHost", "level": "Scenes/Tests/PinDemo",
                                                      "script": script}])]}


def kept_character_skins():
    """The character skins are written by make_character_skins.py; keep what it wrote."""
    try:
        with open(os.path.join(ROOT, "Shop/ShopInfo.json")) as f:
            return json.load(f).get("ShopCharsList", [])
    except (OSError, ValueError):
        return []


def main():
    for _, file, fn, _ in HEADS:
        write("Templates/PinHeads/%s.json" % file, fn())
    write("Templates/Pins/LockBadge.json", padlock())
    write("Templates/Pins/PinShort.json", pin_object(1.8))
    write("Templates/Pins/Pin.json", pin_object(2.6))
    write("Templates/Pins/PinLong.json", pin_object(3.6))
    write("Templates/Pins/CavePin.json", cave_pin())
    write("Templates/Pins/Mirror.json", mirror())
    write("Shop/PinChange.json", {"type": "IntEvent"})
    write("Shop/CharChange.json", {"type": "IntEvent"})
    write("Materials/Blocks/Block.json", {"type": "Material", "name": "Block",
                                          "colors": {"_Color": BLOCKS[0][1], "_HColor": BLOCKS[0][2]}})
    write("Shop/ShopInfo.json", {
        "type": "ShopInfo",
        "blockMaterial": ["Materials/Blocks/Block"],
        "ShopPinList": [{"name": "PIN_" + n, "mainColor": c, "template": "Templates/PinHeads/" + f}
                        for n, f, _, c in HEADS],
        "ShopBlockList": [{"name": n, "mainColor": m, "highlightColor": h, "ShadowColor": s}
                          for n, m, h, s in BLOCKS],
        "ShopCharsList": kept_character_skins(),
        "PinChangeEvent": "Shop/PinChange",
        "CharChangeEvent": "Shop/CharChange",
    })
    write("Templates/Level/Block.json", block_template())
    write("Scenes/Tests/ShopShowcase.json", shop_showcase())
    write("Scenes/Tests/PinDemo.json", pin_demo())
    write("Scenes/Tests/PinCases.json", pin_cases())
    write("Scenes/Tests/PinDemoPlay.json", demo_host("Play", []))
    # The picture: the gate is pulled, then the bolt, whose gems drop; the lift has turned round.
    write("Scenes/Tests/PinDemoPreview.json", demo_host("Preview", [
        {"time": 0.2, "action": "STROKE", "position": [3.0, 1.4], "to": [3.0, 2.6], "duration": 0.15},
        {"time": 0.9, "action": "STROKE", "position": [0.6, 0.3], "to": [1.8, 0.3], "duration": 0.15},
        {"time": 1.2, "action": "STROKE", "position": [-0.5, -3.0], "to": [-1.4, -3.0], "duration": 0.15},
    ]))


if __name__ == "__main__":
    main()
