#!/usr/bin/env python3
"""Renders the shop icons of the levels and props and the contact sheets, with the game:

    python3 tools/content/levels/level_art.py BUILD_DIR [icons] [sheets]

BUILD_DIR holds the built flingdoll. Icons go to assets/LevelIcons and assets/PropIcons
(128 x 128; a prop's background is keyed out), contact sheets to docs/screenshots:
"levels.png" (every level whole, one view each), "levels-in-play.png" (a headless run of
each level on foot, 2.5 s after the launch) and "props.png".
"""

import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [HERE, os.path.dirname(HERE)]

from kit import png  # noqa: E402
from levels import LEVELS  # noqa: E402
from props import PROPS  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", "..", ".."))
BACKGROUND = (200, 200, 200)  # the first background colour of the customisation


def shoot(game, scene, size, path, seconds=0.6, extra=()):
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    with tempfile.TemporaryDirectory() as data:
        args = [game, "--headless", "--data-dir", data, "--assets", os.path.join(ROOT, "assets"), "--scene", scene,
                "--size", size, "--quit-after", str(seconds), "--screenshot", path] + list(extra)
        subprocess.run(args, env=env, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def icons(game, work):
    for folder, scene, names, key in (("LevelIcons", "LevelIcon/", [n for n, _, _ in LEVELS], False),
                                      ("PropIcons", "PropIcon/", [n for n, _, _ in PROPS], True)):
        out = os.path.join(ROOT, "assets", folder)
        os.makedirs(out, exist_ok=True)
        for name in names:
            shot = os.path.join(work, "icon.png")
            shoot(game, scene + name, "512x512", shot)
            icon = png.read(shot).shrink(4)
            if key:
                icon.key_out(BACKGROUND)
            png.write(icon, os.path.join(out, name + ".png"))
            print("icon", folder, name)


def sheets(game, work):
    out = os.path.join(ROOT, "docs", "screenshots")
    os.makedirs(out, exist_ok=True)
    shoot(game, "LevelGallery", "1920x1080", os.path.join(out, "levels.png"), 1.0)
    shoot(game, "PropGallery", "1920x1080", os.path.join(out, "props.png"), 1.0)
    columns, cell_w, cell_h = 3, 640, 360
    rows = (len(LEVELS) + columns - 1) // columns
    sheet = png.Image(columns * cell_w, rows * cell_h).fill((40, 40, 48, 255))
    for i, (name, _, _) in enumerate(LEVELS):
        shot = os.path.join(work, "run.png")
        shoot(game, "Game", "%dx%d" % (cell_w, cell_h), shot, 3.5, ["--level", name, "--vehicle", "None",
                                                                      "--launch", "1"])
        sheet.paste(png.read(shot), (i % columns) * cell_w, (i // columns) * cell_h)
        print("in play", name)
    png.write(sheet, os.path.join(out, "levels-in-play.png"))


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    game = os.path.join(sys.argv[1], "flingdoll")
    what = sys.argv[2:] or ["icons", "sheets"]
    with tempfile.TemporaryDirectory() as work:
        if "icons" in what:
            icons(game, work)
        if "sheets" in what:
            sheets(game, work)


if __name__ == "__main__":
    main()
