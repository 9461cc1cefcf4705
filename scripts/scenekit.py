"""Pieces of scene files shared by the scene generators: a shape renderer and a scene object."""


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
