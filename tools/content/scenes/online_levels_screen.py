"""The online level browser of the menu scene: the tabs, the scrolled row of level
entries, the page field, the loading overlay, the level editor's button with its lock,
and the details window of one level. make_menu_scenes.py places it among the screens;
`h` is that generator, whose layout helpers and ids are used so the screen is written
into the same file."""

from kit import palette

DARK = palette.INK
WHITE = palette.WHITE
CREAM = palette.PAPER
YELLOW = palette.MENU_YELLOW
BLUE = palette.MENU_BLUE
RED = palette.MENU_RED
GREEN = palette.MENU_GREEN
SKY = palette.MENU_SKY
PAGE = palette.PAGE
COIN = palette.COIN
PANEL = "#F6F2E9"

# (tab, the screen's field, text key)
TABS = [("New", "_newLevelsToggle", "NewToggle"), ("Popular", "_topPlayedToggle", "MostPlayed"),
        ("Best", "_topRatedToggle", "TopRated"), ("Favorite", "_favoriteToggle", "Favorite"),
        ("My", "_myLevelsToggle", "MyToggle")]


def tab(h, name, key, oid, x):
    mark_id = h.F.take()
    return h.obj(name, [h.rect((0.5, 1), pivot=(0.5, 1), pos=(x, -214), size=(250, 90)), h.image(CREAM, 24, 0.1, 4),
                        {"type": "Toggle", "fields": {"TargetGraphic": {"ref": oid}, "Checkmark": {"ref": mark_id},
                                                      "IsOn": False}}, h.ui.click_sound(h.ui.SWITCH_CLICK)], [
        h.obj("On", [h.rect((0, 0), (1, 1), size=(-12, -12)), h.image(YELLOW, 20, 0.15, 0, raycast=False)],
              oid=mark_id),
        h.label("Label", key, 28, DARK, YELLOW, case=1),
    ], oid=oid)


def entry(h):
    """One listed level: thumbnail (or the turning loading sign), name, author, rating
    and play count; the whole card is its button."""
    card_id, image_id, loading_id, name_id, author_id, rate_id, played_id = (h.F.take() for _ in range(7))
    comps = h.ui.button_components(h.rect((0, 0.5), pivot=(0, 0.5), size=(340, 440)), h.image(CREAM, 30, 0.08, 4),
                                   card_id, h.ui.SOFT_CLICK)
    return h.obj("Online Level", comps + [
        {"type": "OnlineLevelItem", "fields": {"_levelName": {"ref": name_id}, "_playerName": {"ref": author_id},
                                               "_ratingText": {"ref": rate_id}, "_playedTimesText": {"ref": played_id},
                                               "_image": {"ref": image_id}, "_loadingImage": {"ref": loading_id},
                                               "_loadingImageSpeed": -180}}], [
        h.obj("Thumbnail Back", [h.rect((0.5, 1), pivot=(0.5, 1), pos=(0, -20), size=(300, 225)),
                                 h.image(SKY, 18, 0, 3, raycast=False)], [
            h.obj("Thumbnail", [h.rect((0.5, 0.5), size=(292, 217)), h.image(WHITE, 14, raycast=False, preserve=True)],
                  oid=image_id, active=False),
            h.obj("Loading", [h.rect((0.5, 0.5), size=(84, 84)), h.image("#00000000", raycast=False)], [
                h.plain_label("Glyph", "↻", 72, DARK, SKY),
            ], oid=loading_id),
        ]),
        h.plain_label("Name", "Level", 34, DARK, CREAM, oid=name_id,
                      r=h.rect((0, 0), (1, 0), pivot=(0.5, 0), pos=(0, 122), size=(-30, 60))),
        h.plain_label("Author", "Player", 26, palette.MENU_GREY, CREAM, font=h.REGULAR, oid=author_id,
                      r=h.rect((0, 0), (1, 0), pivot=(0.5, 0), pos=(0, 84), size=(-30, 40))),
        h.obj("Rating", [h.rect((0, 0), pivot=(0, 0), pos=(18, 18), size=(146, 56)), h.image(YELLOW, 16, 0, 3,
                                                                                          raycast=False)], [
            h.plain_label("Star", "★", 30, DARK, YELLOW, r=h.rect((0, 0.5), pivot=(0, 0.5), pos=(10, 0),
                                                                  size=(40, 50))),
            h.plain_label("Value", "0.0", 30, DARK, YELLOW, oid=rate_id,
                          r=h.rect((0, 0), (1, 1), pos=(20, 0), size=(-50, 0))),
        ]),
        h.obj("Played", [h.rect((1, 0), pivot=(1, 0), pos=(-18, 18), size=(146, 56)), h.image(BLUE, 16, 0, 3,
                                                                                           raycast=False)], [
            h.plain_label("Mark", "▶", 26, WHITE, BLUE, r=h.rect((0, 0.5), pivot=(0, 0.5), pos=(10, 0),
                                                               size=(40, 50))),
            h.plain_label("Value", "0", 30, WHITE, BLUE, oid=played_id,
                          r=h.rect((0, 0), (1, 1), pos=(20, 0), size=(-50, 0))),
        ]),
    ], oid=card_id, active=False)


def panel(h):
    """The details window: dimmed backdrop, the body with the thumbnail, the facts, the
    favourite switch, the rating slider, play, delete and close."""
    ids = {k: h.F.take() for k in ("panel", "back", "content", "image", "name", "author", "rate", "played", "play",
                                   "fav", "fav_mark", "delete", "slider", "fill", "handle", "close")}
    slider = h.obj("Rating Slider", [h.rect((0, 1), pivot=(0, 1), pos=(0, -360), size=(520, 70)),
                                     {"type": "Slider", "fields": {
                                         "FillRect": {"ref": ids["fill"]}, "HandleRect": {"ref": ids["handle"]},
                                         "MinValue": 0, "MaxValue": 5, "WholeNumbers": False, "Value": 0,
                                         "TargetGraphic": {"ref": ids["handle"]}}}], [
        h.label("Title", "RateLevel", 28, DARK, PANEL, font=h.REGULAR, align=3,
                r=h.rect((0, 1), (1, 1), pivot=(0.5, 0), pos=(0, 4), size=(0, 40))),
        h.obj("Track", [h.rect((0, 0.5), (1, 0.5), size=(0, 24)), h.image("#D8D2C4", 12, 0, 3)], [
            h.obj("Fill Area", [h.stretch()], [
                h.obj("Fill", [h.rect((0, 0), (0, 1), size=(0, 0)), h.image(YELLOW, 12, 0.2, 3)], oid=ids["fill"])])]),
        h.obj("Handle Area", [h.rect((0, 0), (1, 1), size=(-64, 0))], [
            h.obj("Handle", [h.rect((0.5, 0.5), size=(64, 64)), h.image(YELLOW, 32, 0.15, 4)], [
                h.plain_label("Star", "★", 34, DARK, YELLOW)], oid=ids["handle"])]),
    ], oid=ids["slider"])
    favorite = h.obj("Favorite", [h.rect((0, 1), pivot=(0, 1), pos=(0, -210), size=(420, 80)),
                                  h.image(CREAM, 22, 0.1, 4),
                                  {"type": "Toggle", "fields": {"TargetGraphic": {"ref": ids["fav"]},
                                                                "Checkmark": {"ref": ids["fav_mark"]}, "IsOn": False}},
                                  h.ui.click_sound(h.ui.SWITCH_CLICK)], [
        h.obj("On", [h.rect((0, 0), (1, 1), size=(-10, -10)), h.image(YELLOW, 18, 0.15, 0, raycast=False)],
              oid=ids["fav_mark"]),
        h.plain_label("Heart", "♥", 36, DARK, YELLOW, r=h.rect((0, 0.5), pivot=(0, 0.5), pos=(16, 0), size=(50, 70))),
        h.label("Label", "AddToFavorites", 28, DARK, YELLOW, r=h.rect((0, 0), (1, 1), pos=(34, 0), size=(-88, 0))),
    ], oid=ids["fav"])
    facts = h.obj("Facts", [h.rect((0, 1), pivot=(0, 1), pos=(600, -60), size=(520, 520))], [
        h.plain_label("Name", "Level", 48, DARK, PANEL, align=3, oid=ids["name"],
                      r=h.rect((0, 1), (1, 1), pivot=(0.5, 1), size=(0, 70))),
        h.plain_label("Author", "Player", 30, palette.MENU_GREY, PANEL, align=3, font=h.REGULAR, oid=ids["author"],
                      r=h.rect((0, 1), (1, 1), pivot=(0.5, 1), pos=(0, -74), size=(0, 44))),
        h.obj("Rating", [h.rect((0, 1), pivot=(0, 1), pos=(0, -130), size=(170, 60)), h.image(YELLOW, 16, 0, 3,
                                                                                           raycast=False)], [
            h.plain_label("Star", "★", 32, DARK, YELLOW, r=h.rect((0, 0.5), pivot=(0, 0.5), pos=(12, 0),
                                                                  size=(40, 50))),
            h.plain_label("Value", "0.0", 32, DARK, YELLOW, oid=ids["rate"],
                          r=h.rect((0, 0), (1, 1), pos=(22, 0), size=(-50, 0))),
        ]),
        h.obj("Played", [h.rect((0, 1), pivot=(0, 1), pos=(190, -130), size=(170, 60)), h.image(BLUE, 16, 0, 3,
                                                                                             raycast=False)], [
            h.plain_label("Mark", "▶", 28, WHITE, BLUE, r=h.rect((0, 0.5), pivot=(0, 0.5), pos=(12, 0),
                                                               size=(40, 50))),
            h.plain_label("Value", "0", 32, WHITE, BLUE, oid=ids["played"],
                          r=h.rect((0, 0), (1, 1), pos=(22, 0), size=(-50, 0))),
        ]),
        favorite,
        slider,
    ])
    body = h.obj("Body", [h.rect((0.5, 0.5), size=(1200, 700)), h.image(PANEL, 36, 0.06, 5),
                          {"type": "CanvasGroup", "fields": {}}], [
        h.obj("Thumbnail Back", [h.rect((0, 1), pivot=(0, 1), pos=(50, -60), size=(510, 385)),
                                 h.image(SKY, 22, 0, 4, raycast=False)], [
            h.obj("Thumbnail", [h.rect((0.5, 0.5), size=(496, 371)), h.image(WHITE, 16, raycast=False, preserve=True)],
                  oid=ids["image"])]),
        facts,
        h.text_button("Play", "Play", h.rect((1, 0), pivot=(1, 0), pos=(-50, 50), size=(360, 130)), YELLOW, DARK, 56,
                      oid=ids["play"]),
        h.text_button("Delete", "Delete", h.rect((0, 0), pivot=(0, 0), pos=(50, 50), size=(300, 110)), RED, WHITE, 40,
                      oid=ids["delete"]),
        h.icon_disc("Close", h.rect((1, 1), pivot=(0.5, 0.5), pos=(-20, -20), size=(100, 100)), CREAM, "✕", DARK, 48),
    ], oid=ids["content"])
    # icon_disc takes its own id; the window needs the close button's.
    close = body["children"][-1]
    ids["close"] = close["id"]
    window = h.obj("Online Level Panel", [h.stretch(), {"type": "OnlineLevelPanel", "fields": {
        "_content": {"ref": ids["content"]}, "_back": {"ref": ids["back"]}, "_image": {"ref": ids["image"]},
        "_levelName": {"ref": ids["name"]}, "_playerName": {"ref": ids["author"]}, "_ratingText": {"ref": ids["rate"]},
        "_playedTimesText": {"ref": ids["played"]}, "_playButton": {"ref": ids["play"]},
        "_addToFavoriteToggle": {"ref": ids["fav"]}, "_deleteButton": {"ref": ids["delete"]},
        "_ratingSlider": {"ref": ids["slider"]}, "_closeButton": {"ref": ids["close"]}}}], [
        h.obj("Back", [h.stretch(), h.image("#101018B3")], oid=ids["back"]),
        body,
    ], oid=ids["panel"], active=False)
    return window


def online_levels_screen(h, ids):
    """The screen and its details window, which stands apart above the shared back
    button; `ids` are the menu's ids ("online", "back", "main")."""
    editor_id, lock_id, price_id, lock_icon_id = (h.F.take() for _ in range(4))
    field_id, prev_id, next_id, value_id = (h.F.take() for _ in range(4))
    content_id, loading_id, loading_text_id, empty_id = (h.F.take() for _ in range(4))
    tab_ids = [h.F.take() for _ in TABS]
    card = entry(h)
    window = panel(h)
    fields = {"_editorButton": {"ref": editor_id}, "_editorLock": {"ref": lock_id},
              "_editorLockCoinsText": {"ref": price_id}, "_editorLockImage": {"ref": lock_icon_id},
              "_canBuyColor": GREEN, "_levelElement": {"ref": card["id"]}, "_onlineLevelPanel": {"ref": window["id"]},
              "_levelsField": {"ref": field_id}, "_loading": {"ref": loading_id}, "_loadingText": {"ref": loading_text_id},
              "_emptyText": {"ref": empty_id},
              "_showScreenButton": {"ref": ids["back"]}, "_screenToShow": {"ref": ids["main"]}}
    for (_, field, _), tid in zip(TABS, tab_ids):
        fields[field] = {"ref": tid}
    tabs = [tab(h, name, key, tid, (i - 2) * 262) for i, ((name, _, key), tid) in enumerate(zip(TABS, tab_ids))]
    # While the editor is not bought the button carries its price, with a lock that
    # shakes once the price can be paid.
    editor = h.button("Level Editor", h.rect((1, 1), pivot=(1, 1), pos=(-50, -60), size=(380, 136)), CREAM, [
        h.label("Label", "LEVELEDITOR", 28, DARK, CREAM, case=1,
                r=h.rect((0, 1), (1, 1), pivot=(0.5, 1), pos=(0, -8), size=(0, 60))),
        h.obj("Lock", [h.rect((0.5, 0), pivot=(0.5, 0), pos=(0, 12), size=(300, 60)), h.image(WHITE, 18, 0, 3,
                                                                                           raycast=False)], [
            h.obj("Lock Icon", [h.rect((0, 0.5), pivot=(0.5, 0.5), pos=(36, 2), size=(40, 50)),
                                h.image("#00000000", raycast=False)], [
                h.obj("Shackle", [h.rect((0.5, 1), pivot=(0.5, 1), size=(26, 30)), h.image("#A8A7AC", 13, 0, 5,
                                                                                         raycast=False)]),
                h.obj("Body", [h.rect((0.5, 0), pivot=(0.5, 0), size=(40, 30)), h.image(YELLOW, 8, 0.25, 3,
                                                                                    raycast=False)]),
            ], oid=lock_icon_id),
            h.obj("Coin", [h.rect((0, 0.5), pivot=(0, 0.5), pos=(68, 0), size=(44, 44)),
                           h.image(COIN, 22, 0.25, 3, raycast=False)], [h.plain_label("Mark", "$", 26, DARK, COIN)]),
            h.plain_label("Price", "100000", 34, DARK, WHITE, oid=price_id,
                          r=h.rect((0, 0), (1, 1), pos=(56, 0), size=(-124, 0))),
        ], oid=lock_id),
    ], radius=26, oid=editor_id)
    page_field = h.obj("Page", [h.rect((0.5, 0), pivot=(0.5, 0), pos=(0, 36), size=(400, 110)),
                                h.image(CREAM, 28, 0.08, 4),
                                {"type": "ListField", "fields": {"_prevButton": {"ref": prev_id},
                                                                 "_nextButton": {"ref": next_id},
                                                                 "_valueText": {"ref": value_id}, "_minValue": 0,
                                                                 "_maxValue": 0}}], [
        h.button("Prev", h.rect((0, 0.5), pivot=(0, 0.5), pos=(12, 0), size=(90, 90)), BLUE,
                 [h.plain_label("Label", "<", 48, WHITE, BLUE)], oid=prev_id),
        h.plain_label("Value", "1", 52, DARK, CREAM, oid=value_id),
        h.button("Next", h.rect((1, 0.5), pivot=(1, 0.5), pos=(-12, 0), size=(90, 90)), BLUE,
                 [h.plain_label("Label", ">", 48, WHITE, BLUE)], oid=next_id),
    ], oid=field_id)
    overlay_back = "#FFFFFFEB"
    overlay = h.obj("Loading", [h.stretch(), h.image(overlay_back, 30, 0, 0, raycast=True),
                                {"type": "CanvasGroup", "fields": {"Alpha": 0}}], [
        h.plain_label("Sign", "↻", 96, DARK, WHITE, r=h.rect((0.5, 0.5), pos=(0, 60), size=(140, 140))),
        # The screen writes the overlay's text: loading, or why nothing comes.
        h.plain_label("Text", "", 40, DARK, WHITE, wrap=True, oid=loading_text_id,
                      r=h.rect((0.5, 0.5), pos=(0, -60), size=(1100, 120))),
    ], oid=loading_id, active=False)
    return h.obj("OnlineLevelsScreen", [h.stretch(), {"type": "CanvasGroup", "fields": {}},
                                        {"type": "OnlineLevelsScreen", "fields": fields}], [
        h.label("Header", "OnlineLevels", 52, DARK, PAGE, r=h.rect((0.5, 1), pivot=(0.5, 1), pos=(0, -70),
                                                                   size=(600, 100)), case=1),
        editor,
        *tabs,
        h.obj("Levels", [h.rect((0, 0), (1, 1), pos=(0, -60), size=(-80, -560))], [
            h.obj("Scroll", [h.stretch(), h.image("#FFFFFF80", 30, 0, 4), {"type": "RectMask", "fields": {}},
                             {"type": "ScrollView", "fields": {"Content": {"ref": content_id}, "Horizontal": True,
                                                               "Vertical": False}}], [
                h.obj("Content", [h.rect((0, 0), (0, 1), pivot=(0, 0.5), size=(0, 0)),
                                  {"type": "HorizontalLayoutGroup", "fields": {"Spacing": 30,
                                                                               "Padding": [40, 40, 0, 0],
                                                                               "ChildAlignment": 3,
                                                                               "FitToContent": True}}], [card],
                      oid=content_id),
            ]),
            h.obj("Empty", [h.rect((0.5, 0.5), size=(1100, 120)), h.text("NoOnlineLevels", 40, DARK, "#FFFFFF", wrap=True),
                            h.sl("NoOnlineLevels")], oid=empty_id, active=False),
            overlay,
        ]),
        page_field,
    ], oid=ids["online"], active=False), window
