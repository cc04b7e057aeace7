#!/usr/bin/env python3
"""Writes the replay viewer scene (assets/scenes/Replay.scene.json):

    python3 tools/content/scenes/make_replay_scene.py [ASSETS]

The top object "Replay" carries the recorder and the viewer; the run is rebuilt below
it in code, under the names the run scene gives its pieces. The camera and the score
sit at the run scene's paths ("Main Camera", "Score") so their curves bind.
ASSETS defaults to the repository's assets folder.
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from kit import args  # noqa: E402

from kit import text_width  # noqa: E402
from kit import ui as widgets  # noqa: E402
from kit.scene_file import Ids, ref, write_json  # noqa: E402
from run_interface import BLUE, DARK, GREEN, PAPER, RED, YELLOW, obj, rect  # noqa: E402

_ids = Ids(101)

# The viewer's speeds when the scene sets none.
SPEEDS = ("0.2", "0.5", "1")


def speed_lines():
    """Every speed line the viewer can show: each language's "ReplaySpeed" and a speed."""
    folder = os.path.join(text_width.ASSETS, "Localization")
    for name in sorted(os.listdir(folder)):
        if name.endswith(".json"):
            with open(os.path.join(folder, name), encoding="utf-8") as f:
                prefix = json.load(f)["texts"].get("ReplaySpeed", "")
            for speed in SPEEDS:
                yield prefix + speed


def label(name, text, font, color=DARK, behind=PAPER, key=None, oid=None, align=4, **where):
    comps = [rect(**where), widgets.text(text, font, color, align, behind=behind)]
    if key:
        comps.append(widgets.sl_text(key))
    return obj(name, comps, oid=oid)


def button(name, anchor, pos, size, color, caption=None, key=None, font_size=40, oid=None, children=None,
           pivot=None, caption_color="#FFFFFF"):
    oid = oid or _ids.take()
    kids = []
    if caption is not None:
        kids.append(label("Label", caption, font_size, color=caption_color, behind=color, key=key,
                          stretch=((0, 0), (1, 1)), size=(-24, 0)))
    kids += children or []
    look = widgets.image(color, 26, 0.22, 4, True, DARK)
    return obj(name, widgets.button_components(rect(anchor, pos, size, pivot=pivot), look, oid), kids, oid=oid)


def dims_when_disabled(b):
    """A speed button that cannot go further darkens instead of fading, so its white
    mark keeps its contrast."""
    for c in b["components"]:
        if c["type"] == "Button":
            c["fields"]["DisabledColor"] = "#808080FF"
    return b


def bar(name, x, w=16, h=50, angle=None):
    o = obj(name, [rect((0.5, 0.5), (x, 0), (w, h)), widgets.image("#FFFFFF", 4)])
    if angle is not None:
        o["rotation"] = [0, 0, angle]
    return o


def arrows(sign):
    """The winding mark: "<<" back (sign -1), ">>" forward (sign 1)."""
    return [label("Arrows", "<<" if sign < 0 else ">>", 56, color="#FFFFFF", behind=BLUE,
                  stretch=((0, 0), (1, 1)), size=(0, 0))]


def main(assets):
    ids = {k: _ids.take() for k in [
        "replay", "camera", "score_element", "score_text", "score_panel", "floor", "controls", "show_hide",
        "exit", "play", "play_image", "pause_image", "back", "forward", "speed_down", "speed_up", "slider",
        "slider_fill", "slider_handle", "speed_text", "save", "back_generator"]}

    camera = obj("Main Camera", [
        {"type": "Camera", "fields": {"Size": 7, "BackgroundColor": "#8FD3F4"}},
        {"type": "OrthoCameraScaler", "fields": {"_standartWidth": 1920, "_standartHeight": 1080}},
        {"type": "CameraFollow", "fields": {"_isFollowTarget": True, "_time": 0.6, "_zoom": 0.08}},
    ], oid=ids["camera"])
    camera["position"] = [0, 1, -10]
    # At the run's score panel path; playback writes the recorded score into it.
    score_element = obj("Score", [{"type": "ScoreReplayElement", "fields": {"_scoreReplayText": ref(ids["score_text"])}}],
                        oid=ids["score_element"])

    viewer_fields = {
        "_replayManager": ref(ids["replay"]), "_cameraFollow": ref(ids["camera"]),
        "_scoreText": ref(ids["score_panel"]), "_floor": ref(ids["floor"]), "_controls": ref(ids["controls"]),
        "_backGenerator": ref(ids["back_generator"]),
        "_showHideButton": ref(ids["show_hide"]), "_exitButton": ref(ids["exit"]),
        "_playImage": ref(ids["play_image"]), "_pauseImage": ref(ids["pause_image"]),
        "_playButton": ref(ids["play"]), "_backwardsButton": ref(ids["back"]),
        "_forwardsButton": ref(ids["forward"]), "_speedDownButton": ref(ids["speed_down"]),
        "_speedUpButton": ref(ids["speed_up"]), "_slider": ref(ids["slider"]),
        "_timescaleText": ref(ids["speed_text"]), "_saveButton": ref(ids["save"]),
    }
    replay = obj("Replay", [
        {"type": "AudioSource", "fields": {}},
        {"type": "ReplayManager", "fields": {}},
        {"type": "ReplayScene", "fields": viewer_fields},
    ], [camera, score_element], oid=ids["replay"])

    floor = obj("floor", [
        {"type": "BoxCollider", "fields": {"Size": [400, 30], "Friction": 0.8}},
        {"type": "ShapeRenderer", "fields": {"Size": [400, 30], "FillColor": "#8C9A6B", "ShadeColor": "#6E7B52",
                                             "OutlineWidth": 0.05, "SortingOrder": -2}},
    ], oid=ids["floor"])
    floor["position"] = [150, -25, 0]

    ui = []
    # Top: where the replay stands, shown across the screen's middle.
    ui.append(obj("Slider", [rect((0.5, 1), (0, -70), (760, 64), pivot=(0.5, 1)),
                             {"type": "Slider", "fields": {"FillRect": ref(ids["slider_fill"]),
                                                           "HandleRect": ref(ids["slider_handle"]),
                                                           "MaxValue": 1, "Value": 0,
                                                           "TargetGraphic": ref(ids["slider_handle"])}}], [
        obj("Track", [rect(stretch=((0, 0.5), (1, 0.5)), size=(0, 24)),
                      widgets.image("#D8D2C4", 12, 0, 3, True, DARK)], [
            obj("Fill Area", [rect(stretch=((0, 0), (1, 1)), size=(0, 0))], [
                obj("Fill", [rect(stretch=((0, 0), (0, 1)), size=(0, 0)),
                             widgets.image(GREEN, 12, 0.2, 3, True, DARK)], oid=ids["slider_fill"])]),
        ]),
        obj("Handle Area", [rect(stretch=((0, 0), (1, 1)), size=(-56, 0))], [
            obj("Handle", [rect(stretch=((0, 0), (0, 1)), size=(56, 0)),
                           widgets.image(PAPER, 28, 0.15, 4, True, DARK)], oid=ids["slider_handle"])]),
    ], oid=ids["slider"]))

    # Top right: leave, and the recorded score below it.
    ui.append(button("Exit", (1, 1), (-40, -40), (150, 110), RED, caption="X", font_size=56, oid=ids["exit"],
                     pivot=(1, 1)))
    ui.append(obj("ScorePanel", [rect((1, 1), (-40, -170), (420, 96), pivot=(1, 1)),
                                 widgets.image(PAPER, 26, 0.1, 4, False, DARK)], [
        label("Score", "SCORE: 0", 46, stretch=((0, 0), (1, 1)), size=(-24, 0), oid=ids["score_text"]),
    ], oid=ids["score_panel"]))

    # Top left: save under a name.
    ui.append(button("Save", (0, 1), (40, -40), (240, 110), GREEN, caption="Save", key="Save", font_size=44,
                     oid=ids["save"], pivot=(0, 1)))

    # Bottom left: show or hide the controls.
    ui.append(button("ShowHide", (0, 0), (110, 110), (140, 140), YELLOW, caption="V", font_size=64,
                     oid=ids["show_hide"], caption_color=DARK))

    # Bottom centre: the controls.
    play = button("Play", (0.5, 0.5), (0, 0), (170, 150), GREEN, oid=ids["play"], children=[
        obj("PlayImage", [rect((0.5, 0.5), (6, 0), (80, 80)), widgets.text(">", 90, "#FFFFFF", 4, behind=GREEN)],
            oid=ids["play_image"]),
        obj("PauseImage", [rect((0.5, 0.5), (0, 0), (80, 80))], [bar("Bar1", -16), bar("Bar2", 16)],
            oid=ids["pause_image"], active=False),
    ])
    # The speed line between "-" and "+" reads "speed: 0.5" in the longest translation.
    speed_font, speed_width = 34, 280
    for line in speed_lines():
        text_width.check_fits(line, speed_font, speed_width, widgets.BOLD)
    controls = obj("Controls", [rect((0.5, 0), (0, 40), (1200, 190), pivot=(0.5, 0)),
                                widgets.image(PAPER, 30, 0.08, 4, False, DARK)], [
        dims_when_disabled(button("SpeedDown", (0, 0.5), (30, 0), (130, 130), BLUE, caption="-", font_size=70,
                                  oid=ids["speed_down"], pivot=(0, 0.5))),
        label("Speed", "speed: 1", speed_font, anchor=(0, 0.5), pos=(170, 0), size=(speed_width, 80),
              pivot=(0, 0.5), oid=ids["speed_text"]),
        dims_when_disabled(button("SpeedUp", (0, 0.5), (170 + speed_width + 10, 0), (130, 130), BLUE, caption="+",
                                  font_size=70, oid=ids["speed_up"], pivot=(0, 0.5))),
        widgets.without_click(button("Back", (1, 0.5), (-390, 0), (150, 130), BLUE, oid=ids["back"], pivot=(1, 0.5),
                                     children=arrows(-1))),
        obj("PlayPlace", [rect((1, 0.5), (-285, 0), (0, 0))], [play]),
        widgets.without_click(button("Forward", (1, 0.5), (-30, 0), (150, 130), BLUE, oid=ids["forward"],
                                     pivot=(1, 0.5), children=arrows(1))),
    ], oid=ids["controls"])
    ui.append(controls)

    canvas = obj("Interface", [
        *widgets.canvas_components(match=0.5),
        {"type": "CustomCanvasScalerMatch", "fields": {"_standartWidth": 1920, "_standartHeight": 1080}},
        {"type": "RectTransform", "fields": {}},
    ], ui)
    # The background of custom levels, switched on by the viewer for them.
    back = {"template": "ParallaxElements/Backdrop", "name": "BackGenerator", "id": ids["back_generator"],
            "active": False}
    back["position"] = [-12, -1.5, 0]  # the band of far copies starts left of the start, below the feet
    scene = {"objects": [replay, floor, back, canvas, {"template": "UI/MessageBox", "name": "MessageBox"},
                         {"template": "Particles/ParticlesManager", "name": "ParticlesManager"}]}
    write_json(os.path.join(assets, "scenes", "Replay.scene.json"), scene)


if __name__ == "__main__":
    main(args.assets_folder(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                                            "..", "assets")))
