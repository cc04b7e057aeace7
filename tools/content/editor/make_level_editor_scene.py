#!/usr/bin/env python3
"""Writes the level editor's scene and the custom level list, laid out for a 1920x1080
reference screen whose height always fits (4:3 screens see 1440 units of width, 19.5:9
screens 2340):

  assets/scenes/LevelEditor.scene.json        the editor: camera, grid, start zone, gizmo, panels
  assets/UI/CustomLevelsScreen.template.json  the list of the player's custom levels
  assets/scenes/CustomLevels.scene.json       that list on its own, to look at

Run: python3 tools/content/editor/make_level_editor_scene.py [ASSETS]
Every text colour is checked against the colour behind it (contrast at least 4.5:1).
Everything of the interface lies on layer 5, which the camera controller ignores, so a
press on a panel or the gizmo never selects, unselects or pans.
"""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [os.path.join(HERE, "..", "scenes"), os.path.join(HERE, "..")]
from kit import args  # noqa: E402

import make_menu_scenes as M  # noqa: E402
from make_menu_scenes import (BLUE, CREAM, DARK, GREEN, RED, WHITE, YELLOW, button, image, label,  # noqa: E402
                              plain_label, rect, stretch, text)

UI_LAYER = 5
PANEL = "#F6F2E9F2"
SKY = "#8FD3F4"
GIZMO = "#1F6FD1"


def new_id():
    return M.F.take()


def obj(name, components=(), children=(), active=True, oid=None, position=None, layer=None):
    o = M.obj(name, components, children, active, oid, position)
    if layer is not None:
        o["layer"] = layer
    return o


def on_layer(o, layer):
    o["layer"] = layer
    for child in o.get("children", []):
        on_layer(child, layer)
    return o


def canvas(name, order, children, extra=()):
    return obj(name, [{"type": "Canvas", "fields": {"SortingOrder": order}},
                      {"type": "CanvasScaler", "fields": {"ReferenceResolution": [1920, 1080],
                                                          "MatchWidthOrHeight": 1.0}},
                      {"type": "RectTransform", "fields": {}}] + list(extra), children)


def glyph_button(name, r, color, glyph, glyph_color, size=44, radius=40, oid=None):
    return button(name, r, color, [plain_label("Glyph", glyph, size, glyph_color, color)], radius=radius, oid=oid)


# The editor -------------------------------------------------------------------------------

def start_zone(zone_id, warning_id):
    """Where the doll stands at the launch: its feet lie 1.25 m below the zone's centre."""
    look = obj("Look", [], [
        obj("area", [{"type": "ShapeRenderer", "fields": {
            "Size": [1.6, 2.3], "FillColor": "#5CC45A55", "ShadeColor": "#3C9A3C55", "OutlineColor": "#2F7D2F",
            "OutlineWidth": 0.06, "SortingOrder": 60}}], position=[0, -0.1, 0]),
        obj("head", [{"type": "ShapeRenderer", "fields": {
            "Kind": 1, "Radius": 0.22, "FillColor": "#FFFFFFD0", "ShadeColor": "#E6E6E6D0", "OutlineColor": "#2F7D2F",
            "OutlineWidth": 0.04, "SortingOrder": 61}}], position=[0, 0.35, 0]),
        obj("body", [{"type": "ShapeRenderer", "fields": {
            "Size": [0.36, 0.8], "FillColor": "#FFFFFFD0", "ShadeColor": "#E6E6E6D0", "OutlineColor": "#2F7D2F",
            "OutlineWidth": 0.04, "SortingOrder": 61}}], position=[0, -0.3, 0]),
        obj("legs", [{"type": "ShapeRenderer", "fields": {
            "Size": [0.3, 0.5], "FillColor": "#FFFFFFD0", "ShadeColor": "#E6E6E6D0", "OutlineColor": "#2F7D2F",
            "OutlineWidth": 0.04, "SortingOrder": 61}}], position=[0, -0.95, 0]),
        obj("arrow", [{"type": "ShapeRenderer", "fields": {
            "Kind": 2, "Points": [[-0.3, 0.08], [0.1, 0.08], [0.1, 0.2], [0.35, 0.0], [0.1, -0.2], [0.1, -0.08],
                                  [-0.3, -0.08]],
            "FillColor": "#2F7D2F", "ShadeColor": "#2F7D2F", "OutlineWidth": 0, "SortingOrder": 62}}],
            position=[1.25, 0.2, 0]),
    ])
    warning = obj("Warning", [{"type": "ShapeRenderer", "fields": {
        "Size": [1.6, 2.3], "FillColor": "#E5393580", "ShadeColor": "#E5393580", "OutlineColor": "#B71C1C",
        "OutlineWidth": 0.08, "SortingOrder": 90}}], active=False, oid=warning_id, position=[0, -0.1, 0])
    zone = obj("Start Zone", [
        {"type": "LevelItem", "fields": {"_order": -1, "_isZorblingZone": True, "_isKinematic": True,
                                         "_intersectedSprite": {"ref": warning_id}}},
        {"type": "BoxCollider", "fields": {"Size": [1.5, 2.2], "Offset": [0, -0.1], "IsTrigger": True}},
        {"type": "Rigidbody", "fields": {"IsKinematic": True, "UseGravity": False}},
    ], [look, warning], oid=zone_id, position=[0, 5, 0.1], layer=10)
    return zone


def palette(ids):
    """The item palette on the left: a scrolling column of icons and its slide button."""
    content_id, icon_id, image_id, name_id = new_id(), new_id(), new_id(), new_id()
    icon = obj("Item Icon", [
        rect((0, 1), pivot=(0.5, 1), size=(340, 112)),
        image(WHITE, 20, 0.06, 3),
        {"type": "Button", "fields": {"TargetGraphic": {"ref": icon_id}}},
        {"type": "MyButton", "fields": {}},
        M.ui.click_sound(M.ui.SOFT_CLICK),
        {"type": "LevelItemIcon", "fields": {"_nameText": {"ref": name_id}, "_image": {"ref": image_id}}},
    ], [
        obj("Picture", [rect((0, 0.5), pivot=(0, 0.5), pos=(10, 0), size=(96, 96)),
                        image(WHITE, raycast=False, preserve=True)], oid=image_id),
        obj("Name", [rect((0, 0), (1, 1), pivot=(0, 0.5), pos=(116, 0), size=(-126, 0)),
                     text("", 25, DARK, WHITE, align=3, wrap=True)], oid=name_id),
    ], oid=icon_id, active=False)
    # Turned half round while the palette is in (pointing left: slide it out), straight when out.
    toggle = glyph_button("Show Hide", rect((1, 1), pivot=(0.5, 0.5), pos=(36, -70), size=(84, 84)), YELLOW, "▶",
                          DARK, size=40, radius=42, oid=ids["palette_toggle"])
    toggle["rotation"] = [0, 0, -180]
    return obj("Palette", [
        rect((0, 0), (0, 1), pivot=(0, 0.5), pos=(20, 0), size=(380, -40)),
        image(PANEL, 28, 0.04, 4),
        {"type": "LevelEditorItemPanel", "fields": {"_itemsParent": {"ref": content_id}, "_item": {"ref": icon_id},
                                                     "_showHideButton": {"ref": ids["palette_toggle"]}}},
    ], [
        label("Header", "EditorItems", 40, DARK, CREAM, r=rect((0, 1), (1, 1), pivot=(0.5, 1), pos=(0, -18),
                                                               size=(0, 60)), case=1),
        obj("Scroll", [rect((0, 0), (1, 1), pivot=(0.5, 0.5), pos=(0, -40), size=(-20, -110)),
                       {"type": "RectMask", "fields": {}},
                       {"type": "ScrollView", "fields": {"Content": {"ref": content_id}, "Horizontal": False,
                                                         "Vertical": True}}], [
            obj("Content", [rect((0, 1), (1, 1), pivot=(0.5, 1), size=(0, 0)),
                            {"type": "VerticalLayoutGroup", "fields": {"Spacing": 10, "Padding": [10, 10, 6, 10],
                                                                       "ChildAlignment": 1, "FitToContent": True}}],
                [], oid=content_id),
        ]),
        icon,
        toggle,
    ], oid=ids["palette"])


def properties_panel(ids):
    slider_id, fill_id, handle_id, text_id = new_id(), new_id(), new_id(), new_id()
    slider = obj("Slider", [rect((0.5, 1), pivot=(0.5, 1), pos=(0, -84), size=(480, 60)),
                            {"type": "Slider", "fields": {"FillRect": {"ref": fill_id}, "HandleRect": {"ref": handle_id},
                                                          "MinValue": -10, "MaxValue": 10, "WholeNumbers": False,
                                                          "Value": 0, "TargetGraphic": {"ref": handle_id}}}], [
        obj("Track", [rect((0, 0.5), (1, 0.5), size=(0, 24)), image("#D8D2C4", 12, 0, 3)], [
            obj("Fill Area", [stretch()], [
                obj("Fill", [rect((0, 0), (0.5, 1), size=(0, 0)), image("#3CB371", 12, 0.2, 3)], oid=fill_id)])]),
        obj("Handle Area", [rect((0, 0), (1, 1), size=(-56, 0))], [
            obj("Handle", [rect((0.5, 0.5), size=(56, 56)), image(WHITE, 28, 0.15, 4)], oid=handle_id)]),
    ], oid=slider_id)
    return obj("Properties", [
        rect((1, 0), pivot=(1, 0), pos=(-24, 24), size=(560, 260)),
        image(PANEL, 28, 0.04, 4),
        {"type": "LevelEditorItemPropertiesPanel", "fields": {
            "_slider": {"ref": slider_id}, "_sliderText": {"ref": text_id}, "_cloneButton": {"ref": ids["clone"]},
            "_deleteButton": {"ref": ids["delete"]}, "_compactHeight": 140}},
    ], [
        plain_label("Speed", "SPEED: 0", 36, DARK, CREAM, r=rect((0.5, 1), pivot=(0.5, 1), pos=(0, -18),
                                                                  size=(480, 56)), oid=text_id),
        slider,
        M.text_button("Clone", "Clone", rect((0, 0), pivot=(0, 0), pos=(24, 22), size=(244, 96)), BLUE, WHITE,
                      oid=ids["clone"]),
        M.text_button("Delete", "Delete", rect((1, 0), pivot=(1, 0), pos=(-24, 22), size=(244, 96)), RED, WHITE,
                      oid=ids["delete"]),
    ], oid=ids["properties"], active=False)


def options_panel(ids):
    content_id, back_id, name_id = new_id(), new_id(), new_id()
    return obj("Options", [
        stretch(),
        {"type": "LevelEditorOptionsPanel", "fields": {
            "_content": {"ref": content_id}, "_back": {"ref": back_id}, "_levelName": {"ref": name_id},
            "_playButton": {"ref": ids["play"]}, "_renameButton": {"ref": ids["rename"]},
            "_exitButton": {"ref": ids["exit"]}}},
    ], [
        obj("Back", [stretch(), image("#101018B3")], oid=back_id),
        obj("Body", [rect((0.5, 0.5), size=(860, 620)), image(CREAM, 36, 0.06, 5)], [
            label("Header", "EditorOptions", 44, DARK, CREAM, r=rect((0.5, 1), pivot=(0.5, 1), pos=(0, -26),
                                                                     size=(760, 64)), case=1),
            obj("Name Plate", [rect((0.5, 1), pivot=(0.5, 1), pos=(0, -104), size=(760, 110)), image(WHITE, 24, 0, 3)], [
                plain_label("Name", "CustomLevel", 48, DARK, WHITE, oid=name_id)]),
            M.text_button("Play", "Play", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -250), size=(560, 120)), GREEN, WHITE,
                          size=52, oid=ids["play"]),
            # The Russian "rename" is the longest caption: both buttons share its size.
            M.text_button("Rename", "Rename", rect((0, 0), pivot=(0, 0), pos=(40, 50), size=(380, 110)), BLUE, WHITE,
                          size=34, oid=ids["rename"]),
            M.text_button("Exit", "Exit", rect((1, 0), pivot=(1, 0), pos=(-40, 50), size=(380, 110)), RED, WHITE,
                          size=34, oid=ids["exit"]),
        ], oid=content_id),
    ], oid=ids["options"], active=False)


def gizmo(ids):
    """The selected button laid over the item, with the handles at its edges."""
    def handle(name, anchor, pos, glyph, oid, color=YELLOW):
        return glyph_button(name, rect(anchor, pivot=(0.5, 0.5), pos=pos, size=(76, 76)), color, glyph, DARK,
                            size=38, radius=38, oid=oid)

    rotators = obj("Rotators", [stretch()], [
        handle("Rotate", (1, 1), (60, 60), "↻", ids["rotate"], WHITE),
        handle("Rotate Snap", (0, 1), (-60, 60), "15°", ids["snap"], WHITE),
    ], oid=ids["rotators"])
    for h in rotators["children"]:
        h["children"][0]["components"][1]["fields"]["FontSize"] = 30
    scalers = obj("Scalers", [stretch()], [
        handle("Scale Right", (1, 0.5), (48, 0), "↔", ids["scale_r"]),
        handle("Scale Left", (0, 0.5), (-48, 0), "↔", ids["scale_l"]),
        handle("Scale Up", (0.5, 1), (0, 48), "↕", ids["scale_u"]),
        handle("Scale Down", (0.5, 0), (0, -48), "↕", ids["scale_d"]),
    ], oid=ids["scalers"])
    selected = obj("Selected", [
        rect((0, 0), pivot=(0.5, 0.5), size=(100, 100)),
        {"type": "Image", "fields": {"Color": "#1F6FD12E", "CornerRadius": 6, "OutlineWidth": 4,
                                     "OutlineColor": GIZMO, "RaycastTarget": True}},
        {"type": "Button", "fields": {"TargetGraphic": {"ref": ids["selected"]}}},
        {"type": "MyButton", "fields": {}},
    ], [rotators, scalers], oid=ids["selected"])
    return obj("Gizmo", [
        stretch(),
        {"type": "SelectedItemPanel", "fields": {
            "_cameraScrollAndZoom": {"ref": ids["camera_control"]}, "_selectedButton": {"ref": ids["selected"]},
            "_rotators": {"ref": ids["rotators"]}, "_rotatorButton": {"ref": ids["rotate"]},
            "_snapRotatorButton": {"ref": ids["snap"]}, "_scalers": {"ref": ids["scalers"]},
            "_scalerRButton": {"ref": ids["scale_r"]}, "_scalerLButton": {"ref": ids["scale_l"]},
            "_scalerUButton": {"ref": ids["scale_u"]}, "_scalerDButton": {"ref": ids["scale_d"]},
            "_rotationSnap": 15}},
    ], [selected], oid=ids["gizmo"], active=False)


def editor_scene():
    M.F.next = 1
    ids = {k: new_id() for k in [
        "editor", "camera", "camera_control", "grid", "zone", "zone_warning", "gizmo", "selected", "rotators",
        "rotate", "snap", "scalers", "scale_r", "scale_l", "scale_u", "scale_d", "palette", "palette_toggle",
        "properties", "clone", "delete", "options", "play", "rename", "exit", "options_button"]}
    camera = obj("Main Camera", [
        {"type": "Camera", "fields": {"Size": 14, "BackgroundColor": SKY}},
        {"type": "CameraScrollAndZoom", "fields": {
            "_ignoreMask": 1 << UI_LAYER, "_scrollArea": [-50, -50, 100, 100], "_minZoom": 5, "_maxZoom": 45,
            "_mouseWheelZoomSpeed": 2, "_zoomInKey": 122, "_zoomOutKey": 120, "_keysZoomSpeed": 3,
            "_isKeysZoomStepped": True, "_isLinearZoomSpeed": False, "_zoomSmoothTime": 0.12}},
    ], oid=ids["camera"], position=[6, 3, -10])
    # The controller and the camera share one object: references name the component's object.
    ids["camera_control"] = ids["camera"]
    grid = obj("Grid", [{"type": "EditorGrid", "fields": {"_tiling": [100, 100], "_color": "#FFFFFF40",
                                                          "_lineShare": 0.035, "SortingOrder": -90}}],
               oid=ids["grid"])
    grid["scale"] = [100, 100, 1]
    zone = start_zone(ids["zone"], ids["zone_warning"])
    editor = obj("LevelEditor", [
        {"type": "LevelEditor", "fields": {
            "_cameraScrollAndZoom": {"ref": ids["camera"]}, "_zorblingZone": {"ref": ids["zone"]},
            "_selectedItemPanel": {"ref": ids["gizmo"]}, "_levelEditorItemPanel": {"ref": ids["palette"]},
            "_levelEditorItemPropertiesPanel": {"ref": ids["properties"]},
            "_levelEditorOptionsPanel": {"ref": ids["options"]},
            "_levelEditorOptionsButton": {"ref": ids["options_button"]}, "_grid": {"ref": ids["grid"]}}},
    ], oid=ids["editor"])
    ui = canvas("Interface", 10, [
        gizmo(ids),
        palette(ids),
        properties_panel(ids),
        # Above the options panel, so the same button closes it again.
        options_panel(ids),
        # Its key is no English caption, so the width check (which measures the key too) stays off.
        button("Options Button", rect((1, 1), pivot=(1, 1), pos=(-24, -24), size=(300, 110)), YELLOW,
               [label("Label", "EditorOptions", 44, DARK, YELLOW, case=1)], oid=ids["options_button"]),
    ])
    on_layer(ui, UI_LAYER)
    return {"objects": [editor, camera, grid, zone, ui, {"template": "UI/MessageBox"}]}


# The custom level list ---------------------------------------------------------------------

def level_tile(tile_id):
    content_id, icon_id, name_id, invalid_id, edit_id, delete_id, save_id = (new_id() for _ in range(7))
    # Glyphs read the same in every language and stay large on a phone.
    small = lambda name, glyph, pos, color, oid: glyph_button(  # noqa: E731
        name, rect((0.5, 0), pivot=(0.5, 0), pos=pos, size=(104, 72)), color, glyph, WHITE, size=38, radius=22,
        oid=oid)
    return obj("Level Tile", [
        rect((0, 0.5), pivot=(0, 0.5), size=(380, 500)),
        image(CREAM, 32, 0.08, 4),
        {"type": "Button", "fields": {"TargetGraphic": {"ref": tile_id}}},
        M.ui.click_sound(M.ui.SOFT_CLICK),
        {"type": "CustomLevelScrollElement", "fields": {
            "_image": {"ref": icon_id}, "_text": {"ref": name_id}, "_content": {"ref": content_id},
            "_editButton": {"ref": edit_id}, "_deleteButton": {"ref": delete_id}, "_saveButton": {"ref": save_id},
            "_invalid": {"ref": invalid_id}}},
    ], [
        obj("Content", [stretch()], [
            obj("Icon Back", [rect((0.5, 1), pivot=(0.5, 1), pos=(0, -24), size=(332, 250)),
                              image("#C8C8C8", 20, 0, 3, raycast=False)], [
                obj("Icon", [rect((0.5, 0.5), size=(320, 240)), image(WHITE, raycast=False, preserve=True)],
                    oid=icon_id)]),
            obj("Name", [rect((0, 0), (1, 0), pivot=(0.5, 0), pos=(0, 106), size=(-40, 96)),
                         text("", 34, DARK, CREAM, wrap=True)], oid=name_id),
            obj("Invalid", [rect((0.5, 1), pivot=(0.5, 0.5), pos=(0, -40), size=(200, 56)), image(RED, 18, 0, 3,
                                                                                             raycast=False)], [
                label("Label", "LevelInvalidMark", 28, WHITE, RED, case=1)], oid=invalid_id),
            small("Edit", "✎", (-118, 22), BLUE, edit_id),
            small("Publish", "☁", (0, 22), GREEN, save_id),
            small("Delete", "✖", (118, 22), RED, delete_id),
        ], oid=content_id),
    ], oid=tile_id, active=False)


def custom_levels_screen():
    M.F.next = 1
    screen_id, panel_id, content_id, tile_id, new_level_id = (new_id() for _ in range(5))
    new_level = button("New Level", rect((0, 0.5), pivot=(0, 0.5), size=(380, 500)), "#FFFFFFB3", [
        plain_label("Plus", "+", 160, DARK, "#FFFFFF", r=rect((0.5, 0.5), pos=(0, 50), size=(200, 200))),
        label("Label", "NewLevel", 38, DARK, "#FFFFFF", r=rect((0, 0), (1, 0), pivot=(0.5, 0), pos=(0, 80),
                                                              size=(-40, 90)), case=1, wrap=True),
    ], radius=32, oid=new_level_id)
    screen = obj("CustomLevelsScreen", [
        stretch(), {"type": "CanvasGroup", "fields": {}},
        {"type": "CustomLevelsScreen", "fields": {"_customLevelSelectPanel": {"ref": panel_id}}},
    ], [
        label("Header", "MyLevels", 64, DARK, "#F4F4F4", r=rect((0.5, 1), pivot=(0.5, 1), pos=(0, -40),
                                                                 size=(900, 110)), case=1),
        obj("Level Select", [rect((0, 0), (1, 1), pos=(0, -60), size=(-80, -340)),
                             {"type": "CustomLevelSelectPanel", "fields": {
                                 "_elementTemplate": {"ref": tile_id}, "_content": {"ref": content_id},
                                 "_newCustomlevelButton": {"ref": new_level_id}}}], [
            obj("Scroll", [stretch(), image("#FFFFFF80", 30, 0, 4), {"type": "RectMask", "fields": {}},
                           {"type": "ScrollView", "fields": {"Content": {"ref": content_id}, "Horizontal": True,
                                                             "Vertical": False}}], [
                obj("Content", [rect((0, 0), (0, 1), pivot=(0, 0.5), size=(0, 0)),
                                {"type": "HorizontalLayoutGroup", "fields": {"Spacing": 40, "Padding": [50, 50, 0, 0],
                                                                             "ChildAlignment": 3,
                                                                             "FitToContent": True}}],
                    [new_level], oid=content_id),
            ]),
            level_tile(tile_id),
        ], oid=panel_id),
    ], oid=screen_id)
    return {"object": screen}


def custom_levels_scene():
    M.F.next = 1
    camera = obj("Main Camera", [{"type": "Camera", "fields": {"Size": 7, "BackgroundColor": "#EEF1F2"}}],
                 oid=new_id(), position=[0, 0, -10])
    ui = canvas("Interface", 10, [{"template": "UI/CustomLevelsScreen"}])
    return {"objects": [camera, ui, {"template": "UI/MessageBox"}]}


def write(assets, path, data):
    full = os.path.join(assets, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=1, ensure_ascii=False)
        f.write("\n")
    print("wrote", path)


def main(assets):
    write(assets, "scenes/LevelEditor.scene.json", editor_scene())
    write(assets, "UI/CustomLevelsScreen.template.json", custom_levels_screen())
    write(assets, "scenes/CustomLevels.scene.json", custom_levels_scene())


if __name__ == "__main__":
    main(args.assets_folder(os.path.join(HERE, "..", "..", "..", "assets")))
