#!/usr/bin/env python3
"""Writes the receipt printer's art, templates and animators, the printout forms and the
"Credit" scene under assets/.

A till in the title's navy with a green number display, a cream paper strip that feeds up out
of its slot, and our own logo (a giant's open mouth) drawn here pixel by pixel. Run from the
repository root after changing a layout: tools/ui/make_printer.py
"""

import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_forms as f  # noqa: E402

PAPER = [1, 0.99, 0.95, 1]
LCD = [0.07, 0.13, 0.1, 1]
LCD_DIGITS = [0.55, 1, 0.62, 1]
KEY = [0.86, 0.88, 0.93, 1]
SLOT = [0.04, 0.05, 0.1, 1]
NUMBER_FONT = "fonts/BebasNeue Regular SDF"
LINE_HEIGHT = 56
COLUMN_HEIGHT = 60
PAPER_WIDTH = 700
TILL_HEIGHT = 560
SLOT_Y = TILL_HEIGHT - 40

# The credits printed on the map: English, one line per line feed, blank lines between parts.
CREDITS_TEXT = "\n".join([
    "MORVELLA", "A falling-chain arcade game", "",
    "DIRECTION", "Project Lead", "Game Design", "",
    "ENGINE", "Frame Loop, Scenes and Routines", "Physics", "Rendering and Input",
    "Interface Toolkit and Animation", "Audio and Video", "Platform Services", "",
    "GAME PROGRAMMING", "Core Services", "Settings and Localization", "Save Data",
    "Touch and Gestures", "Scene Flow and Start-up", "The Falling Chain", "Stage Play and Scoring",
    "The Giant", "Receipts and Records", "Screens and Forms", "The Map", "Sound", "Online Services",
    "Developer Tools", "",
    "CONTENT", "Route and Stages", "Texts in Eleven Languages", "Art", "Sound Effects and Music",
    "Videos", "",
    "QUALITY", "Tests and Benchmarks", "Continuous Integration", "",
    "BUILT WITH", "Open-source libraries", "for physics, graphics, sound,", "networking and data",
    "Open fonts for every script", "",
    "SPECIAL THANKS", "Everyone who took the plunge", "",
    "The Morvella Team", "Thank you for playing!", ""])


# ---- art -------------------------------------------------------------------------------------

def write_png(path, width, height, pixel):
    """pixel(x, y) -> (r, g, b, a) bytes, y from the top."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(pixel(x, y))
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    f.put(path, png)


def logo_pixel(x, y):
    """The receipt's logo: a navy head with a wide orange-lipped mouth and two eyes, 4x4 samples."""
    def inside(px, py):
        cx, cy = 120.0, 78.0
        dx, dy = px - cx, py - cy
        if dx * dx / (92.0 ** 2) + dy * dy / (70.0 ** 2) > 1:
            return None
        for ex in (86.0, 154.0):  # eyes
            if (px - ex) ** 2 + (py - 52.0) ** 2 < 13.0 ** 2:
                return (252, 248, 237)
            if (px - ex) ** 2 + (py - 52.0) ** 2 < 17.0 ** 2:
                return (20, 24, 48)
        mx, my = px - cx, py - 102.0  # mouth: a half ellipse opening down
        mouth = mx * mx / (58.0 ** 2) + my * my / (30.0 ** 2)
        if my > -4 and mouth < 1:
            return (70, 16, 30) if mouth < 0.62 else (250, 153, 64)
        if abs(my + 4) < 5 and abs(mx) < 58:
            return (250, 153, 64)
        return (33, 41, 77)
    samples = [inside(x + (i + 0.5) / 4, y + (j + 0.5) / 4) for i in range(4) for j in range(4)]
    hit = [s for s in samples if s]
    if not hit:
        return (0, 0, 0, 0)
    r = sum(s[0] for s in hit) // len(hit)
    g = sum(s[1] for s in hit) // len(hit)
    b = sum(s[2] for s in hit) // len(hit)
    return (r, g, b, 255 * len(hit) // len(samples))


def number_font():
    # A condensed bold face for numbers and borders, named as the printer's number format asks.
    bold = "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf"
    return {"type": "FontAsset", "file": bold, "boldFile": bold, "fallbacks": ["fonts/NotoSans-Bold"]}


# ---- the printer -----------------------------------------------------------------------------

def line_text(size=34, alignment=4):
    t = f.text(size, f.INK, True, alignment)
    t["_richText"] = True
    return t


def font_only():
    # The printer writes the text; the component only swaps in the language's font.
    return {"type": "TMPLocalizedText", "_localizationKey": "EMPTY", "_overrideText": False,
            "_overrideMaterial": False}


def templates():
    # A fixed height per line, like a till's: no size fitter, so a blank line keeps its own height.
    text_line = f.obj("Text", [f.rect((0, 1), (1, 1), (0.5, 1), size=(0, LINE_HEIGHT)), line_text(), font_only(),
                               {"type": "PrintItem", "_rectTransform": ".", "_text": ".", "_localizedText": "."}],
                      active=False)
    cells = [
        f.obj("Label", [f.rect((0, 0), (0.62, 1)), line_text(32, 3), font_only()]),
        f.obj("Num", [f.rect((0.5, 0), (0.72, 1)), line_text(32, 4), font_only()]),
        f.obj("Value", [f.rect((0.66, 0), (1, 1)), line_text(32, 5), font_only()]),
    ]
    column = f.obj("Column", [f.rect((0, 1), (1, 1), (0.5, 1), size=(0, COLUMN_HEIGHT)),
                              {"type": "PrintColumn", "_rectTransform": ".", "_text": "./Label",
                               "_localizedText": "./Label", "_numText": "./Num", "_localizedNumText": "./Num",
                               "_valueText": "./Value", "_localizedvalueText": "./Value"}], cells, active=False)
    logo = f.obj("Logo", [f.rect((0, 1), (1, 1), (0.5, 1), size=(0, 250)),
                          {"type": "PrintItem", "_rectTransform": ".", "_image": "./Image"}],
                 [f.obj("Image", [f.rect((0.5, 1), pivot=(0.5, 1), pos=(0, -20), size=(240, 156)),
                                  f.image([1, 1, 1, 1])]),
                  f.obj("Name", [f.rect((0, 0), (1, 0), (0.5, 0), pos=(0, 10), size=(0, 60)),
                                 f.text(46, f.NAVY), f.localized("GAME_TITLE")])], active=False)
    # As wide as the paper inside its padding, which is where the printer lays the copies out.
    return f.obj("Templates", [f.rect(size=(PAPER_WIDTH - 68, 0))], [text_line, column, logo], active=False)


def paper():
    # Teeth along the top edge, out of the layout, make the torn-off look.
    teeth = [{"name": "Tooth%d" % i, "rotation": 45,
              "components": [f.rect((0, 1), pos=(25 + 50 * i, 0), size=(36, 36)), f.image(PAPER),
                             {"type": "LayoutElement", "_ignoreLayout": True}]} for i in range(PAPER_WIDTH // 50)]
    return f.obj("Paper", [f.rect((0.5, 0), pivot=(0.5, 1), size=(PAPER_WIDTH, 12)), f.image(PAPER),
                           {"type": "VerticalLayoutGroup", "_padding": {"left": 34, "right": 34, "top": 12},
                            "_childControlWidth": True, "_childControlHeight": False,
                            "_childForceExpandWidth": True, "_childForceExpandHeight": False}], teeth)


def scroll():
    return f.obj("Scroll", [f.rect((0.5, 0), pivot=(0.5, 0), pos=(0, SLOT_Y), size=(PAPER_WIDTH + 60, 1920 - SLOT_Y)),
                            f.image([1, 1, 1, 1], True), {"type": "Mask", "_showMaskGraphic": False},
                            {"type": "ScrollRect", "enabled": False, "_content": "./Paper", "_viewport": ".",
                             "_horizontal": False, "_vertical": True, "_movementType": 1}], [paper()])


def till(buttons):
    keys = [f.obj("Key%d" % i, [f.rect(pos=(-300 + 120 * i, 0), size=(100, 56)), f.image(KEY)]) for i in range(6)]
    return f.obj("Till", [f.rect((0.5, 0), pivot=(0.5, 0), size=(1000, TILL_HEIGHT)), f.image(f.NAVY, True)], [
        f.obj("Lip", [f.rect((0, 1), (1, 1), (0.5, 1), size=(0, 14)), f.image(f.ORANGE)]),
        f.obj("Slot", [f.rect((0.5, 1), pos=(0, -40), size=(PAPER_WIDTH + 40, 26)), f.image(SLOT)]),
        f.obj("Display", [f.rect((0.5, 1), pivot=(0.5, 1), pos=(-60, -80), size=(560, 150)), f.image(LCD)],
              [f.obj("Digits", [f.rect((0, 0), (1, 1), size=(-40, 0)),
                                dict(f.text(120, LCD_DIGITS, alignment=5, value="0"), _font=NUMBER_FONT)])]),
        f.obj("Bell", [f.rect((0.5, 1), pos=(330, -150), size=(110, 110))],
              [{"name": "Dome", "rotation": 45, "components": [f.rect(size=(70, 70)), f.image(f.ORANGE)]},
               f.obj("Base", [f.rect(pos=(0, -40), size=(120, 20)), f.image(f.CREAM)])]),
        f.obj("Keys", [f.rect((0.5, 1), pivot=(0.5, 1), pos=(0, -270), size=(760, 60))], keys),
        buttons,
    ])


def hud_buttons():
    group = [f.rect((0.5, 0), pivot=(0.5, 0), pos=(0, 40), size=(1000, 150)), {"type": "CanvasGroup"}]
    return f.obj("Buttons", group, [
        f.button("Map", "BUTTON_TO_MAP", f.ORANGE, (-230, 10), (420, 130)),
        f.button("Share", "SHARE_BUTTON", f.SLATE, (230, 10), (420, 130)),
        dict(f.button("Retry", "BUTTON_RETRY", f.SLATE, (0, 10), (420, 130)), active=False),
    ], active=False)


def form_buttons():
    group = [f.rect((0.5, 0), pivot=(0.5, 0), pos=(0, 40), size=(1000, 150)), {"type": "CanvasGroup"}]
    return f.obj("Buttons", group, [f.button("Close", "BUTTON_CLOSE", f.ORANGE, (0, 10), (420, 130))], active=False)


def printer(name, hud):
    machine = f.obj("Machine", [f.stretch()], [scroll(), till(hud_buttons() if hud else form_buttons())])
    body_children = ([f.obj("Shade", [f.stretch(), f.image([0.06, 0.08, 0.16, 0.35], True)])] if hud else []) + [machine]
    fields = {"type": "Printer", "_paper": "./Body/Machine/Scroll/Paper", "_itemParent": "./Body/Machine/Scroll/Paper",
              "_textItemTemplate": "./Templates/Text", "_columnItemTemplate": "./Templates/Column",
              "_imageItemTemplate": "./Templates/Logo", "_paperScrollRect": "./Body/Machine/Scroll",
              "_columnValueTextFormat": "{0}{1}", "_monetaryUnitKey": "MENU_MONETARY_UNIT",
              "_highlightTextFormat": "<align=center><b><size=140%><color=#E8702A>{0}</color></size></b>",
              "_logoSprite": "sprites/ReceiptLogo", "_displayText": "./Body/Machine/Till/Display/Digits",
              "_animator": ".", "_keyStrokeSoundKey": "Key Stroke", "_registeringSoundKey": "Register"}
    if hud:
        fields.update({"_retryButton": "./Body/Machine/Till/Buttons/Retry",
                       "_mapButton": "./Body/Machine/Till/Buttons/Map",
                       "_shareButton": "./Body/Machine/Till/Buttons/Share"})
    controller = "animation/ui/Printer" if hud else "animation/ui/FormPrinter"
    return f.obj(name, [f.stretch(), fields, {"type": "Animator", "_controller": controller, "_updateMode": 1}],
                 [f.obj("Body", [f.stretch(), {"type": "CanvasGroup"}], body_children, active=not hud), templates()])


# ---- the printer's animations ------------------------------------------------------------------

def curve(path, prop, keys, component=None, linear=True):
    c = {"path": path, "property": prop, "curve": {"keys": keys}}
    if linear and len(keys) > 1:
        c["curve"]["tangents"] = "linear"
    if component:
        c["component"] = component
    return c


def state(name, length, curves, events=None, loop=False):
    clip = {"length": length, "curves": curves}
    if events:
        clip["events"] = events
    if loop:
        clip["loop"] = True
    return {"name": name, "clip": clip}


def printer_animator(hud):
    body = "Body"
    machine = "Body/Machine"
    drop = -TILL_HEIGHT - 200

    def body_state(active, alpha, y):
        return [curve(body, "active", [[0, active]]), curve(body, "alpha", alpha, "CanvasGroup"),
                curve(machine, "position.y", y)]
    base_states = [
        state("Hidden", 0.1, body_state(0, [[0, 0]], [[0, drop]])),
        state("Showing", 0.5, body_state(1, [[0, 0], [0.3, 1]], [[0, drop], [0.5, 0]]),
              [{"time": 0.45, "functionName": "HandleShowCashierEvent"}]),
        state("Shown", 0.1, body_state(1, [[0, 1]], [[0, 0]])),
        state("Hiding", 0.4, body_state(1, [[0, 1], [0.4, 0]], [[0, 0], [0.4, drop]])),
    ]
    base = {"name": "Base", "defaultState": "Hidden" if hud else "Shown", "states": base_states, "transitions": [
        {"from": "Hidden", "to": "Showing", "conditions": [{"parameter": "Show"}]},
        {"from": "Showing", "to": "Shown", "hasExitTime": True, "exitTime": 1},
        {"from": "Showing", "to": "Hiding", "conditions": [{"parameter": "Hide"}]},
        {"from": "Shown", "to": "Hiding", "conditions": [{"parameter": "Hide"}]},
        {"from": "Hiding", "to": "Hidden", "hasExitTime": True, "exitTime": 1}]}
    b = "Body/Machine/Till/Buttons"

    def buttons_state(active, alpha, scale):
        return [curve(b, "active", [[0, active]]), curve(b, "alpha", alpha, "CanvasGroup"),
                curve(b, "scale.x", scale), curve(b, "scale.y", scale)]
    buttons = {"name": "Buttons", "defaultState": "Off", "states": [
        state("Off", 0.1, buttons_state(0, [[0, 0]], [[0, 1]])),
        state("TurningOn", 0.3, buttons_state(1, [[0, 0], [0.2, 1]], [[0, 0.7], [0.2, 1.08], [0.3, 1]])),
        state("On", 0.1, buttons_state(1, [[0, 1]], [[0, 1]])),
        state("TurningOff", 0.2, buttons_state(1, [[0, 1], [0.2, 0]], [[0, 1], [0.2, 0.8]]))], "transitions": [
        {"from": "Off", "to": "TurningOn", "conditions": [{"parameter": "TurnButtonOn"}]},
        {"from": "TurningOn", "to": "On", "hasExitTime": True, "exitTime": 1},
        {"from": "On", "to": "TurningOff", "conditions": [{"parameter": "TurnButtonOff"}]},
        {"from": "TurningOn", "to": "TurningOff", "conditions": [{"parameter": "TurnButtonOff"}]},
        {"from": "TurningOff", "to": "Off", "hasExitTime": True, "exitTime": 1}]}
    k = "Body/Machine/Till/Keys"
    keys = {"name": "Keys", "defaultState": "Idle", "states": [
        state("Idle", 0.1, [curve(k, "position.y", [[0, -270]])]),
        state("Press", 0.12, [curve(k, "position.y", [[0, -270], [0.04, -282], [0.12, -270]])])], "transitions": [
        {"from": "Idle", "to": "Press", "conditions": [{"parameter": "KeyStroke"}]},
        {"from": "Press", "to": "Idle", "hasExitTime": True, "exitTime": 1}]}
    bell = "Body/Machine/Till/Bell"
    d = "Body/Machine/Till/Display/Digits"
    # The bonus: the keys are tapped three times, the bell shakes and the display blinks as the
    # total is worked out.
    bonus = {"name": "Bonus", "defaultState": "Idle", "states": [
        state("Idle", 0.1, [curve(bell, "rotation", [[0, 0]]), curve(d, "color.a", [[0, 1]])]),
        state("Bonus", 1.0, [
            curve(bell, "rotation", [[0, 0], [0.55, 0], [0.62, 18], [0.7, -18], [0.78, 12], [0.86, -8], [1, 0]]),
            curve(d, "color.a", [[0, 1], [0.1, 0.2], [0.2, 1], [0.3, 0.2], [0.4, 1], [0.5, 0.2], [0.6, 1]])],
            [{"time": 0.1, "functionName": "OnKeyStrokeSound"}, {"time": 0.3, "functionName": "OnKeyStrokeSound"},
             {"time": 0.5, "functionName": "OnKeyStrokeSound"},
             {"time": 0.62, "functionName": "HandleCalculateTotalEvent"}])], "transitions": [
        {"from": "Idle", "to": "Bonus", "conditions": [{"parameter": "Bonus"}]},
        {"from": "Bonus", "to": "Idle", "hasExitTime": True, "exitTime": 1}]}
    params = [{"name": n, "type": "Trigger"} for n in
              ("Show", "Hide", "TurnButtonOn", "TurnButtonOff", "KeyStroke", "Bonus")]
    return {"parameters": params, "layers": [base, buttons, keys, bonus]}


# ---- the printout forms --------------------------------------------------------------------------

def printout_form(name, typ, extra):
    fields = f.form_fields({"_printer": "./Root/Printer", "_closeButton": "./Root/Printer/Body/Machine/Till/Buttons/Close"})
    fields.update(extra)
    root = f.form_root([f.background(False), printer("Printer", hud=False)])
    return f.obj(name, [f.stretch(), dict({"type": typ}, **fields)], [root])


# ---- the credits scene -----------------------------------------------------------------------------

HEADINGS = {2, 5, 12, 27, 33, 36, 39}
ROLL_SPACING = 30
# Lines long enough to take two lines in some languages.
TWO_LINES = {37}
ROLL_SECONDS = 48


def credit_roll():
    labels = []
    y = 0
    for i in range(42):
        if i == 0:
            size, color, height = 110, f.ORANGE, 150
        elif i == 1:
            size, color, height = 46, f.CREAM, 90
        elif i in HEADINGS:
            y -= 70
            size, color, height = 56, f.ORANGE, 80
        else:
            size, color, height = 44, f.WHITE, 128 if i in TWO_LINES else 64
        labels.append(f.obj("Line%02d" % i, [f.rect((0.5, 1), pivot=(0.5, 1), pos=(0, y), size=(1000, height)),
                                            f.text(size, color, i in HEADINGS or i == 0, wrap=True),
                                            f.localized("CREDIT_%03d" % i)]))
        y -= height + ROLL_SPACING
    return labels, -y


def credit_direction(roll_height):
    # The roll rises from below the screen until its last line has left the top.
    return {"length": ROLL_SECONDS + 2.0, "curves": [
        curve("Roll", "position.y", [[0, -1920], [ROLL_SECONDS, roll_height]]),
        curve("Thanks", "active", [[0, 0], [ROLL_SECONDS, 0], [ROLL_SECONDS + 0.01, 1]], linear=False),
        curve("Thanks", "alpha", [[ROLL_SECONDS, 0], [ROLL_SECONDS + 1.5, 1]], "CanvasGroup")]}


def leave_question():
    form = f.condition("Leave", "ConditionForm", {}, [])
    panel = form["children"][0]["children"][1]
    for child in panel["children"]:
        if child["name"] == "Header":
            child["children"][0]["components"][2]["_localizationKey"] = "CREDIT_LEAVE_TITLE"
        if child["name"] == "Content":
            child["components"][2]["_localizationKey"] = "CREDIT_LEAVE_BODY"
    form["components"].insert(0, f.stretch())
    return form


def credit_scene():
    labels, roll_height = credit_roll()
    thanks = f.obj("Thanks", [f.stretch(), {"type": "CanvasGroup", "_alpha": 0}], [
        f.obj("Text", [f.rect(size=(1000, 160)), f.text(80, f.ORANGE), f.localized("CREDIT_042")])],
                   active=False)
    director = f.obj("Director", [f.stretch(), {"type": "TimelinePlayer", "_timeline": "animation/credits/Direction",
                                                "_updateMode": 0, "_endObject": "./End"}], [
        f.obj("Roll", [f.rect((0.5, 1), pivot=(0.5, 1), size=(1000, roll_height))], labels),
        thanks,
        f.obj("End", [f.rect(), {"type": "ActivationObserver"}], active=False)])
    tap = f.obj("Tap", [f.stretch(), f.image([0, 0, 0, 0], True), {"type": "Button", "_targetGraphic": "."}])
    canvas = f.obj("Canvas", [f.rect(size=(1080, 1920)),
                              {"type": "CanvasScaler", "_referenceResolution": [1080, 1920], "_matchWidthOrHeight": 0},
                              {"type": "Canvas", "_renderMode": 0, "_sortingOrder": 10}],
                   [director, tap, leave_question()])
    manager = {"name": "Credits", "components": [
        {"type": "CreditSceneManager", "_director": "Canvas/Director", "_directionEndObserver": "Canvas/Director/End",
         "_clickDetector": "Canvas/Tap", "_pauseForm": "Canvas/Leave"}]}
    return {"objects": [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
         "components": [{"type": "Camera", "_orthographicSize": 8, "_backgroundColor": f.NAVY}]},
        {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
        canvas, manager]}, roll_height


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
    write_png(os.path.join(root, "sprites", "ReceiptLogo.png"), 240, 156, logo_pixel)
    f.write(os.path.join(root, "fonts", "BebasNeue Regular SDF.json"), number_font())
    f.write(os.path.join(root, "animation", "ui", "Printer.json"), printer_animator(True))
    f.write(os.path.join(root, "animation", "ui", "FormPrinter.json"), printer_animator(False))
    f.write(os.path.join(root, "templates", "ui", "Printer.json"), printer("Printer", hud=True))
    f.write(os.path.join(root, "templates", "ui", "forms", "Credits.json"),
            printout_form("Credits", "CreditsForm", {"_creditsText": CREDITS_TEXT}))
    f.write(os.path.join(root, "templates", "ui", "forms", "Statistics.json"),
            printout_form("Statistics", "StatisticsForm", {}))
    scene, roll_height = credit_scene()
    f.write(os.path.join(root, "scenes", "Credit.json"), scene)
    f.write(os.path.join(root, "animation", "credits", "Direction.json"), credit_direction(roll_height))
    f.finish("make_printer")


if __name__ == "__main__":
    main()
