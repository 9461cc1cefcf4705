#!/usr/bin/env python3
"""Writes assets/Scenes/Tests/RenderShowcase.json and its materials. Run from the repository root."""
import json, math
M = "assets/Materials/Tests/Showcase/"
def mat(name, d):
    d = {"type": "Material", **d}
    json.dump(d, open(M + name + ".json", "w"), indent=2)
sts = {"GemRed": [0.5, 0.5, 0, 0.5], "GemBlue": [0.5, 0.5, 0.5, 0.5], "GemGreen": [0.5, 0.5, 0, 0], "GemGold": [0.5, 0.5, 0.5, 0]}
for n, st in sts.items():
    mat(n, {"shader": "Sprite", "textures": {"_MainTex": "Sprites/Tests/Gems.png"}, "vectors": {"_Texture_ST": st}})
for a in (0, 25, 50, 75):
    mat("Dissolve%02d" % a, {"shader": "Dissolve", "keywords": ["ENABLE_DISSOLVE"], "floats": {"_Amount": a / 100},
                             "textures": {"_DissolveTex": "Textures/Tests/DissolveNoise.png"},
                             "colors": {"_EdgeColor": "#ffe08a"}})

def shape(kind, size, fill, grad=None, outline=None, ow=0.07, radius=0.3, order=0, soft=0, points=None, angle=90):
    c = {"type": "ShapeRenderer", "shape": kind, "size": size, "fillColor": fill, "sortingOrder": order,
         "cornerRadius": radius}
    if grad: c.update(gradient=True, gradientColor=grad, gradientAngle=angle)
    if outline: c.update(outlineWidth=ow, outlineColor=outline)
    if soft: c["softness"] = soft
    if points: c["points"] = points
    return c

def obj(name, pos, comps, children=None, **kw):
    o = {"name": name, "position": pos, "components": comps}
    if children: o["children"] = children
    o.update(kw)
    return o

def shadow(name, pos, kind, size, radius=0.3, order=1):
    return obj(name, pos, [shape(kind, size, "#3d2c5a40", radius=radius, soft=0.22, order=order)])

def card(name, y, h, children):
    return obj(name, [0, y], [shape("RoundedRectangle", [8.5, h], "#fffaf2", grad="#fff3e0", outline="#e2c9a6",
                                    ow=0.06, radius=0.42, order=2)],
               children=[shadow(name + " Shadow", [0.06, -0.12, 0.01], "RoundedRectangle", [8.5, h], 0.42)] + children)

star = []
for i in range(10):
    r = 0.72 if i % 2 == 0 else 0.33
    a = math.radians(90 + i * 36)
    star.append([round(r * math.cos(a), 4), round(r * math.sin(a), 4)])

objects = [
    obj("Main Camera", [0, 0, -10], [{"type": "Camera", "orthographicSize": 8, "backgroundColor": "#9ed8ec"}],
        tag="MainCamera"),
    obj("Sky", [0, 0, 5], [shape("Rectangle", [9.2, 16.2], "#ffe6c7", grad="#8fd3ee", order=-100)]),
    obj("Sun Glow", [3.3, 6.9, 4], [shape("Circle", [3.2, 3.2], "#fff6c480", soft=1.0, order=-90)]),
    obj("Sun", [3.3, 6.9, 4], [shape("Circle", [1.5, 1.5], "#fff2a8", grad="#ffd86b", angle=-90, order=-89)]),
]
clouds = [(-3.0, 7.3, 1.2), (-2.2, 7.5, 1.5), (-1.4, 7.25, 1.1), (-3.6, 4.2 - 10, 0)]
cl = []
for i, (x, y, s) in enumerate(clouds[:3]):
    cl.append(obj("Puff %d" % i, [x + 3.0, y - 7.3], [shape("Circle", [s, s], "#ffffff", soft=0.04, order=-80)]))
objects.append(obj("Cloud", [-2.2, 7.3, 4], [], children=cl, components_=None))
objects[-1].pop("components_")


objects.append(obj("Title", [0, 5.95], [shape("Capsule", [6.0, 1.25], "#ff7b54", grad="#ffb38a", outline="#c4553a",
                                                ow=0.08, order=10)],
                   children=[shadow("Title Shadow", [0.05, -0.14, 0.01], "Capsule", [6.0, 1.25], order=9),
                             obj("Shine", [0, 0.3], [shape("Capsule", [4.6, 0.22], "#ffffff55", order=11)]),
                             obj("Star 1", [-1.05, -0.05], [shape("Polygon", [1, 1], "#fff3b0", grad="#ffd166", outline="#c4553a", ow=0.05, order=12, points=[[p[0]*0.62, p[1]*0.62] for p in star])]),
                             obj("Star 2", [0, 0.02], [shape("Polygon", [1, 1], "#fff3b0", grad="#ffd166", outline="#c4553a", ow=0.05, order=12, points=[[p[0]*0.8, p[1]*0.8] for p in star])]),
                             obj("Star 3", [1.05, -0.05], [shape("Polygon", [1, 1], "#fff3b0", grad="#ffd166", outline="#c4553a", ow=0.05, order=12, points=[[p[0]*0.62, p[1]*0.62] for p in star])]),
                             obj("Gem Left", [-2.55, 0.05], [{"type": "SpriteRenderer", "materials": [M[7:] + "GemGold"],
                                                             "pixelsPerUnit": 56, "sortingOrder": 12}]),
                             obj("Gem Right", [2.55, 0.05], [{"type": "SpriteRenderer", "materials": [M[7:] + "GemGold"],
                                                             "pixelsPerUnit": 56, "flipX": True, "sortingOrder": 12}])]))

# Shapes card
sx = [-3.25, -1.62, 0, 1.62, 3.25]
shapes = [
    shape("Rectangle", [1.15, 1.15], "#6fb7e0", grad="#bde3fb", outline="#2f6f9f", order=20),
    shape("RoundedRectangle", [1.25, 1.15], "#7fd68c", grad="#c7f5cc", outline="#2f8a4f", radius=0.32, order=20),
    shape("Circle", [1.25, 1.25], "#ffc24b", grad="#ffe6a3", outline="#c08a1e", order=20),
    shape("Capsule", [0.75, 1.35], "#f08a80", grad="#fbc1b8", outline="#b14f46", order=20),
    shape("Polygon", [1, 1], "#b99ad8", grad="#e6d3fb", outline="#6c4a9a", order=20, points=star),
]
objects.append(card("Shapes Card", 3.65, 2.1, [obj("Shape %d" % i, [sx[i], 0.05], [s]) for i, s in enumerate(shapes)]))

# Dissolve card
dx = [-3.1, -1.03, 1.03, 3.1]
blobs = []
for i, a in enumerate((0, 25, 50, 75)):
    blobs.append(obj("Dissolve %d%%" % a, [dx[i], 0.12],
                     [dict(shape("RoundedRectangle", [1.45, 1.3], "#8e4fe0", grad="#d29bff", outline="#4b1d8f",
                                 ow=0.08, radius=0.4, order=20), materials=[M[7:] + "Dissolve%02d" % a])]))
    pips = []
    for k in range(4):
        on = k < i
        pips.append(obj("Pip %d" % k, [(k - 1.5) * 0.3, 0], [shape("Circle", [0.18, 0.18], "#8e4fe0" if on else "#e8dcf5",
                                                                   outline="#4b1d8f", ow=0.03, order=21)]))
    blobs.append(obj("Amount %d%%" % a, [dx[i], -0.82], [], children=pips))
objects.append(card("Dissolve Card", 1.05, 2.45, blobs))

# Gems row (sprites with frames, flip and tint)
gems = []
for i, (m, flip, tint) in enumerate([("GemRed", False, "#ffffff"), ("GemBlue", False, "#ffffff"),
                                     ("GemGreen", True, "#ffffff"), ("GemGold", False, "#ffffffb0")]):
    gems.append(obj("Gem %d" % i, [(i - 1.5) * 1.05, 0], [{"type": "SpriteRenderer", "materials": [M[7:] + m],
                                                         "pixelsPerUnit": 64, "flipX": flip, "color": tint,
                                                         "sortingOrder": 20}],
                    children=[shadow("Gem Shadow", [0, -0.52, 0.01], "Circle", [0.6, 0.14], order=19)]))
objects.append(obj("Gems", [0, -0.95], [], children=gems))

# Rope (line renderer) with a weight
rope = [[-3.3, -0.8 - 0.0], [-3.38, -1.6], [-3.4, -2.4], [-3.32, -3.2], [-3.2, -3.75]]
objects.append(obj("Hook", [-3.3, -0.8], [shape("Circle", [0.42, 0.42], "#b0bec5", grad="#eceff1", outline="#546e7a",
                                                 ow=0.06, order=31)]))
objects.append(obj("Rope", [0, 0], [{"type": "LineRenderer", "positions": rope, "startWidth": 0.12, "endWidth": 0.1,
                                     "startColor": "#a1887f", "endColor": "#795548", "sortingOrder": 30}]))
objects.append(obj("Weight", [-3.15, -4.25], [shape("RoundedRectangle", [1.1, 0.95], "#78909c", grad="#b0bec5",
                                                    outline="#37474f", ow=0.08, radius=0.22, order=31)],
                   children=[obj("Label", [0, 0], [shape("Circle", [0.38, 0.38], "#eceff1", outline="#37474f",
                                                         ow=0.05, order=32)])]))

# Animated node: a bobbing pin
objects.append(obj("Bobbing Pin", [-0.3, -2.9], [{"type": "Oscillator", "amplitude": [0, 0.28], "frequency": 0.6,
                                                  "scalePulse": 0.03}],
                   children=[obj("Pin Body", [0.3, 0], [shape("Capsule", [2.4, 0.42], "#ffd166", grad="#fff0b8",
                                                              outline="#b8860b", ow=0.06, order=40)]),
                             obj("Pin Knob", [-1.05, 0], [shape("Circle", [0.78, 0.78], "#ef476f", grad="#ff8fab",
                                                                outline="#9d1c3f", ow=0.07, order=41)]),
                             obj("Knob Shine", [-1.15, 0.14], [shape("Circle", [0.22, 0.16], "#ffffffaa", order=42)]),
                             shadow("Pin Shadow", [0, -0.55, 0.01], "Capsule", [2.6, 0.25], order=39)]))

# Trail: a comet on a turning arm
objects.append(obj("Orbit", [0.4, -5.0], [{"type": "Oscillator", "amplitude": [0, 0], "rotationSpeed": 200}],
                   children=[obj("Comet", [1.25, 0], [
                       {"type": "TrailRenderer", "time": 0.55, "startWidth": 0.42, "endWidth": 0.0,
                        "startColor": "#ffffff", "endColor": "#7fd3f700", "minVertexDistance": 0.04, "sortingOrder": 45}],
                       children=[obj("Glow", [0, 0], [shape("Circle", [0.85, 0.85], "#bff0ff90", soft=0.3, order=46)]),
                                 obj("Head", [0, 0], [shape("Circle", [0.4, 0.4], "#ffffff", outline="#7fd3f7",
                                                            ow=0.05, order=47)])])]))

# Particle burst
objects.append(obj("Confetti", [2.75, -3.1], [
    {"type": "ParticleEffect", "duration": 0.2, "bursts": [{"time": 0, "count": 46}], "speed": [2.2, 4.6],
     "lifetime": [0.9, 1.4], "size": [0.14, 0.3], "gravity": [0, -6], "drag": 0.6, "spread": 360,
     "startColor": "#ffd166", "endColor": "#ef476f80", "sizeOverLife": [1, 0.5], "sortingOrder": 50}],
    children=[obj("Sparkles", [0, 0], [
        {"type": "ParticleEffect", "duration": 0.2, "bursts": [{"time": 0, "count": 22}], "speed": [1.2, 2.8],
         "lifetime": [0.6, 1.0], "size": [0.08, 0.16], "gravity": [0, -2], "startColor": "#ffffff",
         "endColor": "#bde0fe60", "sortingOrder": 51}])]))
objects.append(obj("Confetti Base", [2.75, -3.1], [shape("Circle", [0.5, 0.5], "#ffffffc0", soft=0.25, order=49)]))

# Ground
objects.append(obj("Ground", [0, -7.35], [shape("RoundedRectangle", [9.6, 2.2], "#6cc48d", grad="#a7e3b9",
                                                outline="#3f8f5f", ow=0.08, radius=0.5, order=5)],
                   children=[obj("Grass %d" % i, [-4 + i * 1.15, 1.02], [shape("Circle", [0.9, 0.55], "#8fd6a6",
                                                                             order=6)]) for i in range(8)]))

json.dump({"objects": objects}, open("assets/Scenes/Tests/RenderShowcase.json", "w"), indent=1)
