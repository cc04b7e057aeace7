"""Just enough PNG for the generated images and the game's screenshots: 8-bit RGB or
RGBA, not interlaced.

Reads what the game's screenshots write, scales down by whole factors, cuts, pastes and
writes RGBA images (one way for every generator: no row filters, zlib level 9, so the
same pixels always make the same bytes). Pure Python (zlib only), so the tools need
nothing installed.
"""

import struct
import zlib


class Image:
    def __init__(self, width, height, pixels=None):
        self.width = width
        self.height = height
        # Rows of RGBA bytes.
        self.rows = pixels or [bytearray(width * 4) for _ in range(height)]

    def fill(self, rgba):
        row = bytearray(rgba) * self.width
        self.rows = [bytearray(row) for _ in range(self.height)]
        return self

    def paste(self, other, x, y):
        for j in range(other.height):
            if 0 <= y + j < self.height:
                x0 = max(0, x)
                x1 = min(self.width, x + other.width)
                if x1 > x0:
                    self.rows[y + j][x0 * 4:x1 * 4] = other.rows[j][(x0 - x) * 4:(x1 - x) * 4]

    def crop(self, x, y, width, height):
        return Image(width, height, [bytearray(self.rows[y + j][x * 4:(x + width) * 4]) for j in range(height)])

    def shrink(self, factor):
        """Every factor x factor block of pixels averaged into one."""
        w, h = self.width // factor, self.height // factor
        out = Image(w, h)
        n = factor * factor
        for j in range(h):
            src = self.rows[j * factor:(j + 1) * factor]
            dst = out.rows[j]
            for i in range(w):
                acc = [0, 0, 0, 0]
                for row in src:
                    base = i * factor * 4
                    for k in range(factor):
                        p = base + k * 4
                        acc[0] += row[p]
                        acc[1] += row[p + 1]
                        acc[2] += row[p + 2]
                        acc[3] += row[p + 3]
                dst[i * 4:i * 4 + 4] = bytes(a // n for a in acc)
        return out

    def key_out(self, rgb, tolerance=6):
        """Makes pixels of the colour `rgb` (within `tolerance`) transparent."""
        for row in self.rows:
            for p in range(0, len(row), 4):
                if abs(row[p] - rgb[0]) <= tolerance and abs(row[p + 1] - rgb[1]) <= tolerance and \
                        abs(row[p + 2] - rgb[2]) <= tolerance:
                    row[p + 3] = 0
        return self


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def read(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("%s is not a PNG file" % path)
    pos, idat = 8, b""
    width = height = channels = None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, color, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or color not in (2, 6) or interlace:
                raise ValueError("%s: only 8-bit RGB or RGBA without interlacing" % path)
            channels = 3 if color == 2 else 4
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for j in range(height):
        kind = raw[j * (stride + 1)]
        line = bytearray(raw[j * (stride + 1) + 1:(j + 1) * (stride + 1)])
        if kind == 1:
            for i in range(channels, stride):
                line[i] = (line[i] + line[i - channels]) & 255
        elif kind == 2:
            for i in range(stride):
                line[i] = (line[i] + prev[i]) & 255
        elif kind == 3:
            for i in range(stride):
                left = line[i - channels] if i >= channels else 0
                line[i] = (line[i] + ((left + prev[i]) >> 1)) & 255
        elif kind == 4:
            for i in range(stride):
                left = line[i - channels] if i >= channels else 0
                up_left = prev[i - channels] if i >= channels else 0
                line[i] = (line[i] + _paeth(left, prev[i], up_left)) & 255
        prev = line
        if channels == 3:
            rgba = bytearray(width * 4)
            rgba[0::4], rgba[1::4], rgba[2::4] = line[0::3], line[1::3], line[2::3]
            rgba[3::4] = b"\xff" * width
            line = rgba
        rows.append(line)
    return Image(width, height, rows)


def from_rgba(width, height, data):
    """An image over `data`: width x height RGBA pixels, row after row."""
    stride = width * 4
    return Image(width, height, [bytearray(data[y * stride:(y + 1) * stride]) for y in range(height)])


def write(image, path):
    raw = b"".join(b"\x00" + bytes(row) for row in image.rows)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", image.width, image.height, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))
