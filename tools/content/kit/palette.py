"""The named colours of every generated scene, template and image, and the contrast
rule their texts keep.

Generators take their colours from here under their own short names (GREEN, DARK...).
Where two screens use different shades of one hue, both are named here: changing one
changes the committed files, so it is a design change, not a tidy-up.
"""

# Interface ink and paper, shared by every screen and the catalogue icons.
INK = "#2A2A33"  # text, outlines and dark backgrounds
PAPER = "#F6F2E9"  # panels, plates and light buttons
WHITE = "#FFFFFF"
PAGE = "#F4F4F4"  # the menu's white page behind its screens
COIN = "#FFE07A"  # the menu's coin disc

# Menu screens (scenes/make_menu_scenes.py).
MENU_YELLOW = "#FFC93C"
MENU_BLUE = "#2F5FB3"
MENU_RED = "#B8322A"
MENU_GREEN = "#1F7A4D"
MENU_GREY = "#4A4A57"
MENU_SKY = "#C8C8C8"  # behind the level icons, as the first background colour

# The run screen (scenes/make_game_scene.py); its buttons are dark enough for white
# labels to read at 4.5:1 or better.
RUN_GREEN = "#2B8156"
RUN_BLUE = "#1F6FD1"
RUN_RED = "#CC3A33"
RUN_YELLOW = "#F5C542"
RUN_ORANGE = "#F59B42"
RUN_GREY = "#9A968E"

# Levels and props (levels/pieces.py): the flat outlined style of the world.
LEVEL_GROUND = "#646464"  # repainted by the level colouring
LEVEL_GROUND_SHADE = "#505050"
LEVEL_OUTLINE = "#28283A"
STEEL = "#D9DEE4"
STEEL_SHADE = "#9AA3AD"
STEEL_DARK = "#3A3F47"
WOOD = "#A8743F"
WOOD_SHADE = "#7D5430"
HAZARD_RED = "#D8403A"
HAZARD_RED_SHADE = "#A52C28"
HAZARD_ORANGE = "#F29A2E"
HAZARD_ORANGE_SHADE = "#C97516"
HAZARD_YELLOW = "#F6D23C"
HAZARD_GREEN = "#5CC45A"
HAZARD_GREEN_SHADE = "#3C9A3C"
HAZARD_BLUE = "#4A90D9"
HAZARD_BLUE_SHADE = "#2F6DB0"
HAZARD_CYAN = "#7FDBF0"

# Outlines of the dolls and the vehicles (their fills are each item's own).
DOLL_OUTLINE = "#26262E"
VEHICLE_OUTLINE = "#28282F"


def rgba(hex_color, alpha=255):
    """(r, g, b, a) of "#RRGGBB", for the drawn images."""
    h = hex_color.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4)) + (alpha,)


def luminance(hex_color):
    """Relative luminance of "#RRGGBB" (any alpha ignored)."""
    h = hex_color.lstrip("#")
    channels = [int(h[i:i + 2], 16) / 255 for i in (0, 2, 4)]
    lin = [c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4 for c in channels]
    return 0.2126 * lin[0] + 0.7152 * lin[1] + 0.0722 * lin[2]


def contrast(a, b):
    """Contrast ratio of two colours, 1 to 21."""
    la, lb = sorted((luminance(a), luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


# Texts keep at least this contrast against what is behind them.
MIN_TEXT_CONTRAST = 4.5


def check_text(value, color, behind):
    """Raises when the text `value` in `color` on `behind` reads below the rule."""
    ratio = contrast(color, behind)
    if ratio < MIN_TEXT_CONTRAST:
        raise ValueError(f"text {value!r}: contrast {ratio:.2f} of {color} on {behind}")
