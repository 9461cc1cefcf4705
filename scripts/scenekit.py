"""Pieces of scene files shared by the scene generators: a shape renderer, a scene object and the sky
behind the levels."""


def shape(kind, size, fill, grad=None, outline=None, ow=0.07, radius=0.3, order=0, soft=0, points=None, angle=90):
    c = {"type": "ShapeRenderer", "shape": kind, "size": size, "fillColor": fill, "sortingOrder": order,
         "cornerRadius": radius}
    if grad:
        c.update(gradient=True, gradientColor=grad, gradientAngle=angle)
    if outline:
        c.update(outlineWidth=ow, outlineColor=outline)
    if soft:
        c["softness"] = soft
    if points:
        c["points"] = points
    return c


def obj(name, pos, comps=None, children=None, **kw):
    o = {"name": name, "position": pos}
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    o.update(kw)
    return o


def sky():
    """The warm sky with sun and cloud behind a level (far away: large z)."""
    return [
        obj("Sky", [0, 0, 8], [shape("Rectangle", [9.2, 16.2], "#ffe9c9", grad="#86cfee", order=-100)]),
        obj("Sun Glow", [-2.9, 6.6, 7], [shape("Circle", [3.4, 3.4], "#fff6c470", soft=1.0, order=-95)]),
        obj("Sun", [-2.9, 6.6, 7], [shape("Circle", [1.4, 1.4], "#fff2a8", grad="#ffd36b", angle=-90, order=-94)]),
        obj("Cloud", [2.3, 7.0, 7], children=[
            obj("Puff %d" % i, [x, y], [shape("Circle", [s, s], "#ffffff", soft=0.04, order=-90)])
            for i, (x, y, s) in enumerate([(-0.8, -0.1, 1.1), (0, 0.15, 1.5), (0.8, -0.1, 1.1)])]),
    ]
