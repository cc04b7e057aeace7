#!/usr/bin/env python3
"""Writes the placeable items of the level editor: python3 tools/content/editor/make_level_editor_items.py [ASSETS]

Each item is assets/LevelEditorItems/<Name>.template.json: a root with the LevelItem
settings, a trigger collider a little inside the item's outline (so items laid edge to
edge do not count as overlapping) and a kinematic body, so the editor hears the items it
overlaps; the child "Content" is what a run builds (its colliders start switched off and
its bodies kinematic; the level switches them on and frees the items that fall); the
child "Warning" shows while the item overlaps another. The pieces come from the built-in
levels' building blocks (tools/content/levels/pieces.py), so the items look like the levels.
Lengths are metres; scalable items are drawn one unit across and scaled up by default.

The palette icons (assets/LevelEditorItemsIcons/) are drawn by the game from these
templates: FLING_EDITOR_ICONS=assets/LevelEditorItemsIcons build/tests/editor_tests
--gtest_filter='*IconsOfThePalette'.
"""

import copy
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [os.path.join(HERE, "..", "levels"), os.path.join(HERE, "..")]
from kit import args  # noqa: E402

import pieces as P  # noqa: E402
from pieces import comp, obj, ref  # noqa: E402

# Physics layer of the editor's items (doll parts are on 8, arrows on 12).
ITEMS_LAYER = 10
# How far the overlap outline lies inside the drawn one, as a share of a unit.
INSET = 0.03
WARNING_FILL = "#E5393580"
WARNING_LINE = "#B71C1C"
ORDER_WARNING = P.ORDER_FRONT + 20


def colliders_off(o):
    """Switches off every collider below `o` and makes every body kinematic: the editor
    only hears the root's trigger; a run switches them on again."""
    for c in o.get("components", []):
        if c["type"].endswith("Collider"):
            c["enabled"] = False
        if c["type"] == "Rigidbody":
            c.setdefault("fields", {})["IsKinematic"] = True
    for child in o.get("children", []):
        colliders_off(child)
    return o


def at_origin(piece):
    piece = copy.deepcopy(piece)
    piece.pop("position", None)
    return piece


def box_trigger(size, offset=(0, 0)):
    w, h = size
    return comp("BoxCollider", Size=[P.r(max(w - 2 * INSET, 0.05)), P.r(max(h - 2 * INSET, 0.05))],
                Offset=P.r(list(offset)), IsTrigger=True)


def poly_trigger(points):
    cx = sum(x for x, _ in points) / len(points)
    cy = sum(y for _, y in points) / len(points)
    inner = []
    for x, y in points:
        dx, dy = x - cx, y - cy
        d = math.hypot(dx, dy) or 1.0
        k = max(d - INSET * 1.5, d * 0.5) / d
        inner.append((cx + dx * k, cy + dy * k))
    return comp("PolygonCollider", Points=[P.r(p) for p in inner], IsTrigger=True)


def circle_trigger(radius, offset=(0, 0)):
    return comp("CircleCollider", Radius=P.r(radius - INSET), Offset=P.r(list(offset)), IsTrigger=True)


def warning_box(size, offset=(0, 0)):
    return obj("Warning", pos=offset, active=False, comps=[
        P.rect(size, WARNING_FILL, WARNING_FILL, outline=WARNING_LINE, width=0.06, order=ORDER_WARNING)])


def warning_poly(points):
    return obj("Warning", active=False, comps=[
        P.polygon(points, WARNING_FILL, WARNING_FILL, outline=WARNING_LINE, width=0.06, order=ORDER_WARNING)])


def warning_circle(radius, offset=(0, 0)):
    return obj("Warning", pos=offset, active=False, comps=[
        P.circle(radius, WARNING_FILL, WARNING_FILL, outline=WARNING_LINE, width=0.06, order=ORDER_WARNING)])


def item(name, order, content_children, trigger, warning, scale=None, aspect=False, intersectable=False,
         rotatable=True, scalable=False, kinematic=True, speed=None, particles=False, content_comps=None,
         content_pos=None, content_scale=None):
    """speed: (default, max, multiplier) for items whose speed the player sets."""
    P.reset_ids()
    content_id, warning_id = 900, 901
    content = obj("Content", oid=content_id, pos=content_pos, scale=content_scale, comps=content_comps,
                  children=content_children)
    colliders_off(content)
    warning["id"] = warning_id
    default, most, multiplier = speed or (0, 0, 0)
    level_item = comp("LevelItem", _order=order, _isAspect=aspect, _isIntersectable=intersectable,
                      _isRotatable=rotatable, _isScalable=scalable, _isKinematic=kinematic, _defaultSpeed=default,
                      _maxSpeed=most, _speedMultiplier=multiplier, _content=ref(content_id),
                      _intersectedSprite=ref(warning_id), _isAllowParticles=particles)
    root = obj(name, scale=scale, layer=ITEMS_LAYER, comps=[
        level_item, trigger, comp("Rigidbody", IsKinematic=True, UseGravity=False),
    ], children=[content, warning])
    return name, {"object": root}


def fixed(name, order, children, size, center=(0, 0), round_=False, **settings):
    """An item of a set size, which the gizmo does not scale. The root is scaled to the
    item's footprint, so the gizmo's box (one unit of the root) covers it, and the
    content is scaled back and moved so the footprint is centred on the root."""
    w, h = size
    cx, cy = center
    if round_:
        trigger = comp("CircleCollider", Radius=P.r(0.5 - INSET / w), IsTrigger=True)
        warning = warning_circle(0.5)
    else:
        trigger = comp("BoxCollider", Size=[P.r(1 - 2 * INSET / w), P.r(1 - 2 * INSET / h)], IsTrigger=True)
        warning = warning_box((1, 1))
    for c in warning["components"]:
        c["fields"]["OutlineWidth"] = P.r(0.06 / min(w, h))
    return item(name, order, children, trigger, warning, scale=(w, h), content_pos=(-cx / w, -cy / h),
                content_scale=(1 / w, 1 / h), **settings)


def unit_ground(name, points=None, fill=P.GROUND, shade=P.GROUND_SHADE, friction=0.7):
    """A piece of ground one unit across: a box, or a polygon of its corners."""
    if points is None:
        return [obj(name, comps=[comp("BoxCollider", Size=[1, 1], Friction=friction),
                                  P.rect((1, 1), fill, shade, width=0.04), comp("Ground")])]
    return [obj(name, comps=[comp("PolygonCollider", Points=[P.r(p) for p in points], Friction=friction),
                              P.polygon(points, fill, shade, width=0.04), comp("Ground")])]


# The shapes a builder needs ------------------------------------------------------------

RAMP = [(-0.5, -0.5), (0.5, -0.5), (0.5, 0.5)]
WEDGE = [(-0.5, -0.5), (0.5, -0.5), (0.0, 0.5)]
STEPS = 4


def arc(segments=8):
    """The curve's surface: a quarter circle from the floor at the left up to the wall at
    the right, centred on the top left corner."""
    return [(-0.5 + math.sin(math.pi / 2 * i / segments), 0.5 - math.cos(math.pi / 2 * i / segments))
            for i in range(segments + 1)]


def curve_points():
    """The quarter pipe's outline: bottom right, top right, then down the curve."""
    return [(0.5, -0.5)] + list(reversed(arc()))


def curve_children():
    """One polygon draws the curve; convex strips under each stretch of the arc collide."""
    points = arc()
    strips = []
    for i in range(len(points) - 1):
        (x0, y0), (x1, y1) = points[i], points[i + 1]
        strips.append(obj("strip %d" % (i + 1), comps=[comp("PolygonCollider", Points=[
            P.r(p) for p in [(x0, -0.5), (x1, -0.5), (x1, y1), (x0, y0)]], Friction=0.6)]))
    return [obj("curve", comps=[P.polygon(curve_points(), P.GROUND, P.GROUND_SHADE, width=0.04), comp("Ground")],
                children=strips)]


def stairs_children():
    steps = []
    for i in range(STEPS):
        top = 0.5 - i / STEPS
        left, right = -0.5 + i / STEPS, -0.5 + (i + 1) / STEPS
        h = top + 0.5
        steps.append(obj("step %d" % (i + 1), pos=((left + right) / 2, top - h / 2), comps=[
            comp("BoxCollider", Size=[P.r(1 / STEPS), P.r(h)], Friction=0.7),
            P.rect((1 / STEPS, h), P.GROUND, P.GROUND_SHADE, width=0.03), comp("Ground")]))
    return steps


def stairs_outline():
    pts = [(-0.5, -0.5), (0.5, -0.5)]
    for i in range(STEPS - 1, -1, -1):
        top = 0.5 - i / STEPS
        pts += [(-0.5 + (i + 1) / STEPS, top), (-0.5 + i / STEPS, top)]
    return pts


def plank_children():
    grain = [obj("grain %d" % i, pos=(0, y), comps=[P.rect((0.9, 0.02), P.WOOD_SHADE, outline=P.WOOD_SHADE, width=0,
                                                           order=P.ORDER_GROUND + 1)])
             for i, y in enumerate((-0.05, 0.05))]
    return [obj("board", comps=[comp("BoxCollider", Size=[1, 0.25], Friction=0.6),
                                P.rect((1, 0.25), P.WOOD, P.WOOD_SHADE, width=0.03), comp("Ground")],
                children=grain)]


def ball_children():
    return [obj("ball", comps=[
        comp("CircleCollider", Radius=0.5, Friction=0.5, Bounciness=0.3),
        comp("Rigidbody", Mass=8, Interpolate=True),
        P.circle(0.5, P.RED, P.RED_SHADE, width=0.04),
        P.replay(),
    ] + P.hit_sound(P.RUBBER_HITS, 0.45), children=[
        obj("stripe", comps=[P.rect((1.0, 0.18), P.WHITE, "#E6E6E6", outline=P.WHITE, width=0,
                                    order=P.ORDER_HAZARD + 1)]),
        obj("shine", pos=(-0.18, 0.2), comps=[P.circle(0.1, "#FFFFFFB0", outline="#FFFFFFB0", width=0,
                                                       order=P.ORDER_HAZARD + 2)]),
    ])]


def crate_children():
    planks = [obj("slat %d" % i, pos=(0, y), comps=[P.rect((0.84, 0.05), P.WOOD_SHADE, outline=P.WOOD_SHADE, width=0,
                                                           order=P.ORDER_HAZARD + 1)])
              for i, y in enumerate((-0.2, 0.0, 0.2))]
    brace = obj("brace", rot=45, comps=[P.rect((1.2, 0.08), P.WOOD_SHADE, outline=P.WOOD_SHADE, width=0,
                                               order=P.ORDER_HAZARD + 2)])
    return [obj("crate", comps=[
        comp("BoxCollider", Size=[1, 1], Friction=0.7),
        comp("Rigidbody", Mass=12, Interpolate=True),
        P.rect((1, 1), P.WOOD, P.WOOD_SHADE, width=0.06, order=P.ORDER_HAZARD),
        P.replay(),
    ] + P.hit_sound(P.WOOD_HITS, 0.45), children=planks + [brace])]


def spinner_children():
    """A beam held turning about its middle (its speed is the player's)."""
    return [obj("spinner", comps=[
        comp("Rigidbody", IsKinematic=True, Interpolate=True, Mass=60),
        comp("AngularVelocity", _velocity=2),
        P.replay(),
    ], children=[
        obj("beam", comps=[comp("BoxCollider", Size=[4, 0.4], Friction=0.6),
                           P.rect((4, 0.4), P.YELLOW, "#D9A91C", order=P.ORDER_HAZARD)]),
        obj("hub", comps=[P.circle(0.3, P.DARK, order=P.ORDER_HAZARD + 1)]),
    ])]


def wind_children():
    """A zone of moving air without a fan: a pale box of rising draughts."""
    zone = P.fan("wind", (0, -2), (3, 4), 18)
    zone["children"] = [obj("air", pos=(0, 2), comps=[
        P.rect((3, 4), "#E8F6FC90", "#C8E8F590", outline="#5BB8D0", width=0.05, order=P.ORDER_BACK + 1)])]
    for i in range(3):
        x = (i - 1) * 0.95
        zone["children"].append(obj("draught %d" % i, pos=(x, 1.6 + 0.25 * (i % 2)), comps=[
            P.rect((0.09, 2.2), "#5BB8D0", outline="#5BB8D0", width=0, order=P.ORDER_BACK + 2)]))
        zone["children"].append(obj("gust %d" % i, pos=(x, 3.0 + 0.25 * (i % 2)), comps=[
            P.polygon([(-0.3, -0.1), (0.0, 0.2), (0.3, -0.1), (0.3, -0.3), (0.0, 0.0), (-0.3, -0.3)],
                      "#2F8FB0", outline="#2F8FB0", width=0, order=P.ORDER_BACK + 3)]))
    return [zone]


def build():
    items = [
        item("Block", 0, unit_ground("block"), box_trigger((1, 1)), warning_box((1, 1)), scale=(4, 1.5),
             scalable=True),
        item("Ramp", 1, unit_ground("ramp", RAMP), poly_trigger(RAMP), warning_poly(RAMP), scale=(4, 2), scalable=True),
        item("Wedge", 2, unit_ground("wedge", WEDGE), poly_trigger(WEDGE), warning_poly(WEDGE), scale=(3, 1.5),
             scalable=True),
        item("Curve", 3, curve_children(), poly_trigger(RAMP),
             warning_poly(curve_points()), scale=(4, 4), aspect=True, scalable=True),
        item("Stairs", 4, stairs_children(), poly_trigger(stairs_outline()[:2] + [(0.5, 0.5 - 0.75), (-0.5, 0.5)]),
             warning_poly(stairs_outline()), scale=(4, 3), scalable=True),
        item("Plank", 5, plank_children(), box_trigger((1, 0.25)), warning_box((1, 0.25)), scale=(5, 1.2),
             scalable=True),
        item("Ball", 6, ball_children(), circle_trigger(0.5), warning_circle(0.5), scale=(1.5, 1.5), aspect=True,
             scalable=True, kinematic=False),
        item("Crate", 7, crate_children(), box_trigger((1, 1)), warning_box((1, 1)), scale=(1.2, 1.2), aspect=True,
             scalable=True, kinematic=False),
    ]

    saw = at_origin(P.saw("saw", (0, 0), radius=0.9))
    items.append(fixed("Saw", 10, [saw], (1.8, 1.8), round_=True, speed=(10, 10, -120)))

    fan = at_origin(P.fan("fan", (0, 0), (2.4, 6), 18))
    items.append(fixed("Fan", 11, [fan], (1.7, 2.1), (0, 1.05)))

    items.append(fixed("Wind", 12, wind_children(), (3, 4), intersectable=True))

    piston = at_origin(P.piston("piston", (0, 0), (2.5, 0.6), (0, 2.5))[0])
    items.append(fixed("Piston", 13, [piston], (2.5, 0.6)))

    pendulum = at_origin(P.pendulum("pendulum", (0, 0), 3.0, angle=45, time=2.4, delay=0.6))
    mount = obj("mount", pos=(0, 0.25), comps=[P.rect((1.6, 0.5), P.DARK, order=P.ORDER_HAZARD - 3)])
    items.append(fixed("Pendulum", 14, [mount, pendulum], (1.9, 4.6), (0, -1.6)))

    items.append(fixed("Spinner", 15, spinner_children(), (4, 0.6), speed=(4, 10, 0.5)))

    bouncer = at_origin(P.bouncer("bouncer", (0, 0.6), width=2.4))
    bouncer.pop("position", None)
    items.append(fixed("Bouncer", 16, [bouncer], (2.4, 0.9), (0, 0.15)))

    boost = at_origin(P.speed_boost("boost", (0, 0), width=3.0))
    items.append(fixed("Speed Boost", 17, [boost], (3.0, 0.4), (0, 0.06), intersectable=True))

    bomb = at_origin(P.bomb("bomb", (0, 0)))
    items.append(fixed("Bomb", 18, [bomb], (0.9, 0.9), (0.03, 0.05), round_=True, kinematic=False))

    tnt = at_origin(P.tnt("tnt", (0, 0)))
    items.append(fixed("TNT", 19, [tnt], (0.9, 0.9), kinematic=False))

    turret = at_origin(P.bow_turret("bow turret", (0, 0), shoots=5, frequency=1.6, radius=14))
    items.append(fixed("Bow Turret", 20, [turret], (1.4, 1.9), (0, 0.85)))

    launcher = at_origin(P.arrows_launcher("arrows", (0, 0), 12, spawn_zone=(3.6, 1.0), trigger_size=(4.0, 12.0),
                                           trigger_offset=(0, -6.5), angle=90))
    cloud = obj("cloud", comps=[P.circle(1.0, "#FFFFFFE0", "#E8EEF4E0", outline="#B8C4D0", width=0.04,
                                         order=P.ORDER_BACK + 3)],
                children=[obj("puff %d" % j, pos=(dx, dy), comps=[
                    P.circle(0.7, "#FFFFFFE0", "#E8EEF4E0", outline="#B8C4D0", width=0.04, order=P.ORDER_BACK + 3)])
                    for j, (dx, dy) in enumerate([(-1.2, -0.25), (1.2, -0.2)])]
                + [obj("arrow %d" % i, pos=((i - 1) * 0.9, -0.75), rot=-90, comps=[
                    P.polygon([(-0.3, 0.05), (0.12, 0.05), (0.12, 0.13), (0.32, 0.0), (0.12, -0.13), (0.12, -0.05),
                               (-0.3, -0.05)], P.RED_SHADE, outline=P.RED_SHADE, width=0, order=P.ORDER_BACK + 4)])
                   for i in range(3)])
    launcher["children"].append(cloud)
    items.append(fixed("Arrows", 21, [launcher], (3.6, 1.9), (0, -0.1), intersectable=True))

    rocks = [P.rock_template(P.IDS.take()) for _ in range(2)]
    spawner = at_origin(P.spawner("spawner", (0, -0.8), (3.0, 0.5), rocks, 6))
    hatch = obj("hatch", comps=[P.rect((3.2, 0.5), P.DARK, "#2A2E34", order=P.ORDER_HAZARD)], children=[
        obj("mouth", pos=(0, -0.18), comps=[P.rect((2.6, 0.16), "#1C1E22", outline="#1C1E22", width=0,
                                                   order=P.ORDER_HAZARD + 1)]),
        obj("rock mark", pos=(0, 0.05), comps=[P.circle(0.16, "#8C7B6B", "#6B5C4F", width=0.03,
                                                        order=P.ORDER_HAZARD + 2)])]
        + [obj("falling %d" % i, pos=(x, y), rot=20 * i, comps=[
            P.polygon([(-0.22, -0.12), (0.0, -0.25), (0.24, -0.08), (0.18, 0.18), (-0.12, 0.22)], "#8C7B6B",
                      "#6B5C4F", width=0.03, order=P.ORDER_HAZARD - 1)])
           for i, (x, y) in enumerate([(-0.9, -0.75), (0.2, -1.25), (1.0, -0.7)])])
    items.append(fixed("Spawner", 22, [hatch, spawner], (3.2, 1.9), (0, -0.7), kinematic=False))
    return items


def main(assets):
    OUT = os.path.join(assets, "LevelEditorItems")
    os.makedirs(OUT, exist_ok=True)
    made = set()
    for name, data in build():
        path = os.path.join(OUT, name + ".template.json")
        with open(path, "w", encoding="utf-8") as f:
            json.dump(data, f, indent=1, ensure_ascii=False)
            f.write("\n")
        made.add(name + ".template.json")
    for old in os.listdir(OUT):
        if old.endswith(".template.json") and old not in made:
            os.remove(os.path.join(OUT, old))
    print("wrote %d items to %s" % (len(made), OUT))


if __name__ == "__main__":
    main(args.assets_folder(os.path.join(HERE, "..", "..", "..", "assets")))
