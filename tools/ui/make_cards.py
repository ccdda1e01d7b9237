#!/usr/bin/env python3
"""Writes the stage, result, checkpoint, option and pause cards, the map's bottom bar and their
animators under assets/.

Same art as the other forms (tools/ui/make_forms.py): flat panels in navy, cream and orange,
Noto fonts; stars and coins are glyphs of the CJK face. Each card carries its own canvas, so it
can stand under any object of a scene. Run from the repository root: tools/ui/make_cards.py
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_forms import (BOLD, CREAM, INK, NAVY, ORANGE, SHADE, SLATE, WHITE, background, button, finish,  # noqa: E402
                        form_animator, label, language_selector, localized, obj, rect, stretch, text,
                        toggle, write)

GOLD = [1.0, 0.78, 0.2, 1]
DIM = [0.8, 0.82, 0.88, 1]
SYMBOLS = "fonts/NotoSansCJK-JP-Bold"
STARS = 3
COINS = 3
CANVAS_ORDER = 500


def canvas(order=CANVAS_ORDER):
    return [stretch(), {"type": "CanvasScaler", "_referenceResolution": [1080, 1920], "_matchWidthOrHeight": 0},
            {"type": "Canvas", "_renderMode": 0, "_sortingOrder": order}]


def glyph(name, char, size, color, pos, box=160):
    return obj(name, [rect(pos=pos, size=(box, box)),
                      dict(text(size, color, value=char), _font=SYMBOLS)])


def root(controller, children):
    return obj("Root", [stretch(), {"type": "CanvasGroup", "_alpha": 0},
                        {"type": "Animator", "_controller": controller, "_updateMode": 1}], children, active=False)


def header(key, formatted=False):
    title = label("Title", key, 56, WHITE, stretch())
    if formatted:
        title["components"][-1].update({"_enableFormat": True, "_formatRule": "{0}"})
    return obj("Header", [rect((0, 1), (1, 1), (0.5, 1), (0, 0), (0, 170)), image_of(NAVY)], [title])


def image_of(color, raycast=False):
    return {"type": "Image", "_color": color, "_raycastTarget": raycast}


def card_body():
    """Best score, three stars with their thresholds, three coins."""
    stars = []
    for i in range(STARS):
        x = -260 + 260 * i
        stars.append(obj("Star%d" % i, [rect(pos=(x, 0), size=(200, 240))], [
            glyph("Empty", "\u2605", 150, DIM, (0, 30)),
            obj("Fill", [rect(pos=(0, 30), size=(160, 160)), dict(text(150, ORANGE, value="\u2605"), _font=SYMBOLS)],
                active=False),
            obj("Threshold", [rect(pos=(0, -85), size=(240, 60)), text(40, INK, value="0")])]))
    coins = []
    for i in range(COINS):
        x = -150 + 150 * i
        coins.append(obj("Coin%d" % i, [rect(pos=(x, 0), size=(130, 130))], [
            glyph("Empty", "\u25cf", 100, DIM, (0, 0), 130),
            obj("Fill", [rect(size=(130, 130)), dict(text(100, GOLD, value="\u25cf"), _font=SYMBOLS)], active=False)]))
    return [
        label("BestCaption", "RECEIPT_BEST_SCORE", 40, INK, rect(pos=(0, 350), size=(800, 60))),
        obj("Best", [rect(pos=(0, 260), size=(800, 120)), text(100, ORANGE, value="0")]),
        obj("Stars", [rect(pos=(0, 60), size=(800, 240))], stars),
        obj("Coins", [rect(pos=(0, -150), size=(600, 130))], coins),
    ]


def info_fields(prefix):
    return {"_stageNameLabel": prefix + "Header/Title", "_highScoreLabel": prefix + "Best",
            "_scoreAchivementLabels": [prefix + "Stars/Star%d/Threshold" % i for i in range(STARS)]}


def stage_card():
    p = "./Root/Panel/"
    fields = {"_root": "./Root", "_animator": "./Root", "_canvasGroup": "./Root/Panel",
              "_playButton": p + "Play", "_rankingButton": p + "Ranking", "_closeButton": p + "Close",
              "_backgroundDetector": "./Root/Background", "_rankingUpdateIcon": p + "Ranking/Badge"}
    fields.update(info_fields(p))
    ranking = button("Ranking", "MENU_LEADERBOARD", NAVY, (-200, 120), (340, 130))
    ranking["children"].append(obj("Badge", [rect((1, 1), pos=(-10, -10), size=(60, 60)), image_of(ORANGE)],
                                   [obj("Label", [stretch(), text(40, WHITE, value="!")])], active=False))
    close = obj("Close", [rect((1, 1), pivot=(1, 1), pos=(-20, -30), size=(110, 110)), image_of(SLATE, True),
                          {"type": "Button", "_targetGraphic": "."}], [obj("Label", [stretch(), text(56, WHITE, value="X")])])
    kids = [header("EMPTY", True)] + card_body() + [
        button("Play", "BUTTON_PLAY", ORANGE, (200, 120), (340, 130)), ranking, close]
    panel = obj("Panel", [rect(size=(900, 1150)), image_of(CREAM), {"type": "CanvasGroup"}], kids)
    return obj("StageCard", canvas() + [dict({"type": "StageSelectionForm"}, **fields)],
               [root("animation/ui/StageCard", [background(True), panel])])


def result_card():
    p = "./Root/Panel/"
    fields = {"_root": "./Root", "_animator": "./Root", "_canvasGroup": "./Root/Panel",
              "_playAgainButton": p + "Again", "_exitButon": p + "Exit"}
    fields.update(info_fields(p))
    kids = [header("EMPTY", True)] + card_body() + [
        button("Again", "BUTTON_RETRY", SLATE, (-200, 120), (340, 130)),
        button("Exit", "BUTTON_NEXT", ORANGE, (200, 120), (340, 130))]
    panel = obj("Panel", [rect(size=(900, 1150)), image_of(CREAM), {"type": "CanvasGroup"}], kids)
    return obj("StageResult", canvas() + [dict({"type": "StageResultForm"}, **fields)],
               [root("animation/ui/StageCard", [background(False), panel])])


def older_stage_card():
    """The older card: the same face, its own group, play and close."""
    p = "./Root/Panel/"
    fields = {"_root": "./Root", "_animator": "./Root", "_uiGroup": "./Root/Panel",
              "_playButton": p + "Play", "_closeButton": p + "Close"}
    fields.update(info_fields(p))
    kids = [header("EMPTY", True)] + card_body() + [
        button("Close", "BUTTON_CLOSE", SLATE, (-200, 120), (340, 130)),
        button("Play", "BUTTON_PLAY", ORANGE, (200, 120), (340, 130))]
    panel = obj("Panel", [rect(size=(900, 1150)), image_of(CREAM), {"type": "CanvasGroup"}], kids)
    return obj("OlderStageCard", canvas() + [dict({"type": "ResultNotificationForm"}, **fields)],
               [root("animation/ui/StageCard", [background(False), panel])])


def checkpoint_card():
    p = "./Root/Panel/"
    labels = {"_title": p + "Header/Title", "_localizedTitle": p + "Header/Title",
              "_content": p + "Content", "_localizedContent": p + "Content"}
    fields = {"_root": "./Root", "_animator": "./Root", "_canvasGroup": "./Root/Panel",
              "_backgroundClickDetector": "./Root/Background",
              "_yesButton": p + "Two/Yes", "_yesButtonLabel": p + "Two/Yes/Label",
              "_localizedYesLabel": p + "Two/Yes/Label", "_noButton": p + "Two/No",
              "_noButtonLabel": p + "Two/No/Label", "_localizedNoLabel": p + "Two/No/Label", "_labels": labels,
              "_singleButtonParent": p + "Single", "_twoButtonParent": p + "Two", "_singleButton": p + "Single/Wait",
              "_starNumLabel": p + "Required/Count"}
    required = obj("Required", [rect(pos=(0, 250), size=(600, 150))], [
        glyph("Coin", "\u25cf", 110, GOLD, (-90, 0), 150),
        obj("Count", [rect(pos=(80, 0), size=(240, 150)), text(96, ORANGE, value="0")])])
    content = label("Content", "EMPTY", 42, INK, rect(pos=(0, 20), size=(800, 300)), bold=False, wrap=True)
    single = obj("Single", [rect((0.5, 0), pivot=(0.5, 0), size=(900, 260))],
                 [button("Wait", "MAP_CHECKPOINT_BUTTON_WAIT", SLATE, (0, 120), (420, 130))])
    two = obj("Two", [rect((0.5, 0), pivot=(0.5, 0), size=(900, 260))],
              [button("No", "MAP_CHECKPOINT_BUTTON_DO_NOT_GIVE", SLATE, (-200, 120), (360, 130)),
               button("Yes", "MAP_CHECKPOINT_BUTTON_GIVE", ORANGE, (200, 120), (360, 130))], active=False)
    clear = obj("Clear", [rect(pos=(0, 60), size=(820, 260)), image_of(ORANGE)],
                [label("Label", "MAP_CHECKPOINT_CONGRATULATIONS", 60, WHITE, stretch(), wrap=True)], active=False)
    for b in single["children"] + two["children"]:
        b["children"][0]["components"][1]["_fontSize"] = 40
    panel = obj("Panel", [rect(size=(900, 1000)), image_of(CREAM), {"type": "CanvasGroup"}],
                [header("MAP_CHECKPOINT"), required, content, single, two, clear])
    return obj("Checkpoint", canvas() + [dict({"type": "CheckpointForm"}, **fields)],
               [root("animation/ui/CheckpointCard", [background(True), panel])])


def option_row(name, key, y, control):
    control = dict(control)
    control["name"] = name
    control["components"][0] = rect(pos=(230, 0), size=(300, 100))
    return obj(name + "Row", [rect(pos=(0, y), size=(860, 110))], [
        label("Caption", key, 42, INK, rect((0, 0.5), pivot=(0, 0.5), pos=(20, 0), size=(500, 100)), alignment=3),
        control])


def option_form():
    p = "./Root/Panel/"
    rows = [("SFX", "OPTIONS_SOUNDEFFECTS"), ("BGM", "OPTIONS_MUSIC"),
            ("Rank", "OPTIONS_LEADERBOARD_NOTIFICATIONS"), ("Tutorial", "OPTIONS_TUTORIAL"),
            ("Privacy", "OPTIONS_PRIVACY_SETTINGS")]
    kids = [header("OPTIONS_TITLE"), dict(language_selector((0, 480)), name="Language")]
    for i, (name, key) in enumerate(rows):
        kids.append(option_row(name, key, 340 - 130 * i, toggle((0, 0))))
    kids += [button("PrivacyPolicy", "OPTIONS_PRIVACY_SETTINGS", SLATE, (-220, 330), (400, 110)),
             button("Legal", "OPTIONS_LEGAL_JP", SLATE, (220, 330), (400, 110)),
             button("Credits", "OPTIONS_CREDITS", NAVY, (-220, 190), (400, 110)),
             button("Close", "BUTTON_CLOSE", ORANGE, (220, 190), (400, 110)),
             obj("Version", [rect((0.5, 0), pos=(0, 60), size=(800, 60)), text(34, INK, False, value="")])]
    for b in kids[-5:-1]:
        b["children"][0]["components"][1]["_fontSize"] = 36
    fields = {"_root": "./Root", "_animator": "./Root", "_canvasGroup": "./Root/Panel",
              "_languageSelector": p + "Language",
              "_sfxToggleButton": p + "SFXRow/SFX", "_bgmToggleButton": p + "BGMRow/BGM",
              "_rankUpNotificationToggleButton": p + "RankRow/Rank", "_tutorialToggleButton": p + "TutorialRow/Tutorial",
              "_privacySettingsToggleButton": p + "PrivacyRow/Privacy", "_privacyPolicyButton": p + "PrivacyPolicy",
              "_commersialTransactionButton": p + "Legal", "_creditsButton": p + "Credits",
              "_closeButton": p + "Close", "_versionLabel": p + "Version"}
    panel = obj("Panel", [rect(size=(940, 1500)), image_of(CREAM), {"type": "CanvasGroup"}], kids)
    return obj("Options", canvas() + [dict({"type": "OptionForm"}, **fields)],
               [root("animation/ui/Form", [background(False), panel])])


def pause_form():
    p = "./Root/Panel/"
    kids = [header("PAUSE_MENU_TITLE"),
            option_row("SFX", "OPTIONS_SOUNDEFFECTS", 200, toggle((0, 0))),
            option_row("BGM", "OPTIONS_MUSIC", 70, toggle((0, 0))),
            button("Map", "BUTTON_BACKTOMAP", SLATE, (-210, 120), (380, 130)),
            button("Close", "BUTTON_CONTINUE", ORANGE, (210, 120), (380, 130))]
    fields = {"_root": "./Root", "_animator": "./Root", "_canvasGroup": "./Root/Panel",
              "_sfxToggleButton": p + "SFXRow/SFX", "_bgmToggleButton": p + "BGMRow/BGM",
              "_mapButton": p + "Map", "_closeButton": p + "Close", "_backgroundDetector": "./Root/Background"}
    panel = obj("Panel", [rect(size=(900, 800)), image_of(CREAM), {"type": "CanvasGroup"}], kids)
    return obj("Pause", canvas(600) + [dict({"type": "PauseForm"}, **fields)],
               [root("animation/ui/Form", [background(True), panel])])


def bottom_menu():
    buttons = []
    for i, (name, key) in enumerate([("Options", "OPTIONS_TITLE"), ("Ranking", "MENU_LEADERBOARD"),
                                     ("Statistics", "MENU_STATISTICS")]):
        b = button(name, key, ORANGE if i == 1 else NAVY, (-340 + 340 * i, 90), (320, 120))
        b["children"][0]["components"][1]["_fontSize"] = 38
        if name == "Ranking":
            b["children"].append(obj("Badge", [rect((1, 1), pos=(-10, -10), size=(56, 56)), image_of(ORANGE)],
                                     [obj("Label", [stretch(), text(38, WHITE, value="!")])], active=False))
        buttons.append(b)
    # Placed under the map screen's canvas: the bar itself holds the group, animator and menu.
    return obj("BottomMenu", [rect((0, 0), (1, 0), (0.5, 0), size=(0, 200)), image_of([0.99, 0.97, 0.93, 0.92]),
                              {"type": "CanvasGroup", "_alpha": 0},
                              {"type": "Animator", "_controller": "animation/ui/Menu", "_updateMode": 1},
                              {"type": "MapBottomMenu", "group": ".", "animator": ".", "_optionButton": "./Options",
                               "_rankingButton": "./Ranking", "_statisticsButton": "./Statistics",
                               "_rankingUpdateIcon": "./Ranking/Badge"}], buttons)


def card_animator():
    """The form's show and hide, a pulse of the best score, and the stars and coins drawn from
    their integers: an apply trigger jumps to the count, each get trigger adds one with a pop."""
    base = form_animator()
    params = base["parameters"] + [
        {"name": "Score Update", "type": "Trigger"},
        {"name": "Star Count", "type": "Int"}, {"name": "Apply Star Count", "type": "Trigger"},
        {"name": "Get Star", "type": "Trigger"},
        {"name": "Coin Count", "type": "Int"}, {"name": "Apply Coin Count", "type": "Trigger"},
        {"name": "Get Coin", "type": "Trigger"}]

    def pulse(path):
        scale = {"keys": [[0, 1], [0.15, 1.35], [0.4, 1]]}
        return [{"path": path, "property": "scale.x", "curve": scale},
                {"path": path, "property": "scale.y", "curve": scale}]

    best = {"name": "Best", "defaultState": "Idle",
            "states": [{"name": "Idle"}, {"name": "Pulse", "clip": {"length": 0.4, "curves": pulse("Panel/Best")}}],
            "transitions": [{"from": "Pulse", "to": "Idle", "hasExitTime": True, "exitTime": 1}],
            "anyStateTransitions": [{"to": "Pulse", "conditions": [{"parameter": "Score Update"}]}]}

    def counted(layer, group, item, count, apply, get, n):
        def fills(shown, pop=None):
            curves = [{"path": "Panel/%s/%s%d/Fill" % (group, item, i), "property": "active",
                       "curve": {"keys": [[0, 1 if i < shown else 0]]}} for i in range(n)]
            if pop is not None:
                curves += pulse("Panel/%s/%s%d" % (group, item, pop))
            return curves
        states = [{"name": "%s%d" % (item, k), "clip": {"length": 0.1, "curves": fills(k)}} for k in range(n + 1)]
        states += [{"name": "Got%s%d" % (item, k), "clip": {"length": 0.4, "curves": fills(k, k - 1)}}
                   for k in range(1, n + 1)]
        transitions = []
        for k in range(1, n + 1):
            for src in ["%s%d" % (item, k - 1)] + (["Got%s%d" % (item, k - 1)] if k > 1 else []):
                transitions.append({"from": src, "to": "Got%s%d" % (item, k), "conditions": [{"parameter": get}]})
            transitions.append({"from": "Got%s%d" % (item, k), "to": "%s%d" % (item, k), "hasExitTime": True,
                                "exitTime": 1})
        any_state = [{"to": "%s%d" % (item, k), "conditions": [
            {"parameter": apply}, {"parameter": count, "mode": "Equals", "threshold": k}]} for k in range(n + 1)]
        # More than the card draws shows them all.
        any_state.append({"to": "%s%d" % (item, n), "conditions": [
            {"parameter": apply}, {"parameter": count, "mode": "Greater", "threshold": n}]})
        return {"name": layer, "defaultState": "%s0" % item, "states": states, "transitions": transitions,
                "anyStateTransitions": any_state}

    layers = base["layers"] + [best, counted("Stars", "Stars", "Star", "Star Count", "Apply Star Count", "Get Star", STARS),
                               counted("Coins", "Coins", "Coin", "Coin Count", "Apply Coin Count", "Get Coin", COINS)]
    return {"parameters": params, "layers": layers}


def checkpoint_animator():
    base = form_animator()
    scale = {"keys": [[0, 0.2], [0.25, 1.15], [0.45, 1]]}
    clear = {"name": "Clear", "defaultState": "Idle",
             "states": [{"name": "Idle", "clip": {"length": 0.1, "curves": [
                 {"path": "Panel/Clear", "property": "active", "curve": {"keys": [[0, 0]]}}]}},
                 {"name": "Cleared", "clip": {"length": 0.45, "curves": [
                     {"path": "Panel/Clear", "property": "active", "curve": {"keys": [[0, 1]]}},
                     {"path": "Panel/Clear", "property": "scale.x", "curve": scale},
                     {"path": "Panel/Clear", "property": "scale.y", "curve": scale}]}}],
             "transitions": [{"from": "Idle", "to": "Cleared", "conditions": [{"parameter": "Clear"}]}]}
    return {"parameters": base["parameters"] + [{"name": "Clear", "type": "Trigger"}],
            "layers": base["layers"] + [clear]}


def main():
    root_dir = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
    write(os.path.join(root_dir, "animation", "ui", "StageCard.json"), card_animator())
    write(os.path.join(root_dir, "animation", "ui", "CheckpointCard.json"), checkpoint_animator())
    for name, data in {"StageCard": stage_card(), "StageResult": result_card(), "OlderStageCard": older_stage_card(), "Checkpoint": checkpoint_card(),
                       "Options": option_form(), "Pause": pause_form(), "MapBottomMenu": bottom_menu()}.items():
        write(os.path.join(root_dir, "templates", "ui", "forms" if name != "MapBottomMenu" else "", name + ".json")
              .replace(os.sep + os.sep, os.sep), data)
    finish("make_cards")


if __name__ == "__main__":
    main()
