#!/usr/bin/env python3
"""Writes the hazard and door templates with their clips and controllers, and the small hazard
levels of assets/Scenes/Tests/Hazards (also the picture sheet's scene)."""
import copy
import json
import os

from scenekit import obj, shape, sky

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'assets')
INK = "#3a2a40"


def save(rel, doc):
    path = os.path.join(ROOT, rel + '.json')
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'w') as f:
        json.dump(doc, f, indent=1)


def keys(path, prop, pairs):
    return {"path": path, "property": prop, "interpolation": "linear",
            "keys": [{"time": t, "value": v} for t, v in pairs]}


def clip(name, length, loop, curves):
    save("Animations/Hazards/" + name, {"type": "AnimationClip", "length": length, "loop": loop,
                                        "curves": curves, "events": []})


def controller(name, default, states):
    """states: {trigger: clip}; each trigger enters the state of its clip from any state."""
    doc = {"type": "AnimatorController", "parameters": [{"name": t, "type": "trigger"} for t in states],
           "defaultState": default[0],
           "states": [{"name": default[0], "clip": "Animations/Hazards/" + default[1]}] +
           [{"name": t, "clip": "Animations/Hazards/" + c} for t, c in states.items()],
           "anyState": [{"to": t, "conditions": [{"parameter": t}]} for t in states]}
    save("Controllers/Hazards/" + name, doc)


def s(kind, size, fill, grad=None, order=12, outline=INK, ow=0.05, radius=0.1, **kw):
    return shape(kind, size, fill, grad=grad, outline=outline, ow=ow, radius=radius, order=order, **kw)


def burst(name, count, speed, size, colors, order, life=(0.5, 0.8), gravity=(0, 0), spread=360, delay=0.0,
          direction=90, drag=2.5, radius=0.1, over=(1, 0.3)):
    return obj(name, [0, 0], [{"type": "ParticleEffect", "playOnAwake": True, "duration": 0.3,
                               "bursts": [{"time": delay, "count": count}], "lifetime": list(life),
                               "speed": list(speed), "size": list(size), "spread": spread,
                               "direction": direction, "shapeRadius": radius, "gravity": list(gravity),
                               "drag": drag, "startColor": colors[0], "endColor": colors[1],
                               "sizeOverLife": list(over), "sortingOrder": order}])


def explosion():
    """The bomb's own explosion: the pooled effect's look, playing as soon as it is shown."""
    with open(os.path.join(ROOT, 'Templates/Effects/ExplosionFX.json')) as f:
        fx = json.load(f)

    def arm(o):
        o["components"] = [c for c in o.get("components", []) if c["type"] == "ParticleEffect"]
        for c in o["components"]:
            c["playOnAwake"] = True
        for ch in o.get("children", []):
            arm(ch)
    arm(fx)
    fx.update(name="Explosion", id="exp", active=False, position=[0, 0])
    return fx


def smoke(ident):
    return obj("Smoke", [0, 0], id=ident, active=False, children=[
        burst("Puff", 12, (0.6, 1.6), (0.4, 0.7), ("#E9F3FFD0", "#B9C8DA00"), 44, life=(0.6, 1.0),
              gravity=(0, 1.5), radius=0.2, over=(0.8, 1.8)),
        burst("Drops", 8, (2, 3.5), (0.1, 0.16), ("#7FD3FF", "#3FA0E000"), 45, life=(0.3, 0.5),
              gravity=(0, -9), spread=140)])


# ---- templates ----------------------------------------------------------------------------------

def bomb():
    return obj("Bomb", [0, 0], [
        {"type": "Rigidbody2D", "id": "rb", "mass": 1},
        {"type": "CircleCollider2D", "radius": 0.34, "friction": 0.6},
        {"type": "Bomb", "objExp": "exp"}], children=[
        obj("Body", [0, 0], [s("Circle", [0.72, 0.72], "#2f2a44", grad="#5e5680", order=14)]),
        obj("Shine", [-0.12, 0.12], [shape("Circle", [0.2, 0.14], "#ffffff80", order=15)]),
        obj("Cap", [0.14, 0.33], [s("RoundedRectangle", [0.24, 0.14], "#8a8799", grad="#c3c1cf", order=13,
                                     radius=0.04)], rotation=-30),
        obj("Fuse", [0.25, 0.47], [s("RoundedRectangle", [0.05, 0.22], "#d8b27a", order=12, radius=0.02,
                                      ow=0.03)], rotation=-40),
        obj("Spark Glow", [0.33, 0.57], [shape("Circle", [0.34, 0.34], "#ffd34d90", soft=1.0, order=16)]),
        obj("Spark", [0.33, 0.57], [shape("Circle", [0.12, 0.12], "#fff6c8", grad="#ffb02e", order=17)]),
        explosion()], layer="Default")


def anvil():
    return obj("Anvil", [0, 0], [
        {"type": "Rigidbody2D", "id": "rb", "mass": 5, "fixedRotation": True},
        {"type": "BoxCollider2D", "size": [1.2, 0.74], "friction": 0.8},
        {"type": "ObstacleItem", "Type": "ANVIL", "body": "rb"}], children=[
        # Reaches a little below the iron, so that a character feels the anvil while it still
        # falls (the solid contact stops it within the same step).
        obj("Hit Zone", [0, 0], [{"type": "BoxCollider2D", "size": [1.16, 0.94], "offset": [0, -0.1],
                                  "isTrigger": True}], layer="Obstacle"),
        obj("Horn", [-0.62, 0.24], [s("Polygon", [1, 1], "#565c6e", grad="#8e96a8", order=12,
                                       points=[[0.32, 0.12], [-0.3, 0.05], [0.32, -0.12]])]),
        obj("Top", [0.04, 0.24], [s("RoundedRectangle", [0.96, 0.26], "#5b6170", grad="#9aa2b4", order=13,
                                     radius=0.06)]),
        obj("Waist", [0.04, -0.02], [s("RoundedRectangle", [0.42, 0.3], "#4b5060", grad="#737a8c", order=12,
                                        radius=0.04)]),
        obj("Base", [0.04, -0.25], [s("RoundedRectangle", [0.86, 0.22], "#5b6170", grad="#8a92a4", order=13,
                                       radius=0.06)]),
        obj("Shine", [-0.1, 0.3], [shape("RoundedRectangle", [0.5, 0.05], "#ffffff70", order=14,
                                          radius=0.02)])], layer="Obstacle")


def rock():
    return obj("Rolling Rock", [0, 0], [
        {"type": "Rigidbody2D", "id": "rb", "mass": 3},
        {"type": "CircleCollider2D", "radius": 0.5, "friction": 0.9},
        {"type": "RollingRock", "body": "rb"}], children=[
        obj("Stone", [0, 0], [s("Circle", [1.0, 1.0], "#8b7d6b", grad="#c2b29b", order=13)]),
        obj("Spot A", [0.18, -0.16], [shape("Circle", [0.22, 0.16], "#6f6253a0", order=14)]),
        obj("Spot B", [-0.2, 0.1], [shape("Circle", [0.14, 0.12], "#6f6253a0", order=14)]),
        obj("Shine", [-0.14, 0.24], [shape("Circle", [0.26, 0.14], "#ffffff60", order=15)])],
        layer="Obstacle")


def toilet():
    display = obj("Display", [0, 0], [{"type": "Animator", "id": "anim", "controller": "Controllers/Hazards/Toilet"}],
                  id="display", children=[
        obj("Tank", [0.28, 0.42], [s("RoundedRectangle", [0.36, 0.72], "#f4f7fb", grad="#ffffff", order=10,
                                      radius=0.08)]),
        obj("Handle", [0.18, 0.64], [s("RoundedRectangle", [0.14, 0.05], "#b7c0cf", order=11, radius=0.02,
                                        ow=0.03)]),
        obj("Bowl", [-0.08, -0.12], [s("RoundedRectangle", [0.82, 0.42], "#f4f7fb", grad="#ffffff", order=30,
                                        radius=0.2)]),
        obj("Water", [-0.08, 0.05], [s("RoundedRectangle", [0.7, 0.1], "#7fd3ff", grad="#bfeaff", order=31,
                                        radius=0.05, ow=0.03)]),
        obj("Seat", [-0.08, 0.1], [s("RoundedRectangle", [0.9, 0.09], "#7ec4ff", grad="#a8dcff", order=32,
                                      radius=0.04)]),
        obj("Foot", [-0.06, -0.42], [s("RoundedRectangle", [0.42, 0.22], "#e6ebf2", order=29, radius=0.06)])])
    return obj("Toilet", [0, 0], [
        {"type": "Rigidbody2D", "id": "rb", "bodyType": "Static"},
        {"type": "BoxCollider2D", "size": [0.7, 0.9], "offset": [-0.08, 0], "isTrigger": True},
        {"type": "Toilet", "body": "rb", "animator": "anim", "flushPoint": "flush"}], children=[
        obj("Flush Point", [-0.08, 0.2], id="flush"), display], layer="Obstacle")


def spin_saw():
    teeth = []
    import math
    for i in range(24):
        a = math.radians(i * 15)
        r = 0.5 if i % 2 == 0 else 0.38
        teeth.append([round(r * math.cos(a), 3), round(r * math.sin(a), 3)])
    blade = obj("Blade", [0, 0], [
        {"type": "Rigidbody2D", "bodyType": "Kinematic", "useFullKinematicContacts": True},
        {"type": "CircleCollider2D", "radius": 0.42},
        {"type": "SpinSaw", "objMoving": "blade", "objNextPos": "rail", "movingDistance": 2, "speed": 0.5}],
        id="blade", children=[
        obj("Spin", [0, 0], [{"type": "Animator", "controller": "Controllers/Hazards/SpinSaw"}], children=[
            obj("Teeth", [0, 0], [s("Polygon", [1, 1], "#c9ccd8", grad="#f4f5fa", order=18, points=teeth)]),
            obj("Hub Ring", [0, 0], [s("Circle", [0.42, 0.42], "#9aa0b2", grad="#c9ccd8", order=19)]),
            obj("Hub", [0, 0], [s("Circle", [0.14, 0.14], "#e25a5a", grad="#ff8a7a", order=20, ow=0.03)]),
            obj("Mark", [0.12, 0.12], [shape("Circle", [0.08, 0.08], "#ffffffa0", order=20)])])])
    return obj("Spin Saw", [0, 0], children=[
        obj("Rail", [0, 0], id="rail", children=[
            obj("Track", [0, 0.5], [s("RoundedRectangle", [0.16, 1.0], "#6c6480", grad="#938ba8", order=8,
                                       radius=0.07, ow=0.03)])]),
        obj("Rail Base", [0, 0], [s("Circle", [0.24, 0.24], "#4b4766", order=9, ow=0.03)]),
        blade])


def spikes(width=1.6):
    n = max(2, int(round(width / 0.32)))
    step = width / n
    pts = []
    for i in range(n):
        x0 = -width / 2 + i * step
        pts += [[round(x0, 3), -0.1], [round(x0 + step / 2, 3), 0.28]]
    pts += [[round(width / 2, 3), -0.1]]
    return obj("Spikes", [0, 0], [
        {"type": "BoxCollider2D", "size": [width, 0.3], "offset": [0, 0.05]},
        {"type": "GroundSkipes", "tfDisplay": "spk"}], id=None, children=[
        obj("Display", [0, 0], id="spk", children=[
            obj("Blades", [0, 0], [s("Polygon", [1, 1], "#c9ccd8", grad="#f4f5fa", order=11, points=pts,
                                     ow=0.04)]),
            obj("Base", [0, -0.14], [s("RoundedRectangle", [width + 0.08, 0.12], "#6c6480", grad="#938ba8",
                                       order=12, radius=0.04, ow=0.04)])])], layer="Default")


def spring_wall():
    coils = [obj("Coil %d" % i, [-0.28, -0.6 + i * 0.24], [s("RoundedRectangle", [0.34, 0.07], "#e0b33c",
                                                             grad="#ffd766", order=9, radius=0.03, ow=0.03)],
                 rotation=(18 if i % 2 else -18)) for i in range(6)]
    return obj("Spring Wall", [0, 0], [
        {"type": "Rigidbody2D", "bodyType": "Kinematic"},
        {"type": "BoxCollider2D", "size": [0.3, 1.7], "bounciness": 0.4},
        {"type": "BoucingWall"}], children=coils + [
        obj("Panel", [0, 0], [s("RoundedRectangle", [0.3, 1.7], "#ff6f61", grad="#ff9e80", order=12,
                                 radius=0.12)]),
        obj("Stripe A", [0, 0.4], [shape("RoundedRectangle", [0.16, 0.3], "#ffffff90", order=13, radius=0.06)]),
        obj("Stripe B", [0, -0.4], [shape("RoundedRectangle", [0.16, 0.3], "#ffffff90", order=13,
                                          radius=0.06)])], layer="Ground")


def chair():
    wood, wood2 = "#b97a45", "#dfa266"
    display = obj("Display", [0, 0], [{"type": "Animator", "id": "anim", "controller": "Controllers/Hazards/Chair"}],
                  children=[obj("Model", [0, 0], children=[
                      obj("Back", [0.0, 0.25], [s("RoundedRectangle", [0.9, 1.0], wood, grad=wood2, order=5,
                                                  radius=0.14)]),
                      obj("Back Slat", [0.0, 0.3], [s("RoundedRectangle", [0.6, 0.12], "#9a6034", order=6,
                                                      radius=0.04, ow=0.03)]),
                      obj("Seat", [0.0, -0.3], [s("RoundedRectangle", [1.0, 0.16], wood, grad=wood2, order=36,
                                                  radius=0.06)]),
                      obj("Leg L", [-0.38, -0.62], [s("RoundedRectangle", [0.1, 0.5], "#9a6034", order=35,
                                                      radius=0.04)]),
                      obj("Leg R", [0.38, -0.62], [s("RoundedRectangle", [0.1, 0.5], "#9a6034", order=35,
                                                     radius=0.04)])])])
    rope = obj("Rope", [0, 0], id="rope", children=[
        obj("Loop %d" % i, [0, y], [s("RoundedRectangle", [0.78, 0.09], "#c9a66b", grad="#e8cc94", order=37,
                                      radius=0.04, ow=0.03)], rotation=r)
        for i, (y, r) in enumerate([(0.05, 6), (-0.14, -5), (-0.42, 4)])] + [
        obj("Knot", [0.34, -0.15], [s("Circle", [0.14, 0.14], "#c9a66b", grad="#e8cc94", order=38, ow=0.03)])])
    return obj("Chair", [0, 0], [
        {"type": "BoxCollider2D", "size": [1.2, 1.7], "isTrigger": True},
        {"type": "ChairItem", "rope": "rope", "chairAnimator": "anim"}], children=[display, rope],
        layer="Default")


def exit_door():
    display = obj("Display", [0, 0], [{"type": "Animator", "id": "anim", "controller": "Controllers/Hazards/ExitDoor"}],
                  children=[
        obj("Frame", [0, 0.05], [s("RoundedRectangle", [1.3, 2.1], "#7a4a2a", grad="#a8683c", order=2, radius=0.2)]),
        obj("Inside", [0, 0.0], [shape("RoundedRectangle", [1.02, 1.86], "#2a2238", grad="#4a3a5a", order=3,
                                       radius=0.14)]),
        obj("Leaf Hinge", [-0.51, 0], children=[
            obj("Leaf", [0.51, 0], [s("RoundedRectangle", [1.02, 1.86], "#3fbf7f", grad="#7ee0a8", order=4,
                                      radius=0.14)], children=[
                obj("Panel Top", [0, 0.42], [shape("RoundedRectangle", [0.7, 0.62], "#ffffff30", order=5,
                                                   radius=0.1)]),
                obj("Panel Bottom", [0, -0.42], [shape("RoundedRectangle", [0.7, 0.62], "#ffffff30", order=5,
                                                       radius=0.1)]),
                obj("Knob", [0.36, 0], [s("Circle", [0.14, 0.14], "#ffd34d", grad="#fff0a0", order=6,
                                          ow=0.03)])])]),
        obj("Sign", [0, 1.32], [s("RoundedRectangle", [0.84, 0.34], "#3fbf7f", grad="#7ee0a8", order=6,
                                  radius=0.08)], children=[
            obj("Arrow", [0.0, 0], [shape("Polygon", [1, 1], "#ffffff", order=7,
                                          points=[[-0.22, 0.05], [0.06, 0.05], [0.06, 0.12], [0.22, 0.0],
                                                  [0.06, -0.12], [0.06, -0.05], [-0.22, -0.05]])])])])
    return obj("Exit Door", [0, 0], [
        {"type": "ExitDoor", "_doorAnim": "anim", "tfPhysicChecking": "end"}], id="door", children=[
        display,
        obj("End Point", [0, 0], [{"type": "BoxCollider2D", "size": [0.3, 1.6], "isTrigger": True},
                                  {"type": "ExitDoorColliderCheck", "_exitDoor": "door"}], id="end",
            layer="EndPoint")])


def lock_door():
    bars = [obj("Bar %d" % i, [x, 0], [s("RoundedRectangle", [0.09, 2.1], "#7c8296", grad="#b7bccb", order=14,
                                         radius=0.04, ow=0.03)]) for i, x in enumerate((-0.11, 0.11))]
    return obj("Lock Door", [0, 0], [
        {"type": "LockDoor", "tfDoor": "leaf", "tfTopPosition": "top", "tfMiddlePosition": "lock",
         "tfButtonPosition": "bottom", "tfTop": "top", "tfButtom": "bottom"}], children=[
        obj("Top", [0, 1.15], [s("RoundedRectangle", [0.6, 0.18], "#4b4766", grad="#6c6480", order=16,
                                 radius=0.06)], id="top"),
        obj("Bottom", [0, -1.15], [s("RoundedRectangle", [0.6, 0.18], "#4b4766", grad="#6c6480", order=16,
                                     radius=0.06)], id="bottom"),
        obj("Leaf", [0, 0], [{"type": "BoxCollider2D", "size": [0.4, 2.2]}], id="leaf", layer="Ground",
            children=bars + [
            obj("Plate", [0, 0], [s("RoundedRectangle", [0.5, 0.6], "#f2b33d", grad="#ffd766", order=15,
                                    radius=0.1)], children=[
                obj("Keyhole", [0, 0.06], [shape("Circle", [0.14, 0.14], "#5a3a1a", order=16)]),
                obj("Keyhole Slot", [0, -0.06], [shape("RoundedRectangle", [0.07, 0.18], "#5a3a1a", order=16,
                                                       radius=0.03)])])]),
        obj("Lock", [0, 0], id="lock")])


def door_key():
    gold, gold2 = "#f2b33d", "#ffe07a"
    return obj("Door Key", [0, 0], [
        {"type": "Rigidbody2D", "mass": 0.5},
        {"type": "BoxCollider2D", "size": [0.8, 0.32], "friction": 0.8},
        {"type": "LockDoorKey", "objSmoke": "smoke"}], children=[
        obj("Display", [0, 0], id="keyDisplay", children=[
            obj("Glow", [0, 0], [shape("Circle", [1.1, 0.8], "#fff3a060", soft=1.0, order=19)]),
            obj("Ring", [-0.24, 0], [s("Circle", [0.32, 0.32], gold, grad=gold2, order=21)], children=[
                obj("Hole", [0, 0], [s("Circle", [0.12, 0.12], "#9ed8ec", order=22, ow=0.03)])]),
            obj("Shaft", [0.12, 0], [s("RoundedRectangle", [0.48, 0.1], gold, grad=gold2, order=20, radius=0.04)]),
            obj("Tooth A", [0.26, -0.08], [s("RoundedRectangle", [0.07, 0.14], gold, order=20, radius=0.02,
                                             ow=0.03)]),
            obj("Tooth B", [0.34, -0.08], [s("RoundedRectangle", [0.07, 0.1], gold, order=20, radius=0.02,
                                             ow=0.03)])]),
        smoke("smoke")], layer="Default")


def clips():
    clip("Still", 1.0, True, [])
    clip("Hide", 0.5, False, [keys("", "scale", [(0, [1, 1]), (0.15, [1.15, 0.85]), (0.5, [0, 0])])])
    clip("Spin", 0.6, True, [keys("", "rotation", [(0, 0), (0.3, -180), (0.6, -360)])])
    clip("Fall", 0.6, False, [keys("Model", "rotation", [(0, 0), (0.45, -84), (0.6, -78)]),
                              keys("Model", "position", [(0, [0, 0]), (0.45, [0.55, -0.55]),
                                                         (0.6, [0.55, -0.5])])])
    clip("DoorOpen", 0.3, False, [keys("Leaf Hinge", "scale", [(0, [1, 1]), (0.3, [0.12, 1])])])
    clip("DoorClose", 0.3, False, [keys("Leaf Hinge", "scale", [(0, [0.12, 1]), (0.3, [1, 1])])])
    controller("Toilet", ("Idle", "Still"), {"hide": "Hide"})
    controller("SpinSaw", ("Spin", "Spin"), {})
    controller("Chair", ("Idle", "Still"), {"fall": "Fall"})
    controller("ExitDoor", ("Closed", "Still"), {"open": "DoorOpen", "close": "DoorClose"})


TEMPLATES = {"Bomb": bomb, "Anvil": anvil, "RollingRock": rock, "Toilet": toilet, "SpinSaw": spin_saw,
             "Spikes": spikes, "SpringWall": spring_wall, "Chair": chair, "ExitDoor": exit_door,
             "LockDoor": lock_door, "DoorKey": door_key}


def strip_none(o):
    if isinstance(o, dict):
        return {k: strip_none(v) for k, v in o.items() if v is not None}
    if isinstance(o, list):
        return [strip_none(v) for v in o]
    return o


# ---- levels ---------------------------------------------------------------------------------------

def block(name, pos, size, rotation=0):
    o = obj(name, pos, [{"type": "BoxCollider2D", "size": size},
                        s("RoundedRectangle", size, "#8d8aa6", grad="#bdbad2", order=4, outline="#4b4766",
                          ow=0.07, radius=0.16)], layer="Ground")
    if rotation:
        o["rotation"] = rotation
    return o


def inst(template, name, pos, comps=None, **kw):
    o = {"name": name, "template": "Templates/Hazards/" + template, "position": pos}
    if comps:
        o["components"] = comps
    o.update(kw)
    return o


def hero(x, y=-1.985, name="Hero", **kw):
    o = {"name": name, "template": "Templates/Characters/Hero", "position": [x, y]}
    if kw:
        o["components"] = [{"type": "Zombie", **kw}]
    return o


def girl(x, y=-1.985, name="Girl", **kw):
    o = {"name": name, "template": "Templates/Characters/Girl", "position": [x, y]}
    if kw:
        o["components"] = [{"type": "Human", **kw}]
    return o


def water(x, y, name):
    return {"name": name, "template": "Templates/Liquids/WaterDrop", "position": [x, y]}


def level(chars, items=(), floors=None, camera=None):
    objs = [obj("Main Camera", camera or [0, 0, -10],
                [{"type": "Camera", "orthographicSize": 8, "backgroundColor": "#9ed8ec"}], tag="MainCamera")]
    objs += sky()
    objs += floors if floors is not None else [block("Floor", [0, -3.0], [8.0, 0.4]),
                                               block("Left Wall", [-3.8, -0.5], [0.4, 5]),
                                               block("Right Wall", [3.8, -0.5], [0.4, 5])]
    objs += list(items)
    objs.append(obj("Level", [0, 0], [{"type": "Game", "charactersParent": "chars", "pinsParent": "pins",
                                       "hitFXTemplate": "Templates/Effects/HitFX",
                                       "smokeFXTemplate": "Templates/Effects/SmokeFX"}], id="level",
                    children=[obj("Characters", [0, 0], id="chars", children=chars),
                              obj("Pins", [0, 0], id="pins")]))
    objs.append(obj("Dead Zone", [0, -9], [{"type": "BoxCollider2D", "size": [30, 2], "isTrigger": True}],
                    layer="DeadZone"))
    return {"objects": objs}


def levels():
    t = "Scenes/Tests/Hazards/"
    # A bomb dropped on a bomb that rests on the floor.
    save(t + "TwoBombs", level([girl(-2.8)], [inst("Bomb", "Bomb Low", [0.5, -2.45]),
                                              inst("Bomb", "Bomb High", [0.55, 0.5])]))
    # The girl stands on vanishing spikes and dies; later a bomb falls on her body.
    save(t + "BombOnDeadGirl", level([girl(0.0, -1.7)], [
        inst("Spikes", "Spikes", [0.0, -2.7], [{"type": "GroundSkipes", "isDisappear": True}]),
        inst("Bomb", "Bomb", [0.0, 5.5])]))
    # A bomb dropped on floor spikes.
    save(t + "BombOnSpikes", level([girl(-2.8)], [inst("Spikes", "Spikes", [0.5, -2.7]),
                                                  inst("Bomb", "Bomb", [0.5, 0.0])]))
    # Two saws on their rails.
    save(t + "TwoSaws", level([girl(-2.8)], [inst("SpinSaw", "Saw A", [-0.5, -2.4]),
                                             inst("SpinSaw", "Saw B", [1.8, -2.4])]))
    # A ball rolls down a slope into a spring wall on the right.
    for name, mass in (("SpringWallHeavy", 5), ("SpringWallLight", 1)):
        save(t + name, level([girl(-2.8, speed=0)], [
            block("Slope", [-0.6, -1.3], [4.2, 0.3], rotation=-16),
            obj("Ball", [-2.3, -0.4], [{"type": "Rigidbody2D", "mass": mass},
                                       {"type": "CircleCollider2D", "radius": 0.3, "friction": 0.4},
                                       s("Circle", [0.6, 0.6], "#4fa3ff", grad="#9fd0ff", order=14)]),
            inst("SpringWall", "Spring Wall", [3.45, -1.95])]))
    # An anvil above a standing girl: a short drop rests on her, a long one kills.
    for name, y in (("SlowAnvil", -0.54), ("FastAnvil", 3.0)):
        save(t + name, level([girl(0.0), hero(-2.8, speed=0)], [block("Divider", [-1.8, -1.5], [0.3, 2.8]),
                                                                inst("Anvil", "Anvil", [0.0, y])]))
    # The girl tied to a chair on a shelf; the chair's reach hangs down to the hero's floor.
    chair_inst = inst("Chair", "Chair", [0.4, 0.15], [{"type": "ChairItem", "girl": "tied"},
                                                      {"type": "BoxCollider2D", "size": [1.0, 3.6],
                                                       "offset": [0, -1.0], "isTrigger": True}],
                      children=[dict(girl(0.0, 0.05, tieState="CHAIR_TIED"), id="tied")])
    save(t + "ChairTwice", level([hero(-2.6), chair_inst], [
        block("Shelf", [0.4, -0.95], [2.2, 0.3])]))
    # The hero walks to the exit door; a girl waits behind a wall at the other end.
    save(t + "ExitDoor", level([hero(-1.2), girl(-3.2, speed=0)], [
        block("Divider", [-2.5, -1.5], [0.3, 2.8]),
        inst("ExitDoor", "Exit Door", [2.6, -1.8])]))
    # The same door whose end point also carries a paper roll to pick up: the door wins.
    door = strip_none(exit_door())
    door["position"] = [2.6, -1.8]
    end = door["children"][1]
    end["components"].append({"type": "DropItem", "dropType": "PAPER"})
    save(t + "ExitDoorOnPaper", level([hero(-1.2), girl(-3.2, speed=0)], [
        block("Divider", [-2.5, -1.5], [0.3, 2.8]), door]))
    # The hero dies on vanishing spikes; the key then falls on his body.
    save(t + "KeyOnDeadHero", level([hero(0.0, -1.7, speed=0)], [
        inst("Spikes", "Spikes", [0.0, -2.7], [{"type": "GroundSkipes", "isDisappear": True}]),
        inst("DoorKey", "Door Key", [0.1, 4.0], [{"type": "LockDoorKey", "_lockdoor": "lockdoor"}]),
        inst("LockDoor", "Lock Door", [2.6, -1.7])]))
    fix_ids(t + "KeyOnDeadHero")
    # The key drops into a basin of water.
    basin = [water(1.2 + 0.34 * (i % 5), -2.5 + 0.34 * (i // 5), "Water %d" % i) for i in range(15)]
    save(t + "KeyInWater", level([hero(-2.8, speed=0)], basin + [
        block("Basin Wall", [0.8, -2.2], [0.2, 1.2]),
        inst("LockDoor", "Lock Door", [-1.6, -1.7]),
        inst("DoorKey", "Door Key", [1.9, 0.5], [{"type": "LockDoorKey", "_lockdoor": "lockdoor"}])]))
    fix_ids(t + "KeyInWater")
    # The hero walks into the key on the floor; the locked door opens.
    save(t + "KeyCollected", level([hero(-2.8)], [
        inst("DoorKey", "Door Key", [-1.2, -2.6], [{"type": "LockDoorKey", "_lockdoor": "lockdoor"}]),
        inst("LockDoor", "Lock Door", [1.6, -1.7])]))
    fix_ids(t + "KeyCollected")
    # A walking girl meets a saw; a rock rolls down a slope over a standing girl and off the floor's end.
    save(t + "SawKills", level([girl(-2.4, speed=1)], [inst("SpinSaw", "Saw", [0.5, -2.4])]))
    save(t + "RockRollsOver", level([girl(0.6)], [
        block("Slope", [-1.9, -1.6], [3.6, 0.3], rotation=-24),
        inst("RollingRock", "Rolling Rock", [-3.0, -0.4])],
        floors=[block("Floor", [-0.6, -3.0], [6.8, 0.4]), block("Left Wall", [-3.8, -0.5], [0.4, 5])]))
    # A walking girl meets a toilet.
    save(t + "Toilet", level([girl(-2.4, speed=1), hero(-3.3, speed=0)], [inst("Toilet", "Toilet", [1.5, -2.3])]))


def fix_ids(rel):
    """Gives the locked door of a level the id its key names; the whole key flies into the lock."""
    path = os.path.join(ROOT, rel + '.json')
    with open(path) as f:
        doc = json.load(f)
    for o in doc["objects"]:
        if o.get("template") == "Templates/Hazards/LockDoor":
            o["id"] = "lockdoor"
            o["components"] = [{"type": "LockDoor", "objKey": "key"}]
        if o.get("template") == "Templates/Hazards/DoorKey":
            o["id"] = "key"
    save(rel, doc)


def showcase():
    """Every item of the sheet in one small level: two floors, the chair on the upper one."""
    floors = [block("Upper Floor", [-0.8, 0.2], [5.6, 0.4]), block("Lower Floor", [0, -3.0], [8.0, 0.4]),
              block("Left Wall", [-3.8, -0.5], [0.4, 8.0]), block("Right Wall", [3.8, -0.5], [0.4, 8.0]),
              block("Roof", [0, 3.6], [8.0, 0.4])]
    boom = explosion()
    boom.update(name="Explosion", active=True, position=[1.75, 1.45])
    boom.pop("id")
    tied = dict(girl(0.0, -0.13, tieState="CHAIR_TIED"), id="tied")
    items = [
        inst("Toilet", "Toilet", [-3.0, 0.85]),
        inst("Chair", "Chair", [-1.7, 1.48], [{"type": "ChairItem", "girl": "tied"}], children=[tied]),
        inst("Anvil", "Anvil", [-0.55, 0.77]),
        inst("Bomb", "Bomb", [0.55, 0.74]),
        boom,
        inst("SpinSaw", "Spin Saw", [3.0, 0.45]),
        inst("SpringWall", "Spring Wall", [-3.45, -1.95]),
        inst("RollingRock", "Rolling Rock", [-2.6, -2.3]),
        inst("DoorKey", "Door Key", [-1.6, -2.64]),
        inst("Spikes", "Spikes", [-0.3, -2.7]),
        inst("LockDoor", "Lock Door", [1.5, -1.7]),
        inst("ExitDoor", "Exit Door", [2.75, -1.8]),
    ]
    doc = level([hero(0.75, -1.985, speed=0)], items, floors=floors, camera=[0, 0.2, -10])
    # Framed for an 800x720 picture.
    doc["objects"][0]["components"][0]["orthographicSize"] = 3.75
    doc["objects"][0]["position"] = [0, 0.3, -10]
    save("Scenes/Tests/Hazards/Showcase", doc)


def main():
    clips()
    for name, make in TEMPLATES.items():
        save("Templates/Hazards/" + name, strip_none(make()))
    levels()
    showcase()


if __name__ == '__main__':
    main()
