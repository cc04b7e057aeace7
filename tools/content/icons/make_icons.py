#!/usr/bin/env python3
"""Draws flat catalogue icons for the item picker (ASSETS/*Icons/<item>.png), the
stand-ins the first items had before their icons were rendered from the game.

    python3 tools/content/icons/make_icons.py [ASSETS]

Every item here now has a rendered icon (tools/content/levels/level_art.py for props,
tools/doll_sheet for dolls, the vehicle catalogue test for vehicles), so an icon that
exists is kept: only missing ones are drawn. ASSETS defaults to the repository's assets.
Standard library only.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from kit import args  # noqa: E402

from kit import palette  # noqa: E402
from kit import png as pngfile  # noqa: E402

SIZE = 128
OUTLINE = palette.rgba(palette.INK)


def png(path, pixels):
    rows = [bytearray(c for px in row for c in px) for row in pixels]
    pngfile.write(pngfile.Image(SIZE, SIZE, rows), path)


class Canvas:
    def __init__(self):
        self.px = [[(0, 0, 0, 0)] * SIZE for _ in range(SIZE)]

    def fill(self, inside, color):
        for y in range(SIZE):
            for x in range(SIZE):
                if inside(x + 0.5, y + 0.5):
                    self.px[y][x] = color

    # Each shape is drawn twice: grown by the outline width in the outline colour, then itself.
    def rect(self, x0, y0, x1, y1, color, r=0, line=4):
        def f(g):
            def inside(x, y):
                cx = min(max(x, x0 + r), x1 - r)
                cy = min(max(y, y0 + r), y1 - r)
                return (x - cx) ** 2 + (y - cy) ** 2 <= (r + g) ** 2 if r + g > 0 else x0 <= x <= x1 and y0 <= y <= y1
            return inside
        if line:
            self.fill(lambda x, y: x0 - line <= x <= x1 + line and y0 - line <= y <= y1 + line and f(line)(x, y), OUTLINE)
        self.fill(lambda x, y: x0 <= x <= x1 and y0 <= y <= y1 and f(0)(x, y), color)

    def circle(self, cx, cy, r, color, line=4):
        if line:
            self.fill(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= (r + line) ** 2, OUTLINE)
        self.fill(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r, color)

    def polygon(self, points, color, line=4):
        def inside_poly(x, y):
            n, hit = len(points), False
            for i in range(n):
                (ax, ay), (bx, by) = points[i], points[(i + 1) % n]
                if (ay > y) != (by > y) and x < (bx - ax) * (y - ay) / (by - ay) + ax:
                    hit = not hit
            return hit

        def near_edge(x, y):
            n = len(points)
            for i in range(n):
                (ax, ay), (bx, by) = points[i], points[(i + 1) % n]
                dx, dy = bx - ax, by - ay
                t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
                if (x - ax - t * dx) ** 2 + (y - ay - t * dy) ** 2 <= line * line:
                    return True
            return False
        if line:
            self.fill(lambda x, y: inside_poly(x, y) or near_edge(x, y), OUTLINE)
        self.fill(inside_poly, color)


def brick_wall(c):
    for row in range(5):
        y0 = 20 + row * 18
        offset = 0 if row % 2 == 0 else -18
        for col in range(4):
            x0 = 14 + offset + col * 36
            c.rect(max(x0, 14), y0, min(x0 + 32, 114), y0 + 14, (214, 92, 64, 255), r=2, line=3)


def saw(c):
    teeth = []
    for i in range(24):
        a = i * math.pi / 12
        r = 56 if i % 2 == 0 else 44
        teeth.append((64 + r * math.cos(a), 64 + r * math.sin(a)))
    c.polygon(teeth, (176, 184, 196, 255))
    c.circle(64, 64, 14, (96, 104, 118, 255))


def small_ramp(c):
    c.polygon([(12, 104), (116, 104), (116, 40)], (201, 150, 92, 255))


def chair(c):
    c.rect(30, 16, 44, 110, (168, 112, 64, 255), r=3)
    c.rect(30, 64, 98, 76, (190, 130, 76, 255), r=3)
    c.rect(84, 64, 98, 110, (168, 112, 64, 255), r=3)


def jeep(c):
    c.rect(12, 52, 116, 90, (92, 150, 72, 255), r=8)
    c.rect(40, 26, 88, 54, (140, 200, 230, 255), r=4)
    c.circle(36, 94, 16, (52, 52, 60, 255))
    c.circle(92, 94, 16, (52, 52, 60, 255))


def scooter(c):
    c.rect(28, 84, 100, 94, (220, 70, 70, 255), r=4)
    c.rect(92, 28, 102, 92, (220, 70, 70, 255), r=3)
    c.rect(80, 24, 114, 32, (52, 52, 60, 255), r=3)
    c.circle(32, 100, 12, (52, 52, 60, 255))
    c.circle(100, 100, 12, (52, 52, 60, 255))


def shop_cart(c):
    c.polygon([(20, 36), (112, 36), (100, 86), (32, 86)], (150, 170, 190, 255))
    c.rect(8, 28, 26, 36, (52, 52, 60, 255), r=3)
    c.circle(42, 102, 10, (52, 52, 60, 255))
    c.circle(92, 102, 10, (52, 52, 60, 255))


def doll(c, head, body, scale=1.0):
    w = 24 * scale
    c.rect(64 - w, 56, 64 + w, 112, body, r=10)
    c.circle(64, 34, 20 * scale, head)
    c.circle(57, 31, 3, OUTLINE, line=0)
    c.circle(71, 31, 3, OUTLINE, line=0)


ICONS = {
    "PropIcons": {"Brick Wall": brick_wall, "Saw": saw, "Small Ramp": small_ramp},
    "VehicleIcons": {"Chair": chair, "Jeep": jeep, "Scooter": scooter, "Shop Cart": shop_cart},
    "DollIcons": {
        "Simple": lambda c: doll(c, (246, 206, 160, 255), (80, 140, 220, 255)),
        "Big": lambda c: doll(c, (246, 206, 160, 255), (236, 160, 60, 255), 1.5),
        "Zombie": lambda c: doll(c, (140, 196, 110, 255), (110, 90, 140, 255)),
    },
}

def main(assets):
    for folder, items in ICONS.items():
        os.makedirs(os.path.join(assets, folder), exist_ok=True)
        for name, draw in items.items():
            path = os.path.join(assets, folder, name + ".png")
            if os.path.exists(path):
                print("kept", folder, name)
                continue
            canvas = Canvas()
            draw(canvas)
            png(path, canvas.px)
            print("drew", folder, name)


if __name__ == "__main__":
    main(args.assets_folder(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                                            "..", "assets")))
