#!/usr/bin/env python3
"""Writes the puzzle levels Boltfall_1 .. Boltfall_N into assets/Scenes/Levels/, each with the
orders that prove it beside it (Boltfall_N.orders.json: one winning order, some that do not win),
adds them to the build list (assets/ProjectSettings.json) and to the packaged default
configuration's level list (assets/config/default_config.json), and puts the intro and end lines
into the localisation files (assets/Packaged/Localizations/). Run from the repository root:

    python3 scripts/make_levels.py

Then `build/boltfall-level check` plays the recorded orders and `check --full` solves every level.

Coordinates are world units on a portrait screen of 9 x 16 (the camera's orthographic size is 8):
x from -4.5 to 4.5, y from -8 to 8. A floor is named by the height of its top surface; a figure
stands on it at top + FEET.
"""
import json
import os
import sys
from types import SimpleNamespace

from gen_pin_assets import block, obj, pin_at, shape
from level_texts import write as write_texts
from scenekit import sky

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
LEVELS = os.path.join(ROOT, "assets", "Scenes", "Levels")

# Layers of assets/ProjectSettings.json.
LIQUID, PIN_BODY, OBSTACLE, INPUT_SURFACE = 3, 8, 9, 15
FEET = 0.815  # a figure's origin above the floor it stands on
WALL = 0.6    # thickness of the frame's walls and floors
EDGE = 4.2    # inner face of the side walls


# ---- the frame, the cameras and the controller ------------------------------------------------

def cameras():
    """A background camera for everything but the drops, and the drop camera that melts them into
    one liquid surface; the drop camera also takes the player's presses on pins, mirrors and the
    rope surface."""
    events = (1 << PIN_BODY) | (1 << OBSTACLE) | (1 << INPUT_SURFACE)
    bg = obj("Background Camera", (0, 0, -10), [
        {"type": "Camera", "id": "bgcam", "orthographicSize": 8, "backgroundColor": "#9ed8ec", "depth": -1,
         "cullingMask": 0xFFFFFFFF & ~(1 << LIQUID), "eventMask": 0}])
    drop = obj("Main Camera", (0, 0, -10), [
        {"type": "Camera", "orthographicSize": 8, "backgroundColor": "#00000000", "depth": 0,
         "cullingMask": 1 << LIQUID, "eventMask": events},
        {"type": "MetaballCameraEffect", "blurShader": "Blur/FourTap", "cutOutMaterial": "Materials/Liquids/CutOut",
         "bgCamera": "bgcam"}], tag="MainCamera")
    return [bg, drop]


def backdrop():
    return sky() + [
        obj("Hills", (0, -6.9, 7), [shape("RoundedRectangle", (10, 3.6), "#8fd16a", -80, cornerRadius=1.2,
                                          gradient=True, gradientColor="#5fae4a", gradientAngle=-90)]),
        obj("Back Panel", (0, -0.2, 6), [shape("RoundedRectangle", (8.6, 13.2), "#f7e7cf", -60, cornerRadius=0.5,
                                               gradient=True, gradientColor="#f1d8b8", gradientAngle=90,
                                               outlineWidth=0.06, outlineColor="#d9b98f")]),
    ]


def frame(top=6.2, bottom=-6.7):
    """The side walls and the roof of the level."""
    h = top - bottom
    mid = (top + bottom) / 2
    return [block("Left Wall", (-EDGE - WALL / 2, mid), (WALL, h + WALL)),
            block("Right Wall", (EDGE + WALL / 2, mid), (WALL, h + WALL)),
            block("Roof", (0, top + WALL / 2), (2 * EDGE + 2 * WALL, WALL))]


def ground(top, holes=(), name="Ground", bottom=-6.7):
    """The earth the lowest floor stands on: solid from `top` down past the screen's foot, but for
    the holes (x0, x1), shafts that a trapdoor covers or that lead into the void."""
    edges = [-EDGE] + [x for hole in sorted(holes) for x in hole] + [EDGE]
    parts = []
    for i in range(0, len(edges), 2):
        if edges[i + 1] - edges[i] > 0.01:
            parts.append(floor("%s %d" % (name, i // 2 + 1), edges[i], edges[i + 1], top, thick=top - bottom))
    return parts


def floor(name, x0, x1, top, thick=WALL):
    """A floor (or shelf) from x0 to x1 whose top surface is at `top`."""
    return block(name, ((x0 + x1) / 2, top - thick / 2), (x1 - x0, thick))


def wall(name, x, y0, y1, thick=WALL):
    """An upright wall centred on x from y0 up to y1."""
    return block(name, (x, (y0 + y1) / 2), (thick, y1 - y0))


def hero(x, top, direction=1, speed=None):
    o = obj("Hero", (x, top + FEET), template="Templates/Characters/Hero")
    fields = {}
    if direction < 0:
        fields["direction"] = [-1, 0]
    if speed is not None:
        fields["speed"] = speed
    if fields:
        o["components"] = [dict({"type": "Zombie"}, **fields)]
    return o


def girl(x, top, name="Girl"):
    return obj(name, (x, top + FEET), template="Templates/Characters/Girl")


def spawner(name, pos, kind, count, direction=(0, -10)):
    """A pipe that pours `count` drops of WATER, LAVA, GAS or PAPER when the run begins."""
    tmpl = {"WATER": "Water", "LAVA": "Lava", "GAS": "Gas", "PAPER": "Paper"}[kind]
    colour = {"WATER": "#6f8fb8", "LAVA": "#8f5a4a", "GAS": "#6f9a72", "PAPER": "#a69a8a"}[kind]
    up = kind == "GAS"
    return obj(name, pos, [{"type": "LiquidSpawner", "dropTemplate": "Templates/Liquids/%sDrop" % tmpl,
                            "DropCount": count, "Direction": list(direction), "dropType": kind}],
               [obj("Nozzle", (0, -0.1 if up else 0.1, 0.5),
                    [shape("RoundedRectangle", (0.7, 0.22), colour, 9, cornerRadius=0.08,
                           outlineWidth=0.05, outlineColor="#3c3f58")])],
               id=name.lower().replace(" ", "_"))


def pin(name, pos, vertical, pull, template="Pin", **overrides):
    """A pin at `pos`, lying upright or flat, pulled `pull` units along its axis (its knot is on
    the side it is pulled towards)."""
    if vertical:
        rot, target = (90 if pull > 0 else -90), (pos[0], pos[1] + pull)
    else:
        rot, target = (0 if pull > 0 else 180), (pos[0] + pull, pos[1])
    return pin_at(name, template, pos, rot, target, overrides)


def hook_and_rope(name, pos, item, joint, cut_event=None, hook="hook", body="hookBody"):
    """A hook in the roof at `pos` and the rope `name` from it to the object `item`, whose distance
    joint `joint` must name the hook's body `body` as its connected body. `cut_event`: the calls
    made when the rope is cut."""
    rope = {"type": "RopeItem", "ropeLine": name[0].lower() + name[1:].replace(" ", "") + "Line", "holder": hook, "item": item,
            "distanceJoint": joint}
    if cut_event:
        rope["RopeCutEvent"] = cut_event
    return [obj(name + " Hook" if name != "Rope" else "Hook", pos,
                [{"type": "Rigidbody2D", "id": body, "bodyType": "Static"}],
                [obj("Plate", (0, 0.1, 0.05), [shape("RoundedRectangle", (0.6, 0.2), "#6b4a2b", 11,
                                                     cornerRadius=0.06)])], id=hook),
            obj(name, (0, 0), [rope, {"type": "LineRenderer", "id": rope["ropeLine"], "startWidth": 0.12,
                                      "endWidth": 0.12, "startColor": "#8a5a34", "endColor": "#b07a45",
                                      "sortingOrder": 10}])]


def input_surface():
    """The surface that takes the swipes of the rope cutter (one a level)."""
    return obj("InputSurface", template="Templates/Level/InputSurface", components=[
        {"type": "EventTrigger",
         "press": [{"target": "level", "component": "Game", "method": "OnPointerDown"}],
         "drag": [{"target": "level", "component": "Game", "method": "OnDrag"}],
         "release": [{"target": "level", "component": "Game", "method": "OnPointerUp"}]}])


def hand(path):
    """The tutorial hand gliding along `path` (world points), shown until the player acts."""
    return obj("Tutorial", (0, 0), [{"type": "HandTutorialPath", "handDisplay": "hand", "pointsRoot": "path",
                                     "waitTime": 0.5, "baseSpeed": 1}], [
        obj("Hand", (0, 0), [{"type": "SpriteRenderer", "sprite": "Sprites/Level/TutorialHand.png",
                              "pixelsPerUnit": 150, "pivot": [0.44, 0.93], "sortingOrder": 80}], id="hand"),
        obj("Path", (0, 0), children=[obj("Point %d" % i, p) for i, p in enumerate(path)], id="path")],
        id="tutorial")


def level(objects, characters, pins, tutorial=None):
    game = {"type": "Game", "charactersParent": "chars", "pinsParent": "pins",
            "hitFXTemplate": "Templates/Effects/HitFX", "smokeFXTemplate": "Templates/Effects/SmokeFX",
            "explosionFXTemplate": "Templates/Effects/ExplosionFX", "cutterObj": "Templates/Level/CutterTrail",
            "duckTemplate": "Templates/Characters/Duck", "fatGuyTemplate": "Templates/Characters/FatGuy",
            "poisonTemplate": "Templates/Projectiles/PoisonBottle", "sandwichTemplate": "Templates/Projectiles/SandWich",
            "footballTemplate": "Templates/Projectiles/Football", "boogerTemplate": "Templates/Projectiles/Booger"}
    extra = []
    if tutorial:
        game["tutorial"] = "tutorial"
        extra.append(tutorial)
    flat = [p for group in pins for p in group]
    return {"objects": cameras() + backdrop() + frame() + objects + [
        obj("Level", (0, 0), [game], [obj("Characters", (0, 0), children=characters, id="chars"),
                                      obj("Pins", (0, 0), children=flat, id="pins")] + extra, id="level"),
        obj("Dead Zone", (0, -10), [{"type": "BoxCollider2D", "size": [30, 2], "isTrigger": True}],
            layer="DeadZone")]}


# ---- the levels --------------------------------------------------------------------------------
# Each returns (scene, winning order, losing orders).

def l_first_pull():
    """One gate between the hero and the girl; the hand shows the pull."""
    top = -1.0
    objs = [*ground(top), floor("Shelf L", -EDGE, -0.35, top + 2.9),
            floor("Shelf R", 0.35, EDGE, top + 2.9)]
    gate = pin("Gate", (0, top + 1.3), True, 3.0)
    return (level(objs, [hero(-2.8, top), girl(2.8, top)], [gate],
                  hand([(0.1, top + 2.9), (0.1, top + 4.6)])),
            ["Gate"], [[]])


def l_locked():
    """The gate is held by a bar across its way: the bar comes out first."""
    top = -1.0
    objs = [*ground(top), floor("Shelf L", -EDGE, -0.35, top + 3.55),
            floor("Shelf R", 0.35, EDGE, top + 3.55)]
    pins = [pin("Gate", (0, top + 1.3), True, 3.0), pin("Bar", (-0.9, top + 3.7), False, -2.8)]
    return level(objs, [hero(-2.8, top), girl(2.8, top)], pins), ["Bar", "Gate"], [["Gate"], []]


def tank(x0, floor_y, top=6.2):
    """The left wall of a tank that fills the level's right side above `floor_y`; its floor is a
    long pin pulled out to the left, whose knot stands just left of the wall."""
    return wall("Tank Wall", x0 - WALL / 2, floor_y - 0.15, top)


def tank_pin(name, x0, y, template="PinLong", full=False):
    """Pulled just far enough to open the tank, so that its knot stays clear of the gates below
    (or all the way, so that nothing stays on a ledge of it)."""
    half = {"PinShort": 0.9, "Pin": 1.3, "PinLong": 1.8}[template]
    return pin(name, (x0 + half, y), False, (0 if full else 0.4) - 2 * half, template=template)


def l_lava():
    """Lava waits over the girl; only the gate brings the hero to her."""
    top = -2.0
    lava_y = top + 4.0
    objs = [*ground(top), floor("Shelf L", -EDGE, -1.85, top + 2.9),
            floor("Shelf R", -1.15, 0.8, top + 2.9),
            tank(2.1, lava_y), spawner("Lava Pipe", (3.2, top + 6.0), "LAVA", 24)]
    pins = [pin("Gate", (-1.5, top + 1.3), True, 3.0), tank_pin("Lava Pin", 2.1, lava_y, template="Pin")]
    return (level(objs, [hero(-3.3, top), girl(3.1, top)], pins),
            ["Gate"], [["Lava Pin"], ["Lava Pin", "Gate"]])


def l_water_on_lava():
    """The gate is held by the lava tank's floor; water poured on the lava first puts it out."""
    top = -2.5
    lava_y, water_y = top + 4.0, top + 6.0
    objs = [*ground(top), floor("Shelf L", -EDGE, 0.6, top + 2.9),
            tank(2.1, lava_y), spawner("Lava Pipe", (3.2, lava_y + 1.3), "LAVA", 20),
            spawner("Water Pipe", (3.2, 5.9), "WATER", 30)]
    pins = [pin("Gate", (2.6, top + 1.3), True, 3.0),
            tank_pin("Lava Pin", 2.1, lava_y, template="Pin", full=True),
            tank_pin("Water Pin", 2.1, water_y, template="Pin", full=True)]
    return (level(objs, [hero(-2.8, top), girl(3.5, top)], pins),
            ["Water Pin", "Lava Pin", "Gate"], [["Lava Pin"], ["Lava Pin", "Gate"], []])


def l_gas():
    """Gas waits under a lid in the floor; the lid drops the hero into it."""
    top = -2.0
    objs = [*ground(top, [(-3.7, -1.0)]), floor("Tank Floor", -3.7, -1.0, -5.2),
            floor("Shelf", -EDGE, -0.35, top + 2.9), floor("Shelf R", 0.35, EDGE, top + 2.9),
            spawner("Gas Pipe", (-2.35, -4.9), "GAS", 24, (0, 20))]
    pins = [pin("Gate", (0, top + 1.3), True, 3.0), pin("Lid", (-2.35, top - 0.15), False, -2.6)]
    return (level(objs, [hero(-2.8, top), girl(2.8, top)], pins),
            ["Gate"], [["Lid"], ["Lid", "Gate"], []])


def l_paper():
    """No girl: the hero wants a roll of paper. The trapdoor loses the rolls to the void."""
    top = -2.0
    paper_y = top + 4.0
    objs = [*ground(top, [(1.2, 3.7)]),
            floor("Shelf L", -EDGE, -1.85, top + 2.9), floor("Shelf R", -1.15, 0.8, top + 2.9),
            tank(2.1, paper_y), spawner("Paper Pipe", (3.2, top + 6.0), "PAPER", 10)]
    pins = [pin("Gate", (-1.5, top + 1.3), True, 3.0), tank_pin("Paper Pin", 2.1, paper_y, template="Pin"),
            pin("Trapdoor", (2.45, top - 0.15), False, 2.6)]
    return (level(objs, [hero(-3.3, top)], pins),
            ["Paper Pin", "Gate"], [["Trapdoor", "Paper Pin"], []])


def l_fall():
    """The hero walks a shelf over two hatches: one drops him to the girl, one into lava."""
    shelf, low = 1.5, -3.0
    objs = [floor("Shelf L", -EDGE, -3.6, shelf), floor("Shelf M", -1.2, 1.2, shelf),
            floor("Shelf R", 3.6, EDGE, shelf), *ground(low),
            wall("Divider", 0, low, shelf - WALL),
            spawner("Lava Pipe", (-2.4, shelf - 1.2), "LAVA", 30, (0, -5))]
    pins = [pin("Left Hatch", (-2.4, shelf - 0.15), False, -2.8),
            pin("Right Hatch", (2.4, shelf - 0.15), False, 2.8)]
    return (level(objs, [hero(0.0, shelf), girl(3.0, low)], pins),
            ["Right Hatch"], [["Left Hatch"], []])


def l_two_girls():
    """Two girls, one behind each gate; the lava over the right one must stay shut."""
    top = -1.0
    lava_y = top + 4.0
    objs = [*ground(top), tank(2.9, lava_y),
            spawner("Lava Pipe", (3.55, top + 5.6), "LAVA", 16)]
    pins = [pin("Left Gate", (-2.2, top + 1.3), True, 3.0), pin("Right Gate", (0.2, top + 1.3), True, 3.0),
            tank_pin("Lava Pin", 2.9, lava_y, template="PinShort")]
    return (level(objs, [hero(-1.0, top, direction=-1), girl(-3.4, top, "Girl A"), girl(3.4, top, "Girl B")],
                  pins),
            ["Left Gate", "Right Gate"], [["Lava Pin"], ["Left Gate"], []])


def l_elevator():
    """An elevator bar holds the gate; out, it turns round, and pushed back in it holds it again."""
    top = -1.0
    lava_y = top + 4.6
    objs = [*ground(top), floor("Shelf L", -EDGE, -1.8, top + 3.55),
            tank(2.06, lava_y), spawner("Lava Pipe", (3.2, top + 6.0), "LAVA", 16)]
    pins = [pin("Gate", (0.6, top + 1.3), True, 3.0),
            pin("Lift", (0.6, top + 3.7), False, -2.4, template="PinShort", IsElevator=True),
            tank_pin("Lava Pin", 2.06, lava_y, template="Pin")]
    return (level(objs, [hero(-2.8, top), girl(3.0, top)], pins),
            ["Lift", "Gate"], [["Lift", "Lift", "Gate"], ["Lava Pin"], []])


def l_cave():
    """A cave gate with two plates: a bar over each plate must come out first."""
    top = -1.0
    lava_y = top + 5.4
    objs = [*ground(top), tank(2.06, lava_y),
            spawner("Lava Pipe", (3.2, top + 6.6), "LAVA", 16)]
    pins = [pin("Cave", (0.4, top + 1.3), True, 3.0, template="CavePin"),
            pin("Left Bar", (-0.85, top + 3.7), False, -2.2, template="PinShort"),
            pin("Right Bar", (1.0, top + 4.5), False, -2.6, template="PinShort"),
            tank_pin("Lava Pin", 2.06, lava_y, template="Pin")]
    return (level(objs, [hero(-2.8, top), girl(3.0, top)], pins),
            ["Left Bar", "Right Bar", "Cave"], [["Left Bar", "Cave"], ["Lava Pin"], []])


def l_chain():
    """A chain of locks: the post holds the bar, the bar holds the gate; lava waits over the girl."""
    top = -2.0
    lava_y = top + 4.6
    objs = [*ground(top), floor("Shelf L", -EDGE, -1.85, top + 2.9), floor("Shelf R", -1.15, 0.8, top + 2.9),
            tank(2.1, lava_y), spawner("Lava Pipe", (3.2, top + 6.8), "LAVA", 20)]
    pins = [pin("Gate", (-1.5, top + 1.3), True, 3.0),
            pin("Bar", (-0.9, top + 3.7), False, -2.8),
            pin("Post", (-3.5, top + 3.7), True, 2.0, template="PinShort"),
            tank_pin("Lava Pin", 2.1, lava_y, template="Pin")]
    return (level(objs, [hero(-3.3, top), girl(3.1, top)], pins),
            ["Post", "Bar", "Gate"], [["Lava Pin"], ["Bar", "Gate"], []])


def l_gas_and_lava():
    """Gas under the hero's floor, lava over the girl: only the gate is safe."""
    top = -2.0
    lava_y = top + 4.0
    objs = [*ground(top, [(-3.7, -1.0)]), floor("Tank Floor", -3.7, -1.0, -5.2),
            floor("Shelf L", -EDGE, -0.35, top + 2.9), floor("Shelf R", 0.35, 0.8, top + 2.9),
            tank(2.1, lava_y), spawner("Lava Pipe", (3.2, top + 6.0), "LAVA", 20),
            spawner("Gas Pipe", (-2.35, -4.9), "GAS", 20, (0, 20))]
    pins = [pin("Gate", (0, top + 1.3), True, 3.0), pin("Lid", (-2.35, top - 0.15), False, -2.6),
            tank_pin("Lava Pin", 2.1, lava_y, template="Pin")]
    return (level(objs, [hero(-2.8, top), girl(3.1, top)], pins),
            ["Gate"], [["Lid"], ["Lava Pin"], []])


def l_two_floors():
    """Two floors: the hero drops through a hatch to the girl; the other hatch drops him on lava,
    and the girl's gate is held by a bar."""
    shelf, low = 1.5, -3.0
    objs = [floor("Shelf L", -EDGE, -3.6, shelf), floor("Shelf M", -1.2, 1.2, shelf),
            floor("Shelf R", 3.6, EDGE, shelf), *ground(low),
            wall("Divider", -0.9, low, shelf - WALL),
            spawner("Lava Pipe", (-2.6, shelf - 1.2), "LAVA", 24, (0, -5))]
    pins = [pin("Left Hatch", (-2.4, shelf - 0.15), False, -2.8),
            pin("Right Hatch", (2.4, shelf - 0.15), False, 2.8),
            pin("Gate", (1.5, low + 1.3), True, 2.0, template="PinShort")]
    return (level(objs, [hero(0.0, shelf), girl(0.0, low, "Girl")], pins),
            ["Right Hatch", "Gate"], [["Left Hatch"], ["Right Hatch"], []])


# ---- combined levels ------------------------------------------------------------------------
# One floor, the hero on the left, a gate at x = -1.5 and the girl's side on the right; each part
# comes in a few kinds, and a combined level may be mirrored (the hero on the right).

GATE_X = -1.5

# Further kinds of the girl's side, added by other design modules: side -> function(parts), where
# `parts` (a SimpleNamespace) carries top, lock, objs, chars, pins, holes, win and lose as combo()
# has them so far, and the layout's `goal`, `decoy` and `foe` for the side to read as it likes; the
# function adds to them (and may set hero_x, or drop_shelf_m to leave the middle shelf out).
SIDES = {}


def lock_parts(kind, top):
    """What holds the gate (its pins), and the gate itself, by kind."""
    gate_tmpl = "CavePin" if kind == "cave" else "Pin"
    # The cave gate reaches higher: its plates look up to the upper bar.
    pins = [pin("Gate", (GATE_X, top + 1.3), True, 4.2 if kind == "cave" else 3.0, template=gate_tmpl)]
    if kind == "bar":
        pins.append(pin("Bar", (GATE_X + 0.9, top + 3.7), False, -2.8))
    elif kind == "chain":
        pins += [pin("Bar", (GATE_X + 0.9, top + 3.7), False, -2.8),
                 pin("Post", (-3.6, top + 3.7), True, 2.0, template="PinShort")]
    elif kind == "cave":
        pins += [pin("Left Bar", (GATE_X - 1.25, top + 3.7), False, -2.0, template="PinShort"),
                 pin("Right Bar", (GATE_X + 0.65, top + 5.5), False, -2.2, template="PinShort")]
    elif kind == "lift":
        pins.append(pin("Lift", (GATE_X, top + 3.7), False, -2.0, template="PinShort", IsElevator=True))
    return pins


def lock_order(kind):
    return {"none": [], "bar": ["Bar"], "chain": ["Post", "Bar"], "cave": ["Left Bar", "Right Bar"],
            "lift": ["Lift"]}[kind]


def combo(lock="none", side="lava", under="plain", flip=False, goal="girl", decoy="lava", foe=None):
    top = -2.0
    holes = []
    objs = [floor("Shelf L", -EDGE, GATE_X - 0.35, top + 2.9), floor("Shelf M", GATE_X + 0.35, 0.8, top + 2.9)]
    chars = []
    pins = lock_parts(lock, top)
    win = lock_order(lock) + ["Gate"]
    lose = [[]]
    if under == "gas":
        # A gas pocket under the hero: its lid is the floor he stands on.
        holes.append((-EDGE, -2.0))
        objs += [floor("Tank Floor", -EDGE, -2.0, -5.2), spawner("Gas Pipe", (-3.1, -4.9), "GAS", 18, (0, 20))]
        pins.append(pin("Lid", (-3.2, top - 0.15), False, -2.6))
        lose.append(["Lid"])
    if side in SIDES:
        parts = SimpleNamespace(top=top, lock=lock, objs=objs, chars=chars, pins=pins, holes=holes, win=win,
                                lose=lose, hero_x=None, drop_shelf_m=False, goal=goal, decoy=decoy, foe=foe)
        SIDES[side](parts)
        win, lose = parts.win, parts.lose
        if parts.drop_shelf_m:
            objs[:] = [o for o in objs if o["name"] != "Shelf M"]
        if parts.hero_x is not None:
            chars.insert(0, hero(parts.hero_x, top))
    elif side == "fire":
        # A second gate at the girl's, held by the lava tank's floor: water must put the lava out
        # before that floor comes out.
        objs += [tank(2.4, top + 4.0), spawner("Lava Pipe", (3.3, top + 5.3), "LAVA", 16),
                 spawner("Water Pipe", (3.3, top + 7.9), "WATER", 24)]
        pins += [pin("Inner Gate", (2.9, top + 1.3), True, 3.0),
                 tank_pin("Lava Pin", 2.4, top + 4.0, template="PinShort", full=True),
                 tank_pin("Water Pin", 2.4, top + 6.0, template="PinShort", full=True)]
        chars.append(girl(3.65, top))
        # The lock first: the tank's floors slide out over where its bars stand.
        win = win[:-1] + ["Water Pin", "Lava Pin", "Gate", "Inner Gate"]
        lose += [win[:-4] + ["Lava Pin", "Gate", "Inner Gate"], ["Lava Pin"]]
    elif side in ("anvil", "bomb"):
        # A weight over the girl: it must stay where it is.
        tmpl = {"anvil": "Templates/Hazards/Anvil", "bomb": "Templates/Hazards/Bomb"}[side]
        objs += [tank(2.1, top + 4.6), obj(side.title(), (3.4, top + 5.2), template=tmpl)]
        pins.append(tank_pin(side.title() + " Pin", 2.1, top + 4.6, template="Pin", full=True))
        chars.append(girl(3.1, top))
        lose.append([side.title() + " Pin"] + win)
    elif side == "exit":
        # No girl: the hero walks out through the door; lava waits over it.
        objs += [tank(2.1, top + 4.6), spawner("Lava Pipe", (3.2, top + 6.8), "LAVA", 18),
                 obj("Exit Door", (3.4, top + 1.0), template="Templates/Hazards/ExitDoor")]
        pins.append(tank_pin("Lava Pin", 2.1, top + 4.6, template="Pin"))
        lose.append(["Lava Pin"] + win)
    elif side == "rope":
        # The girl hangs from a hook over a trapdoor: cut her down once the trapdoor is shut.
        holes.append((1.2, 3.7))
        objs += hook_and_rope("Rope", (2.45, top + 6.2), "girl", "girlJoint",
                              [{"target": "girl", "component": "Human", "method": "TriggerUnTie"}])
        objs.append(input_surface())
        pins.append(pin("Trapdoor", (2.45, top - 0.15), False, 2.6))
        hanging = girl(2.45, top + 3.4)
        hanging["id"] = "girl"
        hanging["components"] = [{"type": "Human", "tieState": "HANGING_TIED"},
                                 {"type": "DistanceJoint2D", "id": "girlJoint", "connectedBody": "hookBody",
                                  "maxDistanceOnly": True}]
        chars.append(hanging)
        win = win + ["Rope"]
        lose.append(["Trapdoor", "Rope"] + win[:-1])
    elif side in ("bully", "soldier", "prisoner"):
        # An opponent stands between the gate and the girl; the bomb over him clears the way.
        tmpl = {"bully": "BullyGuy", "soldier": "Solider", "prisoner": "Prisoner"}[side]
        objs += [wall("Bomb Wall L", -0.15, top + 4.45, top + 6.2, thick=0.3),
                 wall("Bomb Wall R", 1.45, top + 4.45, top + 6.2, thick=0.3),
                 obj("Bomb", (0.65, top + 5.3), template="Templates/Hazards/Bomb")]
        pins.append(pin("Bomb Pin", (0.65, top + 4.6), False, 2.0, template="PinShort"))
        chars += [obj("Opponent", (0.65, top + FEET), template="Templates/Characters/" + tmpl), girl(3.4, top)]
        win = ["Bomb Pin"] + win
        lose.append(win[1:])
    elif side == "paper":
        holes.append((1.2, 3.7))
        objs += [tank(2.1, top + 4.6), spawner("Paper Pipe", (3.2, top + 6.8), "PAPER", 10)]
        pins += [tank_pin("Paper Pin", 2.1, top + 4.6, template="Pin"), pin("Trapdoor", (2.45, top - 0.15), False, 2.6)]
        win = ["Paper Pin"] + win
        lose.append(["Trapdoor", "Paper Pin"] + win[1:])
    else:
        objs += [tank(2.1, top + 4.6), spawner("Lava Pipe", (3.2, top + 6.8), "LAVA", 18)]
        pins.append(tank_pin("Lava Pin", 2.1, top + 4.6, template="Pin"))
        chars.append(girl(3.1, top, "Girl B" if side == "two" else "Girl"))
        lose.append(["Lava Pin"] + win)
    if side == "two":
        # Behind the hero: he turns at the gate and wins her over; the other one comes to him.
        chars.append(girl(-3.95, top, "Girl A"))
    if not any(c["name"] == "Hero" for c in chars):
        chars.insert(0, hero(-2.9 if side == "two" else -3.3, top))
    objs = [*ground(top, holes)] + objs
    scene = level(objs, chars, pins)
    if flip:
        scene = mirrored(scene)
    return scene, win, lose


# A gun or a laser duck faces +x; turned half round about the vertical axis it faces -x (drawn
# mirrored).
FACING_LEFT = {"quat": [0, 1, 0, 0]}
FACING_TEMPLATES = {"Templates/Hazards/FireGun", "Templates/Hazards/FreezeGun", "Templates/Hazards/LaserDuck"}


def mirrored(scene):
    """The level seen in a mirror: x negated, flat pins turned round, walkers and pipes facing the
    other way. The sky and the cameras stay as they are."""
    keep = {"Background Camera", "Main Camera", "Sky", "Sun Glow", "Sun", "Cloud", "Hills", "Back Panel"}

    def flip(o, top_level):
        o = dict(o)
        if "position" in o and (not top_level or o["name"] not in keep):
            p = list(o["position"])
            p[0] = -p[0]
            o["position"] = p
        rot = o.get("rotation")
        if o.get("template") in FACING_TEMPLATES:
            # Guns and ducks face +x unless turned half round about the vertical axis.
            if rot == FACING_LEFT:
                del o["rotation"]
            else:
                o["rotation"] = FACING_LEFT
        elif "template" in o and rot in (0, 180):
            o["rotation"] = 180 - rot
        elif isinstance(rot, (int, float)) and rot and "template" not in o:
            # A slope seen in a mirror. (A mirror pin cannot be: its face turns with its axis.)
            o["rotation"] = -rot
        comps = []
        for c in o.get("components", []):
            c = dict(c)
            if c["type"] == "LiquidSpawner":
                c["Direction"] = [-c["Direction"][0], c["Direction"][1]]
            comps.append(c)
        if "components" in o:
            o["components"] = comps
        if o.get("template") == "Templates/Characters/Hero":
            fields = next((c for c in comps if c["type"] == "Zombie"), None)
            if fields is None:
                o.setdefault("components", []).append({"type": "Zombie", "direction": [-1, 0]})
            else:
                fields["direction"] = [-fields.get("direction", [1, 0])[0], 0]
        if "children" in o:
            o["children"] = [c if c["name"] == "Shadow" else flip(c, False) for c in o["children"]]
        return o

    return {"objects": [flip(o, True) if o["name"] not in keep else o for o in scene["objects"]]}


def combos(*layouts):
    out = []
    for layout in layouts:
        def make(layout=layout):
            return combo(**layout)
        make.__doc__ = "A combined level: %s." % ", ".join("%s %s" % kv for kv in sorted(layout.items()))
        make.__name__ = "combo_%s_%s%s%s%s%s%s" % (
            layout.get("lock", "none"), layout.get("side", "lava"),
            "_" + layout["goal"] if layout.get("goal", "girl") != "girl" else "",
            "_" + layout["decoy"] if layout.get("decoy", "lava") != "lava" else "",
            "_" + layout["foe"].lower() if layout.get("foe") else "",
            "_gas" if layout.get("under") == "gas" else "", "_flip" if layout.get("flip") else "")
        side = layout.get("side", "lava")
        make.story = ("gaslava" if layout.get("lock", "none") == "none" and side == "lava"
                      else {"anvil": "locks_lava", "bomb": "locks_lava", "exit": "exit", "rope": "rope",
                            "bully": "opponent", "soldier": "opponent", "prisoner": "opponent"}.get(
                          side, "locks_" + side))
        out.append(make)
    return out


# The end line of each design (level_texts.STORIES).
for _make, _story in ((l_first_pull, "pull"), (l_locked, "locked"), (l_lava, "lava"),
                      (l_water_on_lava, "waterlava"), (l_gas, "gas"), (l_paper, "paper"), (l_fall, "fall"),
                      (l_two_girls, "twogirls"), (l_elevator, "elevator"), (l_cave, "cave"), (l_chain, "chain"),
                      (l_gas_and_lava, "gaslava"), (l_two_floors, "twofloors")):
    _make.story = _story


DESIGNS = [l_first_pull, l_locked, l_lava, l_water_on_lava, l_gas, l_paper, l_fall, l_two_girls, l_elevator,
              l_cave, l_chain, l_gas_and_lava, l_two_floors] + combos(
    dict(lock="bar", side="lava", flip=True), dict(lock="lift", side="two"), dict(lock="chain", side="paper"),
    dict(lock="cave", side="lava", under="gas"), dict(lock="bar", side="two", under="gas", flip=True),
    dict(lock="chain", side="lava", under="gas"), dict(lock="lift", side="paper", flip=True),
    dict(lock="cave", side="two"), dict(lock="none", side="paper", under="gas"),
    dict(lock="chain", side="two", flip=True), dict(lock="cave", side="paper", under="gas"),
    dict(lock="lift", side="lava", under="gas", flip=True),
    dict(side="fire"), dict(lock="bar", side="fire"), dict(lock="lift", side="fire", flip=True),
    dict(lock="chain", side="fire"), dict(lock="cave", side="fire", flip=True),
    dict(lock="bar", side="fire", under="gas"), dict(lock="chain", side="two", under="gas"),
    dict(lock="bar", side="paper", flip=True), dict(lock="cave", side="lava", flip=True),
    dict(lock="cave", side="two", under="gas", flip=True), dict(lock="chain", side="paper", under="gas", flip=True),
    dict(side="lava", under="gas", flip=True), dict(lock="lift", side="fire", under="gas"),
    dict(lock="lift", side="two", under="gas"), dict(lock="chain", side="fire", flip=True),
    dict(side="anvil"), dict(lock="bar", side="bomb", flip=True), dict(lock="chain", side="anvil", under="gas"),
    dict(side="exit"), dict(lock="lift", side="exit", flip=True), dict(lock="cave", side="exit", under="gas"),
    dict(side="rope"), dict(lock="bar", side="rope", flip=True), dict(lock="chain", side="rope", under="gas"),
    dict(lock="cave", side="bomb"), dict(lock="lift", side="anvil", flip=True), dict(lock="chain", side="bomb", flip=True),
    dict(side="bully"), dict(lock="bar", side="soldier", flip=True), dict(lock="lift", side="prisoner"))


# The order of play, by design name (a design is named by its function, a combined level by its
# layout: combo_LOCK_SIDE[_gas][_flip]), by rising difficulty as `boltfall-level check --full`
# measures it, each mechanic first on its own. Designs left out are spares; `--drafts` writes them
# for `check`.
PLAY_ORDER = ["l_first_pull", "l_fall", "l_saw", "combo_none_spring", "TigerBomb", "l_paper", "combo_none_laser",
              "ScientistBomb", "combo_none_bully", "combo_none_toilet_exit_gas", "combo_lift_anvil_flip",
              "combo_none_paper_gas", "combo_lift_toilet_exit_footballplayer", "combo_lift_freeze_gun",
              "combo_bar_spring", "combo_lift_paper_flip", "combo_bar_rock", "combo_bar_saw",
              "combo_bar_freeze_gun_tophatguy", "combo_lift_toilet_two", "combo_lift_saw_two",
              "combo_none_laser_guard", "TigerEatsScientist", "l_water_on_lava", "combo_cave_spring",
              "combo_cave_freeze_gun_flip", "FootballGasLift", "combo_cave_rock_footballplayer",
              "combo_bar_key_anvil_flip", "combo_lift_key", "combo_bar_laser_guard_madscientist",
              "TopHatCaveTwoGirls", "combo_chain_freeze_gun_two", "TigerLavaBar", "combo_chain_anvil_gas",
              "combo_cave_key_exit", "combo_cave_rock_gas", "TopHatGasChain", "combo_lift_fire_gas",
              "combo_bar_fire_gas"]


# What a level holds, told by its templates, components and pins: the mechanics the level list
# must show in at least three levels each.
MECHANIC_OF_TEMPLATE = {
    "Hazards/Bomb": "bomb", "Hazards/Anvil": "anvil", "Hazards/RollingRock": "rolling rock",
    "Hazards/Toilet": "toilet", "Hazards/SpinSaw": "saw", "Hazards/Spikes": "spikes",
    "Hazards/SpringWall": "spring", "Hazards/Chair": "chair", "Hazards/ExitDoor": "exit door",
    "Hazards/LockDoor": "door and key", "Hazards/PortalA": "portal", "Hazards/FireGun": "gun",
    "Hazards/FreezeGun": "gun", "Hazards/LaserDuck": "laser", "Hazards/Tiger": "animal", "Hazards/Bear": "animal",
    "Hazards/PathWalker": "moving path", "Characters/BullyGuy": "bully", "Characters/Solider": "soldier",
    "Characters/Prisoner": "prisoner", "Characters/FootballPlayer": "football player",
    "Characters/TopHatGuy": "top hat guy", "Characters/MadScientist": "mad scientist",
    "Pins/CavePin": "cave pin",
}
LOCK_PINS = {"Bar", "Post", "Left Bar", "Right Bar", "Lift", "Cage Bar"}


def mechanics(scene):
    found, girls, liquids = set(), 0, set()

    def walk(o):
        nonlocal girls
        tmpl = o.get("template", "").replace("Templates/", "")
        if tmpl in MECHANIC_OF_TEMPLATE:
            found.add(MECHANIC_OF_TEMPLATE[tmpl])
        girls += tmpl == "Characters/Girl"
        if o.get("name") in LOCK_PINS and tmpl.startswith("Pins/"):
            found.add("blocked pins")
        if "Hatch" in o.get("name", ""):
            found.add("falling")
        for c in o.get("components", []):
            if c["type"] == "Pin" and c.get("IsElevator"):
                found.add("elevator pin")
            elif c["type"] == "RopeItem":
                found.add("rope")
            elif c["type"] == "LiquidSpawner":
                liquids.add(c["dropType"])
            elif c["type"] in ("MovingPath", "PathWalker"):
                found.add("moving path")
            elif c["type"] == "HandTutorialPath":
                found.add("tutorial hand")
        for ch in o.get("children", []):
            walk(ch)

    for o in scene["objects"]:
        walk(o)
    if girls >= 2:
        found.add("two girls")
    found |= {{"LAVA": "lava", "GAS": "gas", "PAPER": "paper", "WATER": "water"}[k] for k in liquids}
    if {"WATER", "LAVA"} <= liquids:
        found.add("water on lava")
    return found


def print_mechanics(designs):
    """Which levels show which mechanic, as a table for docs/levels.md."""
    seen = {}
    for i, make in enumerate(designs, 1):
        for m in mechanics(make()[0]):
            seen.setdefault(m, []).append(i)
    print("| mechanic | levels |\n|---|---|")
    for m in sorted(seen):
        print("| %s | %s |" % (m, ", ".join(map(str, seen[m]))))


def write_json(path, data, indent=1):
    with open(path, "w") as f:
        json.dump(data, f, indent=indent)
        f.write("\n")


def all_designs():
    """Every design: this script's and those of the design modules beside it (imported here, not
    at the top, because they import this script for its building blocks)."""
    import level_designs_hazards
    designs = DESIGNS + level_designs_hazards.DESIGNS
    try:
        import level_designs_figures
    except ImportError:
        level_designs_figures = None
    if level_designs_figures:
        designs += level_designs_figures.DESIGNS
    names = [m.__name__ for m in designs]
    twice = sorted({n for n in names if names.count(n) > 1})
    if twice:
        raise SystemExit("designs named twice: " + ", ".join(twice))
    return designs


def design_stories():
    """The end lines that design modules bring with their designs."""
    try:
        import level_designs_figures
    except ImportError:
        return {}
    return level_designs_figures.STORIES


def level_list():
    """The designs of PLAY_ORDER, in its order."""
    by_name = {m.__name__: m for m in all_designs()}
    unknown = [n for n in PLAY_ORDER if n not in by_name]
    if unknown:
        raise SystemExit("PLAY_ORDER names no design: " + ", ".join(unknown))
    return [by_name[n] for n in PLAY_ORDER]


def write_drafts(names):
    """Writes the named designs (all when none is named) under assets/Scenes/Drafts/, each by its
    function's name, with its orders beside it, for `boltfall-level check Scenes/Drafts/NAME`."""
    drafts = os.path.join(ROOT, "assets", "Scenes", "Drafts")
    os.makedirs(drafts, exist_ok=True)
    for make in all_designs():
        if names and make.__name__ not in names:
            continue
        scene, win, lose = make()
        write_json(os.path.join(drafts, make.__name__ + ".json"), scene)
        write_json(os.path.join(drafts, make.__name__ + ".orders.json"), {"win": win, "lose": lose}, indent=None)
        print("Scenes/Drafts/" + make.__name__)


def main():
    if len(sys.argv) > 1 and sys.argv[1] == "--drafts":
        write_drafts(sys.argv[2:])
        return
    if len(sys.argv) > 1 and sys.argv[1] == "--mechanics":
        print_mechanics(level_list())
        return
    os.makedirs(LEVELS, exist_ok=True)
    names = []
    level_designs = level_list()
    for i, make in enumerate(level_designs, 1):
        name = "Boltfall_%d" % i
        scene, win, lose = make()
        write_json(os.path.join(LEVELS, name + ".json"), scene)
        write_json(os.path.join(LEVELS, name + ".orders.json"), {"win": win, "lose": lose}, indent=None)
        names.append(name)

    # Two fixed designs for the level tool's tests, outside the build list, so that reordering the
    # levels leaves the tests alone.
    tests = os.path.join(ROOT, "assets", "Scenes", "Tests", "Levels")
    os.makedirs(tests, exist_ok=True)
    for name, make in (("OnePull", l_first_pull), ("Locked", l_locked)):
        scene, win, lose = make()
        write_json(os.path.join(tests, name + ".json"), scene)
        write_json(os.path.join(tests, name + ".orders.json"), {"win": win, "lose": lose}, indent=None)

    # The intro line and each level's end line, in every language, for the localisation files.
    write_texts(os.path.join(ROOT, "assets", "Packaged", "Localizations"),
                [(n, m.story) for n, m in zip(names, level_designs)], design_stories())

    # The build list: every level after the scenes already there.
    settings_path = os.path.join(ROOT, "assets", "ProjectSettings.json")
    with open(settings_path) as f:
        text = f.read()
    settings = json.loads(text)
    scenes = [s for s in settings["scenes"] if not s.startswith("Scenes/Levels/")]
    scenes += ["Scenes/Levels/" + n for n in names]
    start = text.index('"scenes"')
    end = text.index("]", start) + 1
    text = text[:start] + '"scenes": ' + json.dumps(scenes) + text[end:]
    with open(settings_path, "w") as f:
        f.write(text)

    config_path = os.path.join(ROOT, "assets", "config", "default_config.json")
    with open(config_path) as f:
        config = json.load(f)
    config["levelsData"] = names
    write_json(config_path, config, indent=2)


if __name__ == "__main__":
    main()
