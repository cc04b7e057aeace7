"""What the run scene (make_game_scene.py) and the replay viewer (make_replay_scene.py)
lay out alike: the run's colours, rectangles placed by an anchor or stretched between
two, and scene objects.
"""
from kit import palette
from kit import ui as widgets

DARK = palette.INK
PAPER = palette.PAPER
# Dark enough for white labels to read at 4.5:1 or better.
GREEN = palette.RUN_GREEN
BLUE = palette.RUN_BLUE
RED = palette.RUN_RED
YELLOW = palette.RUN_YELLOW
ORANGE = palette.RUN_ORANGE


def rect(anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), pivot=None, stretch=None):
    """A rect transform at `anchor` (its pivot there too unless given), or stretched
    between the two anchors of `stretch` with a centred pivot."""
    if stretch is not None:
        amin, amax = stretch
    else:
        amin = amax = anchor
    return widgets.rect_transform(amin, amax, pivot if pivot else anchor if stretch is None else (0.5, 0.5), pos, size)


def obj(name, components, children=None, oid=None, active=True):
    """A scene object; its id only when others point at it, "active" only when off."""
    o = {"name": name, "components": components, "children": children or []}
    if oid is not None:
        o["id"] = oid
    if not active:
        o["active"] = False
    return o
