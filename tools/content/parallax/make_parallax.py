#!/usr/bin/env python3
# Draws the parallax decorations of custom levels (ParallaxElements/0 hills, 1 city,
# 2 clouds): soft white shapes without outlines, which the game tints to shades of the
# background colour. Many copies overlap in any order, so each shape melts into its
# neighbours: the hills and the skyline fade out at their sides and towards their
# foot (a band of far land along the horizon), and the clouds sit in the top of a
# tall, mostly empty picture so that they float above that band.
#   python3 tools/content/parallax/make_parallax.py [ASSETS] [numbers]
# ASSETS defaults to the repository's assets folder; numbers pick some of the three.
import math, os, sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from kit import args  # noqa: E402

from kit import png as pngfile  # noqa: E402

SS = 2   # samples per pixel side


def png(path, rgba, w, h):
    pngfile.write(pngfile.from_rgba(w, h, rgba), path)


def smooth(a, b, x):
    """0 at a, 1 at b, eased between."""
    t = min(max((x - a) / (b - a), 0.0), 1.0)
    return t * t * (3 - 2 * t)


def side_fade(x, w, edge):
    return smooth(0, edge, x) * smooth(0, edge, w - x)


def hills():
    """Rolling hills: a ridge of a few gentle bumps over a body that fades to nothing."""
    w, h = 512, 256
    bumps = [(0.34, 0.32, 0.42), (0.60, 0.24, 0.32), (0.79, 0.19, 0.24)]  # centre, half width, height (of h)

    def ridge(x):
        top = 0.82
        for c, hw, ht in bumps:
            d = (x / w - c) / hw
            if abs(d) < 1:
                top = min(top, 0.82 - ht * (0.5 + 0.5 * math.cos(math.pi * d)))
        return top * h

    tops = [ridge(x + 0.5) for x in range(w)]

    def sample(x, y):
        if y < tops[min(int(x), w - 1)]:
            return None
        a = side_fade(x, w, w * 0.22) * (1 - smooth(h * 0.62, h, y))
        # the far slope a shade darker than the lit one
        v = 0.95 if x > w * 0.34 + (y - h * 0.4) * 0.8 else 1.0
        return v, a
    return w, h, sample


def city():
    """A skyline: blocks of several heights with a few faint windows, fading at its foot."""
    w, h = 512, 256
    blocks = []
    x = w * 0.06
    heights = [0.42, 0.62, 0.36, 0.80, 0.50, 0.66, 0.40, 0.72, 0.46, 0.56, 0.38]
    widths = [40, 34, 48, 36, 44, 30, 50, 34, 42, 36, 40]
    for bw, bh in zip(widths, heights):
        if x + bw > w * 0.94:
            break
        blocks.append((x, x + bw, h * (0.92 - bh * 0.85)))
        x += bw - 2

    def sample(px, py):
        inside = None
        for x0, x1, top in blocks:
            if x0 <= px < x1 and py >= top:
                inside = (x0, x1, top)
                break
        if inside is None:
            return None
        x0, x1, top = inside
        a = side_fade(px, w, w * 0.18) * (1 - smooth(h * 0.66, h, py))
        v = 1.0
        lx, ly = px - x0, py - top
        if x1 - x0 > 10 and 8 < lx < x1 - x0 - 8 and ly > 10 and (lx % 11) < 5 and (ly % 16) < 8:
            v = 0.93
        return v, a
    return w, h, sample


def clouds():
    """A cloud at the top of a tall picture: the copies float above the horizon band."""
    w, h = 384, 768
    puffs = [(0.30, 0.17, 0.10), (0.47, 0.12, 0.14), (0.64, 0.16, 0.10), (0.77, 0.19, 0.07)]
    base = 0.24

    def cloud(x, y):
        x /= w; y /= w   # round puffs: both in units of the width
        for cx, cy, r in puffs:
            if (x - cx) ** 2 + (y - cy) ** 2 < r * r:
                return True
        return 0.22 <= x <= 0.83 and 0.15 <= y <= base

    def sample(x, y):
        if y > base * w + 2 or not cloud(x, y):
            return None
        # thin and see-through: a cloud is never darker than a faint veil over the sky
        return 1.0, 0.55
    return w, h, sample


def render(maker, path):
    w, h, sample = maker()
    rgba = bytearray(w * h * 4)
    n = SS * SS
    for py in range(h):
        for px in range(w):
            v_sum = a_sum = 0.0
            for sy in range(SS):
                for sx in range(SS):
                    got = sample(px + (sx + 0.5) / SS, py + (sy + 0.5) / SS)
                    if got is not None:
                        v_sum += got[0] * got[1]
                        a_sum += got[1]
            if a_sum > 0:
                g = round(255 * v_sum / a_sum)
                rgba[(py * w + px) * 4:(py * w + px) * 4 + 4] = bytes([g, g, g, round(255 * a_sum / n)])
    png(path, rgba, w, h)


def main():
    assets = args.assets_folder(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'assets'))
    out = os.path.join(assets, 'ParallaxElements')
    os.makedirs(out, exist_ok=True)
    for i, m in [(int(a), [hills, city, clouds][int(a)]) for a in sys.argv[2:]] or enumerate([hills, city, clouds]):
        render(m, f'{out}/{i}.png')
        print('wrote', i)


if __name__ == '__main__':
    main()
