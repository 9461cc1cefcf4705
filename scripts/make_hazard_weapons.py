#!/usr/bin/env python3
"""Writes the templates of the ropes, portals, laser duck, guns, animals, path walker and target label
(assets/Templates/Hazards/), the animals' clips and controllers, the small test levels of
assets/Scenes/Tests/Hazards/ and the picture level assets/Scenes/Showcase/HazardsWeapons.json.
The documentation picture:
  build/boltfall --headless --scene Scenes/Showcase/HazardsWeapons --frames 28 \\
      --screenshot docs/images/hazards_weapons.png"""
import json
import math
import os

from scenekit import obj, shape, sky

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
INK = "#3a2a40"


def save(path, data):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def part(name, kind, size, pos, fill, order, grad=None, outline=INK, ow=0.05, radius=0.12, **kw):
    o = obj(name, pos, [shape(kind, size, fill, grad=grad, outline=outline, ow=ow, radius=radius, order=order)])
    o.update(kw)
    return o


def qmul(a, b):
    aw, ax, ay, az = a
    bw, bx, by, bz = b
    return (aw * bw - ax * bx - ay * by - az * bz, aw * bx + ax * bw + ay * bz - az * by,
            aw * by - ax * bz + ay * bw + az * bx, aw * bz + ax * by - ay * bx + az * bw)


def aim(degrees):
    """The rotation whose forward axis points at `degrees` in the x-y plane (0 = +x)."""
    h = math.radians(degrees) / 2
    w, x, y, z = qmul((math.cos(h), 0, 0, math.sin(h)), (math.cos(math.pi / 4), 0, math.sin(math.pi / 4), 0))
    return {"quat": [round(x, 6), round(y, 6), round(z, 6), round(w, 6)]}


def burst(name, pos, count, colors, size, speed, life, order, direction=90, spread=360, gravity=(0, 0),
          looping=False, rate=0, play=False, radius=0.0, drag=0.0, over=(1, 0.3)):
    c = {"type": "ParticleEffect", "playOnAwake": play, "looping": looping, "duration": 0.5 if not looping else 1,
         "lifetime": life, "speed": speed, "size": size, "direction": direction, "spread": spread,
         "gravity": list(gravity), "startColor": colors[0], "endColor": colors[1], "sizeOverLife": list(over),
         "sortingOrder": order, "shapeRadius": radius, "drag": drag}
    if count:
        c["bursts"] = [{"time": 0, "count": count}]
    if rate:
        c["emissionRate"] = rate
    return obj(name, pos, [c])


# ---- rope ------------------------------------------------------------------------------------------

def rope_template():
    """A sack of gems hanging from a bolt in the ceiling; cut the rope and it drops. The rope lives on
    the sack, so that a sack falling into the dead zone takes its rope along."""
    return obj("Rope", [0, 0], children=[
        obj("Holder", [0, 0], [{"type": "Rigidbody2D", "id": "holderBody", "bodyType": "Static"}], id="holder",
            children=[part("Plate", "RoundedRectangle", [0.7, 0.22], [0, 0.12, 0.05], "#9ea3b5", 9, grad="#d9dbe4",
                           radius=0.08),
                      part("Ring", "Circle", [0.36, 0.36], [0, 0], "#d9dbe4", 11, grad="#9ea3b5", ow=0.07)]),
        obj("Weight", [0, -2.2], [
            {"type": "Rigidbody2D", "fixedRotation": True, "mass": 2},
            {"type": "CircleCollider2D", "radius": 0.45},
            {"type": "DistanceJoint2D", "id": "joint", "connectedBody": "holderBody", "maxDistanceOnly": True},
            {"type": "RopeItem", "ropeLine": "line", "holder": "holder", "item": "weight", "distanceJoint": "joint"},
            {"type": "LineRenderer", "id": "line", "startWidth": 0.13, "endWidth": 0.11, "startColor": "#8a5a34",
             "endColor": "#b07a45", "sortingOrder": 10},
        ], id="weight", children=[
            part("Sack", "Circle", [0.95, 0.9], [0, -0.05], "#c98a4b", 12, grad="#e9b77a", ow=0.07),
            part("Neck", "RoundedRectangle", [0.34, 0.2], [0, 0.42], "#a86d36", 13, radius=0.08),
            part("Tie", "RoundedRectangle", [0.44, 0.08], [0, 0.36], "#6b3f1d", 14, outline=None, radius=0.04),
            part("Gem", "Circle", [0.32, 0.32], [0.05, -0.1], "#6fd3ff", 14, grad="#d6f4ff", ow=0.04),
            part("Shine", "Circle", [0.16, 0.12], [-0.22, 0.12], "#ffffff90", 14, outline=None),
        ]),
    ])


# ---- portals ---------------------------------------------------------------------------------------

def portal_template(name, rim, glow, core):
    """One portal: a glowing oval ring with a swirling core; `activeFX` bursts when someone goes through."""
    return obj(name, [0, 0], [
        {"type": "PortalItem", "activeFX": "fx"},
        {"type": "BoxCollider2D", "isTrigger": True, "size": [0.5, 1.4]},
    ], children=[
        obj("Glow", [0, 0, 0.05], [shape("Circle", [1.5, 2.1], glow + "70", soft=0.5, order=6)]),
        obj("Core", [0, 0], [shape("Circle", [0.9, 1.5], core, grad="#ffffff", order=7, soft=0.06)]),
        obj("Rim", [0, 0], [shape("Circle", [1.1, 1.7], "#00000000", outline=rim, ow=0.16, order=8)]),
        obj("Rim Edge", [0, 0], [shape("Circle", [1.2, 1.8], "#00000000", outline=INK, ow=0.05, order=8)]),
        burst("Swirl", [0, 0], 0, [core + "d0", glow + "00"], [0.1, 0.2], [0.3, 0.8], [0.6, 1.0], 9,
              looping=True, rate=14, play=True, radius=0.45, over=(1, 0.2)),
        obj("FX", [0, 0], [{"type": "ParticleEffect", "id": "fx", "playOnAwake": False, "duration": 0.4,
                            "bursts": [{"time": 0, "count": 26}], "lifetime": [0.3, 0.6], "speed": [2, 4.5],
                            "size": [0.14, 0.3], "spread": 360, "drag": 3, "startColor": "#ffffff",
                            "endColor": glow + "00", "sizeOverLife": [1, 0.2], "sortingOrder": 46}],
            children=[obj("Flash", [0, 0], [{"type": "ParticleEffect", "playOnAwake": False, "duration": 0.1,
                                             "bursts": [{"time": 0, "count": 1}], "lifetime": [0.25, 0.25],
                                             "speed": [0, 0], "size": [1.4, 1.4], "startColor": core + "c0",
                                             "endColor": glow + "00", "sizeOverLife": [0.6, 1.6],
                                             "sortingOrder": 45}])]),
    ])


# ---- laser duck ------------------------------------------------------------------------------------

def laser_duck_template():
    """A rubber duck with a red visor that shoots a beam out of its visor."""
    return obj("Laser Duck", [0, 0], [
        {"type": "Rigidbody2D", "bodyType": "Kinematic"},
        {"type": "BoxCollider2D", "size": [1.0, 0.9], "offset": [0, 0.05]},
        {"type": "LaserDuck", "rayLine": "beam", "glowLine": "glow", "display": "aim", "eyePoint": "eye",
         "deadFXPoint": "dfx", "sparkFX": "sparks"},
    ], layer="Obstacle", children=[
        obj("Model", [0, 0], children=[
            part("Shadow", "Circle", [1.1, 0.25], [0.05, -0.45, 0.05], "#2b1d4a40", 19, outline=None),
            part("Tail", "Circle", [0.34, 0.3], [-0.5, 0.05], "#ffd23f", 20, grad="#ffe98a"),
            part("Body", "Circle", [1.1, 0.78], [0, -0.08], "#ffd23f", 21, grad="#ffe98a", ow=0.06),
            part("Wing", "Circle", [0.5, 0.34], [-0.08, -0.1], "#f5b82e", 22, grad="#ffd23f", ow=0.04),
            part("Head", "Circle", [0.6, 0.6], [0.22, 0.34], "#ffd23f", 23, grad="#ffe98a", ow=0.06),
            part("Beak", "RoundedRectangle", [0.36, 0.16], [0.56, 0.26], "#ff8c2b", 24, grad="#ffb35c",
                 radius=0.08),
            part("Visor", "RoundedRectangle", [0.5, 0.16], [0.3, 0.42], "#e8284d", 25, grad="#ff6b86",
                 radius=0.06),
            part("Lens", "Circle", [0.14, 0.14], [0.48, 0.42], "#fff2f4", 26, outline=None),
            part("Cheek", "Circle", [0.12, 0.08], [0.16, 0.24], "#ff8a9a90", 24, outline=None),
        ]),
        obj("Eye", [0.56, 0.42], id="eye"),
        obj("Aim", [0, 0], id="aim", rotation=aim(0)),
        obj("DeadFX", [0, 0.2], id="dfx"),
        obj("Beam", [0, 0], [{"type": "LineRenderer", "id": "beam", "startWidth": 0.08, "endWidth": 0.08,
                              "startColor": "#ffffff", "endColor": "#ffe3ea", "sortingOrder": 45}]),
        obj("Glow", [0, 0], [{"type": "LineRenderer", "id": "glow", "startWidth": 0.34, "endWidth": 0.3,
                              "startColor": "#ff2d5580", "endColor": "#ff5c8a60", "sortingOrder": 44}]),
        obj("Sparks", [0, 0], [{"type": "ParticleEffect", "id": "sparks", "playOnAwake": False, "looping": True,
                                "emissionRate": 45, "lifetime": [0.15, 0.35], "speed": [2, 4.5],
                                "size": [0.07, 0.15], "spread": 360, "gravity": [0, -6],
                                "startColor": "#fff3b0", "endColor": "#ff3d5a00", "sizeOverLife": [1, 0.3],
                                "sortingOrder": 47}],
            children=[burst("Glow", [0, 0], 0, ["#ff6b8670", "#ff2d5500"], [0.5, 0.7], [0, 0], [0.2, 0.3], 46,
                            looping=True, rate=12, over=(1, 1.4))]),
    ])


# ---- guns ------------------------------------------------------------------------------------------

def gun_template(kind):
    """A squat cannon on a stand, its badge above it; the flame or the ice blast shows when it fires."""
    fire = kind == "fire"
    barrel, light, ring = ("#d8402f", "#ff7a5c", "#8a1f14") if fire else ("#2f8fd8", "#7ad0ff", "#14508a")
    comp = {"type": "FireGun" if fire else "FreezeGun", "tfCheckingPoint": "muzzle", "tfIcon": "icon"}
    children = [
        part("Stand", "RoundedRectangle", [0.5, 0.5], [-0.15, -0.35], "#6b6a85", 18, grad="#8d8aa6", radius=0.1),
        part("Wheel", "Circle", [0.46, 0.46], [-0.15, -0.5], "#3b3a4f", 19, grad="#6b6a85", ow=0.06),
        part("Barrel", "RoundedRectangle", [1.2, 0.5], [0.1, 0], "#" + barrel[1:], 20, grad=light, radius=0.2,
             ow=0.06),
        part("Ring", "RoundedRectangle", [0.14, 0.6], [0.62, 0], ring, 21, radius=0.05),
        part("Back", "Circle", [0.5, 0.5], [-0.45, 0], ring, 19, ow=0.05),
        obj("Muzzle", [0.75, 0], id="muzzle"),
        obj("Icon", [-0.05, 0.62], id="icon", children=[
            part("Badge", "Circle", [0.46, 0.46], [0, 0], "#ffffff", 22, grad="#f2f2f7", ow=0.05),
            *([part("Flame", "Circle", [0.22, 0.28], [0, -0.02], "#ff7a2b", 23, grad="#ffd23f", outline=None),
               part("Core", "Circle", [0.1, 0.14], [0, -0.04], "#fff2a8", 24, outline=None)] if fire else
              [part("Flake", "RoundedRectangle", [0.3, 0.06], [0, 0], "#3aa8ff", 23, outline=None, radius=0.03),
               part("Flake 2", "RoundedRectangle", [0.3, 0.06], [0, 0], "#3aa8ff", 23, outline=None, radius=0.03,
                    rotation=60),
               part("Flake 3", "RoundedRectangle", [0.3, 0.06], [0, 0], "#3aa8ff", 23, outline=None, radius=0.03,
                    rotation=-60)]),
        ]),
    ]
    if fire:
        comp["objFire"] = "flame"
        children.append(obj("Flame", [0.85, 0], id="flame", children=[
            burst("Fire", [0, 0], 0, ["#fff2a8", "#ff3d1f00"], [0.3, 0.55], [6, 8], [0.25, 0.4], 48, direction=0,
                  spread=14, looping=True, rate=90, play=True, over=(0.6, 1.8)),
            burst("Smoke", [0.6, 0.1], 0, ["#6b6a8560", "#3b3a4f00"], [0.4, 0.7], [2, 3], [0.4, 0.7], 47,
                  direction=20, spread=30, looping=True, rate=12, play=True, over=(0.6, 2)),
            obj("Tongue", [0.9, 0], [shape("Capsule", [1.9, 0.5], "#ff8c2bd0", grad="#fff2a8", angle=180, order=46,
                                           soft=0.12)]),
        ]))
    else:
        comp["objFreeze"] = "blast"
        comp["objFreezeFX"] = "iceFX"
        children.append(obj("Ice Blast", [0.85, 0], id="blast", children=[
            burst("Frost", [0, 0], 0, ["#ffffff", "#7ad0ff00"], [0.2, 0.4], [6, 8], [0.25, 0.4], 48, direction=0,
                  spread=12, looping=True, rate=80, play=True, over=(0.6, 1.6)),
            obj("Beam", [0.9, 0], [shape("Capsule", [1.9, 0.42], "#bfeaffd0", grad="#ffffff", angle=180, order=46,
                                         soft=0.12)]),
        ]))
        children.append(obj("Ice FX", [0, 0], id="iceFX", children=[
            part("Block", "RoundedRectangle", [1.0, 1.9], [0, -0.85], "#bfeaff90", 38, grad="#ffffffa0",
                 outline="#5fa8d3", ow=0.05, radius=0.2),
            part("Shine", "RoundedRectangle", [0.12, 1.2], [-0.3, -0.7], "#ffffffb0", 39, outline=None, radius=0.06,
                 rotation=8),
            burst("Sparkle", [0, -0.3], 0, ["#ffffff", "#bfeaff00"], [0.08, 0.16], [0.3, 0.8], [0.4, 0.7], 40,
                  looping=True, rate=16, play=True, radius=0.5),
        ]))
    return obj("Fire Gun" if fire else "Freeze Gun", [0, 0], [comp], children=children)


# ---- animals ---------------------------------------------------------------------------------------

def animal_model(bear):
    fur, fur2 = ("#9a6234", "#c48a55") if bear else ("#ff9a2e", "#ffc163")
    belly = "#f1d2a8" if bear else "#fff1de"
    parts = [
        part("Tail", "Capsule", [0.16, 0.5] if not bear else [0.2, 0.2], [-0.62, 0.05], fur, 20, grad=fur2,
             rotation=40 if not bear else 0),
        part("Leg BL", "RoundedRectangle", [0.2, 0.38], [-0.38, -0.36], fur, 21, grad=fur2, radius=0.08),
        part("Leg FL", "RoundedRectangle", [0.2, 0.38], [0.3, -0.36], fur, 21, grad=fur2, radius=0.08),
        part("Torso", "Circle", [1.3, 0.75], [0, -0.02], fur, 22, grad=fur2, ow=0.06, id="torso"),
        part("Belly", "Circle", [0.8, 0.36], [0.05, -0.16], belly, 23, outline=None),
        part("Leg BR", "RoundedRectangle", [0.2, 0.36], [-0.24, -0.38], fur, 24, grad=fur2, radius=0.08),
        part("Leg FR", "RoundedRectangle", [0.2, 0.36], [0.44, -0.38], fur, 24, grad=fur2, radius=0.08),
    ]
    if not bear:
        parts += [part("Stripe %d" % i, "RoundedRectangle", [0.07, 0.34], [x, 0.1], "#4a2d1a", 24, outline=None,
                       radius=0.03, rotation=r) for i, (x, r) in enumerate([(-0.32, 10), (-0.1, 0), (0.12, -10)])]
    head = [
        part("Ear L", "Circle" if bear else "RoundedRectangle", [0.24, 0.24], [-0.2, 0.26], fur, 25, grad=fur2,
             radius=0.05, rotation=0 if bear else 20),
        part("Ear R", "Circle" if bear else "RoundedRectangle", [0.24, 0.24], [0.2, 0.26], fur, 25, grad=fur2,
             radius=0.05, rotation=0 if bear else -20),
        part("Face", "Circle", [0.72, 0.64], [0, 0], fur, 26, grad=fur2, ow=0.06),
        part("Muzzle", "Circle", [0.38, 0.26], [0, -0.12], belly, 27, outline=None),
        part("Nose", "Circle", [0.12, 0.08], [0, -0.06], "#3a2a40", 28, outline=None),
        part("Eye L", "Circle", [0.09, 0.11], [-0.13, 0.07], "#2b1d2e", 28, outline=None),
        part("Eye R", "Circle", [0.09, 0.11], [0.13, 0.07], "#2b1d2e", 28, outline=None),
        part("Shine L", "Circle", [0.03, 0.03], [-0.12, 0.09], "#ffffff", 29, outline=None),
        part("Shine R", "Circle", [0.03, 0.03], [0.14, 0.09], "#ffffff", 29, outline=None),
        part("Brow L", "RoundedRectangle", [0.12, 0.03], [-0.13, 0.17], "#3a2a30", 28, outline=None, radius=0.01,
             rotation=-18),
        part("Brow R", "RoundedRectangle", [0.12, 0.03], [0.13, 0.17], "#3a2a30", 28, outline=None, radius=0.01,
             rotation=18),
        part("Mouth", "RoundedRectangle", [0.14, 0.04], [0, -0.2], "#8a2b3a", 28, outline=None, radius=0.02),
    ]
    if not bear:
        head += [part("Mark %d" % i, "RoundedRectangle", [0.05, 0.14], [x, 0.24], "#4a2d1a", 27, outline=None,
                      radius=0.02) for i, x in enumerate([-0.08, 0.0, 0.08])]
    parts.append(obj("Head", [0.55, 0.3], children=head))
    return obj("Model", [0, 0], children=parts)


def animal_template(bear):
    name = "Bear" if bear else "Tiger"
    # The model is drawn from the side, facing +x. The display is what the animal turns towards its
    # prey; the facing views undo that turn on the view below it and draw it as a squash (mirrored
    # when it looks towards -x), so that the flat model never turns edge-on. The clips move the
    # model inside the view, so the animation controller sits on the view.
    view = {"name": "View", "id": "view", "position": [0, 0], "components": [
        {"type": "Animator", "id": "anim", "controller": "Controllers/Animals/" + name},
        {"type": "HumanAnimationCatcher"}], "children": [animal_model(bear)]}
    display = {"name": "Display", "id": "display", "position": [0, 0], "components": [
        {"type": "FacingViews", "content": "view"}], "children": [view]}
    return {"name": name, "layer": "Character", "components": [
        {"type": "Rigidbody2D", "id": "rb", "fixedRotation": True},
        {"type": "BoxCollider2D", "size": [1.3, 1.1], "isTrigger": True},
        {"type": name, "body": "rb", "leftPosition": "sightL", "rightPosition": "sightR", "animator": "anim",
         "deadFXPoint": "fx", "groundCheckCol": "groundCol", "deadCol": "deadCol", "display": "display",
         "speed": 1, "startSpeed": 0.5, "meshRenderer": "torso",
         "ANIMAL_ROAR": "SFX_METALBEAR" if bear else "SFX_METALTIGER"}],
        "children": [
            {"name": "Feet", "layer": "Ghost", "position": [0, 0], "components": [
                {"type": "BoxCollider2D", "id": "groundCol", "size": [1.0, 1.1], "offset": [0, 0], "friction": 0},
                {"type": "BoxCollider2D", "id": "deadCol", "size": [1.3, 0.3], "offset": [0, -0.4],
                 "friction": 0.8, "enabled": False}]},
            {"name": "SightLeft", "id": "sightL", "position": [-0.8, 0.2]},
            {"name": "SightRight", "id": "sightR", "position": [0.8, 0.2]},
            {"name": "DeadFX", "id": "fx", "position": [0, 0.3]},
            display]}


def animal_clips():
    def clip(name, length, loop, curves, events=()):
        save("Animations/Animals/%s.json" % name, {"type": "AnimationClip", "length": length, "loop": loop,
                                                   "curves": curves, "events": list(events)})

    def keys(path, prop, pairs):
        return {"path": path, "property": prop, "interpolation": "linear",
                "keys": [{"time": t, "value": v} for t, v in pairs]}

    clip("Idle", 1.4, True, [keys("Model", "scale", [(0, [1, 1]), (0.7, [1.02, 0.97]), (1.4, [1, 1])]),
                             keys("Model/Head", "rotation", [(0, 0), (0.7, 4), (1.4, 0)])])
    legs = [keys("Model/Leg " + n, "rotation", [(0, a), (0.2, -a), (0.4, a)])
            for n, a in (("FL", 20), ("BR", 20), ("FR", -20), ("BL", -20))]
    clip("Walk", 0.4, True, legs + [keys("Model", "position", [(0, [0, 0]), (0.1, [0, 0.05]), (0.2, [0, 0]),
                                                             (0.3, [0, 0.05]), (0.4, [0, 0])])])
    clip("Run", 0.26, True, [keys("Model/Leg " + n, "rotation", [(0, a), (0.13, -a), (0.26, a)])
                             for n, a in (("FL", 35), ("BR", 35), ("FR", -35), ("BL", -35))]
         + [keys("Model", "rotation", [(0, -4), (0.13, 4), (0.26, -4)])])
    # The pounce: a crouch, the leap forward with the jaws open, and the bite at 0.35 s.
    clip("Attack", 0.7, False, [
        keys("Model", "position", [(0, [0, 0]), (0.15, [-0.1, -0.08]), (0.35, [0.35, 0.2]), (0.7, [0, 0])]),
        keys("Model", "rotation", [(0, 0), (0.15, 6), (0.35, -12), (0.7, 0)]),
        keys("Model/Head", "scale", [(0, [1, 1]), (0.35, [1.18, 1.18]), (0.7, [1, 1])]),
        keys("Model/Head/Mouth", "scale", [(0, [1, 1]), (0.3, [1.3, 4]), (0.4, [1, 1])])],
        [{"time": 0.35, "function": "OnAttackHitEvent"}])
    clip("Die", 0.8, False, [keys("Model", "rotation", [(0, 0), (0.5, 180)]),
                             keys("Model", "position", [(0, [0, 0]), (0.5, [0, -0.1])])])


def animal_controller(name):
    m = {"idle": "Idle", "walk": "Walk", "run": "Run", "attack": "Attack", "die": "Die", "panic": "Run",
         "detect": "Idle", "pain": "Die", "win": "Idle", "tieUp": "Idle", "tieChair": "Idle"}
    states = [{"name": t[0].upper() + t[1:], "clip": "Animations/Animals/" + c} for t, c in m.items()]
    save("Controllers/Animals/%s.json" % name, {
        "type": "AnimatorController", "parameters": [{"name": t, "type": "trigger"} for t in m],
        "defaultState": "Idle", "states": states,
        "anyState": [{"to": t[0].upper() + t[1:], "conditions": [{"parameter": t}], "canTransitionToSelf": True}
                     for t in m]})


# ---- path walker and target label ------------------------------------------------------------------

def walker_model():
    """A round little chick that waddles along its path."""
    return obj("Chick", [0, 0], id="chick", components=[
        {"type": "Animator", "id": "walkerAnim", "controller": "Controllers/Hazards/Walker"}], children=[
        obj("Body", [0, 0], children=[
            part("Shadow", "Circle", [0.7, 0.16], [0, -0.42, 0.05], "#2b1d4a40", 19, outline=None),
            part("Foot L", "RoundedRectangle", [0.18, 0.08], [-0.1, -0.38], "#ff8c2b", 20, outline=None, radius=0.04),
            part("Foot R", "RoundedRectangle", [0.18, 0.08], [0.12, -0.38], "#ff8c2b", 20, outline=None, radius=0.04),
            part("Round", "Circle", [0.74, 0.74], [0, -0.02], "#ffe066", 21, grad="#fff3b0", ow=0.06),
            part("Wing", "Circle", [0.28, 0.2], [-0.2, -0.08], "#ffd23f", 22, outline=None),
            part("Eye L", "Circle", [0.08, 0.1], [-0.1, 0.1], "#2b1d2e", 23, outline=None),
            part("Eye R", "Circle", [0.08, 0.1], [0.12, 0.1], "#2b1d2e", 23, outline=None),
            part("Beak", "Circle", [0.14, 0.1], [0.01, -0.01], "#ff8c2b", 23, outline=None),
            part("Tuft", "Circle", [0.14, 0.18], [0, 0.38], "#ffd23f", 20, outline=None),
        ])])


def walker_controller():
    def keys(path, prop, pairs):
        return {"path": path, "property": prop, "interpolation": "linear",
                "keys": [{"time": t, "value": v} for t, v in pairs]}
    save("Animations/Hazards/WalkerIdle.json", {"type": "AnimationClip", "length": 1.2, "loop": True, "curves": [
        keys("Body", "scale", [(0, [1, 1]), (0.6, [1.03, 0.97]), (1.2, [1, 1])])], "events": []})
    save("Animations/Hazards/WalkerWalk.json", {"type": "AnimationClip", "length": 0.4, "loop": True, "curves": [
        keys("Body", "rotation", [(0, -8), (0.2, 8), (0.4, -8)]),
        keys("Body", "position", [(0, [0, 0]), (0.1, [0, 0.06]), (0.2, [0, 0]), (0.3, [0, 0.06]), (0.4, [0, 0])])],
        "events": []})
    save("Controllers/Hazards/Walker.json", {
        "type": "AnimatorController", "parameters": [{"name": "walk", "type": "trigger"},
                                                     {"name": "idle", "type": "trigger"}],
        "defaultState": "Idle", "states": [{"name": "Idle", "clip": "Animations/Hazards/WalkerIdle"},
                                           {"name": "Walk", "clip": "Animations/Hazards/WalkerWalk"}],
        "anyState": [{"to": "Walk", "conditions": [{"parameter": "walk"}]},
                     {"to": "Idle", "conditions": [{"parameter": "idle"}]}]})


def path_walker(name, start, points, loop=False, wait=False, wait_time=0.5, speed=1.0, pid="path"):
    """A chick walking a path that starts at `start` and runs through `points` (relative to it)."""
    return obj(name, [0, 0], [{"type": "CharacterMoving", "path": pid, "display": pid + "Chick",
                               "animator": pid + "Anim"}], children=[
        obj("Path", start, [{"type": "MovingPath", "baseSpeed": speed, "isLoop": loop, "isWaitAtTheEnd": wait,
                             "waitTime": wait_time}], id=pid,
            children=[obj("Point %d" % (i + 1), p) for i, p in enumerate(points)]),
        chick_display(walker_model(), start, pid),
    ])


def chick_display(model, start, pid):
    """The walker turns the chick towards where it goes; the chick is drawn flat from the side, so
    its facing views undo that turn on the view below and mirror it instead (a flat picture turned
    a quarter round would vanish edge-on). The clips move the body inside the view."""
    view = obj("View", [0, 0], [{"type": "Animator", "id": pid + "Anim", "controller": "Controllers/Hazards/Walker"}],
               id=pid + "View", children=model["children"])
    return dict(model, position=start, id=pid + "Chick", components=[{"type": "FacingViews", "content": pid + "View"}],
                children=[view])


def target_label_template():
    """The progress pill "1/4" over the level: pops in when it changes and shrinks away two seconds later."""
    def keys(path, prop, pairs):
        return {"path": path, "property": prop, "interpolation": "linear",
                "keys": [{"time": t, "value": v} for t, v in pairs]}
    save("Animations/Hazards/TargetLabelShow.json", {"type": "AnimationClip", "length": 0.3, "loop": False,
                                                     "curves": [keys("Pill", "scale", [(0, 0.001), (0.2, 1.15),
                                                                                       (0.3, 1.0)])], "events": []})
    save("Animations/Hazards/TargetLabelHide.json", {"type": "AnimationClip", "length": 0.2, "loop": False,
                                                     "curves": [keys("Pill", "scale", [(0, 1.0), (0.2, 0.001)])],
                                                     "events": []})
    save("Animations/Hazards/TargetLabelHidden.json", {"type": "AnimationClip", "length": 0.1, "loop": False,
                                                       "curves": [keys("Pill", "scale", [(0, 0.001), (0.1, 0.001)])],
                                                       "events": []})
    save("Controllers/Hazards/TargetLabel.json", {
        "type": "AnimatorController", "parameters": [{"name": "show", "type": "trigger"},
                                                     {"name": "hide", "type": "trigger"}],
        "defaultState": "Hidden", "states": [{"name": "Hidden", "clip": "Animations/Hazards/TargetLabelHidden"},
                                             {"name": "Show", "clip": "Animations/Hazards/TargetLabelShow"},
                                             {"name": "Hide", "clip": "Animations/Hazards/TargetLabelHide"}],
        "anyState": [{"to": "Show", "conditions": [{"parameter": "show"}]},
                     {"to": "Hide", "conditions": [{"parameter": "hide"}]}]})
    return {"name": "Target Label", "components": [
        {"type": "Canvas", "sortingOrder": 50},
        {"type": "Animator", "id": "labelAnim", "controller": "Controllers/Hazards/TargetLabel"},
        {"type": "TargetUpdater", "content": "count", "animator": "labelAnim", "maxTarget": 4}],
        "children": [{"name": "Pill", "scale": [0.001, 0.001, 1], "components": [
            {"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 0.5],
             "anchoredPosition": [0, -190], "sizeDelta": [300, 120]},
            {"type": "UiShape", "color": "#2B2B36E0", "cornerRadius": 60, "outlineWidth": 5,
             "outlineColor": "#FFFFFF", "raycastTarget": False}], "children": [
            {"name": "Heart", "components": [
                {"type": "RectTransform", "anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "pivot": [0.5, 0.5],
                 "anchoredPosition": [62, 0], "sizeDelta": [64, 64]},
                {"type": "UiShape", "shape": "Circle", "color": "#FF4D7A", "gradient": True, "gradientColor": "#FF9CC6",
                 "outlineWidth": 4, "outlineColor": "#FFFFFF", "raycastTarget": False}]},
            {"name": "Count", "id": "count", "components": [
                {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "anchoredPosition": [38, 0],
                 "sizeDelta": [-116, 0]},
                {"type": "TextLabel", "text": "0/4", "fontSize": 64, "color": "#FFFFFF", "alignment": "Center",
                 "verticalAlignment": "Middle", "outline": True, "outlineWidth": 3, "outlineColor": "#00000060",
                 "raycastTarget": False}]}]}]}


# ---- write the templates ---------------------------------------------------------------------------

save("Templates/Hazards/Rope.json", rope_template())
save("Templates/Hazards/PortalA.json", portal_template("Portal A", "#ff8c2b", "#ffb35c", "#ffd9a0"))
save("Templates/Hazards/PortalB.json", portal_template("Portal B", "#3aa8ff", "#7ad0ff", "#c4ecff"))
save("Templates/Hazards/LaserDuck.json", laser_duck_template())
save("Templates/Hazards/FireGun.json", gun_template("fire"))
save("Templates/Hazards/FreezeGun.json", gun_template("freeze"))
save("Templates/Hazards/Tiger.json", animal_template(False))
save("Templates/Hazards/Bear.json", animal_template(True))
animal_clips()
animal_controller("Tiger")
animal_controller("Bear")
walker_controller()
save("Templates/Hazards/PathWalker.json", path_walker("Path Walker", [-1.5, 0], [[3, 0]]))
save("Templates/Hazards/TargetLabel.json", target_label_template())


# ---- levels ----------------------------------------------------------------------------------------

PIN_BODY, OBSTACLE, INPUT_SURFACE = 8, 9, 15


def block(name, pos, size):
    return obj(name, pos, [{"type": "BoxCollider2D", "size": size},
                           shape("RoundedRectangle", size, "#8d8aa6", grad="#bdbad2", outline="#4b4766", ow=0.07,
                                 radius=0.16, order=4)], layer="Ground")


def level(chars, extra=(), floors=None, pins=(), camera_y=0.0, size=8.0, cutter=False):
    """A level in a stone chamber: floor and walls unless `floors` says otherwise, the controller with
    its characters and pins, a dead zone below, and pointer input for pins, mirrors and the cutter."""
    objs = [obj("Main Camera", [0, camera_y, -10], [{"type": "Camera", "orthographicSize": size,
                                                     "backgroundColor": "#9ed8ec",
                                                     "eventMask": (1 << PIN_BODY) | (1 << OBSTACLE) |
                                                     (1 << INPUT_SURFACE)}], tag="MainCamera"),
            *sky()]
    objs += floors if floors is not None else [block("Floor", [0, -3.0], [8.0, 0.4]),
                                               block("Left Wall", [-3.8, -0.5], [0.4, 5]),
                                               block("Right Wall", [3.8, -0.5], [0.4, 5])]
    objs += list(extra)
    game = {"type": "Game", "id": "game", "charactersParent": "chars", "pinsParent": "pins",
            "hitFXTemplate": "Templates/Effects/HitFX", "smokeFXTemplate": "Templates/Effects/SmokeFX",
            "explosionFXTemplate": "Templates/Effects/ExplosionFX"}
    if cutter:
        game["cutterObj"] = "Templates/Level/CutterTrail"
    objs.append(obj("Level", [0, 0], [game], id="level", children=[
        obj("Characters", [0, 0], id="chars", children=list(chars)),
        obj("Pins", [0, 0], id="pins", children=list(pins))]))
    objs.append(obj("Dead Zone", [0, -9], [{"type": "BoxCollider2D", "size": [30, 2], "isTrigger": True}],
                    layer="DeadZone"))
    if cutter:
        objs.append({"name": "InputSurface", "template": "Templates/Level/InputSurface", "components": [
            {"type": "EventTrigger",
             "press": [{"target": "level", "component": "Game", "method": "OnPointerDown"}],
             "drag": [{"target": "level", "component": "Game", "method": "OnDrag"}],
             "release": [{"target": "level", "component": "Game", "method": "OnPointerUp"}]}]})
    return {"objects": objs}


def figure(kind, name, x, y=-1.985, **fields):
    o = {"name": name, "template": "Templates/Characters/" + kind, "position": [x, y]}
    if fields:
        o["components"] = [{"type": "Zombie" if kind == "Hero" else "Human", **fields}]
    return o


def animal(kind, name, x, y=-2.25, **fields):
    o = {"name": name, "template": "Templates/Hazards/" + kind, "position": [x, y]}
    if fields:
        o["components"] = [{"type": kind, **fields}]
    return o


def pin(name, x, y, rotation, target, pid):
    return {"name": name, "template": "Templates/Pins/Pin", "position": [x, y], "rotation": rotation, "id": pid,
            "components": [{"type": "Pin", "targetPoint": target}]}


T = "Scenes/Tests/Hazards/"

# A girl hanging from a rope over the floor: the cut unties her and she drops.
save(T + "RopeHangingGirl.json", level(
    [{"name": "Girl", "template": "Templates/Characters/Girl", "position": [0, 0.4], "id": "girl",
      "components": [{"type": "Human", "tieState": "HANGING_TIED"},
                     {"type": "DistanceJoint2D", "id": "girlJoint", "connectedBody": "hookBody",
                      "maxDistanceOnly": True}]},
     figure("Hero", "Hero", -2.8, speed=0)],
    [obj("Hook", [0, 3.2], [{"type": "Rigidbody2D", "id": "hookBody", "bodyType": "Static"},
                            shape("Circle", [0.36, 0.36], "#d9dbe4", grad="#9ea3b5", outline="#4b4766", ow=0.07,
                                  order=11)], id="hook"),
     obj("Rope", [0, 0], [{"type": "RopeItem", "ropeLine": "ropeLine", "holder": "hook", "item": "girl",
                           "distanceJoint": "girlJoint",
                           "RopeCutEvent": [{"target": "girl", "component": "Human", "method": "TriggerUnTie"}]},
                          {"type": "LineRenderer", "id": "ropeLine", "startWidth": 0.12, "endWidth": 0.12,
                           "startColor": "#8a5a34", "endColor": "#b07a45", "sortingOrder": 10}])],
    cutter=True))

# A sack on a rope over the open void: once cut it falls into the dead zone.
save(T + "RopeOverVoid.json", level([], [{"name": "Sack", "template": "Templates/Hazards/Rope", "position": [0, 4]}],
                                    floors=[], cutter=True))

# The hero walks right through portal A, comes out of B and walks on to the wall; walking back he
# enters B and is sent to A.
save(T + "PortalWalk.json", level(
    [figure("Hero", "Hero", -3.0)],
    [obj("Portals", [0, 0], [{"type": "PortalLinker", "portalA": "pa", "portalB": "pb"}], children=[
        {"name": "Portal A", "template": "Templates/Hazards/PortalA", "position": [-1.2, -2.0], "id": "pa"},
        {"name": "Portal B", "template": "Templates/Hazards/PortalB", "position": [1.8, -2.0], "id": "pb"}])]))

# Two heroes a unit apart take the same portals, each on his own record.
save(T + "PortalTwoWalkers.json", level(
    [figure("Hero", "Hero A", -3.0), figure("Hero", "Hero B", -2.0)],
    [obj("Portals", [0, 0], [{"type": "PortalLinker", "portalA": "pa", "portalB": "pb"}], children=[
        {"name": "Portal A", "template": "Templates/Hazards/PortalA", "position": [-1.2, -2.0], "id": "pa"},
        {"name": "Portal B", "template": "Templates/Hazards/PortalB", "position": [1.8, -2.0], "id": "pb"}])]))

# A fire (or freeze) gun aiming right through a vertical pin at two girls standing in line.
for kind in ("Fire", "Freeze"):
    save(T + kind + "GunBehindPin.json", level(
        [figure("Girl", "Girl A", 0.6), figure("Girl", "Girl B", 2.4)],
        [{"name": "Gun", "template": "Templates/Hazards/%sGun" % kind, "position": [-2.8, -1.8]},
         obj("Pin Target", [-1.2, 2.8], id="pinTarget")],
        pins=[pin("Gate", -1.2, -1.7, 90, "pinTarget", "gate")]))

# The fire gun behind the pin aims at a bomb, with a girl behind it. Guns see bombs on the obstacle layer.
save(T + "GunShootsBomb.json", level(
    [figure("Girl", "Girl", 2.4)],
    [{"name": "Gun", "template": "Templates/Hazards/FireGun", "position": [-2.8, -2.45]},
     {"name": "Bomb", "template": "Templates/Hazards/Bomb", "position": [0.6, -2.45], "layer": "Obstacle"},
     obj("Pin Target", [-1.2, 2.8], id="pinTarget")],
    pins=[pin("Gate", -1.2, -1.7, 90, "pinTarget", "gate")]))

# The laser duck on the left; two girls stand in line before the right wall.
save(T + "LaserLine.json", level(
    [figure("Girl", "Girl A", 0.2), figure("Girl", "Girl B", 1.6)],
    [{"name": "Duck", "template": "Templates/Hazards/LaserDuck", "position": [-2.8, -2.35]}]))

# The duck's beam meets a mirror that turns it up, onto a second duck above.
save(T + "LaserMirrorDuck.json", level(
    [], [{"name": "Duck", "template": "Templates/Hazards/LaserDuck", "position": [-2.8, -2.35]},
         {"name": "Mirror", "template": "Templates/Pins/Mirror", "position": [1.2, -1.93], "id": "mirror"},
         {"name": "Other Duck", "template": "Templates/Hazards/LaserDuck", "position": [1.2, 1.0]}]))

# A mirror square to the beam sends it back to the duck that shot it.
save(T + "LaserBackToDuck.json", level(
    [], [{"name": "Duck", "template": "Templates/Hazards/LaserDuck", "position": [-2.8, -2.35]},
         {"name": "Mirror", "template": "Templates/Pins/Mirror", "position": [1.2, -1.93], "rotation": 45,
          "id": "mirror"}]))

# A tiger and its prey (or its match, or its master) meeting on the floor; both drop in so that they
# look around when they land.
for scene, a, b in (("TigerAndGirl", animal("Tiger", "Tiger", -2.4, -1.9), figure("Girl", "Girl", 1.8)),
                    ("TwoTigers", animal("Tiger", "Tiger A", -2.4, -1.9),
                     animal("Tiger", "Tiger B", 2.2, -1.9, direction=[-1, 0])),
                    ("BearAndTiger", animal("Bear", "Bear", -2.4, -1.9),
                     animal("Tiger", "Tiger", 2.2, -1.9, direction=[-1, 0]))):
    save(T + scene + ".json", level([a, b]))

# Chicks on paths: one loops round a triangle, one goes back and forth pausing at the ends.
save(T + "MovingPaths.json", {"objects": [
    obj("Main Camera", [0, 0, -10], [{"type": "Camera", "orthographicSize": 5, "backgroundColor": "#9ed8ec"}],
        tag="MainCamera"),
    path_walker("Looping Walker", [-2, 1], [[2, 0], [1, 1.5]], loop=True, speed=2, pid="loop"),
    path_walker("Pacing Walker", [-2, -2], [[3, 0]], wait=True, wait_time=0.5, speed=1.5, pid="pace"),
    path_walker("Standing Walker", [2.5, -2], [], pid="still"),
]})

save(T + "TargetLabel.json", {"objects": [
    obj("Main Camera", [0, 0, -10], [{"type": "Camera", "orthographicSize": 5, "backgroundColor": "#9ed8ec"}],
        tag="MainCamera"),
    {"name": "Target Label", "template": "Templates/Hazards/TargetLabel", "id": "label"},
]})


# ---- the picture -----------------------------------------------------------------------------------

def showcase():
    """Four floors of a tower: a sack and a girl on ropes with a portal; the laser duck's beam turned up
    by a mirror; the freeze gun, a tiger and a chick on its path; the fire gun, the hero and a bear.
    The label counts the girls. A host in the scene begins the run and sets the label."""
    floors = [block("Floor", [0, -6.4], [8.2, 0.5]), block("Left Wall", [-4.0, -0.2], [0.4, 13]),
              block("Right Wall", [4.0, -0.2], [0.4, 13]), block("Ceiling", [0, 6.3], [8.2, 0.4]),
              block("Shelf 1 Left", [-2.4, 2.6], [2.8, 0.35]), block("Shelf 1 Right", [2.4, 2.6], [2.8, 0.35]),
              block("Shelf 2", [0, -0.8], [7.6, 0.35]), block("Shelf 3", [0, -4.4], [7.6, 0.35])]
    chars = [
        {"name": "Hanging Girl", "template": "Templates/Characters/Girl", "position": [0, 4.0], "id": "girl",
         "components": [{"type": "Human", "tieState": "HANGING_TIED"},
                        {"type": "DistanceJoint2D", "id": "girlJoint", "connectedBody": "hookBody",
                         "maxDistanceOnly": True}]},
        figure("Girl", "Frozen Girl", -1.2, -4.225 + 0.815, speed=0),
        animal("Tiger", "Tiger", 0.8, -4.225 + 0.55, speed=0),
        figure("Hero", "Hero", -1.0, -6.15 + 0.815, speed=0),
        animal("Bear", "Bear", 2.4, -6.15 + 0.55, speed=0),
    ]
    extra = [
        obj("Hook", [0, 5.95], [{"type": "Rigidbody2D", "id": "hookBody", "bodyType": "Static"},
                                shape("Circle", [0.36, 0.36], "#d9dbe4", grad="#9ea3b5", outline="#4b4766",
                                      ow=0.07, order=11)], id="hook"),
        obj("Rope", [0, 0], [{"type": "RopeItem", "ropeLine": "ropeLine", "holder": "hook", "item": "girl",
                              "distanceJoint": "girlJoint"},
                             {"type": "LineRenderer", "id": "ropeLine", "startWidth": 0.12, "endWidth": 0.12,
                              "startColor": "#8a5a34", "endColor": "#b07a45", "sortingOrder": 10}]),
        {"name": "Sack", "template": "Templates/Hazards/Rope", "position": [-3.0, 5.95]},
        obj("Portals", [0, 0], [{"type": "PortalLinker", "portalA": "pa", "portalB": "pb"}], children=[
            {"name": "Portal A", "template": "Templates/Hazards/PortalA", "position": [2.8, 2.775 + 0.85], "id": "pa"},
            {"name": "Portal B", "template": "Templates/Hazards/PortalB", "position": [3.0, -0.625 + 0.85],
             "id": "pb"}]),
        {"name": "Duck", "template": "Templates/Hazards/LaserDuck", "position": [-3.0, -0.625 + 0.45]},
        {"name": "Mirror", "template": "Templates/Pins/Mirror", "position": [1.25, -0.625 + 0.87]},
        {"name": "Freeze Gun", "template": "Templates/Hazards/FreezeGun", "position": [-3.2, -4.225 + 0.62]},
        path_walker("Path Walker", [2.0, -4.225 + 0.42], [[1.4, 0]], wait=True, pid="walk"),
        {"name": "Fire Gun", "template": "Templates/Hazards/FireGun", "position": [-3.2, -6.15 + 0.62]},
        {"name": "Target Label", "template": "Templates/Hazards/TargetLabel", "id": "label"},
        obj("Host", [0, 0], [{"type": "LevelDemoHost", "script": [
            {"time": 0, "action": "CALL", "calls": [
                {"target": "label", "component": "TargetUpdater", "method": "SetTarget", "value": 4},
                {"target": "label", "component": "TargetUpdater", "method": "NextTarget"}]}]}]),
    ]
    save("Scenes/Showcase/HazardsWeapons.json", level(chars, extra, floors=floors, cutter=True))


showcase()
