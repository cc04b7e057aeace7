"""Components of the interface widgets (engine/ui): rect transforms, images, texts,
localised texts, buttons and canvases. Each screen generator keeps its own short
layout helpers on top of these."""

from kit.palette import INK, check_text
from kit.scene_file import component, ref

BOLD = "fonts/DejaVuSans-Bold"
REGULAR = "fonts/DejaVuSans"

# The screen every layout is made for; its height always fits, so 4:3 screens see
# 1440 units of width and 19.5:9 screens 2340.
REFERENCE_RESOLUTION = [1920, 1080]


def rect_transform(anchor_min, anchor_max, pivot, pos, size):
    """Where a widget sits in its parent: anchors and pivot in 0..1 of the parent,
    position and size delta in reference pixels."""
    return component("RectTransform", {"AnchorMin": list(anchor_min), "AnchorMax": list(anchor_max),
                                       "Pivot": list(pivot), "AnchoredPosition": list(pos),
                                       "SizeDelta": list(size)})


def image(color, radius=0, shade=0.0, outline=0, raycast=False, outline_color=INK):
    """A rounded box: fill, corner radius, shade towards the bottom, outline."""
    return component("Image", {"Color": color, "CornerRadius": radius, "Shade": shade, "OutlineWidth": outline,
                               "OutlineColor": outline_color, "RaycastTarget": raycast})


def text(value, size, color, align=4, font=BOLD, wrap=False, behind=None):
    """A text; with `behind` (the colour it stands on) its contrast is checked."""
    if behind is not None:
        check_text(value, color, behind)
    return component("Text", {"Text": value, "FontSize": size, "Color": color, "Alignment": align,
                              "Font": font, "RichText": True, "Wrap": wrap, "RaycastTarget": False})


def sl_text(key, case=None):
    """Makes the text beside it show the localised `key` (in the text case `case`)."""
    fields = {"_key": key}
    if case is not None:
        fields["_textCase"] = case
    return component("SlText", fields)


def label_components(transform, text_component, key=None, case=None):
    """The components of a label: where it sits, its text, and the localised `key` the
    text shows when there is one."""
    comps = [transform, text_component]
    if key:
        comps.append(sl_text(key, case))
    return comps


# The click sounds of the interface: buttons, the tiles of the shop and lists, switches.
CLICK = "Sounds/Ui/click"
SOFT_CLICK = "Sounds/Ui/click_soft"
SWITCH_CLICK = "Sounds/Ui/toggle"


def click_sound(clip=CLICK, volume=0.6):
    """Makes the widget beside it play `clip` for each click it accepts."""
    return component("ClickSound", {"_clip": clip, "_volume": volume})


def button_components(transform, look, oid, click=CLICK):
    """The components of a button object whose id is `oid`: it targets its own image and
    plays `click` when pressed (None: silent)."""
    comps = [transform, look, component("Button", {"TargetGraphic": ref(oid)}), component("MyButton", {})]
    if click:
        comps.append(click_sound(click))
    return comps


def without_click(widget):
    """A control that is held rather than tapped (pedals, winding): no click on release."""
    widget["components"] = [c for c in widget["components"] if c["type"] != "ClickSound"]
    return widget


def canvas_components(order=None, match=1.0):
    """A screen-space canvas scaled from the reference resolution: `match` 1 keeps the
    height, 0.5 splits the difference between width and height."""
    canvas = component("Canvas", {"SortingOrder": order} if order is not None else {})
    return [canvas, component("CanvasScaler", {"ReferenceResolution": list(REFERENCE_RESOLUTION),
                                               "MatchWidthOrHeight": match})]
