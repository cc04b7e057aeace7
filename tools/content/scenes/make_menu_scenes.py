#!/usr/bin/env python3
"""Writes the scene and template files of the application shell, laid out for a
1920x1080 reference screen whose height always fits (so 4:3 screens see 1440 units of
width and 19.5:9 screens 2340):

  assets/scenes/Logo.scene.json           the first scene: the logo, then the menu
  assets/scenes/Menu.scene.json           the background run and every menu screen
  assets/Loading.template.json            the overlay every scene change fades through
  assets/UI/FreeCoinsWindow.template.json the rewarded-coins window (the run scene places it)
  assets/UI/QRCodeWindow.template.json    the promotional QR window

Standard library only; run from anywhere: python3 tools/content/scenes/make_menu_scenes.py [ASSETS]
(ASSETS defaults to the repository's assets folder). Every text colour is checked
against the colour behind it (contrast at least 4.5:1).
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from kit import args  # noqa: E402

from kit import palette, text_width, ui  # noqa: E402
from kit.scene_file import Ids, component, write_json  # noqa: E402
import online_levels_screen  # noqa: E402

OUTLINE = palette.INK
DARK = palette.INK
WHITE = palette.WHITE
BOLD = ui.BOLD
REGULAR = ui.REGULAR

YELLOW = palette.MENU_YELLOW
CREAM = palette.PAPER
BLUE = palette.MENU_BLUE
RED = palette.MENU_RED
GREEN = palette.MENU_GREEN
GREY = palette.MENU_GREY
SKY = palette.MENU_SKY
PAGE = palette.PAGE
COIN = palette.COIN

# Ids of the file being written; every object gets one.
F = Ids(2)


def obj(name, components=(), children=(), active=True, oid=None, position=None):
    o = {"name": name, "id": oid or F.take(), "components": list(components), "children": list(children)}
    if not active:
        o["active"] = False
    if position is not None:
        o["position"] = position
    return o


def rect(amin=(0.5, 0.5), amax=None, pivot=(0.5, 0.5), pos=(0, 0), size=(100, 100)):
    return ui.rect_transform(amin, amax or amin, pivot, pos, size)


def stretch():
    return rect((0, 0), (1, 1), size=(0, 0))


def image(color, radius=0, shade=0.0, outline=0, raycast=True, sprite=None, preserve=False):
    c = ui.image(color, radius, shade, outline, raycast, OUTLINE)
    if sprite:
        c["fields"]["Sprite"] = sprite
    if preserve:
        c["fields"]["PreserveAspect"] = True
    return c


def text(value, size, color, behind, align=4, font=BOLD, wrap=False):
    return ui.text(value, size, color, align, font, wrap, behind=behind)


def sl(key, case=0):
    return ui.sl_text(key, case)


def box_width(r):
    """The width of a rect that does not stretch sideways, else None."""
    f = r["fields"]
    return f["SizeDelta"][0] if f["AnchorMin"][0] == f["AnchorMax"][0] else None


def label(name, key, size, color, behind, align=4, r=None, case=0, wrap=False, font=BOLD, width=None):
    # A one-line text fits its box in every language; `width` gives the box of a
    # label stretched over its parent.
    width = width if width is not None else box_width(r) if r else None
    if width is not None and not wrap:
        text_width.check_fits(key, size, width, font, key, upper=case == 1)
    return obj(name, ui.label_components(r or stretch(), text(key, size, color, behind, align, font, wrap), key, case))


def plain_label(name, value, size, color, behind, align=4, r=None, wrap=False, font=BOLD, oid=None):
    return obj(name, [r or stretch(), text(value, size, color, behind, align, font, wrap)], oid=oid)


def button(name, r, color, children=(), radius=22, oid=None, active=True, click=ui.CLICK):
    oid = oid or F.take()
    return obj(name, ui.button_components(r, image(color, radius, 0.2, 4), oid, click), children, oid=oid,
               active=active)


def text_button(name, key, r, color, text_color, size=40, radius=22, oid=None, case=1):
    return button(name, r, color, [label("Label", key, size, text_color, color, case=case, width=box_width(r))],
                  radius, oid)


def icon_disc(name, r, color, glyph, glyph_color, size=44):
    """A round button with a one-character glyph (drawn with the font)."""
    return button(name, r, color, [plain_label("Glyph", glyph, size, glyph_color, color)], radius=60)


def canvas_root(name, order, children, extra=()):
    return obj(name, ui.canvas_components(order) + [component("RectTransform", {})] + list(extra), children)


def coins_plate(name, r, value_id, value=0):
    """A coin counter: a yellow plate with a coin and a counting number, wide enough
    for seven digits."""
    if box_width(r) is not None:
        text_width.check_fits("9999999", 48, box_width(r) - 110, BOLD)
    return obj(name, [r, image(YELLOW, 28, 0.2, 4)], [
        obj("Coin", [rect((0, 0.5), pivot=(0, 0.5), pos=(18, 0), size=(64, 64)), image(COIN, 32, 0.25, 4,
                                                                                        raycast=False)],
            [plain_label("Mark", "$", 36, DARK, COIN)]),
        obj("Value", [rect((0, 0), (1, 1), pos=(40, 0), size=(-110, 0)),
                      text(str(value), 48, DARK, YELLOW),
                      {"type": "DynamicText", "fields": {"_value": value, "_text": {"ref": value_id},
                                                         "ChangeTime": 0.8}}], oid=value_id),
    ])


# ---------------------------------------------------------------------------------
# The logo scene.

def logo_scene():
    logo_id = F.take()
    return {"objects": [
        obj("Main Camera", [{"type": "Camera", "fields": {"Size": 5, "BackgroundColor": DARK}},
                            {"type": "OrthoCameraScaler", "fields": {"_standartWidth": 1920,
                                                                      "_standartHeight": 1080}}],
            position=[0, 0, -10]),
        obj("Logo", [{"type": "SpriteRenderer", "fields": {"Sprite": {"path": "UI/Menu/Logo", "ppu": 80},
                                                           "Color": "#FFFFFF00"}}],
            [obj("Caption", [{"type": "TextRenderer", "fields": {"Text": "KRONKAVOO", "Font": "Bold",
                                                                 "FontSize": 1.0, "Color": "#FFC93C00",
                                                                 "Align": 1}}],
                 position=[0, -4.2, 0])],
            oid=logo_id, position=[0, 0.6, 0]),
        obj("First Scene", [{"type": "FirstScene", "fields": {"_logo": {"ref": logo_id}}}]),
        {"template": "UI/MessageBox", "name": "MessageBox"},
    ]}


# ---------------------------------------------------------------------------------
# The loading overlay.

def loading_template():
    root_id = F.take()
    dot_id = F.take()
    back = DARK
    return {"object": obj("Loading", [
        *ui.canvas_components(500),
        component("RectTransform", {}),
        {"type": "CanvasGroup", "fields": {}},
        {"type": "Loading", "fields": {"_canvasGroup": {"ref": root_id}, "_fadeTime": 0.25,
                                       "_hideDelayTime": 0.5}},
    ], [
        obj("Back", [stretch(), image(back)]),
        label("Title", "LOADING", 56, WHITE, back, r=rect((0.5, 0.5), pos=(0, 60), size=(900, 100)), case=1),
        obj("Dots", [rect((0.5, 0.5), pos=(0, -50), size=(300, 40)),
                     {"type": "AnimatedLoading", "fields": {"_dotElement": {"ref": dot_id}, "_size": 300,
                                                            "_dotsCount": 7, "_useColor": True,
                                                            "_fromColor": "#8A8A99", "_toColor": YELLOW,
                                                            "_animationTime": 1.4}}],
            [obj("Dot", [rect((0.5, 0.5), size=(22, 22)), image("#8A8A99", 11, raycast=False)], oid=dot_id)]),
    ], oid=root_id)}


# ---------------------------------------------------------------------------------
# The menu.

def main_screen(ids):
    """Title, the main buttons on the right, the options panel folding up from the gear."""
    screen_id = ids["main"]
    title_id, buttons_id, play_id, exit_id, badge_id = (F.take() for _ in range(5))
    options_id, panel_id = F.take(), F.take()
    sound_id, sound_on, sound_off = F.take(), F.take(), F.take()
    slow_id, slow_on, slow_off = F.take(), F.take(), F.take()
    custom_id, stats_id, more_id, fb_id, vk_id = (F.take() for _ in range(5))
    badge_text_id = F.take()
    online_id = F.take()
    replays_id = F.take()

    def switch(name, bid, on_id, off_id, glyph):
        return button(name, rect((0.5, 1), pivot=(0.5, 1), size=(120, 120)), CREAM, [
            plain_label("Glyph", glyph, 52, DARK, CREAM, r=rect((0.5, 0.5), pos=(0, 8), size=(120, 80))),
            obj("On", [rect((0.5, 0), pivot=(0.5, 0), pos=(0, 10), size=(60, 14)), image(GREEN, 7, raycast=False)],
                oid=on_id),
            obj("Off", [rect((0.5, 0), pivot=(0.5, 0), pos=(0, 10), size=(60, 14)), image(RED, 7, raycast=False)],
                oid=off_id, active=False),
        ], radius=60, oid=bid, click=ui.SWITCH_CLICK)

    def round_button(name, bid, color, glyph, glyph_color, size=44):
        return button(name, rect((0.5, 1), pivot=(0.5, 1), size=(120, 120)), color,
                      [plain_label("Glyph", glyph, size, glyph_color, color)], radius=60, oid=bid)

    panel = obj("Options Panel", [rect((1, 0), pivot=(0, 0), pos=(20, 0), size=(7 * 134 + 20, 150)),
                                  image("#FFFFFFE6", 40, 0.05, 4),
                                  {"type": "HorizontalLayoutGroup", "fields": {"Spacing": 14,
                                                                               "Padding": [17, 17, 15, 15],
                                                                               "ChildAlignment": 3}}], [
        switch("Sound", sound_id, sound_on, sound_off, "♪"),
        switch("Slow Motion", slow_id, slow_on, slow_off, "◔"),
        round_button("Customization", custom_id, CREAM, "◐", DARK, 56),
        round_button("Statistics", stats_id, CREAM, "☰", DARK, 52),
        round_button("Facebook", fb_id, BLUE, "f", WHITE, 56),
        round_button("VK", vk_id, BLUE, "vk", WHITE, 40),
        round_button("More Games", more_id, GREEN, "▶", WHITE),
    ], oid=panel_id, active=False)

    screen = obj("MainScreen", [stretch(), {"type": "CanvasGroup", "fields": {}}, {"type": "MainScreen", "fields": {
        "_cheatValue": "0101100111010011",
        "_moreGamesUrl": "https://flingdoll.example/games", "_fbUrl": "https://flingdoll.example/facebook",
        "_vkUrl": "https://flingdoll.example/vk",
        "_titleText": {"ref": title_id}, "_buttons": {"ref": buttons_id}, "_playButton": {"ref": play_id},
        "_exitButton": {"ref": exit_id}, "_levelsIndicator": {"ref": badge_id},
        "_optionsButton": {"ref": options_id}, "_customizationButton": {"ref": custom_id},
        "_optionsButtonsTransform": {"ref": panel_id}, "_soundButton": {"ref": sound_id},
        "_soundOnImage": {"ref": sound_on}, "_soundOffImage": {"ref": sound_off},
        "_slowmoButton": {"ref": slow_id}, "_slowmoOnImage": {"ref": slow_on}, "_slowmoOffImage": {"ref": slow_off},
        "_statisticsButton": {"ref": stats_id}, "_moreGamesButton": {"ref": more_id}, "_FBButton": {"ref": fb_id},
        "_VKButton": {"ref": vk_id}, "_levelsButton": {"ref": online_id},
        "_onlineLevelsScreen": {"ref": ids["online"]},
        # The replay list.
        "_replaysScreen": {"ref": ids["replays"]}, "_replaysButton": {"ref": replays_id}}}], [
        obj("Title Plate", [rect((0, 1), pivot=(0, 1), pos=(60, -70), size=(760, 150)), image(YELLOW, 34, 0.2, 5)], [
            obj("Title", [stretch(), text("KRONKAVOO", 84, DARK, YELLOW), sl("GAMETITLE")], oid=title_id)]),
        obj("Buttons", [rect((1, 0.5), pivot=(1, 0.5), pos=(-70, 60), size=(460, 700))], [
            button("Play", rect((0.5, 1), pivot=(0.5, 1), size=(460, 170)), YELLOW, [
                label("Label", "Play", 72, DARK, YELLOW, case=1),
                obj("Badge", [rect((1, 1), pivot=(0.5, 0.5), pos=(-14, -10), size=(76, 76)), image(RED, 38, 0, 4,
                                                                                                  raycast=False),
                              {"type": "Indicator", "fields": {"_text": {"ref": badge_text_id}}}], [
                    plain_label("Count", "0", 38, WHITE, RED, oid=badge_text_id)], oid=badge_id),
            ], radius=36, oid=play_id),
            text_button("Online Levels", "OnlineLevels", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -210),
                                                              size=(420, 120)), BLUE, WHITE, 40, oid=online_id),
            # The replay list.
            text_button("Replays", "Replays", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -370), size=(420, 120)), BLUE, WHITE, 40,
                        oid=replays_id),
            text_button("Exit", "Exit", rect((0.5, 0), pivot=(0.5, 0), size=(360, 110)), CREAM, DARK, 44,
                        oid=exit_id),
        ], oid=buttons_id),
        obj("Version Plate", [rect((1, 0), pivot=(1, 0), pos=(-30, 24), size=(170, 48)), image(CREAM, 14, 0, 3,
                                                                                         raycast=False)], [
            obj("Version", [stretch(), text("v0.1.0", 26, DARK, CREAM, font=REGULAR),
                            {"type": "ApplicationVersionText", "fields": {"_prefix": "v"}}])]),
        obj("Options", [rect((0, 0), pivot=(0, 0), pos=(60, 50), size=(150, 150))], [
            panel,
            button("Gear", rect((0.5, 0.5), size=(150, 150)), CREAM,
                   [plain_label("Glyph", "⚙", 88, DARK, CREAM)], radius=75, oid=options_id),
        ]),
    ], oid=screen_id)
    return screen


def level_tile_template():
    """One level card: the icon above, the name and the price below, the lock over it."""
    tile_id, content_id, icon_id, name_id, lock_id, lock_icon_id, price_id = (F.take() for _ in range(7))
    return obj("Level Tile", [
        rect((0, 0.5), pivot=(0, 0.5), size=(380, 480)),
        image(CREAM, 32, 0.08, 4),
        {"type": "Button", "fields": {"TargetGraphic": {"ref": tile_id}}},
        ui.click_sound(ui.SOFT_CLICK),
        {"type": "LevelScrollElement", "fields": {"_image": {"ref": icon_id}, "_text": {"ref": name_id},
                                                  "_lock": {"ref": lock_id}, "_lockImage": {"ref": lock_icon_id},
                                                  "_buyPrice": {"ref": price_id}, "_canBuyColor": GREEN,
                                                  "_content": {"ref": content_id}}},
    ], [
        obj("Content", [stretch()], [
            obj("Icon Back", [rect((0.5, 1), pivot=(0.5, 1), pos=(0, -24), size=(332, 250)), image(SKY, 20, 0, 3,
                                                                                               raycast=False)], [
                obj("Icon", [rect((0.5, 0.5), size=(300, 220)), image(WHITE, raycast=False, preserve=True)],
                    oid=icon_id)]),
            obj("Name", [rect((0, 0), (1, 0), pivot=(0.5, 0), pos=(0, 110), size=(-40, 90)),
                         text("", 36, DARK, CREAM, wrap=True)], oid=name_id),
            obj("Lock", [stretch(), image("#2A2A3340", 32, raycast=False)], [
                obj("Lock Icon", [rect((0.5, 1), pivot=(0.5, 0.5), pos=(0, -150), size=(90, 110)),
                                  image("#00000000", raycast=False)], [
                    obj("Shackle", [rect((0.5, 1), pivot=(0.5, 1), size=(58, 64)), image("#A8A7AC", 29, 0, 9,
                                                                                       raycast=False)]),
                    obj("Body", [rect((0.5, 0), pivot=(0.5, 0), size=(90, 70)), image(YELLOW, 16, 0.25, 4,
                                                                                  raycast=False)]),
                ], oid=lock_icon_id),
                obj("Price Plate", [rect((0.5, 0), pivot=(0.5, 0), pos=(0, 24), size=(240, 70)),
                                    image(WHITE, 20, 0, 3, raycast=False)], [
                    obj("Price", [stretch(), text("0", 40, DARK, WHITE)], oid=price_id)]),
            ], oid=lock_id),
        ], oid=content_id),
    ], oid=tile_id, active=False)


def levels_screen(ids):
    panel_id, content_id, soon_id, coins_value = F.take(), F.take(), F.take(), F.take()
    tile = level_tile_template()
    return obj("LevelsScreen", [stretch(), {"type": "CanvasGroup", "fields": {}},
                                {"type": "LevelsScreen", "fields": {"_levelSelectPanel": {"ref": panel_id},
                                                                    "_coinsText": {"ref": coins_value},
                                                                    "_showScreenButton": {"ref": ids["back"]},
                                                                    "_screenToShow": {"ref": ids["main"]}}}], [
        # On a 4:3 screen the header's box ends where the coin counter starts.
        label("Header", "SELECTLEVEL", 64, DARK, PAGE, r=rect((0.5, 1), pivot=(0.5, 1), pos=(0, -40),
                                                                  size=(600, 110)), case=1),
        coins_plate("Coins", rect((1, 1), pivot=(1, 1), pos=(-40, -45), size=(360, 100)), coins_value),
        obj("Level Select", [rect((0, 0), (1, 1), pos=(0, -60), size=(-80, -340)),
                             {"type": "LevelSelectPanel", "fields": {"_elementTemplate": {"ref": tile["id"]},
                                                                     "_content": {"ref": content_id},
                                                                     "_comingSoon": {"ref": soon_id}}}], [
            # The tiles slide under the frame's edges, never off the screen.
            obj("Scroll", [stretch(), image("#FFFFFF80", 30, 0, 4), {"type": "RectMask", "fields": {}},
                           {"type": "ScrollView", "fields": {"Content": {"ref": content_id}, "Horizontal": True,
                                                             "Vertical": False}}], [
                obj("Content", [rect((0, 0), (0, 1), pivot=(0, 0.5), size=(0, 0)),
                                {"type": "HorizontalLayoutGroup", "fields": {"Spacing": 40,
                                                                             "Padding": [50, 50, 0, 0],
                                                                             "ChildAlignment": 3,
                                                                             "FitToContent": True}}], [
                    obj("Coming Soon", [rect((0, 0.5), pivot=(0, 0.5), size=(380, 480)),
                                        image("#FFFFFF99", 32, 0, 4, raycast=False)], [
                        label("Text", "ComingSoonLevels", 38, DARK, "#FFFFFF", wrap=True,
                              r=rect((0, 0), (1, 1), size=(-60, -60)))], oid=soon_id),
                ], oid=content_id),
            ]),
            tile,
        ], oid=panel_id),
    ], oid=ids["levels"], active=False)


def list_field(name, r, fid, title_key):
    prev_id, next_id, value_id = F.take(), F.take(), F.take()
    return obj(name, [r], [
        label("Title", title_key, 40, DARK, WHITE, r=rect((0, 1), (1, 1), pivot=(0.5, 1), size=(0, 60)), case=1),
        obj("Field", [rect((0, 0), (1, 0), pivot=(0.5, 0), size=(0, 110)), image(CREAM, 28, 0.08, 4),
                      {"type": "ListField", "fields": {"_prevButton": {"ref": prev_id}, "_nextButton": {"ref": next_id},
                                                       "_valueText": {"ref": value_id}, "_minValue": 1,
                                                       "_maxValue": 9}}], [
            button("Prev", rect((0, 0.5), pivot=(0, 0.5), pos=(12, 0), size=(90, 90)), BLUE,
                   [plain_label("Label", "<", 48, WHITE, BLUE)], oid=prev_id),
            plain_label("Value", "1", 52, DARK, CREAM, oid=value_id),
            button("Next", rect((1, 0.5), pivot=(1, 0.5), pos=(-12, 0), size=(90, 90)), BLUE,
                   [plain_label("Label", ">", 48, WHITE, BLUE)], oid=next_id),
        ], oid=fid),
    ])


def customization_screen(ids):
    back_id, ground_id, parallax_id = F.take(), F.take(), F.take()
    bf, gf, ef = F.take(), F.take(), F.take()
    layers = [obj(f"Layer {i}", [rect((0.5, 0), pivot=(0.5, 0), pos=(0, 0), size=(560, 150 - 30 * i)),
                                 image(WHITE, 0, raycast=False, preserve=False)]) for i in range(3)]
    return obj("CustomizationScreen", [stretch(), {"type": "CanvasGroup", "fields": {}},
                                       {"type": "CustomizationScreen", "fields": {
                                           "_backGround": {"ref": back_id}, "_ground": {"ref": ground_id},
                                           "_parallax": {"ref": parallax_id}, "_backGroundField": {"ref": bf},
                                           "_groundField": {"ref": gf}, "_elementField": {"ref": ef},
                                           "_camera": {"ref": ids["camera"]},
                                           "_showScreenButton": {"ref": ids["back"]},
                                           "_screenToShow": {"ref": ids["main"]}}}], [
        label("Header", "COLORS", 64, DARK, PAGE, r=rect((0.5, 1), pivot=(0.5, 1), pos=(0, -40),
                                                             size=(900, 110)), case=1),
        obj("Preview", [rect((0.5, 0.5), pos=(-330, -40), size=(600, 560)), image(WHITE, 30, 0.05, 4)], [
            obj("Background", [rect((0.5, 1), pivot=(0.5, 1), pos=(0, -20), size=(560, 380)),
                               image(WHITE, 18, 0, 3, raycast=False)], [
                obj("Parallax", [rect((0.5, 0), pivot=(0.5, 0), size=(560, 200))], layers, oid=parallax_id),
            ], oid=back_id),
            obj("Ground", [rect((0.5, 0), pivot=(0.5, 0), pos=(0, 20), size=(560, 130)),
                           image(WHITE, 18, 0, 3, raycast=False)], oid=ground_id),
        ]),
        obj("Fields", [rect((0.5, 0.5), pos=(330, -40), size=(560, 560)),
                       {"type": "VerticalLayoutGroup", "fields": {"Spacing": 20, "ChildAlignment": 1}}], [
            list_field("Background Colour", rect((0.5, 1), size=(520, 170)), bf, "COLOR1"),
            list_field("Ground Colour", rect((0.5, 1), size=(520, 170)), gf, "COLOR2"),
            list_field("Decoration", rect((0.5, 1), size=(520, 170)), ef, "COLOR3"),
        ]),
    ], oid=ids["custom"], active=False)


def statistics_screen(ids):
    row_id = F.take()
    return obj("StatisticsScreen", [stretch(), {"type": "CanvasGroup", "fields": {}},
                                    {"type": "StatisticsScreen", "fields": {
                                        "_statItem": {"ref": row_id}, "_showScreenButton": {"ref": ids["back"]},
                                        "_screenToShow": {"ref": ids["main"]}}}], [
        label("Header", "STATISTICS", 64, DARK, PAGE, r=rect((0.5, 1), pivot=(0.5, 1), pos=(0, -40),
                                                                 size=(900, 110)), case=1),
        obj("Table", [rect((0.5, 0), pivot=(0.5, 0), pos=(0, 40), size=(1200, 860)), image(WHITE, 30, 0.05, 4)], [
            obj("Rows", [rect((0, 0), (1, 1), size=(-80, -40)),
                         {"type": "VerticalLayoutGroup", "fields": {"Spacing": 6, "ChildAlignment": 1,
                                                                    "ControlChildWidth": True}}], [
                obj("Row", [rect((0, 1), pivot=(0.5, 1), size=(1120, 48)),
                            text("Statistic", 32, DARK, WHITE, align=3, font=REGULAR)], [
                    obj("Value", [rect((1, 0), (1, 1), pivot=(1, 0.5), size=(260, 0)),
                                  text("0", 34, DARK, WHITE, align=5)]),
                ], oid=row_id),
            ]),
        ]),
    ], oid=ids["stats"], active=False)


# The player's own levels: the list screen the level editor's generator lays out
# (tools/content/editor/make_level_editor_scene.py), taken in with fresh ids and the menu's back button.
def custom_levels_screen(ids):
    import json
    import re
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "assets", "UI",
                        "CustomLevelsScreen.template.json")
    with open(path, encoding="utf-8") as f:
        text = f.read()
    fresh = {}

    def renumber(match):
        old = int(match.group(2))
        if old not in fresh:
            fresh[old] = F.take()
        return '"%s": %d' % (match.group(1), fresh[old])

    screen = json.loads(re.sub(r'"(id|ref)": (\d+)', renumber, text))["object"]
    for c in screen["components"]:
        if c["type"] == "CustomLevelsScreen":
            c["fields"].update({"_showScreenButton": {"ref": ids["back"]}, "_screenToShow": {"ref": ids["main"]}})
    screen["active"] = False
    return screen


# --- The replay list ---------------------------------------------------------------

def replays_screen(ids):
    """The saved replays side by side: tap a card to watch it, rename or delete it."""
    panel_id, content_id, empty_id = F.take(), F.take(), F.take()
    tile_id, name_id, desc_id, remove_id, rename_id, tile_content_id = (F.take() for _ in range(6))
    tile = obj("Replay Tile", ui.button_components(rect((0, 0.5), pivot=(0, 0.5), size=(460, 420)),
                                                   image(CREAM, 32, 0.08, 4), tile_id, ui.SOFT_CLICK) + [
        {"type": "ReplayScrollElement", "fields": {"_nameText": {"ref": name_id}, "_descText": {"ref": desc_id},
                                                   "_removeButton": {"ref": remove_id},
                                                   "_renameButton": {"ref": rename_id},
                                                   "_content": {"ref": tile_content_id}}},
    ], [obj("Content", [stretch()], [
        plain_label("Name", "", 40, DARK, CREAM, r=rect((0, 1), (1, 1), pivot=(0.5, 1), pos=(0, -24),
                                                          size=(-40, 64)), oid=name_id),
        plain_label("Description", "", 30, DARK, CREAM, align=1, wrap=True, font=REGULAR,
                    r=rect((0, 0), (1, 1), pivot=(0.5, 1), pos=(0, -100), size=(-48, -240)), oid=desc_id),
        # Wide enough for the Russian "rename" at its size.
        text_button("Rename", "Rename", rect((0, 0), pivot=(0, 0), pos=(24, 24), size=(240, 96)), BLUE, WHITE,
                    24, oid=rename_id, case=0),
        text_button("Delete", "Delete", rect((1, 0), pivot=(1, 0), pos=(-24, 24), size=(160, 96)), RED, WHITE,
                    28, oid=remove_id, case=0),
    ], oid=tile_content_id)], oid=tile_id, active=False)
    return obj("ReplaysScreen", [stretch(), {"type": "CanvasGroup", "fields": {}},
                                 {"type": "ReplaysScreen", "fields": {"_replaySelectPanel": {"ref": panel_id},
                                                                      "_showScreenButton": {"ref": ids["back"]},
                                                                      "_screenToShow": {"ref": ids["main"]}}}], [
        label("Header", "Replays", 64, DARK, PAGE, r=rect((0.5, 1), pivot=(0.5, 1), pos=(0, -40), size=(900, 110)),
              case=1),
        obj("Replay Select", [rect((0, 0), (1, 1), pos=(0, -60), size=(-80, -340)),
                              {"type": "ReplaySelectPanel", "fields": {"_elementTemplate": {"ref": tile_id},
                                                                       "_content": {"ref": content_id},
                                                                       "_emptyText": {"ref": empty_id}}}], [
            obj("Scroll", [stretch(), image("#FFFFFF80", 30, 0, 4), {"type": "RectMask", "fields": {}},
                           {"type": "ScrollView", "fields": {"Content": {"ref": content_id}, "Horizontal": True,
                                                             "Vertical": False}}], [
                obj("Content", [rect((0, 0), (0, 1), pivot=(0, 0.5), size=(0, 0)),
                                {"type": "HorizontalLayoutGroup", "fields": {"Spacing": 40,
                                                                             "Padding": [50, 50, 0, 0],
                                                                             "ChildAlignment": 3,
                                                                             "FitToContent": True}}],
                    oid=content_id),
                obj("Empty", [rect((0.5, 0.5), size=(900, 120)), text("ReplaysEmpty", 44, DARK, "#FFFFFF", wrap=True),
                              sl("ReplaysEmpty")], oid=empty_id),
            ]),
            tile,
        ], oid=panel_id),
    ], oid=ids["replays"], active=False)


def menu_scene():
    ids = {k: F.take() for k in ("main", "levels", "custom", "stats", "back", "white", "camera", "background",
                                   "menu", "online", "replays")}
    # One of these stands at the foot of the first stairs; the menu picks it at random.
    props = ["Brick Wall", "TNT Wall", "Small Ramp"]
    screens_id = F.take()
    # The menu builds the background run itself, so a damaged template is repaired as
    # a run repairs it instead of keeping the whole scene from loading.
    background = obj("Background", [], [], oid=ids["background"])
    camera = obj("Main Camera", [{"type": "Camera", "fields": {"Size": 7, "BackgroundColor": "#C8C8C8"}},
                                 {"type": "OrthoCameraScaler", "fields": {"_standartWidth": 1920,
                                                                          "_standartHeight": 1080}},
                                 {"type": "CameraFollow", "fields": {"_isFollowTarget": True, "_time": 0.6,
                                                                     "_zoom": 0.05}}],
                 oid=ids["camera"], position=[0, 1, -10])
    # The levels are built standing on a floor whose top is at y = -10.
    floor = obj("floor", [{"type": "BoxCollider", "fields": {"Size": [400, 30], "Friction": 0.8}},
                          {"type": "ShapeRenderer", "fields": {"Size": [400, 30], "FillColor": "#646464",
                                                               "ShadeColor": "#505050", "OutlineWidth": 0.05,
                                                               "SortingOrder": -2}}],
                position=[150, -25, 0])
    white = obj("White Back", [stretch(), image("#F4F4F4E6", raycast=True)], oid=ids["white"], active=False)
    back = button("Back", rect((0, 1), pivot=(0, 1), pos=(50, -70), size=(230, 100)), CREAM,
                  [label("Label", "Back", 40, DARK, CREAM, case=1)], radius=30, oid=ids["back"], active=False)
    online_screen, online_panel = online_levels_screen.online_levels_screen(sys.modules[__name__], ids)
    screens = canvas_root("Screens", 0, [
        white,
        main_screen(ids),
        levels_screen(ids),
        customization_screen(ids),
        statistics_screen(ids),
        online_screen,
        custom_levels_screen(ids),
        replays_screen(ids),
        back,
        online_panel,
    ], extra=[{"type": "ScreenManager", "fields": {}}])
    screens["id"] = screens_id
    menu = obj("Menu", [{"type": "MainMenu", "fields": {
        "_cameraFollow": {"ref": ids["camera"]}, "_whiteBack": {"ref": ids["white"]},
        "_backButton": {"ref": ids["back"]}, "_background": {"ref": ids["background"]},
        "_levelName": "Simple Stairs", "_dollName": "Simple", "_vehicleName": "Shop Cart",
        "_propNames": props, "_propPosition": [14.5, -6.4, 0]}}], oid=ids["menu"])
    return {"objects": [camera, background, floor, screens, menu,
                        {"template": "UI/MessageBox", "name": "MessageBox"},
                        {"template": "UI/QRCodeWindow", "name": "QRCodeWindow"},
                        {"template": "UI/Console", "name": "Console"},
                        {"template": "Particles/ParticlesManager", "name": "ParticlesManager"}]}


# ---------------------------------------------------------------------------------
# Windows.

def free_coins_template():
    window_id, black_id, watch_id, cancel_id, coins_value = (F.take() for _ in range(5))
    panel = "#F6F2E9"
    return {"object": obj("FreeCoins", [
        *ui.canvas_components(60),
        component("RectTransform", {}),
    ], [
        obj("Black", [stretch(), image("#101018B3")], oid=black_id, active=False),
        obj("Window", [rect((0.5, 0.5), size=(900, 560)), image(panel, 36, 0.06, 5),
                       {"type": "FreeCoinsWindow", "fields": {"_watchButton": {"ref": watch_id},
                                                              "_cancelButton": {"ref": cancel_id},
                                                              "_coinsText": {"ref": coins_value},
                                                              "_black": {"ref": black_id}}}], [
            label("Title", "GET FREE COINS!", 42, DARK, panel, r=rect((0.5, 1), pivot=(0.5, 1), pos=(0, -40),
                                                                      size=(820, 90)), case=1),
            coins_plate("Coins", rect((0.5, 0.5), pos=(0, 20), size=(420, 120)), coins_value, 250),
            text_button("Watch", "Watch", rect((0.5, 0), pivot=(1, 0), pos=(-20, 50), size=(340, 120)), YELLOW,
                        DARK, 46, oid=watch_id),
            text_button("Cancel", "Cancel", rect((0.5, 0), pivot=(0, 0), pos=(20, 50), size=(340, 120)), CREAM,
                        DARK, 46, oid=cancel_id),
        ], oid=window_id, active=False),
    ])}


def qr_template():
    root_id, window_id, black_id, ok_id, dont_id, qr_id = (F.take() for _ in range(6))
    panel = "#F6F2E9"
    return {"object": obj("QRCodeWindow", [
        *ui.canvas_components(90),
        component("RectTransform", {}),
        {"type": "QRCodeWindow", "fields": {"_address": "https://flingdoll.example/",
                                            "_qrImage": {"ref": qr_id}, "_root": {"ref": root_id},
                                            "_window": {"ref": window_id}, "_black": {"ref": black_id},
                                            "_okButton": {"ref": ok_id}, "_dontShowButton": {"ref": dont_id}}},
    ], [
        obj("Black", [stretch(), image("#101018B3")], oid=black_id),
        obj("Root", [stretch()], [
            obj("Window", [rect((0.5, 0.5), size=(1000, 900)), image(panel, 36, 0.06, 5)], [
                label("Text", "QRCode", 40, DARK, panel, wrap=True,
                      r=rect((0.5, 1), pivot=(0.5, 1), pos=(0, -30), size=(900, 130))),
                obj("Code Plate", [rect((0.5, 0.5), pos=(0, 20), size=(500, 500)), image(WHITE, 20, 0, 4)], [
                    obj("Code", [rect((0.5, 0.5), size=(460, 460)), image(WHITE, raycast=False, preserve=True)],
                        oid=qr_id)]),
                text_button("Ok", "OK", rect((0.5, 0), pivot=(1, 0), pos=(-20, 40), size=(340, 110)), YELLOW, DARK,
                            44, oid=ok_id),
                # Wider than "OK": the Russian "don't show again" is a long line.
                text_button("Dont Show", "DontShow", rect((0.5, 0), pivot=(0, 0), pos=(20, 40), size=(440, 110)),
                            CREAM, DARK, 28, oid=dont_id),
            ], oid=window_id),
        ], oid=root_id),
    ])}


def main():
    global F
    assets = args.assets_folder(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..",
                                                                    "..", "..", "assets"))
    for path, make in (("scenes/Logo.scene.json", logo_scene),
                       ("Loading.template.json", loading_template),
                       ("scenes/Menu.scene.json", menu_scene),
                       ("UI/FreeCoinsWindow.template.json", free_coins_template),
                       ("UI/QRCodeWindow.template.json", qr_template)):
        F = Ids(2)
        write_json(os.path.join(assets, path), make())


if __name__ == "__main__":
    main()
