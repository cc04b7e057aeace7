"""Widths of texts in the game's fonts, read from the fonts' own advance widths, so a
generator can refuse a caption or a translation that runs out of its box."""

import json
import os
import struct

ASSETS = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", "..", "..", "assets"))

_fonts = {}
_translations = None


class _Font:
    """The advance width of every character of a TrueType font, in ems."""

    def __init__(self, path):
        with open(path, "rb") as f:
            data = f.read()
        count = struct.unpack(">H", data[4:6])[0]
        tables = {}
        for i in range(count):
            tag, _, offset, length = struct.unpack(">4sIII", data[12 + 16 * i:28 + 16 * i])
            tables[tag.decode("latin-1")] = (offset, length)
        head = tables["head"][0]
        self.units = struct.unpack(">H", data[head + 18:head + 20])[0]
        hhea = tables["hhea"][0]
        metrics = struct.unpack(">H", data[hhea + 34:hhea + 36])[0]
        hmtx = tables["hmtx"][0]
        self.advances = [struct.unpack(">H", data[hmtx + 4 * i:hmtx + 4 * i + 2])[0] for i in range(metrics)]
        self.glyphs = self._read_cmap(data, tables["cmap"][0])

    @staticmethod
    def _read_cmap(data, cmap):
        subtables = struct.unpack(">H", data[cmap + 2:cmap + 4])[0]
        for i in range(subtables):
            platform, encoding, offset = struct.unpack(">HHI", data[cmap + 4 + 8 * i:cmap + 12 + 8 * i])
            start = cmap + offset
            if platform == 3 and encoding == 1 and struct.unpack(">H", data[start:start + 2])[0] == 4:
                return _Font._read_format4(data, start)
        raise ValueError("font has no Unicode character map")

    @staticmethod
    def _read_format4(data, start):
        segments = struct.unpack(">H", data[start + 6:start + 8])[0] // 2
        ends_at = start + 14
        starts_at = ends_at + 2 * segments + 2
        deltas_at = starts_at + 2 * segments
        ranges_at = deltas_at + 2 * segments
        glyphs = {}
        for s in range(segments):
            end, first = (struct.unpack(">H", data[at + 2 * s:at + 2 * s + 2])[0] for at in (ends_at, starts_at))
            delta = struct.unpack(">h", data[deltas_at + 2 * s:deltas_at + 2 * s + 2])[0]
            range_offset = struct.unpack(">H", data[ranges_at + 2 * s:ranges_at + 2 * s + 2])[0]
            for code in range(first, min(end, 0xFFFE) + 1):
                if range_offset == 0:
                    glyph = (code + delta) & 0xFFFF
                else:
                    at = ranges_at + 2 * s + range_offset + 2 * (code - first)
                    glyph = struct.unpack(">H", data[at:at + 2])[0]
                    glyph = (glyph + delta) & 0xFFFF if glyph else 0
                glyphs[code] = glyph
        return glyphs

    def width(self, value, size):
        total = 0
        for ch in value:
            glyph = self.glyphs.get(ord(ch), 0)
            total += self.advances[min(glyph, len(self.advances) - 1)]
        return total * size / self.units


def _font(name):
    if name not in _fonts:
        _fonts[name] = _Font(os.path.join(ASSETS, name + ".ttf"))
    return _fonts[name]


def _all_translations():
    global _translations
    if _translations is None:
        folder = os.path.join(ASSETS, "Localization")
        _translations = {}
        for file in sorted(os.listdir(folder)):
            if file.endswith(".json"):
                with open(os.path.join(folder, file), encoding="utf-8") as f:
                    _translations[file[:-5]] = json.load(f).get("texts", {})
    return _translations


def text_width(value, size, font):
    """Width in reference pixels of the longest line of `value` at font `size`."""
    return max(_font(font).width(line, size) for line in value.split("\n"))


def check_fits(value, size, width, font, key=None, margin=8, upper=False):
    """Raises when `value` (and, with a `key`, each translation of it) is wider than
    `width` less a small margin at font `size`; `upper` measures them in capitals.
    With FLING_LIST_WIDTHS set it prints every such text instead, to mend them in one go."""
    shown = [("", value)]
    if key:
        shown += [(lang, table[key]) for lang, table in _all_translations().items() if key in table]
    for lang, text in shown:
        if upper:
            text = text.upper()
        measured = text_width(text, size, font)
        if measured > width - margin:
            where = f" ({lang})" if lang else ""
            message = f"text {text!r}{where}: {measured:.0f} px at size {size} in a box of {width:.0f}"
            if os.environ.get("FLING_LIST_WIDTHS"):
                print(message)
                continue
            raise ValueError(message)
