#!/usr/bin/env python3
"""Writes the leaderboard forms, the rank-change notices and their parts under assets/.

The category list, the category and stage boards and the older value board (each with its
own canvas, placed in "Map"), the two notices of "GlobalScene", the row template, one column
and ticket template per statistic with a white icon drawn here, the animators of the list
and the boards, and the "Interlude" scene with its animation, and the development scene "RankingDev". Same art as make_forms.py:
flat panels in navy, cream and orange. Run from the repository root:
tools/ui/make_ranking_forms.py
"""

import json
import math
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_forms import (BOLD, CREAM, INK, NAVY, ORANGE, REGULAR, SHADE, SLATE, WHITE, button, finish, put,  # noqa: E402
                        form_animator, image, label, localized, obj, rect, stretch, text, write)

STATS = ["PeopleConnected", "PeopleDevoured", "TotalEarnings", "HoopsCleared", "CalorieIntake",
         "AnimalsAccosted", "VehiclesWrecked", "FurnishingsFlogged", "FootballsKicked",
         "CreatureThrashings", "AnomaliesEncountered", "SpectaclesShattered", "WigsFlipped"]
TITLES = {name: "LEADERBOARD_TITLE_%02d" % (i + 1) for i, name in enumerate(STATS)}
GOLD = [1, 0.85, 0.4, 1]


# --- White icons: 64 x 64, drawn from a few shapes per statistic ---

def icon_pixels(name, size=64):
    c = size / 2

    def disc(x, y, cx, cy, r):
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r

    def ring(x, y, cx, cy, r, w):
        d = math.hypot(x - cx, y - cy)
        return r - w <= d <= r

    def box(x, y, x0, y0, x1, y1):
        return x0 <= x <= x1 and y0 <= y <= y1

    def tri(x, y, top, bottom, half):
        return top <= y <= bottom and abs(x - c) <= half * (y - top) / max(1, bottom - top)

    shapes = {
        "PeopleConnected": lambda x, y: disc(x, y, 20, 20, 9) or disc(x, y, 44, 20, 9) or box(x, y, 12, 32, 28, 56)
        or box(x, y, 36, 32, 52, 56) or box(x, y, 26, 40, 38, 46),
        "PeopleDevoured": lambda x, y: disc(x, y, c, c, 26) and not tri(x, y, c - 4, 60, 22),
        "TotalEarnings": lambda x, y: ring(x, y, c, c, 26, 7) or box(x, y, 29, 16, 35, 48),
        "HoopsCleared": lambda x, y: ring(x, y, c, c, 26, 6) or ring(x, y, c, c, 14, 5),
        "CalorieIntake": lambda x, y: tri(x, y, 6, 40, 16) or disc(x, y, c, 44, 16),
        "AnimalsAccosted": lambda x, y: disc(x, y, c, 40, 16) or disc(x, y, 16, 20, 7) or disc(x, y, 48, 20, 7)
        or disc(x, y, 26, 12, 6) or disc(x, y, 38, 12, 6),
        "VehiclesWrecked": lambda x, y: box(x, y, 6, 24, 58, 44) or box(x, y, 16, 14, 46, 26) or disc(x, y, 18, 48, 7)
        or disc(x, y, 46, 48, 7),
        "FurnishingsFlogged": lambda x, y: box(x, y, 8, 28, 56, 36) or box(x, y, 12, 36, 18, 58)
        or box(x, y, 46, 36, 52, 58) or box(x, y, 8, 6, 16, 28),
        "FootballsKicked": lambda x, y: ring(x, y, c, c, 27, 6) or disc(x, y, c, c, 9),
        "CreatureThrashings": lambda x, y: disc(x, y, c, 36, 22) or tri(x, y, 4, 22, 8) and (x < 24 or x > 40)
        or box(x, y, 10, 6, 18, 24) or box(x, y, 46, 6, 54, 24),
        "AnomaliesEncountered": lambda x, y: (abs(x - c) + abs(y - c) <= 28) and not disc(x, y, c, c, 8),
        "SpectaclesShattered": lambda x, y: ring(x, y, 18, c, 13, 5) or ring(x, y, 46, c, 13, 5)
        or box(x, y, 28, 28, 36, 32),
        "WigsFlipped": lambda x, y: disc(x, y, c, 34, 26) and y < 40 or box(x, y, 6, 34, 16, 58)
        or box(x, y, 48, 34, 58, 58),
    }
    shape = shapes[name]
    rows = []
    for y in range(size):
        row = bytearray([0])
        for x in range(size):
            inside = shape(x + 0.5, y + 0.5)
            row += bytes([255, 255, 255, 255 if inside else 0])
        rows.append(bytes(row))
    return size, b"".join(rows)


def write_png(path, size, raw):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    put(path, png)


# --- Parts ---

def own_canvas(name, order, form, children):
    """A form with a canvas of its own, so that it draws wherever the scene places it."""
    comps = [rect(size=(1080, 1920)), {"type": "CanvasScaler", "_referenceResolution": [1080, 1920],
                                       "_matchWidthOrHeight": 0},
             {"type": "Canvas", "_renderMode": 0, "_sortingOrder": order}, form]
    return obj(name, comps, children)


def root(children, controller="animation/ui/Form"):
    return obj("Root", [stretch(), {"type": "CanvasGroup", "_alpha": 0},
                        {"type": "Animator", "_controller": controller, "_updateMode": 1}], children, active=False)


def shade():
    return obj("Background", [stretch(), image(SHADE, True)])


def row(name="RankingItem", color=CREAM):
    comps = [rect(size=(820, 64)), {"type": "LayoutElement", "_preferredHeight": 64, "_minHeight": 64},
             {"type": "RankingItem", "_positionLabel": "./Position", "_nameLabel": "./Name", "_valueLabel": "./Value",
              "_background": "./Background"}]
    kids = [obj("Background", [stretch(), image(GOLD)], active=False),
            label("Position", None, 38, INK, rect((0, 0.5), pos=(60, 0), size=(110, 60))),
            label("Name", None, 36, INK, rect((0, 0.5), (0, 0.5), (0, 0.5), (130, 0), (420, 60)), bold=False,
                  alignment=3),
            label("Value", None, 38, INK, rect((1, 0.5), (1, 0.5), (1, 0.5), (-20, 0), (240, 60)), alignment=5)]
    if color is not None:
        kids.insert(0, obj("Plate", [stretch(), image(color)]))
    return obj(name, comps, kids)


def column(stat):
    comps = [rect(size=(820, 150)), {"type": "LayoutElement", "_preferredHeight": 150, "_minHeight": 150},
             image(NAVY, True), {"type": "Button", "_targetGraphic": "."},
             {"type": "RankingColumn", "_button": ".", "_updateNotification": "./Badge"}]
    kids = [obj("IconPlate", [rect((0, 0.5), pos=(85, 0), size=(120, 120)), image(ORANGE)],
                [obj("Icon", [rect(size=(88, 88)), dict(image(WHITE), _sprite="sprites/ranking/" + stat)])]),
            label("Title", TITLES[stat], 44, WHITE, rect((0, 0.5), (0, 0.5), (0, 0.5), (170, 0), (600, 120)),
                  alignment=3),
            obj("Badge", [rect((1, 1), pivot=(1, 1), pos=(-10, -10), size=(220, 60)), image(ORANGE)],
                [label("Label", "LEADERBOARD_UPDATE", 30, WHITE, stretch())], active=False)]
    return obj("Column_" + stat, comps, kids)


def scroll_list(name, pos, size, content_children=None, spacing=8):
    content = obj("Content", [rect((0, 1), (1, 1), (0.5, 1), (0, 0), (0, 0)),
                              {"type": "VerticalLayoutGroup", "_spacing": spacing, "_childControlWidth": True,
                               "_childControlHeight": True, "_childForceExpandWidth": True,
                               "_childForceExpandHeight": False},
                              {"type": "ContentSizeFitter", "_verticalFit": 2}], content_children)
    return obj(name, [rect(pos=pos, size=size), image([1, 1, 1, 0.01], True), {"type": "Mask", "_showMaskGraphic": False},
                      {"type": "ScrollRect", "_content": "./Content", "_horizontal": False, "_vertical": True,
                       "_movementType": 2}], [content])


def header(key_or_none, size=(0, 150), extra=None):
    kids = [label("Title", key_or_none or "EMPTY", 48, WHITE, stretch())] + (extra or [])
    return obj("Header", [rect((0, 1), (1, 1), (0.5, 1), (0, 0), size), image(NAVY)], kids)


def board_fields(extra, list_path="./Root/Panel/Board/Content"):
    f = {"_root": "./Root", "_animator": "./Root", "_canvasGroup": "./Root",
         "_rankingItemLayoutGroup": list_path, "_rankingItemTemplate": "templates/ui/ranking/RankingItem",
         "_highlightColor": GOLD, "_yourRankingItem": "./Root/Panel/You", "_loadingIndicator": "./Root/Panel/Loading",
         "_closeButton": "./Root/Panel/Close"}
    f.update(extra)
    return f


def loading():
    dots = [obj("Dot%d" % i, [rect(pos=(-40 + 40 * i, 0), size=(24, 24)), image(NAVY)]) for i in range(3)]
    display = obj("Display", [rect(size=(200, 60)), {"type": "CanvasGroup", "_alpha": 0},
                              {"type": "Animator", "_controller": "animation/ui/Fade", "_updateMode": 1}], dots)
    return obj("Loading", [rect(pos=(0, 80), size=(200, 60)),
                           {"type": "LoadingIndicator", "displayRoot": "./Display", "animator": "./Display"}], [display])


def faded_button(*args):
    b = button(*args)
    b["components"].append({"type": "CanvasGroup"})
    return b


def board_panel(title_children, extra_children, with_icon):
    extra = []
    if with_icon:
        extra.append(obj("Icon", [rect((0, 0.5), pos=(90, 0), size=(96, 96)), image(WHITE)]))
    kids = [header(None, extra=extra),
            label("ColumnsHead", "LEADERBOARD_TOP100", 34, SLATE, rect((0.5, 1), pos=(0, -185), size=(820, 50))),
            scroll_list("Board", (0, 20), (840, 1000)),
            row("You", [0.93, 0.88, 0.8, 1]),
            loading()] + extra_children
    you = kids[3]
    you["components"][0] = rect((0.5, 0), pos=(0, 230), size=(820, 70))
    return obj("Panel", [rect(size=(900, 1560)), image(CREAM), {"type": "CanvasGroup"}], kids)


def unique_ranking():
    fields = board_fields({"type": "UniqueRankingForm", "_icon": "./Root/Panel/Header/Icon",
                           "_titleLabel": "./Root/Panel/Header/Title", "_categoryButon": "./Root/Panel/Categories",
                           "_hiddenDelay": 0.5})
    fields = dict({"type": "UniqueRankingForm"}, **{k: v for k, v in fields.items() if k != "type"})
    panel = board_panel(None, [faded_button("Close", "BUTTON_CLOSE", SLATE, (200, 90)),
                               button("Categories", "LEADERBOARD_CATEGORIES", ORANGE, (-200, 90))], True)
    return own_canvas("Category Ranking", 120, fields, [root([shade(), panel], "animation/ui/RankingBoard")])


def stage_ranking():
    fields = board_fields({"_titleLabel": "./Root/Panel/Header/Title"})
    fields = dict({"type": "StageRankingForm"}, **fields)
    panel = board_panel(None, [faded_button("Close", "BUTTON_CLOSE", SLATE, (0, 90))], False)
    return own_canvas("Stage Ranking", 120, fields, [root([shade(), panel], "animation/ui/RankingBoard")])


def value_ranking(name, order):
    fields = dict({"type": "RankingValueForm"}, **board_fields({}))
    panel = board_panel(None, [button("Close", "BUTTON_CLOSE", SLATE, (0, 90))], False)
    form = root([shade(), panel])
    if order is None:  # placed under the global canvas
        return obj(name, [stretch(), fields], [form])
    return own_canvas(name, order, fields, [form])


def ranking_columns():
    fields = {"type": "RankingColumnForm", "_root": "./Root", "_animator": "./Root", "_canvasGroup": "./Root",
              "_closeButton": "./Root/Panel/Close", "_scrollRect": "./Root/Panel/Columns",
              "_columnParent": "./Root/Panel/Columns/Content"}
    arrow = obj("Arrow", [rect((0.5, 1), pos=(0, -190), size=(120, 60)), {"type": "CanvasGroup", "_alpha": 0}],
                [label("Glyph", None, 50, ORANGE, stretch())])
    arrow["children"][0]["components"][1]["_text"] = "▲"
    panel = obj("Panel", [rect(size=(900, 1560)), image(CREAM), {"type": "CanvasGroup"}],
                [header("LEADERBOARD_CATEGORIES"), arrow, scroll_list("Columns", (0, 40), (840, 1180), spacing=16),
                 button("Close", "BUTTON_CLOSE", SLATE, (0, 90))])
    return own_canvas("Ranking Columns", 110, fields, [root([shade(), panel], "animation/ui/RankingList")])


def notice(name, stage):
    base = "./Root/Panel/"
    fields = {"type": "NotificationUpForm", "_root": "./Root", "_animator": "./Root", "_canvasGroup": "./Root",
              "_updateUI": base + "Update", "_rankInUI": base + "RankIn", "_updateTierUI": base + "Tier",
              "_button": base + "OK", "_titleLabel": base + "Header/Title",
              "_prevRankLabel": base + "Update/Prev", "_currentRankLabel": base + "Update/Current",
              "_currentRankLabel_RankIn": base + "RankIn/Current",
              "_currentRankLabel_UpdateTier": base + "Tier/Bound", "_ticketParent": base + "Ticket",
              "_stageNameLabel": base + "StageName",
              "_stageNumberLabels": [base + "StageNumber/Number"]}

    def rank(name_, pos, size=60, color=INK):
        lab = label(name_, "LEADERBOARD_RANK", size, color, rect(pos=pos, size=(360, 90)))
        lab["components"][2]["_enableInsertion"] = True
        return lab

    arrow = label("Arrow", None, 60, ORANGE, rect(pos=(0, 0), size=(100, 90)))
    arrow["components"][1]["_text"] = "→"
    groups = [obj("Update", [rect(pos=(0, -60), size=(820, 120))],
                  [rank("Prev", (-230, 0), 50, SLATE), arrow, rank("Current", (230, 0), 64)], active=False),
              obj("RankIn", [rect(pos=(0, -60), size=(820, 120))], [rank("Current", (0, 0), 70)], active=False),
              obj("Tier", [rect(pos=(0, -60), size=(820, 120))], [rank("Bound", (0, 0), 70)], active=False)]
    ticket = obj("Ticket", [rect(pos=(0, 130), size=(820, 150))])
    stage_kids = []
    if stage:
        stage_kids = [label("StageName", "EMPTY", 46, INK, rect(pos=(0, 170), size=(860, 70))),
                      obj("StageNumber", [rect(pos=(0, 90), size=(220, 70)), image(NAVY)],
                          [label("Number", None, 44, WHITE, stretch())])]
    else:
        fields["_stageNumberLabels"] = []
        del fields["_stageNameLabel"]
    panel = obj("Panel", [rect(size=(900, 760)), image(CREAM), {"type": "CanvasGroup"}],
                [header("LEADERBOARD_RANKUP"), ticket] + stage_kids + groups +
                [button("OK", "BUTTON_OK", ORANGE, (0, 70))])
    return obj(name, [stretch(), fields], [root([shade(), panel])])


# --- Animators ---

def list_animator():
    base = form_animator()
    base["parameters"] += [{"name": "MakeHidden", "type": "Trigger"}, {"name": "Show Arrow", "type": "Trigger"},
                           {"name": "Hide Arrow", "type": "Trigger"}, {"name": "Go to Ranking", "type": "Bool"}]
    base["layers"][0]["transitions"].append({"from": "Shown", "to": "Hiding",
                                             "conditions": [{"parameter": "MakeHidden"}]})

    def alpha(path, value):
        return {"length": 0.2, "curves": [{"path": path, "property": "alpha", "component": "CanvasGroup",
                                            "curve": {"keys": [[0, value]]}}]}
    base["layers"].append({"name": "Arrow", "weight": 1, "defaultState": "Off", "states": [
        {"name": "Off", "clip": alpha("Panel/Arrow", 0)}, {"name": "On", "clip": alpha("Panel/Arrow", 1)}],
        "transitions": [{"from": "Off", "to": "On", "duration": 0.15, "conditions": [{"parameter": "Show Arrow"}]},
                        {"from": "On", "to": "Off", "duration": 0.15, "conditions": [{"parameter": "Hide Arrow"}]}]})
    base["layers"].append({"name": "Behind", "weight": 1, "defaultState": "Front", "states": [
        {"name": "Front", "clip": alpha("Panel", 1)}, {"name": "Behind", "clip": alpha("Panel", 0.35)}],
        "transitions": [
            {"from": "Front", "to": "Behind", "duration": 0.2,
             "conditions": [{"parameter": "Go to Ranking", "mode": "If"}]},
            {"from": "Behind", "to": "Front", "duration": 0.2,
             "conditions": [{"parameter": "Go to Ranking", "mode": "IfNot"}]}]})
    return base


def board_animator():
    base = form_animator()
    base["parameters"] += [{"name": "Go to Category", "type": "Trigger"}, {"name": "Button_Enable", "type": "Bool"}]
    base["layers"][0]["transitions"].append({"from": "Shown", "to": "Hiding",
                                             "conditions": [{"parameter": "Go to Category"}]})

    def alpha(value):
        return {"length": 0.2, "curves": [{"path": "Panel/Close", "property": "alpha", "component": "CanvasGroup",
                                            "curve": {"keys": [[0, value]]}}]}
    base["layers"].append({"name": "Buttons", "weight": 1, "defaultState": "Off", "states": [
        {"name": "Off", "clip": alpha(0.5)}, {"name": "On", "clip": alpha(1)}],
        "transitions": [
            {"from": "Off", "to": "On", "duration": 0.15, "conditions": [{"parameter": "Button_Enable", "mode": "If"}]},
            {"from": "On", "to": "Off", "duration": 0.15,
             "conditions": [{"parameter": "Button_Enable", "mode": "IfNot"}]}]})
    return base


def interlude_animator():
    """Three dots hopping in turn under the loading text, forever."""
    curves = []
    for i in range(3):
        t0 = 0.15 * i
        curves.append({"path": "Dots/Dot%d" % i, "property": "position.y",
                       "curve": {"keys": [[0, 0], [t0, 0], [t0 + 0.15, 36], [t0 + 0.3, 0], [0.9, 0]]}})
    curves.append({"path": "Chain", "property": "rotation", "curve": {"keys": [[0, -8], [0.45, 8], [0.9, -8]]}})
    return {"parameters": [], "layers": [{"name": "Base", "defaultState": "Hop", "states": [
        {"name": "Hop", "clip": {"length": 0.9, "loop": True, "curves": curves}}], "transitions": []}]}


def interlude_scene():
    dots = [obj("Dot%d" % i, [rect(pos=(-70 + 70 * i, 0), size=(40, 40)), image(ORANGE)]) for i in range(3)]
    links = [obj("Link%d" % i, [rect((0.5, 1), pos=(0, -60 * i), size=(46, 46)), image(CREAM if i % 2 else WHITE)])
             for i in range(5)]
    canvas = obj("Interlude Canvas", [
        rect(size=(1080, 1920)), {"type": "CanvasScaler", "_referenceResolution": [1080, 1920], "_matchWidthOrHeight": 0},
        {"type": "Canvas", "_renderMode": 0, "_sortingOrder": 10},
        {"type": "Animator", "_controller": "animation/ui/Interlude", "_updateMode": 1}], [
        obj("Backdrop", [stretch(), image(NAVY)]),
        obj("Chain", [rect(pos=(0, 420), size=(60, 300))], links),
        label("Text", "MENU_LOADING", 64, WHITE, rect(pos=(0, -40), size=(900, 120))),
        obj("Dots", [rect(pos=(0, -180), size=(300, 80))], dots)])
    return {"objects": [canvas, {"name": "InterludeProcess", "components": [{"type": "InterludeProcessTrigger"}]}]}


def ranking_dev_scene():
    def dev_button(caption, argument, pos):
        b = obj(caption, [rect((0.5, 0.5), pos=pos, size=(440, 120)), image(ORANGE, True),
                          {"type": "Button", "_targetGraphic": ".",
                           "_onClick": [{"target": "Canvas", "method": "Open", "argument": argument}]}],
                [label("Label", None, 44, WHITE, stretch())])
        b["children"][0]["components"][1]["_text"] = caption
        return b
    buttons = [("Categories", "categories"), ("Stage board", "stage"), ("Rank up", "rankUp"),
               ("First entry", "rankIn"), ("New tier", "tier"), ("Stage notice", "stageNotice")]
    kids = [obj("Backdrop", [stretch(), image(NAVY)]),
            label("Heading", None, 60, WHITE, rect((0.5, 1), pos=(0, -120), size=(1000, 100))),
            label("Status", None, 36, CREAM, rect((0.5, 1), pos=(0, -230), size=(1000, 100)), bold=False, wrap=True)]
    kids[1]["components"][1]["_text"] = "Leaderboards"
    for i, (caption, argument) in enumerate(buttons):
        kids.append(dev_button(caption, argument, (-240 + 480 * (i % 2), 300 - 170 * (i // 2))))
    canvas = obj("Canvas", [rect(size=(1080, 1920)), {"type": "CanvasScaler", "_referenceResolution": [1080, 1920],
                                                      "_matchWidthOrHeight": 0},
                            {"type": "Canvas", "_renderMode": 0, "_sortingOrder": 10},
                            {"type": "RankingDev", "_status": "./Status", "_columns": "Ranking Columns",
                             "_stage": "Stage Ranking"}], kids)
    camera = {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
              "components": [{"type": "Camera", "_orthographicSize": 8, "_backgroundColor": NAVY}]}
    return {"objects": [camera, canvas, {"template": "templates/ui/forms/RankingColumns"},
                        {"template": "templates/ui/forms/CategoryRanking"},
                        {"template": "templates/ui/forms/StageRanking"}]}


def main():
    root_dir = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
    root_dir = os.path.normpath(root_dir)
    for stat in STATS:
        size, raw = icon_pixels(stat)
        write_png(os.path.join(root_dir, "sprites", "ranking", stat + ".png"), size, raw)
        write(os.path.join(root_dir, "templates", "ui", "ranking", "Column_" + stat + ".json"), column(stat))
        path = os.path.join(root_dir, "settings", "online", "stats", stat + ".json")
        with open(path, encoding="utf-8") as f:
            settings = json.load(f)
        settings["whiteIcon"] = "sprites/ranking/" + stat
        settings["displayUITemplate"] = "templates/ui/ranking/Column_" + stat
        write(path, settings)
    write(os.path.join(root_dir, "templates", "ui", "ranking", "RankingItem.json"), row())
    forms = {"RankingColumns": ranking_columns(), "CategoryRanking": unique_ranking(),
             "StageRanking": stage_ranking(), "OlderRanking": value_ranking("Older Ranking", 120),
             "RankingValue": value_ranking("RankingValue", None),
             "NotificationUp": notice("NotificationUp", False),
             "StageRankNotification": notice("StageRankNotification", True)}
    for name, data in forms.items():
        write(os.path.join(root_dir, "templates", "ui", "forms", name + ".json"), data)
    write(os.path.join(root_dir, "animation", "ui", "RankingList.json"), list_animator())
    write(os.path.join(root_dir, "animation", "ui", "RankingBoard.json"), board_animator())
    write(os.path.join(root_dir, "animation", "ui", "Interlude.json"), interlude_animator())
    write(os.path.join(root_dir, "scenes", "Interlude.json"), interlude_scene())
    write(os.path.join(root_dir, "scenes", "RankingDev.json"), ranking_dev_scene())
    finish("make_ranking_forms")


if __name__ == "__main__":
    main()
