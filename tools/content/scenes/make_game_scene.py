#!/usr/bin/env python3
"""Writes the run scene and its whole interface (assets/scenes/Game.scene.json):

    python3 tools/content/scenes/make_game_scene.py [ASSETS]

ASSETS defaults to the repository's assets folder.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from kit import args  # noqa: E402

from kit import ui as widgets  # noqa: E402
from kit import text_width  # noqa: E402
from kit.scene_file import Ids, write_json  # noqa: E402
from run_interface import BLUE, DARK, GREEN, ORANGE, PAPER, RED, YELLOW, obj, rect  # noqa: E402

BOLD = widgets.BOLD

_ids = Ids(101)


def new_id():
    return _ids.take()


def image(color, radius=0, outline=0, shade=0.0, raycast=False, extra=None):
    c = widgets.image(color, radius, shade, outline, raycast, DARK)
    if extra:
        c["fields"].update(extra)
    return c


def text_comp(text, size, color=DARK, align=4, font=BOLD, wrap=False):
    return widgets.text(text, size, color, align, font, wrap)


def sl(key):
    return widgets.sl_text(key)


def label(name, text, size, anchor=(0.5, 0.5), pos=(0, 0), box=(0, 0), color=DARK, align=4, key=None,
          stretch=None, oid=None, wrap=False, pivot=None, width=None):
    # A one-line text must fit its box in every language: `width` is the box's width
    # where it stretches over its parent.
    fit = width if width is not None else (box[0] if stretch is None else None)
    if fit is not None and not wrap:
        text_width.check_fits(text, size, fit, BOLD, key)
    return obj(name, widgets.label_components(rect(anchor, pos, box, pivot=pivot, stretch=stretch),
                                              text_comp(text, size, color, align, wrap=wrap), key), oid=oid)


def button(name, anchor, pos, size, color, caption=None, key=None, font_size=40, oid=None, children=None,
           pivot=None, caption_color="#FFFFFF", label_id=None):
    oid = oid or new_id()
    kids = []
    if caption is not None:
        kids.append(label("Label", caption, font_size, stretch=((0, 0), (1, 1)), box=(-24, 0), color=caption_color,
                          key=key, oid=label_id, width=size[0] - 24))
    kids += children or []
    return obj(name, widgets.button_components(rect(anchor, pos, size, pivot=pivot),
                                          image(color, radius=26, outline=4, shade=0.22, raycast=True), oid),
               kids, oid=oid)


def badge(oid):
    text_id = new_id()
    return obj("Badge", [rect((1, 1), (14, 14), (64, 64), pivot=(1, 1)),
                         image(RED, radius=32, outline=4),
                         {"type": "Indicator", "fields": {"_text": {"ref": text_id}}}],
               [label("Count", "0", 34, stretch=((0, 0), (1, 1)), color="#FFFFFF", oid=text_id)], oid=oid)


def coin(anchor, pos, size):
    return obj("Coin", [rect(anchor, pos, (size, size)), image(YELLOW, radius=size / 2, outline=4, shade=0.25)],
               [label("Mark", "$", int(size * 0.55), stretch=((0, 0), (1, 1)), color=DARK)])


CAMERA_SIZE = 5.2
CAMERA_TIME = 0.3
CAMERA_ZOOM = 0.03
# The vignette: a soft darkening along the edges of the view, as four gradient strips
# (the middle of the screen is never blended). Sizes are world units at CAMERA_SIZE on a
# 16:9 screen; CameraFollow scales the whole with the view and the screen's aspect.
VIGNETTE_EDGE = 64  # pixels of a strip's gradient
VIGNETTE_ALPHA = 0.34  # darkness at the very edge
VIGNETTE_TOP = 1.25  # strip thickness, top and bottom
VIGNETTE_SIDE = 1.6  # strip thickness, left and right


def vignette_images(assets):
    """The two gradient strips of the vignette: dark at one end, clear at the other."""
    from kit import png
    folder = os.path.join(assets, "Vignette")
    os.makedirs(folder, exist_ok=True)
    rows = []
    for y in range(VIGNETTE_EDGE):
        t = 1.0 - y / (VIGNETTE_EDGE - 1)
        a = int(round(255 * VIGNETTE_ALPHA * t * t))
        rows.append(bytes([16, 14, 24, a]) * 4)
    png.write(png.from_rgba(4, VIGNETTE_EDGE, b"".join(rows)), os.path.join(folder, "top.png"))
    row = b""
    for x in range(VIGNETTE_EDGE):
        t = 1.0 - x / (VIGNETTE_EDGE - 1)
        row += bytes([16, 14, 24, int(round(255 * VIGNETTE_ALPHA * t * t))])
    png.write(png.from_rgba(VIGNETTE_EDGE, 4, row * 4), os.path.join(folder, "left.png"))


def vignette(oid):
    half_h = CAMERA_SIZE
    half_w = CAMERA_SIZE * 16 / 9
    edge = VIGNETTE_EDGE / 100.0  # the strips' gradient length at 100 pixels per unit
    across = 4 / 100.0

    def strip(name, sprite, pos, scale, flip_x=False, flip_y=False):
        o = obj(name, [{"type": "SpriteRenderer", "fields": {"Sprite": sprite, "SortingOrder": 900,
                                                              "FlipX": flip_x, "FlipY": flip_y}}])
        o["position"] = [round(pos[0], 4), round(pos[1], 4), 0]
        o["scale"] = [round(scale[0], 4), round(scale[1], 4), 1]
        return o

    top_scale = (2 * half_w / across, VIGNETTE_TOP / edge)
    side_scale = (VIGNETTE_SIDE / edge, 2 * half_h / across)
    v = obj("Vignette", [{"type": "SpriteRenderer", "fields": {"SortingOrder": 900}}], [
        strip("Top", "Vignette/top", (0, half_h - VIGNETTE_TOP / 2), top_scale),
        strip("Bottom", "Vignette/top", (0, -half_h + VIGNETTE_TOP / 2), top_scale, flip_y=True),
        strip("Left", "Vignette/left", (-half_w + VIGNETTE_SIDE / 2, 0), side_scale),
        strip("Right", "Vignette/left", (half_w - VIGNETTE_SIDE / 2, 0), side_scale, flip_x=True),
    ], oid=oid)
    v["position"] = [0, 0, 10]
    return v


def main(assets):
    vignette_images(assets)
    ids = {k: new_id() for k in [
        "game", "camera", "score_panel", "main_score", "best_score", "tip", "play", "play_label", "eject", "power",
        "prev", "next", "char", "props", "props_title", "mode", "stop", "accelerate", "auto_face", "manual_face",
        "lock", "vehicle", "free_coins", "picker", "count", "white", "end", "goal_panel", "goal_text",
        "goal_reward", "coins_text", "pause", "replay", "badge_vehicles", "badge_props", "badge_chars", "floor",
        "end_goal", "end_goal_text", "end_goal_reward", "end_stats", "end_restart", "end_menu", "end_editor",
        "end_levels", "row_coins", "row_damage", "row_air", "row_flips", "row_bones", "row_dis_caption",
        "row_dis", "row_vehicle_caption", "row_vehicle", "score_element", "coins_value", "goal_reward_value",
        "end_goal_reward_value", "fc_window", "back_generator", "vignette"]}

    # --- world -------------------------------------------------------------------------
    # The view: close enough that the doll stays a good 100 px tall at 1280x720 while it
    # flies (CAMERA_SIZE, and a short smoothing time so the camera keeps up instead of
    # widening far), wide enough ahead to show the next hazard.
    camera = obj("Main Camera", [
        {"type": "Camera", "fields": {"Size": CAMERA_SIZE, "BackgroundColor": "#8FD3F4"}},
        {"type": "OrthoCameraScaler", "fields": {"_standartWidth": 1920, "_standartHeight": 1080}},
        {"type": "CameraFollow", "fields": {"_isFollowTarget": True, "_time": CAMERA_TIME, "_zoom": CAMERA_ZOOM,
                                            "_vignette": {"ref": ids["vignette"]}}},
        {"type": "CameraReplayElement", "fields": {}},
    ], [vignette(ids["vignette"])], oid=ids["camera"])
    camera["position"] = [0, 1, -10]

    score_element = obj("Score", [{"type": "ScoreReplayElement", "fields": {"_scorePanel": {"ref": ids["score_panel"]}}}],
                        oid=ids["score_element"])

    game_fields = {
        "_cameraFollow": {"ref": ids["camera"]}, "_replayManager": {"ref": ids["game"]},
        "_scorePanel": {"ref": ids["score_panel"]}, "_tipText": {"ref": ids["tip"]},
        "_playButton": {"ref": ids["play"]}, "_ejectButton": {"ref": ids["eject"]},
        "_powerBar": {"ref": ids["power"]}, "_prevButton": {"ref": ids["prev"]}, "_nextButton": {"ref": ids["next"]},
        "_charButton": {"ref": ids["char"]}, "_propsButton": {"ref": ids["props"]},
        "_propsTitle": {"ref": ids["props_title"]}, "_changeModeButton": {"ref": ids["mode"]},
        "_stopButton": {"ref": ids["stop"]}, "_accelerateButton": {"ref": ids["accelerate"]},
        "_autoModeImage": {"ref": ids["auto_face"]}, "_manualModeImage": {"ref": ids["manual_face"]},
        "_manualModeLock": {"ref": ids["lock"]}, "_vehicleButton": {"ref": ids["vehicle"]},
        "_freeCoinsButton": {"ref": ids["free_coins"]},
        "_endCountText": {"ref": ids["count"]}, "_white": {"ref": ids["white"]}, "_endScreen": {"ref": ids["end"]},
        "_goalPanel": {"ref": ids["goal_panel"]}, "_coinsText": {"ref": ids["coins_value"]},
        "_pauseButton": {"ref": ids["pause"]}, "_replayButton": {"ref": ids["replay"]},
        "_newVehiclesIndicator": {"ref": ids["badge_vehicles"]}, "_newPropsIndicator": {"ref": ids["badge_props"]},
        "_newCharsIndicator": {"ref": ids["badge_chars"]}, "_floor": {"ref": ids["floor"]},
        "_freeCoinsWindow": {"ref": ids["fc_window"]}, "_backGenerator": {"ref": ids["back_generator"]},
    }
    game = obj("Game", [
        {"type": "AudioSource", "fields": {}},
        {"type": "ReplayManager", "fields": {}},
        {"type": "Game", "fields": game_fields},
    ], [camera, score_element], oid=ids["game"])

    floor = obj("floor", [
        {"type": "BoxCollider", "fields": {"Size": [400, 30], "Friction": 0.8}},
        {"type": "ShapeRenderer", "fields": {"Size": [400, 30], "FillColor": "#8C9A6B", "ShadeColor": "#6E7B52",
                                             "OutlineWidth": 0.05, "SortingOrder": -2}},
    ], oid=ids["floor"])
    floor["position"] = [150, -25, 0]

    # --- interface ----------------------------------------------------------------------
    ui = []
    # The overlay of the end, behind everything else.
    ui.append(obj("White", [rect(stretch=((0, 0), (1, 1)), size=(0, 0)), image("#FFFFFF99")],
                  oid=ids["white"], active=False))

    # Top left: pause, coins, free coins.
    ui.append(button("Pause", (0, 1), (40, -40), (110, 110), BLUE, oid=ids["pause"], children=[
        obj("Bar1", [rect((0.5, 0.5), (-16, 0), (18, 52)), image("#FFFFFF", radius=4)]),
        obj("Bar2", [rect((0.5, 0.5), (16, 0), (18, 52)), image("#FFFFFF", radius=4)]),
    ]))
    # Wide enough for a seven-digit count ("9999999").
    text_width.check_fits("9999999", 52, 400 - 120, BOLD)
    coins_box = obj("Coins", [rect((0, 1), (170, -40), (400, 110), pivot=(0, 1)),
                              image(PAPER, radius=26, outline=4, shade=0.1)], [
        coin((0, 0.5), (16, 0), 74),
        obj("Value", [rect(stretch=((0, 0), (1, 1)), pos=(45, 0), size=(-120, 0)),
                      text_comp("0", 52, DARK, 3),
                      {"type": "DynamicText", "fields": {"_text": {"ref": ids["coins_value"]}, "ChangeTime": 1.0}}],
            oid=ids["coins_value"]),
    ], oid=ids["coins_text"])
    # The counter's own object is the Value child; the slides move the whole box.
    ui.append(coins_box)
    # Dark on the bright orange: white would read at barely 2:1.
    ui.append(button("FreeCoins", (0, 1), (40, -170), (540, 96), ORANGE, caption="GET FREE COINS!",
                     key="GET FREE COINS!", font_size=26, oid=ids["free_coins"], caption_color=DARK))

    # Top right: the score panel.
    ui.append(obj("ScorePanel", [rect((1, 1), (-40, -40), (470, 150)),
                                 image(PAPER, radius=26, outline=4, shade=0.1),
                                 {"type": "ScorePanel", "fields": {"_mainScore": {"ref": ids["main_score"]},
                                                                   "_bestScore": {"ref": ids["best_score"]}}}], [
        label("Score", "SCORE: 0", 50, anchor=(0.5, 1), pos=(0, -14), box=(440, 70), oid=ids["main_score"]),
        label("Best", "BEST: 0", 34, anchor=(0.5, 0), pos=(0, 14), box=(440, 50), color="#5A5660",
              oid=ids["best_score"]),
    ], oid=ids["score_panel"]))

    # Top centre: the goal banner of the start.
    ui.append(obj("GoalPanel", [rect((0.5, 1), (0, -40), (700, 130)),
                                image("#FFF4C9", radius=26, outline=4, shade=0.1),
                                {"type": "GoalPanel", "fields": {"_text": {"ref": ids["goal_text"]},
                                                                 "_rewardText": {"ref": ids["goal_reward"]}}}], [
        label("Text", "", 30, stretch=((0, 0), (1, 1)), pos=(-110, 0), box=(-250, -16), oid=ids["goal_text"],
              wrap=True),
        coin((1, 0.5), (-150, 0), 56),
        label("Reward", "0", 40, anchor=(1, 0.5), pos=(-20, 0), box=(120, 60), align=5, oid=ids["goal_reward"]),
    ], oid=ids["goal_panel"], active=False))

    ui.append(obj("PropsTitle", [rect((0.5, 1), (0, -200), (760, 100)),
                                 image(PAPER, radius=30, outline=4, shade=0.08),
                                 text_comp("SELECT PLACE", 56, DARK, 4), sl("SELECT PLACE")],
                  oid=ids["props_title"], active=False))

    # Bottom row: poses, pickers, props, mode.
    ui.append(button("PrevPose", (0, 0), (60, 60), (140, 140), BLUE, caption="<", font_size=70, oid=ids["prev"]))
    ui.append(button("NextPose", (0, 0), (220, 60), (140, 140), BLUE, caption=">", font_size=70, oid=ids["next"]))
    ui.append(button("Character", (0, 0), (400, 60), (250, 140), GREEN, caption="CHARACTER", key="CHARACTER",
                     font_size=30, oid=ids["char"], children=[badge(ids["badge_chars"])]))
    ui.append(button("Vehicle", (0, 0), (670, 60), (250, 140), GREEN, caption="VEHICLES", key="VEHICLES",
                     font_size=30, oid=ids["vehicle"], children=[badge(ids["badge_vehicles"])]))
    ui.append(button("Props", (0, 0), (940, 60), (250, 140), GREEN, caption="PROPS", key="PROPS", font_size=30,
                     oid=ids["props"], children=[badge(ids["badge_props"])]))
    ui.append(button("Mode", (0, 0), (1210, 60), (190, 140), YELLOW, oid=ids["mode"], children=[
        label("Auto", "AUTO", 32, stretch=((0, 0), (1, 1)), box=(-16, 0), key="AUTO", oid=ids["auto_face"]),
        label("Manual", "MANUAL", 28, stretch=((0, 0), (1, 1)), box=(-16, 0), key="MANUAL", oid=ids["manual_face"]),
        obj("Lock", [rect((1, 1), (14, 14), (56, 56), pivot=(1, 1)), image(DARK, radius=12, outline=3)], [
            obj("Shackle", [rect((0.5, 1), (0, 10), (30, 26), pivot=(0.5, 1)),
                            image("#00000000", radius=12, extra={"OutlineColor": YELLOW, "OutlineWidth": 5})]),
            obj("Keyhole", [rect((0.5, 0.5), (0, -4), (12, 18)), image(YELLOW, radius=6)]),
        ], oid=ids["lock"]),
    ]))

    # Bottom right: launch, power, manual driving.
    ui.append(obj("PowerBar", [rect((1, 0), (-60, 240), (380, 46), pivot=(1, 0)),
                               image(RED, radius=0, outline=0, extra={"Type": 1, "FillAmount": 0}),
                               {"type": "PowerBar", "fields": {}}], [
        obj("Frame", [rect(stretch=((0, 0), (1, 1)), size=(8, 8)),
                      image("#00000000", radius=10, outline=4)]),
    ], oid=ids["power"]))
    ui.append(button("Play", (1, 0), (-60, 60), (380, 160), GREEN, caption="START", font_size=60, oid=ids["play"],
                     pivot=(1, 0), label_id=ids["play_label"]))
    # Manual driving stands above the bottom row, which reaches x 1400 and so fills a
    # 4:3 screen and meets the pedals of a wider one.
    ui.append(widgets.without_click(button("Accelerate", (1, 0), (-60, 240), (240, 170), GREEN, caption="GAS", key="GAS",
                                           font_size=48, oid=ids["accelerate"], pivot=(1, 0))))
    ui.append(widgets.without_click(button("Stop", (1, 0), (-320, 240), (240, 170), RED, caption="BRAKE", key="BRAKE",
                                           font_size=40, oid=ids["stop"], pivot=(1, 0))))
    # The tip and the props title stand over the level: each on a backing of its own.
    ui.append(obj("Tip", [rect((1, 0), (-60, 290), (380, 80), pivot=(1, 0)),
                          image(PAPER, radius=40, outline=4, shade=0.08),
                          text_comp("Tap and hold", 36, DARK, 4), sl("PlayTip")], oid=ids["tip"]))

    ui.append(button("Eject", (0, 0), (60, 60), (340, 140), RED, caption="EJECT", key="EJECT", font_size=38,
                     oid=ids["eject"]))
    ui.append(button("Replay", (1, 0.5), (-60, 0), (320, 120), BLUE, caption="REPLAY", key="REPLAY", font_size=44,
                     oid=ids["replay"], pivot=(1, 0.5)))

    # Centre: the countdown and the final text.
    # The countdown stands on a backing of its own, so a dark level edge never meets
    # it; the final text widens the backing to its own width.
    ui.append(obj("EndCount", [rect((0.5, 1), (0, -283), (260, 230)),
                               image(PAPER, radius=40, outline=4, shade=0.08),
                               text_comp("3", 200, DARK, 4)], oid=ids["count"], active=False))

    # The results screen.
    def row(name, caption_key, value_id, y, caption_id=None):
        cap = label("Caption", caption_key, 36, anchor=(0, 1), pos=(40, y), box=(620, 62), align=3, key=caption_key,
                    pivot=(0, 1), oid=caption_id)
        val = label("Value", "0", 36, anchor=(1, 1), pos=(-40, y), box=(400, 62), align=5, oid=value_id,
                    pivot=(1, 1))
        return [cap, val]

    rows = []
    y = -24
    for name, key, vid, cid in [("Coins", "Coins Earned", "row_coins", None),
                                ("Damage", "Damage Score", "row_damage", None),
                                ("Air", "Air Time Score", "row_air", None),
                                ("Flips", "Flip Score", "row_flips", None),
                                ("Bones", "Bone Breaking Score", "row_bones", None),
                                ("Dismemberment", "Dismemberment Score", "row_dis", "row_dis_caption"),
                                ("VehicleBreak", "Vehicle Breaking Score", "row_vehicle", "row_vehicle_caption")]:
        rows += [obj(name, [rect((0.5, 1), (0, y), (1100, 64), pivot=(0.5, 1))],
                     row(name, key, ids[vid], 0, ids[cid] if cid else None))]
        # Captions of optional rows are switched with their values.
        y -= 66
    # Rows are objects of their own; the value labels are what the screen fills.
    # Below the final text, which stands below the grown goal banner; on a custom level
    # (no banner) the rows rise 75 and the final text rises further, still clear of them.
    stats = obj("Stats", [rect((0.5, 1), (0, -400), (1100, 490), pivot=(0.5, 1)),
                          image(PAPER, radius=28, outline=4, shade=0.08),
                          {"type": "CanvasGroup", "fields": {}}], rows, oid=ids["end_stats"])
    # The banner grows to 1.25 once it pays and stays so: grown it still stands clear
    # of the coins box (right edge 570) and the score panel (left edge 1410) on the
    # 1920-unit design width, and its bottom (40 + 1.25 x 136 = 210) above the final text.
    end_goal = obj("Goal", [rect((0.5, 1), (0, -40), (608, 136)), image("#FFF4C9", radius=26, outline=4, shade=0.1)], [
        label("Text", "", 28, stretch=((0, 0), (1, 1)), pos=(-82, 0), box=(-184, -14), oid=ids["end_goal_text"],
              wrap=True),
        coin((1, 0.5), (-118, 0), 48),
        obj("Reward", [rect((1, 0.5), (-14, 0), (96, 60), pivot=(1, 0.5)), text_comp("0", 38, DARK, 5),
                       {"type": "DynamicText", "fields": {"_text": {"ref": ids["end_goal_reward"]},
                                                          "IsScaleChange": False}}],
            oid=ids["end_goal_reward"]),
    ], oid=ids["end_goal"])
    end_buttons = [
        button("Restart", (0.5, 0), (-210, 40), (380, 130), GREEN, caption="AGAIN", key="AGAIN", font_size=48,
               oid=ids["end_restart"]),
        button("Menu", (0.5, 0), (210, 40), (380, 130), BLUE, caption="TO MENU", key="TO MENU", font_size=48,
               oid=ids["end_menu"], children=[badge(ids["end_levels"])]),
        button("Editor", (0.5, 0), (-640, 40), (380, 130), YELLOW, caption="EDITOR", key="EDITOR", font_size=48,
               oid=ids["end_editor"], caption_color=DARK),
    ]
    end_fields = {"_goalPanel": {"ref": ids["end_goal"]}, "_goalText": {"ref": ids["end_goal_text"]},
                  "_goalRewardText": {"ref": ids["end_goal_reward"]}, "_statsGroup": {"ref": ids["end_stats"]},
                  "_restartButton": {"ref": ids["end_restart"]}, "_menuButton": {"ref": ids["end_menu"]},
                  "_editorButton": {"ref": ids["end_editor"]}, "_coins": {"ref": ids["row_coins"]},
                  "_damage": {"ref": ids["row_damage"]}, "_airTime": {"ref": ids["row_air"]},
                  "_flips": {"ref": ids["row_flips"]}, "_boneBreaking": {"ref": ids["row_bones"]},
                  "_dismembermentText": {"ref": ids["row_dis_caption"]}, "_dismemberment": {"ref": ids["row_dis"]},
                  "_vehicleBreakingText": {"ref": ids["row_vehicle_caption"]},
                  "_vehicleBreaking": {"ref": ids["row_vehicle"]}, "_levelsIndicator": {"ref": ids["end_levels"]}}
    ui.append(obj("EndScreen", [rect(stretch=((0, 0), (1, 1)), size=(0, 0)),
                                {"type": "EndScreen", "fields": end_fields}],
                  [end_goal, stats] + end_buttons, oid=ids["end"], active=False))


    canvas = obj("Interface", [
        *widgets.canvas_components(match=0.5),
        {"type": "CustomCanvasScalerMatch", "fields": {"_standartWidth": 1920, "_standartHeight": 1080}},
        {"type": "RectTransform", "fields": {}},
    ], ui)

    picker = {"template": "UI/PickerWindow", "name": "Picker"}
    # The rewarded-video coins window, over everything: the one window the menu's
    # generator writes, so the run and the menu show the same.
    free_coins = {"template": "UI/FreeCoinsWindow", "name": "FreeCoins", "id": ids["fc_window"]}
    # The background of custom levels, switched on by their set-up.
    back = {"template": "ParallaxElements/Backdrop", "name": "BackGenerator", "id": ids["back_generator"],
            "active": False}
    back["position"] = [-12, -1.5, 0]  # the band of far copies starts left of the start, below the feet
    scene = {"objects": [game, floor, back, canvas, free_coins, picker, {"template": "UI/MessageBox", "name": "MessageBox"},
                         {"template": "Particles/ParticlesManager", "name": "ParticlesManager"}]}
    write_json(os.path.join(assets, "scenes", "Game.scene.json"), scene)


if __name__ == "__main__":
    main(args.assets_folder(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                                            "..", "assets")))
