"""The painted backdrop and set dressing of a built-in level.

Every shape here is painted by BackdropTint from the player's chosen sky or ground
colour, so all nine colour settings read: far ranges a little darker than the sky, near
hills darker still, clouds and the sun lighter, trees and bushes in light shades of the
ground. Each layer is one long shape, and all of them are still and share one sorting
order, so the run merges the whole backdrop into one drawing; pieces at one order draw in
the order they are made, so layers come far to near and a tree's crown after its trunk.
"""

import math
import random
import zlib

from pieces import ORDER_BACKDROP, TINT_GROUND, TINT_SKY, circle, obj, polygon, rect, tint

# The run scene's floor top; nothing of the backdrop needs to reach below it.
FLOOR = -10.0
BASE = FLOOR - 1.5
# Where the range and the hills are closed below: just under the lowest dip of the hills
# (BASE + 0.4 x their lowest height), the floor hides the rest, and every row of them
# drawn there would be drawn again by the floor.
BOTTOM = FLOOR - 0.5


def _shape_span(o, x0=0.0):
    """The x range of a template entry and its children (positions only, plus box sizes)."""
    pos = o.get("position", [0, 0, 0])
    x = x0 + pos[0]
    lo = hi = x
    for c in o.get("components", []):
        size = (c.get("fields") or {}).get("Size")
        if c.get("type") == "BoxCollider" and size:
            lo, hi = min(lo, x - size[0] / 2), max(hi, x + size[0] / 2)
    for child in o.get("children", []):
        a, b = _shape_span(child, x)
        lo, hi = min(lo, a), max(hi, b)
    return lo, hi


def level_span(parts):
    spans = [_shape_span(p) for p in parts]
    return min(a for a, _ in spans), max(b for _, b in spans)


def _ridge(rng, x0, x1, base, low, high, step, jag):
    """A silhouette along x0..x1: peaks between low and high above base, closed at BOTTOM."""
    pts = [(x0, BOTTOM)]
    x = x0
    y = rng.uniform(low, high)
    while x < x1:
        pts.append((x, base + y))
        x += rng.uniform(step * 0.6, step * 1.4)
        target = rng.uniform(low, high)
        y = y + (target - y) * jag
    pts.append((x1, base + y))
    pts.append((x1, BOTTOM))
    return pts


def _hills(rng, x0, x1, base, low, high, width):
    """Rolling hills: rounded humps drawn as one outline, closed at BOTTOM."""
    pts = [(x0, BOTTOM)]
    x = x0
    while x < x1:
        w = rng.uniform(width * 0.7, width * 1.3)
        h = rng.uniform(low, high)
        for i in range(9):
            t = i / 8
            pts.append((x + w * t, base + low * 0.4 + (h - low * 0.4) * math.sin(math.pi * t) ** 0.8))
        x += w * 0.92
    pts.append((x, BOTTOM))
    return pts


def _cloud(name, pos, size):
    puffs = [(-0.9, 0.0, 0.75), (0.0, 0.35, 1.0), (0.95, 0.05, 0.7), (0.35, -0.2, 0.8), (-0.4, -0.25, 0.7)]
    return obj(name, pos=pos, children=[
        obj("puff %d" % i, pos=(dx * size, dy * size), comps=[
            circle(rad * size, "#FFFFFF", width=0.0, order=ORDER_BACKDROP), tint(TINT_SKY, 1.0, 0.55)])
        for i, (dx, dy, rad) in enumerate(puffs)])


def _tree(name, x, rng, kind):
    h = rng.uniform(2.6, 4.2)
    trunk = obj("trunk", pos=(0, h * 0.3), comps=[
        rect((0.35, h * 0.6), "#FFFFFF", "#E0E0E0", width=0.0, order=ORDER_BACKDROP), tint(TINT_GROUND, 0.75)])
    if kind == "pine":
        w = h * 0.42
        crown = obj("crown", pos=(0, h * 0.35), comps=[
            polygon([(-w, 0), (-w * 0.45, h * 0.35), (-w * 0.7, h * 0.35), (0, h * 0.85), (w * 0.7, h * 0.35),
                     (w * 0.45, h * 0.35), (w, 0)], "#FFFFFF", "#E6E6E6", width=0.0, order=ORDER_BACKDROP),
            tint(TINT_GROUND, 1.15, 0.06)])
    else:
        rad = h * 0.3
        crown = obj("crown", pos=(0, h * 0.72), comps=[
            circle(rad, "#FFFFFF", "#E6E6E6", width=0.0, order=ORDER_BACKDROP), tint(TINT_GROUND, 1.15, 0.06)])
    return obj(name, pos=(x, FLOOR), children=[trunk, crown])


def _bush(name, x, rng):
    s = rng.uniform(0.6, 1.0)
    return obj(name, pos=(x, FLOOR), children=[
        obj("lobe %d" % i, pos=(dx * s, 0.3 * s), comps=[
            circle(rad * s, "#FFFFFF", "#E6E6E6", width=0.0, order=ORDER_BACKDROP), tint(TINT_GROUND, 1.3, 0.1)])
        for i, (dx, rad) in enumerate([(-0.55, 0.5), (0.0, 0.7), (0.55, 0.5)])])


def _fence(name, x, length):
    posts = max(2, int(length / 1.5) + 1)
    kids = [obj("rail %d" % i, pos=(length / 2, y), comps=[
        rect((length, 0.14), "#FFFFFF", width=0.0, order=ORDER_BACKDROP), tint(TINT_GROUND, 1.0, 0.5)])
        for i, y in enumerate([0.45, 0.95])]
    kids += [obj("post %d" % i, pos=(i * length / (posts - 1), 0.6), comps=[
        rect((0.16, 1.2), "#FFFFFF", width=0.0, order=ORDER_BACKDROP), tint(TINT_GROUND, 1.0, 0.45)])
        for i in range(posts)]
    return obj(name, pos=(x, FLOOR), children=kids)


def _lamp(name, x):
    return obj(name, pos=(x, FLOOR), children=[
        obj("pole", pos=(0, 2.0), comps=[rect((0.14, 4.0), "#FFFFFF", width=0.0, order=ORDER_BACKDROP),
                                         tint(TINT_GROUND, 0.9, 0.15)]),
        obj("arm", pos=(0.35, 3.95), comps=[rect((0.8, 0.12), "#FFFFFF", width=0.0, order=ORDER_BACKDROP),
                                            tint(TINT_GROUND, 0.9, 0.15)]),
        obj("light", pos=(0.7, 3.8), comps=[circle(0.22, "#FFFFFF", width=0.0, order=ORDER_BACKDROP),
                                            tint(TINT_SKY, 1.0, 0.8)]),
    ])


def _rock(name, x, rng):
    w = rng.uniform(0.8, 1.6)
    h = w * rng.uniform(0.45, 0.7)
    return obj(name, pos=(x, FLOOR), comps=[
        polygon([(-w / 2, 0), (-w * 0.42, h * 0.6), (-w * 0.1, h), (w * 0.3, h * 0.85), (w / 2, 0)], "#FFFFFF",
                "#DDDDDD", width=0.0, order=ORDER_BACKDROP), tint(TINT_GROUND, 1.15, 0.1)])


def backdrop(name, parts):
    """The backdrop and set dressing of the level called `name`, built of `parts`."""
    rng = random.Random(zlib.crc32(name.encode("utf-8")))
    lo, hi = level_span(parts)
    x0, x1 = lo - 45.0, hi + 60.0
    layers = []
    # The sun (or a pale moon) high on one side, then clouds.
    layers.append(obj("sun", pos=(rng.uniform(lo, hi), rng.uniform(9.0, 13.0)), comps=[
        circle(rng.uniform(1.6, 2.4), "#FFFFFF", width=0.0, order=ORDER_BACKDROP), tint(TINT_SKY, 1.0, 0.7)]))
    x = x0 + rng.uniform(0, 12)
    i = 0
    while x < x1:
        layers.append(_cloud("cloud %d" % i, (x, rng.uniform(5.0, 14.0)), rng.uniform(1.0, 1.8)))
        x += rng.uniform(16.0, 30.0)
        i += 1
    # Far mountains or a long range, near rolling hills: one outline each.
    if rng.random() < 0.5:
        far = _ridge(rng, x0, x1, BASE, 9.0, 19.0, 7.0, 0.9)
    else:
        far = _ridge(rng, x0, x1, BASE, 7.0, 13.0, 4.0, 0.5)
    layers.append(obj("far range", comps=[polygon(far, "#FFFFFF", "#F2F2F2", width=0.0, order=ORDER_BACKDROP),
                                          tint(TINT_SKY, 0.87)]))
    near = _hills(rng, x0, x1, BASE, 3.0, 7.5, rng.uniform(14.0, 22.0))
    layers.append(obj("near hills", comps=[polygon(near, "#FFFFFF", "#F0F0F0", width=0.0, order=ORDER_BACKDROP),
                                           tint(TINT_SKY, 0.75)]))
    # Set dressing along the floor: a grove, a fence, a lamp, rocks and bushes.
    dressing = []
    kind = "pine" if rng.random() < 0.5 else "round"
    x = lo - 20.0
    i = 0
    while x < hi + 40.0:
        pick = rng.random()
        if pick < 0.42:
            for k in range(rng.randint(1, 3)):
                dressing.append(_tree("tree %d" % i, x + k * rng.uniform(1.4, 2.2), rng, kind))
                i += 1
        elif pick < 0.62:
            dressing.append(_bush("bush %d" % i, x, rng))
        elif pick < 0.76:
            dressing.append(_fence("fence %d" % i, x, rng.uniform(4.0, 7.0)))
        elif pick < 0.88:
            dressing.append(_lamp("lamp %d" % i, x))
        else:
            dressing.append(_rock("rock %d" % i, x, rng))
        i += 1
        x += rng.uniform(5.0, 11.0)
    return obj("backdrop", children=layers + [obj("set dressing", children=dressing)])
