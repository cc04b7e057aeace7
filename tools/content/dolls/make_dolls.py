#!/usr/bin/env python3
"""Writes the ten doll templates, the tear-blood jet and the poses on foot.

Every doll shares one skeleton of fourteen parts, scaled by its size, with its own
masses, colours, decorations, joint strengths and voice. Run from anywhere:
    python3 tools/content/dolls/make_dolls.py [ASSETS]
ASSETS defaults to the repository's assets folder.
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
from kit import args  # noqa: E402

from kit import palette  # noqa: E402
from kit.scene_file import Ids, write_json  # noqa: E402

OUTLINE = palette.DOLL_OUTLINE
PARTS_LAYER = 8
DOLL_BREAK = 75 * 0.85
# The rules count forces in a unit four times finer than newtons (see migration_coefficients.h).
RULE_SPEED = 4
# Damping of the limp joints (newton-metre-seconds per radian) by part class.
RELAX_DAMPER = {"Spine": 8.0, "Head": 3.0, "Arm": 2.0, "Leg": 4.0}

# name: (parent, offset from the parent's centre at rest, joint anchor in own space,
#        shape, desc, base mass, limits, break force (N), break torque (N m)).
# The templates hold the rules' values, which the doll multiplies by 63.75 and turns into
# newtons on creation; the newtons here are what the joints hold after that.
# Shapes: ("box", w, h) | ("circle", r) | ("capsule", h, r). Sizes in metres.
SKELETON = [
    ("spine1", None, (0, 0), None, ("box", 0.36, 0.26), "Spine", 3.0, None, 0, 0),
    ("spine2", "spine1", (0, 0.27), (0, -0.135), ("box", 0.33, 0.28), "Spine", 2.2, (-30, 20), 26400, 10800),
    ("spine3", "spine2", (0, 0.30), (0, -0.15), ("box", 0.42, 0.32), "Spine", 2.8, (-30, 20), 26400, 10800),
    ("head", "spine3", (0, 0.36), (0, -0.19), ("circle", 0.17), "Head", 1.8, (-40, 40), 10800, 3600),
    ("armLU", "spine3", (-0.27, 0.0), (0, 0.14), ("capsule", 0.36, 0.065), "Arm", 0.9, (-160, 160), 6200, 2900),
    ("armLL", "armLU", (0, -0.33), (0, 0.15), ("capsule", 0.34, 0.055), "Arm", 0.7, (0, 150), 5000, 2400),
    ("armRU", "spine3", (0.27, 0.0), (0, 0.14), ("capsule", 0.36, 0.065), "Arm", 0.9, (-160, 160), 6200, 2900),
    ("armRL", "armRU", (0, -0.33), (0, 0.15), ("capsule", 0.34, 0.055), "Arm", 0.7, (0, 150), 5000, 2400),
    ("legLU", "spine1", (-0.1, -0.36), (0, 0.2), ("capsule", 0.46, 0.085), "Leg", 2.2, (-30, 130), 13400, 3800),
    ("legLL", "legLU", (0, -0.44), (0, 0.2), ("capsule", 0.44, 0.07), "Leg", 1.7, (-140, 0), 7700, 2400),
    ("footL", "legLL", (0.05, -0.26), (-0.05, 0.05), ("box", 0.24, 0.09), "Leg", 0.7, (-30, 30), 3800, 1200),
    ("legRU", "spine1", (0.1, -0.36), (0, 0.2), ("capsule", 0.46, 0.085), "Leg", 2.2, (-30, 130), 13400, 3800),
    ("legRL", "legRU", (0, -0.44), (0, 0.2), ("capsule", 0.44, 0.07), "Leg", 1.7, (-140, 0), 7700, 2400),
    ("footR", "legRL", (0.05, -0.26), (-0.05, 0.05), ("box", 0.24, 0.09), "Leg", 0.7, (-30, 30), 3800, 1200),
]
ORDER = [p[0] for p in SKELETON]
PART = {p[0]: p for p in SKELETON}

# Which colour slot paints which part.
SLOT = {
    "spine1": "pants", "spine2": "shirt", "spine3": "shirt", "head": "skin",
    "armLU": "sleeve", "armRU": "sleeve", "armLL": "hand", "armRL": "hand",
    "legLU": "pants", "legRU": "pants", "legLL": "shin", "legRL": "shin",
    "footL": "shoes", "footR": "shoes",
}
# Left limbs stand behind the body, right limbs in front of it.
SORT = {"armLU": 0, "armLL": 0, "legLU": 1, "legLL": 1, "footL": 1, "spine1": 2, "spine2": 2,
        "spine3": 3, "head": 4, "legRU": 5, "legRL": 5, "footR": 5, "armRU": 6, "armRL": 6}

# `bones`: the damage of one hit that breaks a bone. A vehicle crash at full power reaches
# it in most runs, a soft launch landing on flat ground stays below it: the heavy dolls and
# the weak zombies land harder on a soft launch, so theirs sits a little higher.
DOLLS = [
    dict(name="Simple", price=0, size=1.0, width=1.0, density=1.0, strength=1.0, bones=50,
         colors=dict(skin="#F2C9A0", shirt="#E85D4A", sleeve="#E85D4A", hand="#F2C9A0", pants="#3D5A99",
                     shin="#3D5A99", shoes="#3A3A44"),
         face="plain", extras=["hair"], hair="#6B4226", voice=1.0, scream="scream_1"),
    dict(name="Big", price=1500, size=1.08, width=1.35, density=1.25, strength=1.1, bones=59,
         colors=dict(skin="#E0A57C", shirt="#F2F2F2", sleeve="#E0A57C", hand="#E0A57C", pants="#4F6F3A",
                     shin="#4F6F3A", shoes="#5A3B22"),
         face="plain", extras=["beard"], hair="#3B2A1A", voice=0.8, scream="scream_2"),
    dict(name="Zombie", price=3000, size=1.0, width=0.95, density=0.9, strength=0.9, bones=50,
         colors=dict(skin="#8DBF6A", shirt="#6D6A8F", sleeve="#8DBF6A", hand="#8DBF6A", pants="#5B4A35",
                     shin="#8DBF6A", shoes="#3E3A30"),
         face="zombie", extras=["rags", "stitches"], hair="#2F3A22", voice=0.9, scream="scream_3"),
    dict(name="Big Zombie", price=5000, size=1.12, width=1.45, density=1.2, strength=0.85, bones=60,
         colors=dict(skin="#6FA04F", shirt="#7A5C3C", sleeve="#6FA04F", hand="#6FA04F", pants="#3F4A5C",
                     shin="#6FA04F", shoes="#2E2A24"),
         face="zombie", extras=["rags", "stitches"], hair="#25301C", voice=0.7, scream="scream_3"),
    dict(name="Spider", price=8000, size=0.98, width=0.92, density=0.92, strength=1.1, bones=66,
         colors=dict(skin="#D3222F", shirt="#D3222F", sleeve="#D3222F", hand="#D3222F", pants="#1F3F9E",
                     shin="#1F3F9E", shoes="#D3222F"),
         face="spider", extras=["web", "spiderlogo"], hair=None, voice=1.1, scream="scream_1"),
    dict(name="Iron", price=12000, size=1.03, width=1.12, density=2.2, strength=1.5, bones=62,
         colors=dict(skin="#B3212B", shirt="#B3212B", sleeve="#B3212B", hand="#E3B33A", pants="#B3212B",
                     shin="#E3B33A", shoes="#B3212B"),
         face="iron", extras=["reactor", "plates"], hair=None, voice=0.85, scream="scream_2"),
    dict(name="Bat", price=16000, size=1.04, width=1.08, density=1.1, strength=1.3, bones=55,
         colors=dict(skin="#3B3E4A", shirt="#4A4E5C", sleeve="#4A4E5C", hand="#1E1F26", pants="#4A4E5C",
                     shin="#4A4E5C", shoes="#1E1F26"),
         face="bat", extras=["ears", "belt", "batlogo", "cape"], hair=None, voice=0.8, scream="scream_2"),
    dict(name="Speedster", price=20000, size=0.97, width=0.88, density=0.92, strength=1.0, bones=50,
         colors=dict(skin="#D8242C", shirt="#D8242C", sleeve="#D8242C", hand="#D8242C", pants="#D8242C",
                     shin="#D8242C", shoes="#F4CC1E"),
         face="speedster", extras=["bolt", "wings"], hair=None, voice=1.2, scream="scream_1"),
    dict(name="Deadpull", price=25000, size=1.0, width=1.0, density=1.05, strength=1.15, bones=58,
         colors=dict(skin="#A61C26", shirt="#A61C26", sleeve="#A61C26", hand="#1C1C20", pants="#A61C26",
                     shin="#A61C26", shoes="#1C1C20"),
         face="deadpull", extras=["belt", "straps", "katanas"], hair=None, voice=1.0, scream="scream_3"),
    dict(name="BlackDeath", price=30000, size=1.06, width=1.0, density=1.1, strength=1.4, bones=52,
         colors=dict(skin="#E7E1CF", shirt="#1A1A22", sleeve="#1A1A22", hand="#E7E1CF", pants="#1A1A22",
                     shin="#1A1A22", shoes="#1A1A22"),
         face="skull", extras=["hood", "robe", "scythe"], hair=None, voice=0.75, scream="scream_2"),
]


def darker(color, factor=0.78):
    c = color.lstrip("#")
    r, g, b = (int(c[i:i + 2], 16) for i in (0, 2, 4))
    return "#%02X%02X%02X" % (int(r * factor), int(g * factor), int(b * factor))


def capsule_points(h, r, n=6):
    """Outline of a vertical capsule of total height h and radius r."""
    half = max(h / 2 - r, 0.0)
    pts = []
    for i in range(n + 1):
        a = math.pi * i / n
        pts.append([round(r * math.cos(a), 4), round(half + r * math.sin(a), 4)])
    for i in range(n + 1):
        a = math.pi + math.pi * i / n
        pts.append([round(r * math.cos(a), 4), round(-half + r * math.sin(a), 4)])
    return pts


def bone_points(length, width):
    """A bone: a shaft with two round knobs at each end."""
    half = length / 2
    k = width * 0.9
    # Built explicitly so that the outline stays simple (no self-crossing).
    w = width * 0.35
    pts = [[-w, half - k], [-w - k * 0.9, half - k * 0.3], [-w * 0.6, half], [0, half - k * 0.4],
           [w * 0.6, half], [w + k * 0.9, half - k * 0.3], [w, half - k],
           [w, -half + k], [w + k * 0.9, -half + k * 0.3], [w * 0.6, -half], [0, -half + k * 0.4],
           [-w * 0.6, -half], [-w - k * 0.9, -half + k * 0.3], [-w, -half + k]]
    return [[round(x, 4), round(y, 4)] for x, y in pts]


def shape_renderer(ids, shape, s, fill, order, outline=0.025, shade=None):
    fields = {"FillColor": fill, "ShadeColor": shade or darker(fill), "OutlineWidth": outline,
              "OutlineColor": OUTLINE, "SortingOrder": order}
    kind = shape[0]
    if kind == "box":
        fields.update(Kind=0, Size=[round(shape[1] * s[0], 4), round(shape[2] * s[1], 4)])
    elif kind == "circle":
        fields.update(Kind=1, Radius=round(shape[1] * s[1], 4))
    elif kind == "capsule":
        fields.update(Kind=2, Points=[[round(x * s[0], 4), round(y * s[1], 4)] for x, y in capsule_points(shape[1], shape[2])])
    elif kind == "poly":
        fields.update(Kind=2, Points=[[round(x * s[0], 4), round(y * s[1], 4)] for x, y in shape[1]])
    return {"type": "ShapeRenderer", "id": ids(), "fields": fields}


def collider(ids, shape, s):
    kind = shape[0]
    if kind == "box":
        return {"type": "BoxCollider", "id": ids(),
                "fields": {"Size": [round(shape[1] * s[0], 4), round(shape[2] * s[1], 4)], "Friction": 0.7}}
    if kind == "circle":
        return {"type": "CircleCollider", "id": ids(), "fields": {"Radius": round(shape[1] * s[1], 4), "Friction": 0.7}}
    return {"type": "CapsuleCollider", "id": ids(),
            "fields": {"Height": round(shape[1] * s[1], 4), "Radius": round(shape[2] * s[0], 4), "Friction": 0.7}}


def deco(ids, name, pos, shape, color, order, s, rot=0, outline=0.02, shade=None):
    obj = {"name": name, "id": ids(), "position": [round(pos[0] * s[0], 4), round(pos[1] * s[1], 4), 0],
           "components": [shape_renderer(ids, shape, s, color, order, outline, shade)]}
    if rot:
        obj["rotation"] = [0, 0, rot]
    return obj


def face_decorations(ids, doll, s):
    """Eyes, mouth and masks on the head (a circle of radius 0.17)."""
    o = SORT["head"] + 20
    f = doll["face"]
    out = []
    white, black = "#FFFFFF", "#1A1A1F"
    if f in ("plain", "zombie"):
        eye = "#F4E04D" if f == "zombie" else white
        pupil = "#B3121B" if f == "zombie" else black
        for i, x in enumerate((-0.06, 0.07)):
            out.append(deco(ids, "eye %d" % i, (x, 0.03), ("circle", 0.035), eye, o, s, outline=0.012))
            out.append(deco(ids, "pupil %d" % i, (x + 0.012, 0.03), ("circle", 0.015), pupil, o + 1, s, outline=0))
        mouth = [[-0.05, -0.07], [0.06, -0.07], [0.05, -0.09], [-0.04, -0.09]] if f == "plain" else \
            [[-0.06, -0.06], [-0.02, -0.09], [0.02, -0.06], [0.06, -0.09], [0.06, -0.1], [-0.06, -0.1]]
        out.append(deco(ids, "mouth", (0, 0), ("poly", mouth), "#7A2A2A", o, s, outline=0.01))
    elif f == "spider":
        for i, (x, r) in enumerate(((-0.065, 20), (0.075, -20))):
            eye = [[-0.05, 0.03], [0.05, 0.035], [0.03, -0.03], [-0.03, -0.025]]
            out.append(deco(ids, "eye %d" % i, (x, 0.02), ("poly", eye), white, o, s, rot=r, outline=0.018))
    elif f == "iron":
        plate = [[-0.13, 0.1], [0.13, 0.1], [0.12, -0.06], [0.05, -0.14], [-0.05, -0.14], [-0.12, -0.06]]
        out.append(deco(ids, "face plate", (0, 0), ("poly", plate), "#E3B33A", o, s, outline=0.014))
        for i, x in enumerate((-0.06, 0.06)):
            out.append(deco(ids, "eye %d" % i, (x, 0.03), ("box", 0.07, 0.022), "#BFF4FF", o + 1, s, outline=0.006))
    elif f == "bat":
        mask = [[-0.17, 0.12], [0.17, 0.12], [0.17, -0.03], [0.08, -0.06], [-0.08, -0.06], [-0.17, -0.03]]
        out.append(deco(ids, "cowl", (0, 0.01), ("poly", mask), "#24252D", o, s, outline=0.0))
        out.append(deco(ids, "chin", (0, -0.1), ("box", 0.16, 0.07), "#E8BE98", o, s, outline=0.0))
        for i, x in enumerate((-0.06, 0.06)):
            out.append(deco(ids, "eye %d" % i, (x, 0.04), ("box", 0.06, 0.02), white, o + 1, s, outline=0.006))
    elif f == "speedster":
        for i, x in enumerate((-0.06, 0.065)):
            out.append(deco(ids, "eye %d" % i, (x, 0.03), ("box", 0.06, 0.025), white, o, s, outline=0.008))
        out.append(deco(ids, "chin", (0, -0.1), ("box", 0.14, 0.06), "#F2C9A0", o, s, outline=0.0))
    elif f == "deadpull":
        for i, (x, r) in enumerate(((-0.065, 10), (0.07, -10))):
            out.append(deco(ids, "patch %d" % i, (x, 0.03), ("circle", 0.055), "#1C1C20", o, s, outline=0))
            out.append(deco(ids, "eye %d" % i, (x, 0.03), ("box", 0.05, 0.018), white, o + 1, s, rot=r, outline=0.005))
    elif f == "skull":
        for i, x in enumerate((-0.06, 0.065)):
            out.append(deco(ids, "socket %d" % i, (x, 0.03), ("circle", 0.045), "#141418", o, s, outline=0))
            out.append(deco(ids, "glow %d" % i, (x, 0.03), ("circle", 0.014), "#E3312F", o + 1, s, outline=0))
        out.append(deco(ids, "nose", (0, -0.03), ("poly", [[-0.02, -0.01], [0.02, -0.01], [0, 0.03]]), "#141418", o, s, outline=0))
        teeth = [[-0.06, -0.07], [0.06, -0.07], [0.06, -0.1], [-0.06, -0.1]]
        out.append(deco(ids, "teeth", (0, 0), ("poly", teeth), "#FFFFFF", o, s, outline=0.01))
        for i, x in enumerate((-0.03, 0.0, 0.03)):
            out.append(deco(ids, "gap %d" % i, (x, -0.085), ("box", 0.005, 0.03), "#141418", o + 1, s, outline=0))
    extras = doll["extras"]
    if "hair" in extras or doll.get("hair") and f in ("plain", "zombie"):
        hair = [[-0.17, 0.02], [-0.15, 0.12], [-0.06, 0.18], [0.06, 0.18], [0.16, 0.11], [0.17, 0.04],
                [0.1, 0.1], [-0.02, 0.11], [-0.1, 0.08]]
        if f == "zombie":
            hair = [[-0.16, 0.06], [-0.1, 0.16], [-0.05, 0.12], [0.0, 0.18], [0.05, 0.12], [0.1, 0.17], [0.16, 0.06],
                    [0.05, 0.1], [-0.05, 0.1]]
        out.append(deco(ids, "hair", (0, 0.0), ("poly", hair), doll["hair"], o + 2, s, outline=0.015))
    if "beard" in extras:
        beard = [[-0.15, -0.02], [-0.07, -0.05], [0.07, -0.05], [0.15, -0.02], [0.1, -0.15], [0, -0.2], [-0.1, -0.15]]
        out.append(deco(ids, "beard", (0, 0), ("poly", beard), doll["hair"], o + 2, s, outline=0.015))
        out.append(deco(ids, "mouth", (0, -0.08), ("box", 0.07, 0.02), "#7A2A2A", o + 3, s, outline=0))
    if "ears" in extras:
        for i, x in enumerate((-0.1, 0.1)):
            ear = [[-0.05, 0.0], [0.05, 0.0], [0.0 + (0.02 if x > 0 else -0.02), 0.12]]
            out.append(deco(ids, "ear %d" % i, (x, 0.13), ("poly", ear), "#24252D", o - 1, s, outline=0.012))
    if "hood" in extras:
        hood = [[-0.22, -0.16], [-0.22, 0.1], [-0.1, 0.24], [0.05, 0.26], [0.2, 0.14], [0.23, -0.16],
                [0.17, -0.16], [0.15, 0.06], [0.06, 0.15], [-0.08, 0.15], [-0.16, 0.05], [-0.16, -0.16]]
        out.append(deco(ids, "hood", (0, 0), ("poly", hood), "#121218", o + 2, s, outline=0.018, shade="#050508"))
    if "stitches" in extras:
        out.append(deco(ids, "scar", (-0.02, 0.1), ("box", 0.12, 0.012), "#3E2A2A", o + 1, s, rot=15, outline=0))
    return out


def body_decorations(ids, doll, name, s):
    """Logos, belts, plates and rags on the other parts."""
    extras = doll["extras"]
    o = SORT[name] + 20
    out = []
    if name == "spine3":
        if "spiderlogo" in extras:
            body = ("poly", [[-0.02, 0.05], [0.02, 0.05], [0.03, -0.04], [0, -0.07], [-0.03, -0.04]])
            out.append(deco(ids, "spider", (0, 0.02), body, "#1A1A1F", o, s, outline=0))
            for i, (x, y, r) in enumerate(((-0.06, 0.04, 30), (0.06, 0.04, -30), (-0.06, -0.02, -30), (0.06, -0.02, 30))):
                out.append(deco(ids, "leg %d" % i, (x, y), ("box", 0.08, 0.012), "#1A1A1F", o, s, rot=r, outline=0))
        if "reactor" in extras:
            out.append(deco(ids, "reactor", (0, 0.04), ("circle", 0.055), "#BFF4FF", o, s, outline=0.018, shade="#6FD8F0"))
        if "batlogo" in extras:
            bat = [[-0.12, 0.02], [-0.06, 0.04], [-0.02, 0.02], [0, 0.05], [0.02, 0.02], [0.06, 0.04], [0.12, 0.02],
                   [0.07, -0.02], [0.03, 0.0], [0, -0.04], [-0.03, 0.0], [-0.07, -0.02]]
            out.append(deco(ids, "logo back", (0, 0.03), ("circle", 0.1), "#F2D03A", o, s, outline=0.01))
            out.append(deco(ids, "logo", (0, 0.03), ("poly", bat), "#1A1A1F", o + 1, s, outline=0))
        if "bolt" in extras:
            out.append(deco(ids, "logo back", (0, 0.03), ("circle", 0.095), "#FFFFFF", o, s, outline=0.012))
            bolt = [[0.02, 0.08], [-0.05, 0.0], [0.0, 0.0], [-0.02, -0.08], [0.05, 0.01], [0.0, 0.01]]
            out.append(deco(ids, "bolt", (0, 0.03), ("poly", bolt), "#F4CC1E", o + 1, s, outline=0.008))
        if "straps" in extras:
            out.append(deco(ids, "strap", (0, 0), ("box", 0.5, 0.05), "#2A2A30", o, s, rot=-38, outline=0))
        if "katanas" in extras:
            for i, (x, r) in enumerate(((-0.08, 25), (0.08, -25))):
                out.append(deco(ids, "katana %d" % i, (x, 0.18), ("box", 0.03, 0.5), "#C8C8D0", SORT["armLU"] - 1 + 0, s,
                                rot=r, outline=0.01))
        if "plates" in extras:
            out.append(deco(ids, "collar", (0, 0.14), ("box", 0.3, 0.05), "#E3B33A", o, s, outline=0.01))
        if "rags" in extras:
            rip = [[-0.21, -0.16], [-0.12, -0.1], [-0.06, -0.16], [0.02, -0.09], [0.09, -0.15], [0.21, -0.1],
                   [0.21, -0.16]]
            out.append(deco(ids, "tear", (0, 0), ("poly", rip), doll["colors"]["skin"], o, s, outline=0.01))
        if "robe" in extras:
            out.append(deco(ids, "rope", (0, -0.14), ("box", 0.44, 0.035), "#6B5A3A", o, s, outline=0.006))
        if "cape" in extras:
            cape = [[-0.22, 0.16], [0.22, 0.16], [0.34, -0.75], [0.1, -0.66], [-0.1, -0.72], [-0.34, -0.66]]
            out.append(deco(ids, "cape", (0, 0), ("poly", cape), "#22232B", -1, s, outline=0.02, shade="#15161C"))
    if name == "spine1":
        if "belt" in extras:
            color = "#F2D03A" if doll["face"] == "bat" else "#2A2A30"
            out.append(deco(ids, "belt", (0, 0.1), ("box", 0.38, 0.06), color, o, s, outline=0.01))
            if doll["face"] == "deadpull":
                out.append(deco(ids, "buckle", (0, 0.1), ("circle", 0.04), "#C8C8D0", o + 1, s, outline=0.008))
        if "bolt" in extras:
            out.append(deco(ids, "belt", (0, 0.1), ("box", 0.38, 0.05), "#F4CC1E", o, s, outline=0.008))
        if "robe" in extras:
            robe = [[-0.2, 0.13], [0.2, 0.13], [0.3, -0.45], [-0.3, -0.45]]
            out.append(deco(ids, "robe", (0, 0), ("poly", robe), "#1A1A22", o, s, outline=0.02, shade="#0C0C10"))
    if name in ("armRL",) and "scythe" in extras:
        out.append(deco(ids, "scythe pole", (0, -0.15), ("box", 0.035, 1.5), "#5A4630", SORT[name] + 1, s, outline=0.01))
        blade = [[0, 0.72], [0.42, 0.62], [0.62, 0.4], [0.44, 0.52], [0.0, 0.62]]
        out.append(deco(ids, "scythe blade", (0, -0.15), ("poly", blade), "#C8C8D0", SORT[name] + 1, s, outline=0.012))
    if name in ("legLU", "legRU") and "robe" in extras:
        out.append(deco(ids, "robe", (0, 0.0), ("box", 0.2, 0.48), "#1A1A22", SORT[name] + 1, s, outline=0.015))
    if name in ("armLU", "armRU") and "plates" in extras:
        out.append(deco(ids, "shoulder", (0, 0.1), ("circle", 0.08), "#E3B33A", SORT[name] + 20, s, outline=0.01))
    if name in ("legLU", "legRU") and "rags" in extras:
        rip = [[-0.085, -0.12], [-0.03, -0.19], [0.02, -0.13], [0.085, -0.2], [0.085, -0.24], [-0.085, -0.24]]
        out.append(deco(ids, "tear", (0, 0), ("poly", rip), doll["colors"]["skin"], SORT[name] + 20, s, outline=0.01))
    if name in ("armLL", "armRL", "legLL", "legRL") and "web" in extras:
        out.append(deco(ids, "web", (0, 0), ("box", 0.11, 0.01), "#1A1A1F", SORT[name] + 20, s, outline=0))
    if name in ("footL", "footR") and "wings" in extras:
        wing = [[-0.08, 0.02], [0.0, 0.09], [-0.02, 0.03], [0.06, 0.08], [0.02, 0.0]]
        out.append(deco(ids, "wing", (-0.04, 0.04), ("poly", wing), "#F4CC1E", SORT[name] + 20, s, outline=0.008))
    return out


def make_doll(doll):
    ids = Ids()
    size = doll["size"]
    s = (size * doll["width"], size)  # x scale, y scale
    sp = (size * doll["width"], size)
    mass_factor = doll["density"] * size * size * doll["width"]
    objs = {}
    root_id = ids()
    comps = {}
    for name in ORDER:
        _, parent, offset, anchor, shape, desc, mass, limits, bf, bt = PART[name]
        oid = ids()
        body_id = ids()
        # Limbs keep their thickness with the doll's width only partly, so big dolls look sturdy.
        ps = s if name.startswith("spine") or name == "head" else (size * (1 + (doll["width"] - 1) * 0.6), size)
        if name == "head":
            ps = (size, size)
        obj = {"name": name, "id": oid, "layer": PARTS_LAYER,
               "position": [round(offset[0] * sp[0], 4), round(offset[1] * sp[1], 4), 0]}
        components = [{"type": "Rigidbody", "id": body_id,
                       "fields": {"Mass": round(mass * mass_factor, 3), "IsKinematic": True, "Interpolate": True,
                                  "MaxAngularVelocity": 500, "AngularDrag": 1.5}},
                      collider(ids, shape, ps)]
        if parent:
            # Loads grow with the mass at a given speed, so the joints do too.
            strength = doll["strength"] * mass_factor
            components.append({"type": "HingeJoint", "id": ids(), "fields": {
                "ConnectedBody": {"ref": objs[parent]["body"]},
                "Anchor": [round(anchor[0] * ps[0], 4), round(anchor[1] * ps[1], 4)],
                "UseLimits": True, "Limits": {"Min": limits[0], "Max": limits[1]},
                # Limp is not loose: a little damping in every joint lets a doll that has
                # stopped curling settle instead of flopping on.
                "UseSpring": True, "Spring": {"Spring": 0, "Damper": round(RELAX_DAMPER[desc] * mass_factor, 3),
                                              "TargetPosition": 0},
                "BreakForce": round(bf * strength * RULE_SPEED / DOLL_BREAK, 3),
                "BreakTorque": round(bt * strength * size * RULE_SPEED / DOLL_BREAK, 3)}})
        fill = doll["colors"][SLOT[name]]
        components.append(shape_renderer(ids, shape, ps, fill, SORT[name]))
        # The bone, hidden until it breaks.
        if shape[0] == "circle":
            skull = [[-0.09, 0.0], [-0.08, 0.08], [0, 0.11], [0.08, 0.08], [0.09, 0.0], [0.05, -0.06], [0.05, -0.1],
                     [-0.05, -0.1], [-0.05, -0.06]]
            bone_shape = ("poly", skull)
        elif shape[0] == "capsule":
            bone_shape = ("poly", bone_points(shape[1] * 0.92, shape[2] * 0.9))
        else:
            bone_shape = ("poly", bone_points(shape[2] * 0.9, min(shape[1], shape[2]) * 0.45))
        bone_obj = {"name": "bone", "id": ids(), "active": False, "position": [0, 0, 0], "components": []}
        bone_renderer = shape_renderer(ids, bone_shape, ps, "#F7F3E6", SORT[name] + 40, 0.015, shade="#E0D8C0")
        bone_obj["components"].append(bone_renderer)
        children = [bone_obj]
        components.append({"type": "DollPart", "id": ids(), "fields": {
            "_desc": desc, "_damageMultiplier": 1.0, "_bone": {"ref": bone_renderer["id"]},
            "_bodyHit": {"ref": "HIT"}, "_boneBreak": {"ref": "BONE"}}})
        components.append({"type": "DontGoThroughThings", "id": ids()})
        # Every part is recorded for the replay viewer; parts never change size.
        components.append({"type": "ReplayElement2D", "fields": {"_recordScale": False}})
        if name == "head":
            children += face_decorations(ids, doll, ps)
        else:
            children += body_decorations(ids, doll, name, ps)
        obj["components"] = components
        obj["children"] = children
        objs[name] = {"obj": obj, "body": body_id, "ps": ps}
        if parent:
            objs[parent]["obj"].setdefault("children", []).append(obj)

    # Holder points at the hands, the feet and the seat.
    holders = []
    for part, local in (("armLL", (0, -0.17)), ("armRL", (0, -0.17)), ("footL", (0.05, -0.03)),
                        ("footR", (0.05, -0.03)), ("spine1", (0, -0.14))):
        ps = objs[part]["ps"]
        h = {"name": "holder " + part, "id": ids(), "position": [round(local[0] * ps[0], 4), round(local[1] * ps[1], 4), 0]}
        objs[part]["obj"]["children"].append(h)
        holders.append(h["id"])

    # Sounds.
    def random_audio(name, clips, volume, pitch):
        oid, source, player = ids(), ids(), ids()
        return player, {"name": name, "id": oid, "components": [
            {"type": "AudioSource", "id": source, "fields": {"Volume": volume}},
            {"type": "RandomAudio", "id": player, "fields": {"Pitch": pitch, "Clips": clips}}]}

    hit_id, hit = random_audio("hit sound", ["Sounds/Impact/hit_%s_%d" % (k, i) for k in ("light", "medium", "heavy")
                                             for i in (1, 2, 3)], 0.7, 1.0 / doll["voice"] ** 0.3)
    bone_id, bone = random_audio("bone sound", ["Sounds/Bone/crack_%s_%d" % (k, i) for k in ("light", "medium", "heavy")
                                                for i in (1, 2)], 0.9, 1.0)
    ouch_id, ouch = random_audio("ouch sound", ["Sounds/Voice/ouch_%d" % i for i in (1, 2, 3, 4)], 0.8, doll["voice"])
    scream_id = ids()
    scream_source = ids()
    scream = {"name": "scream sound", "id": scream_id, "components": [
        {"type": "AudioSource", "id": scream_source,
         "fields": {"Clip": "Sounds/Voice/" + doll["scream"], "Volume": 0.8}}]}

    def fix_refs(o):
        for c in o.get("components", []):
            if c["type"] == "DollPart":
                c["fields"]["_bodyHit"] = {"ref": hit_id}
                c["fields"]["_boneBreak"] = {"ref": bone_id}
        for ch in o.get("children", []):
            fix_refs(ch)

    spine1 = objs["spine1"]["obj"]
    fix_refs(spine1)

    # The launch arrow: its tip is placed by the poses, its start lies behind the tip, so
    # the arrow's angle aims the launch. The distance start-tip scales the impulse.
    arrow_id = ids()
    start_id = ids()
    shaft = [[-0.95, 0.035], [-0.22, 0.035], [-0.22, 0.1], [0.0, 0.0], [-0.22, -0.1], [-0.22, -0.035], [-0.95, -0.035]]
    arrow = {"name": "arrow", "id": arrow_id, "position": [0.6, 1.0, 0], "components": [
        {"type": "ShapeRenderer", "id": ids(), "fields": {
            "Kind": 2, "Points": shaft, "FillColor": "#FFE14D", "ShadeColor": "#F2B51F", "OutlineWidth": 0.03,
            "OutlineColor": OUTLINE, "SortingOrder": 60, "Color": [1, 1, 1, 0.9]}}],
        "children": [{"name": "arrow start", "id": start_id,
                      "position": [-round(ARROW_LENGTH * mass_factor, 3), 0, 0]}]}

    root = {"name": doll["name"], "id": root_id, "components": [
        {"type": "Doll", "id": ids(), "fields": {
            "_price": doll["price"],
            "ArrowStart": {"ref": start_id}, "ArrowEnd": {"ref": arrow_id},
            "Holders": [{"ref": h} for h in holders],
            "HoldersBreakForce": int(round(100 * doll["strength"])),
            "ScreamSound": {"ref": scream_source},
            "ScreamSoundMinPitch": round(0.75 * doll["voice"], 3), "ScreamSoundMaxPitch": round(1.0 * doll["voice"], 3),
            "OuchSound": {"ref": ouch_id},
            "BloodParticlesName": "Blood", "BloodStrenght": 1.0,
            "DamageColor": [0.5, 0.2, 0.2, 1],
            "TearBloodTemplate": "Dolls/Effects/TearBlood",
            "DamageToBrake": doll["bones"]}}],
        "children": [spine1, arrow, hit, bone, ouch, scream]}
    return {"object": root}


ARROW_LENGTH = 2.6


def tear_blood():
    return {"object": {"name": "TearBlood", "components": [{"type": "ParticleSystem", "fields": {
        "SortingOrder": 21, "Duration": 1.2, "Looping": False, "PlayOnStart": False, "Space": 1,
        "StartLifetime": 0.7, "LifetimeRandomness": 0.4, "StartSpeed": 5.5, "SpeedRandomness": 0.5,
        "StartSize": 0.16, "SizeRandomness": 0.5, "StartColor": "#D61A2A", "ColorVariation": 0.25,
        "Gravity": 12, "Drag": 0.3, "Shape": 1, "ShapeAngle": 12, "ShapeRadius": 0.03,
        "RateOverTime": 60, "MaxParticles": 120,
        "SizeOverLifetime": [[0, 1], [1, 0.3]],
        "ColorOverLifetime": [{"time": 0, "color": "#FFFFFFFF"}, {"time": 0.8, "color": "#FFFFFFFF"},
                              {"time": 1, "color": "#FFFFFF00"}],
        "Look": 0, "OutlineWidth": 0.02, "OutlineColor": "#5A0B14", "CollideWithGround": True}}]}}


# Poses on foot. Each is the root angle and the hinge angles of the parts; world placement
# follows from the Simple doll's skeleton with its feet on the ground at y = 0.
POSES = {
    "1 Standing": dict(root=0, angles={}, arrow=(0, 0, 10)),
    "2 Crouching": dict(root=-20, angles={"spine2": -15, "spine3": -15, "head": 20, "legLU": 95, "legRU": 95,
                                          "legLL": -125, "legRL": -125, "footL": 30, "footR": 30, "armLU": 40,
                                          "armRU": 40, "armLL": 60, "armRL": 60}, arrow=(0, 0, 25)),
    "3 Diving": dict(root=-62, angles={"spine2": -5, "spine3": -5, "head": 30, "armLU": 150, "armRU": 150,
                                       "armLL": 5, "armRL": 5, "legLU": 10, "legRU": -10, "legLL": -20,
                                       "legRL": -5, "footL": 20, "footR": 15}, arrow=(0, 0, -15)),
}


def rot(v, deg):
    a = math.radians(deg)
    return (v[0] * math.cos(a) - v[1] * math.sin(a), v[0] * math.sin(a) + v[1] * math.cos(a))


def forward_kinematics(root_angle, angles, pelvis):
    world = {"spine1": (pelvis, root_angle)}
    for name in ORDER[1:]:
        _, parent, offset, anchor, *_ = PART[name]
        ppos, pang = world[parent]
        a_parent = (offset[0] + anchor[0], offset[1] + anchor[1])
        aw = rot(a_parent, pang)
        anchor_world = (ppos[0] + aw[0], ppos[1] + aw[1])
        ang = pang + angles.get(name, 0)
        ao = rot(anchor, ang)
        world[name] = ((anchor_world[0] - ao[0], anchor_world[1] - ao[1]), ang)
    return world


def lowest_point(world):
    """The lowest y of any part's outline, with the parts placed as `world` says."""
    low = 1e9
    for name, (pos, ang) in world.items():
        shape = PART[name][4]
        if shape[0] == "box":
            w, h = shape[1] / 2, shape[2] / 2
            for p in ((-w, -h), (w, -h), (w, h), (-w, h)):
                low = min(low, pos[1] + rot(p, ang)[1])
        elif shape[0] == "circle":
            low = min(low, pos[1] - shape[1])
        else:
            half = shape[1] / 2 - shape[2]
            for y in (-half, half):
                low = min(low, pos[1] + rot((0, y), ang)[1] - shape[2])
    return low


def make_pose(pose):
    world = forward_kinematics(pose["root"], pose["angles"], (0.0, 0.0))
    lift = -lowest_point(world) + 0.005
    parts = []
    # The arrow's tip sits where the pelvis meets the belly, near the centre of mass: it
    # touches both, so the launch throws the doll rather than whipping it about one part.
    (sx, sy), sang = world["spine2"]
    ax, ay = rot(PART["spine2"][3], sang)
    cx, cy = sx + ax, sy + ay
    dx, dy, aang = pose["arrow"]
    parts.append({"name": "arrow", "position": [round(cx + dx, 4), round(cy + lift + dy, 4), 0], "angle": aang})
    for name in ORDER:
        (x, y), ang = world[name]
        parts.append({"name": name, "position": [round(x, 4), round(y + lift, 4), 0], "angle": round(ang, 3)})
    return {"position": [0, round(lift, 4), 0], "angle": 0, "parts": parts}


def main(assets):
    for doll in DOLLS:
        write_json(os.path.join(assets, "Dolls", doll["name"] + ".template.json"), make_doll(doll))
    write_json(os.path.join(assets, "Dolls", "Effects", "TearBlood.template.json"), tear_blood())
    for name, pose in POSES.items():
        write_json(os.path.join(assets, "Poses", "NoVehicle", name + ".pose.json"), make_pose(pose))


if __name__ == "__main__":
    main(args.assets_folder(os.path.join(HERE, "..", "..", "..", "assets")))
