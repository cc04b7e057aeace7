#!/usr/bin/env python3
"""Writes the level and prop templates of the game:

    python3 tools/content/levels/make_levels.py [ASSETS]

ASSETS defaults to the repository's assets folder. Levels go to "Levels/<name>.template.json",
props to "Props/<name>.template.json". The files are committed; run this again after a change
here and commit what it writes.
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [HERE, os.path.dirname(HERE)]
from kit import args  # noqa: E402

import pieces  # noqa: E402
from backdrop import backdrop  # noqa: E402
from kit.scene_file import write_json  # noqa: E402
from levels import ICON_VIEWS, LEVELS  # noqa: E402
from props import PROPS  # noqa: E402


def props_camera(spots):
    """The camera place and half-height that show every placeholder at 4:3 and wider."""
    xs = [x for x, _ in spots]
    ys = [y for _, y in spots]
    cx = (min(xs) + max(xs)) / 2
    cy = (min(ys) + max(ys)) / 2 + 1.0
    half_h = (max(ys) - min(ys)) / 2 + 3.0
    half_w = (max(xs) - min(xs)) / 2 + 3.0
    ortho = max(5.0, half_h, half_w / (4.0 / 3.0))
    return [round(cx, 3), round(cy, 3)], round(ortho, 3)


def main():
    assets = args.assets_folder(os.path.join(HERE, "..", "..", "..", "assets"))
    os.makedirs(os.path.join(assets, "Levels"), exist_ok=True)
    os.makedirs(os.path.join(assets, "Props"), exist_ok=True)
    for name, price, build in LEVELS:
        pieces.reset_ids()
        parts, spots = build()
        places = [pieces.placeholder(i, spot) for i, spot in enumerate(spots)]
        position, ortho = props_camera(spots)
        root = pieces.obj(name, comps=[pieces.comp("Level", _price=price, _cameraPropsPosition=position,
                                                   _cameraPropsOrtho=ortho)],
                          children=[backdrop(name, parts)] + parts +
                          [pieces.obj("prop places", children=places)])
        if name in ICON_VIEWS:
            cx, cy, half = ICON_VIEWS[name]
            root["children"].append(pieces.obj("icon view", pos=(cx, cy), scale=(half, 1)))
        write_json(os.path.join(assets, "Levels", name + ".template.json"), {"object": root})
    for name, price, build in PROPS:
        pieces.reset_ids()
        root = pieces.obj(name, comps=[pieces.comp("Prop", _price=price)], children=build())
        write_json(os.path.join(assets, "Props", name + ".template.json"), {"object": root})
    print("wrote %d levels and %d props" % (len(LEVELS), len(PROPS)))


if __name__ == "__main__":
    main()
