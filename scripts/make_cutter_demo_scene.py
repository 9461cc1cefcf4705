#!/usr/bin/env python3
"""Writes the cutter demo level (assets/Scenes/Tests/CutterDemo.json) and its scripted preview
(assets/Scenes/Tests/CutterDemoPreview.json). Run from the repository root. The documentation picture:
  build/boltfall --headless --scene Scenes/Tests/CutterDemoPreview --frames 50 \
      --screenshot docs/images/level_framework.png"""
import json

from scenekit import obj, shape, sky

# Layers of assets/ProjectSettings.json the pointer hit test considers: the pins and the input surface.
PIN_BODY, INPUT_SURFACE = 8, 15
EVENT_MASK = (1 << PIN_BODY) | (1 << INPUT_SURFACE)


def shadow(pos, kind, size, radius=0.3, order=1):
    return obj("Shadow", pos, [shape(kind, size, "#2b1d4a38", radius=radius, soft=0.2, order=order)])


def block(name, pos, size, order=4):
    """A stone block of the chamber walls: warm grey with a lighter top and a dark outline."""
    return obj(name, pos, [shape("RoundedRectangle", size, "#8d8aa6", grad="#b9b6cf", outline="#4b4766", ow=0.08,
                                 radius=0.22, order=order)],
               children=[shadow([0.05, -0.12, 0.01], "RoundedRectangle", size, 0.22, order - 1)])


objects = [
    obj("Main Camera", [0, 0, -10],
        [{"type": "Camera", "orthographicSize": 8, "backgroundColor": "#9ed8ec", "eventMask": EVENT_MASK}],
        tag="MainCamera"),
    *sky(),
    # The chamber: a back panel, walls, a ceiling beam with the hook, and a grassy floor.
    obj("Back Panel", [0, -0.6, 6], [shape("RoundedRectangle", [8.4, 11.4], "#f7e7cf", grad="#f1d8b8",
                                           outline="#d9b98f", ow=0.06, radius=0.5, order=-60)]),
    block("Ceiling", [0, 5.25, 1], [8.8, 0.7]),
    block("Left Wall", [-4.15, -0.6, 1], [0.7, 11.0]),
    block("Right Wall", [4.15, -0.6, 1], [0.7, 11.0]),
    block("Ledge", [-2.3, -2.6, 1], [3.1, 0.55]),
    obj("Hook", [1.0, 4.78, 0.5], [shape("Circle", [0.42, 0.42], "#d9dbe4", grad="#9ea3b5", outline="#4b4766",
                                         ow=0.07, order=9), {"type": "Rigidbody2D", "id": "hookBody",
                                                             "bodyType": "Static"}], id="hook"),
    obj("Ground", [0, -6.9, 1], [shape("RoundedRectangle", [9.4, 2.8], "#7cc96b", grad="#a8e08c",
                                       outline="#4f9a48", ow=0.08, radius=0.45, order=6)],
        children=[obj("Grass %d" % i, [-4.2 + i * 1.2, 1.25],
                      [shape("Circle", [1.1, 0.7], "#a8e08c", order=7)]) for i in range(8)]),
    # The crate that the rope holds, and a bomb on the ledge (where the explosion goes off).
    obj("Crate", [1.0, 0.95, 0.2], [shape("RoundedRectangle", [1.5, 1.5], "#e0a15a", grad="#f2c27d",
                                          outline="#8a5524", ow=0.09, radius=0.18, order=12),
                                    {"type": "Rigidbody2D", "fixedRotation": True},
                                    {"type": "BoxCollider2D", "size": [1.5, 1.5]},
                                    {"type": "DistanceJoint2D", "id": "crateJoint", "connectedBody": "hookBody",
                                     "maxDistanceOnly": True}],
        children=[obj("Plank", [0, 0], [shape("Rectangle", [1.62, 0.2], "#b97a3c", order=13)], rotation=45),
                  obj("Plank 2", [0, 0], [shape("Rectangle", [1.62, 0.2], "#b97a3c", order=13)], rotation=-45),
                  obj("Gem", [0, 0.0], [shape("Circle", [0.55, 0.55], "#ff6f91", grad="#ffb3c6",
                                              outline="#b03a5b", ow=0.06, order=14)]),
                  shadow([0.07, -0.14, 0.01], "RoundedRectangle", [1.5, 1.5], 0.18, 11)], id="crate"),
    obj("Bomb", [-2.6, -1.85, 0.2], [shape("Circle", [0.95, 0.95], "#3b3a4f", grad="#6b6a85", outline="#1f1e2b",
                                           ow=0.07, order=12)],
        children=[obj("Fuse", [0.32, 0.46], [shape("Capsule", [0.12, 0.4], "#c9a36b", order=11)], rotation=-30),
                  obj("Shine", [-0.18, 0.2], [shape("Circle", [0.22, 0.22], "#ffffff90", order=13)])]),
    {"name": "Level", "id": "level", "components": [
        {"type": "Game", "charactersParent": "chars", "pinsParent": "pins", "tutorial": "hand",
         "hitFXTemplate": "Templates/Effects/HitFX", "smokeFXTemplate": "Templates/Effects/SmokeFX",
         "explosionFXTemplate": "Templates/Effects/ExplosionFX", "cutterObj": "Templates/Level/CutterTrail"}],
     "children": [
         {"name": "Characters", "id": "chars"},
         {"name": "Pins", "id": "pins"},
         {"name": "Rope", "position": [1.0, 4.7], "components": [
             {"type": "RopeItem", "ropeLine": "ropeLine", "holder": "hook", "item": "crate",
              "distanceJoint": "crateJoint"},
             {"type": "LineRenderer", "id": "ropeLine", "startWidth": 0.14, "endWidth": 0.14,
              "startColor": "#8a5a34", "endColor": "#a8743f", "sortingOrder": 10}]},
     ]},
    # Presses, drags and releases anywhere in the view reach the controller's pointer handlers.
    {"name": "InputSurface", "template": "Templates/Level/InputSurface", "components": [
        {"type": "EventTrigger",
         "press": [{"target": "level", "component": "Game", "method": "OnPointerDown"}],
         "drag": [{"target": "level", "component": "Game", "method": "OnDrag"}],
         "release": [{"target": "level", "component": "Game", "method": "OnPointerUp"}]}]},
    {"name": "Tutorial", "id": "hand", "template": "Templates/Level/TutorialHand", "position": [1.0, 2.9]},
]

with open("assets/Scenes/Tests/CutterDemo.json", "w") as f:
    json.dump({"objects": objects}, f, indent=1)
    f.write("\n")

# The preview: the level hosted as the game view will host it, with a few effects and a swipe by
# the first finger, timed so that the picture catches the explosion mid-burst, the hand on its
# path and the trail on its way to the rope.
script = [
    {"time": 0.42, "action": "SMOKE", "position": [2.6, -5.2]},
    {"time": 0.61, "action": "HIT", "position": [3.2, 2.5]},
    {"time": 0.56, "action": "EXPLOSION", "position": [-2.6, -1.8]},
    {"time": 0.56, "action": "STROKE", "position": [-3.3, 1.9], "to": [3.3, 3.1], "duration": 0.6, "pointer": 0},
]
with open("assets/Scenes/Tests/CutterDemoPreview.json", "w") as f:
    json.dump({"objects": [{"name": "Demo Host", "components": [
        {"type": "LevelDemoHost", "level": "Scenes/Tests/CutterDemo", "script": script}]}]}, f, indent=1)
    f.write("\n")
