#!/usr/bin/env python3
"""Writes the liquid drop templates (assets/Templates/Liquids/), the liquid chambers
(assets/Scenes/Liquids/, the documentation pictures) and the liquid test levels
(assets/Scenes/Tests/Liquids/). Run from the repository root. The pictures (scene:frames):
  for s in Water:170 Lava:170 Gas:220 Paper:100 WaterMeetsLava:110; do n=${s%%:*}
    build/boltfall --headless --scene Scenes/Liquids/$n --frames ${s##*:} --screenshot docs/images/liquid_${n,,}.png
  done"""
import json

from scenekit import obj, shape, sky

# Layers of assets/ProjectSettings.json.
LIQUID, PIN_BODY, INPUT_SURFACE = 3, 8, 15
EVENT_MASK = (1 << PIN_BODY) | (1 << INPUT_SURFACE)
ALL_BUT_LIQUID = 0xFFFFFFFF & ~(1 << LIQUID)

# Drop kinds: physics layer, colour (with a lighter centre), collider radius, blob size, body values.
DROPS = {
    "Water": dict(kind="WATER", layer="Water", fill="#2f8cff", centre="#6cc4ff", radius=0.13, blob=0.5,
                  body={"fixedRotation": True, "linearDamping": 0.1}),
    "Lava": dict(kind="LAVA", layer="Water", fill="#ff4a12", centre="#ffb02e", radius=0.13, blob=0.5,
                 body={"fixedRotation": True, "linearDamping": 0.6}),
    "Gas": dict(kind="GAS", layer="Gas", fill="#a6e88a", centre="#dcffc4", radius=0.14, blob=0.62,
                body={"fixedRotation": True, "gravityScale": -0.6, "linearDamping": 1.0}),
    "Paper": dict(kind="PAPER", layer="EndPoint", fill="#f4f1ea", centre="#ffffff", radius=0.2, blob=0.66,
                  body={"fixedRotation": True, "linearDamping": 0.2}),
}


def drop_template(name, d):
    # The body and its collider on the drop's physics layer; the soft blob on "Liquid", the only
    # layer the drop camera draws.
    return {"name": name + "Drop", "layer": d["layer"],
            "components": [dict({"type": "Rigidbody2D"}, **d["body"]),
                           {"type": "CircleCollider2D", "radius": d["radius"], "friction": 0.02},
                           {"type": "DropItem", "dropType": d["kind"]}],
            "children": [obj("Blob", [0, 0], [shape("Circle", [d["blob"], d["blob"]], d["fill"], grad=d["centre"],
                                                    angle=90, soft=d["blob"] * 0.16, order=10)],
                             layer="Liquid")]}


def block(name, pos, size, rot=0, order=4, layer="Ground"):
    """A stone wall of a chamber: a collider and a warm grey block with a lighter top."""
    o = obj(name, pos, [{"type": "BoxCollider2D", "size": size},
                        shape("RoundedRectangle", size, "#8d8aa6", grad="#bdbad2", outline="#4b4766", ow=0.07,
                              radius=0.16, order=order)],
            children=[obj("Shadow", [0.05, -0.1, 0.01],
                          [shape("RoundedRectangle", size, "#2b1d4a30", radius=0.16, soft=0.18, order=order - 1)])],
            layer=layer)
    if rot:
        o["rotation"] = rot
    return o


def gate(name, pos, length):
    """A golden pin bar across a passage (kinematic, on "PinBody"), moved by the tests."""
    return obj(name, pos, [{"type": "Rigidbody2D", "bodyType": "Kinematic"},
                           {"type": "BoxCollider2D", "size": [length, 0.26]},
                           shape("Capsule", [length, 0.26], "#ffcf4a", grad="#fff0a8", outline="#a06a10", ow=0.05,
                                 order=6)],
               children=[obj("Knob", [length / 2 + 0.2, 0], [shape("Circle", [0.5, 0.5], "#ffcf4a", grad="#fff0a8",
                                                                   outline="#a06a10", ow=0.05, order=7)])],
               layer="PinBody", id=name.lower())


def spawner(name, pos, kind, count, direction):
    d = DROPS[kind]
    below = kind == "Gas"  # gas comes up from below the chamber
    pipe_colour = {"Water": "#6f8fb8", "Lava": "#8f5a4a", "Gas": "#6f9a72", "Paper": "#a69a8a"}[kind]
    return obj(name, pos, [{"type": "LiquidSpawner", "dropTemplate": "Templates/Liquids/%sDrop" % kind,
                            "DropCount": count, "Direction": direction, "dropType": d["kind"]}],
               children=[obj("Pipe", [0, -2.6 if below else 2.6, 0.5], [shape("RoundedRectangle", [0.62, 5.0], pipe_colour,
                                                             grad="#e6e9f2", angle=0, outline="#3c3f58", ow=0.06,
                                                             radius=0.12, order=8)]),
                         obj("Nozzle", [0, -0.08 if below else 0.08, 0.5], [shape("RoundedRectangle", [0.82, 0.2], pipe_colour,
                                                               outline="#3c3f58", ow=0.05, radius=0.08,
                                                               order=9)])],
               id=name.lower().replace(" ", "_"))


def dead_zone(name, pos, size):
    return obj(name, pos, [{"type": "BoxCollider2D", "size": size, "isTrigger": True}], layer="DeadZone")


def scenery():
    return sky() + [
        obj("Hills", [0, -6.6, 7], [shape("RoundedRectangle", [10, 4.4], "#8fd16a", grad="#5fae4a", angle=-90,
                                          radius=1.2, order=-80)]),
    ]


def cameras(effect=True, blur="Blur/FourTap"):
    bg = obj("Background Camera", [0, 0, -10],
             [{"type": "Camera", "id": "bgcam", "orthographicSize": 8, "backgroundColor": "#9ed8ec", "depth": -1,
               "cullingMask": ALL_BUT_LIQUID, "eventMask": 0}])
    drop = {"type": "Camera", "orthographicSize": 8, "backgroundColor": "#00000000", "depth": 0,
            "cullingMask": 1 << LIQUID, "eventMask": EVENT_MASK}
    comps = [drop]
    if effect:
        comps.append({"type": "MetaballCameraEffect", "blurShader": blur, "cutOutMaterial": "Materials/Liquids/CutOut",
                      "bgCamera": "bgcam"})
    return [bg, obj("Main Camera", [0, 0, -10], comps, tag="MainCamera")]


def chamber(x, y, w, h, name="Chamber", floor_gap=None, tilt=0, floor=True):
    """Back panel, two walls and a floor (optionally with a drain gap at the right end)."""
    parts = [obj(name + " Glass", [x, y + h / 2, 6],
                 [shape("RoundedRectangle", [w + 0.1, h + 0.2], "#ffffff55", grad="#e8f4ff40", outline="#ffffffa0",
                        ow=0.05, radius=0.3, order=-40)]),
             block(name + " Left Wall", [x - w / 2 - 0.2, y + h / 2], [0.4, h + 0.4]),
             block(name + " Right Wall", [x + w / 2 + 0.2, y + h / 2], [0.4, h + 0.4])]
    if not floor:
        pass
    elif floor_gap:
        fw = w - floor_gap
        parts.append(block(name + " Floor", [x - floor_gap / 2, y - 0.2], [fw + 0.4, 0.4], rot=tilt))
    else:
        parts.append(block(name + " Floor", [x, y - 0.2], [w + 0.8, 0.4], rot=tilt))
    return parts


def level(objects, effect=True, blur="Blur/FourTap", host=True):
    out = cameras(effect, blur) + scenery() + objects
    out.append(obj("Level", [0, 0], [{"type": "Game", "charactersParent": "chars", "pinsParent": "pins",
                                       "hitFXTemplate": "Templates/Effects/HitFX",
                                       "smokeFXTemplate": "Templates/Effects/SmokeFX"}],
                   children=[obj("Characters", [0, 0], id="chars"), obj("Pins", [0, 0], id="pins")], id="level"))
    out.append(dead_zone("Dead Zone", [0, -10], [30, 2]))
    if host:
        out.append(obj("Host", [0, 0], [{"type": "LevelDemoHost"}]))
    return {"objects": out}


def write(path, data):
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


for name, d in DROPS.items():
    write("assets/Templates/Liquids/%sDrop.json" % name, drop_template(name, d))

# The pictures: closed chambers that keep what is poured in.
write("assets/Scenes/Liquids/Water.json",
      level(chamber(0, -3.5, 5.2, 6) + [spawner("Water Spawner", [-1.4, 3.6], "Water", 70, [25, -20])]))
write("assets/Scenes/Liquids/Lava.json",
      level(chamber(0, -3.5, 5.2, 6) + [spawner("Lava Spawner", [1.4, 3.6], "Lava", 70, [-25, -20])]))
write("assets/Scenes/Liquids/Gas.json",
      level(chamber(0, -3.5, 5.2, 6) + [block("Lid", [0, 3.1], [6.0, 0.4]),
                                        spawner("Gas Spawner", [0, -3.3], "Gas", 60, [0, 40])]))
write("assets/Scenes/Liquids/Paper.json",
      level(chamber(0, -3.5, 5.2, 6) + [spawner("Paper Spawner", [0, 3.6], "Paper", 40, [0, -10])]))
write("assets/Scenes/Liquids/WaterMeetsLava.json",
      level(chamber(0, -3.5, 5.2, 6) + [spawner("Lava Spawner", [1.6, 0.8], "Lava", 60, [-30, 0]),
                                        spawner("Water Spawner", [-1.4, 3.6], "Water", 60, [20, -30])]))

# Test levels: drains let every drop reach the dead zone below, so that each spawner finishes.
write("assets/Scenes/Tests/Liquids/WaterOnLava.json",
      level(chamber(0, -3.5, 5.2, 5, floor_gap=0.9, tilt=-8) +
            [spawner("Lava Spawner", [-1.0, -1.5], "Lava", 16, [0, -10]),
             spawner("Water Spawner", [-1.0, 3.0], "Water", 24, [0, -40])], host=False))
write("assets/Scenes/Tests/Liquids/GasThroughWater.json",
      level(chamber(0, -3.5, 5.2, 5) +
            [spawner("Water Spawner", [0, 0.5], "Water", 30, [0, -20]),
             spawner("Gas Spawner", [0, -3.3], "Gas", 12, [0, 20]),
             dead_zone("Sky Zone", [0, 6.5], [12, 1])], host=False))
write("assets/Scenes/Tests/Liquids/PaperDrain.json",
      level(chamber(0, -3.5, 5.2, 5, floor_gap=1.0, tilt=-10) +
            [spawner("Paper Spawner", [-1.5, 1.5], "Paper", 6, [0, 0])], host=False))
write("assets/Scenes/Tests/Liquids/TwoGas.json",
      level([spawner("Gas Spawner A", [-2, -4], "Gas", 3, [0, 30]),
             spawner("Gas Spawner B", [2, -4], "Gas", 8, [0, 30]),
             dead_zone("Sky Zone", [0, 3], [12, 1])], host=False))
write("assets/Scenes/Tests/Liquids/Gate.json",
      level(chamber(0, 0, 3.0, 3, name="Upper", floor=False) +
            [gate("Gate", [0, -0.2], 3.4),
             spawner("Water Spawner", [-0.4, 2.2], "Water", 12, [0, -10])], host=False))
write("assets/Scenes/Tests/Liquids/NoBlur.json",
      level(chamber(0, -3.5, 5.2, 6) + [spawner("Water Spawner", [0, 3.6], "Water", 10, [0, -10])],
            blur="", host=False))
