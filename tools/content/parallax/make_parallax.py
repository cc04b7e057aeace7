#!/usr/bin/env python3
# Draws the parallax decorations of custom levels (ParallaxElements/0 hills, 1 city,
# 2 clouds): white shapes with a soft shade and a grey outline, which the game tints
# to shades of the background colour.
#   python3 tools/content/parallax/make_parallax.py [ASSETS] [numbers]
# ASSETS defaults to the repository's assets folder; numbers pick some of the three.
import math, os, sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

from kit import png as pngfile  # noqa: E402

W, H, SS = 384, 192, 3
OUT = 6.0   # outline width in pixels

def png(path, rgba, w, h):
    pngfile.write(pngfile.from_rgba(w, h, rgba), path)

# Each shape: a signed distance (negative inside) in pixels, and a shade 0..1 inside.
def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r
def box(x0, y0, x1, y1):
    def d(x, y):
        dx = max(x0 - x, x - x1); dy = max(y0 - y, y - y1)
        if dx <= 0 and dy <= 0: return max(dx, dy)
        return math.hypot(max(dx, 0), max(dy, 0))
    return d
def union(*fs): return lambda x, y: min(f(x, y) for f in fs)
def minus(a, b): return lambda x, y: max(a(x, y), -b(x, y))

def hills():
    big = circle(W * 0.45, H * 1.05, H * 0.85)
    small = circle(W * 0.76, H * 1.0, H * 0.45)
    shape = union(big, small)
    floor = lambda x, y: y - (H - OUT)
    body = lambda x, y: max(shape(x, y), floor(x, y))
    shade = lambda x, y: 0.86 if x > W * 0.45 + (y - H * 0.3) * 0.35 and big(x, y) < 0 else 1.0
    return body, shade

def city():
    parts = []
    x = OUT + 2
    heights = [0.55, 0.8, 0.45, 0.95, 0.62, 0.74, 0.5, 0.88, 0.58]
    widths = [38, 30, 44, 34, 40, 28, 46, 32, 36]
    windows = []
    for w, h in zip(widths, heights):
        if x + w > W - OUT - 2: break
        top = H - OUT - h * (H - 2 * OUT)
        parts.append(box(x, top, x + w, H - OUT))
        for wy in range(int(top + 12), int(H - OUT - 14), 18):
            for wx in range(int(x + 7), int(x + w - 10), 12):
                windows.append(box(wx, wy, wx + 5, wy + 8))
        x += w - 2
    # an antenna on the tallest block
    parts.append(box(x * 0 + 148, OUT + 2, 152, H * 0.2))
    body = union(*parts)
    win = union(*windows) if windows else (lambda x, y: 1e9)
    shade = lambda px, py: 0.72 if win(px, py) < 0 else 1.0
    return body, shade

def clouds():
    shape = union(circle(W * 0.30, H * 0.60, H * 0.28), circle(W * 0.48, H * 0.45, H * 0.36),
                  circle(W * 0.66, H * 0.58, H * 0.27), circle(W * 0.80, H * 0.68, H * 0.17),
                  box(W * 0.22, H * 0.60, W * 0.84, H * 0.85 - OUT))
    clip = box(OUT, OUT, W - OUT, H - OUT)
    body = lambda x, y: max(shape(x, y), clip(x, y) if clip(x, y) > 0 else -1e9)
    shade = lambda x, y: 0.88 if y > H * 0.70 else 1.0
    return body, shade

def render(maker, path):
    body, shade = maker()
    rgba = bytearray(W * H * 4)
    for py in range(H):
        for px in range(W):
            r = g = b = a = 0.0
            for sy in range(SS):
                for sx in range(SS):
                    x = px + (sx + 0.5) / SS; y = py + (sy + 0.5) / SS
                    d = body(x, y)
                    if d > OUT * 0 and d > 0:
                        if d <= OUT:   # outline outside the fill
                            r += 0.62; g += 0.62; b += 0.64; a += 1
                        continue
                    if d > -1e8:
                        v = shade(x, y)
                        r += v; g += v; b += v; a += 1
            n = SS * SS
            if a > 0:
                rgba[(py * W + px) * 4:(py * W + px) * 4 + 4] = bytes(
                    [round(255 * r / a), round(255 * g / a), round(255 * b / a), round(255 * a / n)])
    png(path, rgba, W, H)

def main():
    assets = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), '..',
                                                                    '..', '..', 'assets')
    out = os.path.join(assets, 'ParallaxElements')
    os.makedirs(out, exist_ok=True)
    for i, m in [(int(a), [hills, city, clouds][int(a)]) for a in sys.argv[2:]] or enumerate([hills, city, clouds]):
        render(m, f'{out}/{i}.png')
        print('wrote', i)


if __name__ == '__main__':
    main()
