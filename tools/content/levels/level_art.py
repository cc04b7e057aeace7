#!/usr/bin/env python3
"""Renders the shop icons of the levels and props and the contact sheets, with the game:

    python3 tools/content/levels/level_art.py BUILD_DIR [icons] [sheets]

BUILD_DIR holds the built flingdoll. Icons go to assets/LevelIcons and assets/PropIcons
(128 x 128; a prop's background is keyed out), contact sheets to docs/screenshots:
"levels.png" (every level whole, one view each), "levels-in-play.png" (a headless run of
each level on foot, 2.5 s after the launch) and "props.png".

    python3 tools/content/levels/level_art.py BUILD_DIR play

writes "levels-in-play-<W>x<H>-colour<N>.png": every level in play on foot at full power,
at 1440x1080, 1920x1080 and 2340x1080, under three colour settings of the sky and ground.
"""

import array
import concurrent.futures
import json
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


# The colour settings the play sheets show: grey, blue and warm (indices of both tables).
PLAY_COLOURS = (0, 2, 6)
PLAY_SIZES = ("1440x1080", "1920x1080", "2340x1080")
PLAY_SHRINK = 4


def shoot(game, scene, size, path, seconds=0.6, extra=(), colour=None):
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    with tempfile.TemporaryDirectory() as data:
        if colour is not None:
            entries = {"BackGroundColor": {"int": colour}, "GroundColor": {"int": colour}}
            with open(os.path.join(data, "preferences.json"), "w") as f:
                json.dump({"format": 1, "entries": entries}, f)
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


def _pick(image, factor):
    """Every factor-th pixel of every factor-th row: quick enough for a hundred full screens."""
    out = png.Image(image.width // factor, image.height // factor)
    for j in range(out.height):
        pixels = array.array("I", bytes(image.rows[j * factor]))
        out.rows[j] = bytearray(pixels[::factor][:out.width].tobytes())
    return out


def _play_cell(game, work, name, size, colour):
    shot = os.path.join(work, "%s-%s-%d.png" % (name.replace("'", "").replace(" ", "_"), size, colour))
    shoot(game, "Game", size, shot, 3.5, ["--level", name, "--vehicle", "None", "--launch", "1"], colour)
    return _pick(png.read(shot), PLAY_SHRINK)


def play_sheets(game, work):
    out = os.path.join(ROOT, "docs", "screenshots")
    os.makedirs(out, exist_ok=True)
    jobs = [(name, size, colour) for size in PLAY_SIZES for colour in PLAY_COLOURS for name, _, _ in LEVELS]
    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        cells = dict(zip(jobs, pool.map(lambda j: _play_cell(game, work, *j), jobs)))
    columns = 6
    for size in PLAY_SIZES:
        w, h = (int(v) // PLAY_SHRINK for v in size.split("x"))
        rows = (len(LEVELS) + columns - 1) // columns
        for colour in PLAY_COLOURS:
            sheet = png.Image(columns * w, rows * h).fill((40, 40, 48, 255))
            for i, (name, _, _) in enumerate(LEVELS):
                sheet.paste(cells[(name, size, colour)], (i % columns) * w, (i // columns) * h)
            png.write(sheet, os.path.join(out, "levels-in-play-%s-colour%d.png" % (size, colour)))
            print("play sheet", size, colour)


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
        if "play" in what:
            play_sheets(game, work)


if __name__ == "__main__":
    main()
