#!/usr/bin/env python3
"""Writes the forms' and widgets' templates and animators under assets/.

The art is the title's: flat panels in its navy, cream and sunset orange, Noto fonts, no
pictures. Run from the repository root after changing a layout: tools/ui/make_forms.py
Every tools/ui script takes --check: it then writes nothing and fails while a committed file
differs from what it would write.
"""

import json
import os
import sys

NAVY = [0.13, 0.16, 0.3, 1]
CREAM = [0.99, 0.97, 0.93, 1]
ORANGE = [0.98, 0.6, 0.25, 1]
SLATE = [0.55, 0.62, 0.75, 1]
INK = [0.2, 0.22, 0.32, 1]
WHITE = [1, 1, 1, 1]
SHADE = [0.06, 0.08, 0.16, 0.55]
BOLD = "fonts/NotoSans-Bold"
CHAPTERS = 3
REGULAR = "fonts/NotoSans"


def rect(anchor_min=(0.5, 0.5), anchor_max=None, pivot=(0.5, 0.5), pos=(0, 0), size=(0, 0)):
    return {"type": "RectTransform", "_anchorMin": list(anchor_min),
            "_anchorMax": list(anchor_max or anchor_min), "_pivot": list(pivot),
            "_anchoredPosition": list(pos), "_sizeDelta": list(size)}


def stretch():
    return rect((0, 0), (1, 1))


def image(color, raycast=False):
    return {"type": "Image", "_color": color, "_raycastTarget": raycast}


def text(size, color, bold=True, alignment=4, wrap=False, value=""):
    t = {"type": "Text", "_text": value, "_font": BOLD if bold else REGULAR, "_fontSize": size,
         "_color": color, "_alignment": alignment, "_bold": bold, "_raycastTarget": False}
    if wrap:
        t["_wrap"] = True
    return t


def localized(key):
    return {"type": "TMPLocalizedText", "_localizationKey": key}


def obj(name, components, children=None, active=True):
    o = {"name": name}
    if not active:
        o["active"] = False
    o["components"] = components
    if children:
        o["children"] = children
    return o


def label(name, key, size, color, rect_component, bold=True, wrap=False, alignment=4):
    comps = [rect_component, text(size, color, bold, alignment, wrap)]
    if key:
        comps.append(localized(key))
    return obj(name, comps)


def button(name, key, color, pos, size=(340, 130), anchor=(0.5, 0)):
    return obj(name, [rect(anchor, pos=pos, size=size), image(color, True), {"type": "Button", "_targetGraphic": "."}],
               [label("Label", key, 50, WHITE, stretch())])


def panel(size, children, header_key=None):
    kids = []
    if header_key is not None:
        kids.append(obj("Header", [rect((0, 1), (1, 1), (0.5, 1), (0, 0), (0, 150)), image(NAVY)],
                        [label("Title", header_key, 58, WHITE, stretch())]))
    return obj("Panel", [rect(size=size), image(CREAM), {"type": "CanvasGroup"}], kids + children)


def form_root(children, active=False):
    # The root carries the group the animator fades; the form's start step turns it off.
    return obj("Root", [stretch(), {"type": "CanvasGroup", "_alpha": 0},
                        {"type": "Animator", "_controller": "animation/ui/Form", "_updateMode": 1}], children, active)


def form_fields(extra):
    f = {"_root": "./Root", "_animator": "./Root", "_canvasGroup": "./Root"}
    f.update(extra)
    return f


def background(clickable):
    comps = [stretch(), image(SHADE, True)]
    if clickable:
        comps.append({"type": "Button", "_targetGraphic": "."})
    return obj("Background", comps)


def condition(name, typ, extra_fields, extra_children, panel_height=760):
    labels = {"_title": "./Root/Panel/Header/Title", "_localizedTitle": "./Root/Panel/Header/Title",
              "_content": "./Root/Panel/Content", "_localizedContent": "./Root/Panel/Content"}
    fields = form_fields({
        "_backgroundClickDetector": "./Root/Background",
        "_yesButton": "./Root/Panel/Yes", "_yesButtonLabel": "./Root/Panel/Yes/Label",
        "_localizedYesLabel": "./Root/Panel/Yes/Label",
        "_noButton": "./Root/Panel/No", "_noButtonLabel": "./Root/Panel/No/Label",
        "_localizedNoLabel": "./Root/Panel/No/Label", "_labels": labels})
    fields.update(extra_fields)
    # The content takes the room a field would; the answers fit two lines of their longest language.
    content_rect = rect(pos=(0, 110), size=(800, 300)) if extra_children else rect(pos=(0, 40), size=(800, 360))
    content = label("Content", "EMPTY", 42, INK, content_rect, bold=False, wrap=True)
    answers = [button("No", "BUTTON_NO", SLATE, (-210, 110), (400, 130)),
               button("Yes", "BUTTON_YES", ORANGE, (210, 110), (400, 130))]
    for answer in answers:
        answer["children"][0]["components"][1]["_fontSize"] = 42
    kids = [content] + extra_children + answers
    return obj(name, [dict({"type": typ}, **fields)], [form_root([background(True), panel((900, panel_height), kids, "EMPTY")])])


def notification():
    labels = {"_title": "./Root/Panel/Header/Title", "_localizedTitle": "./Root/Panel/Header/Title",
              "_content": "./Root/Panel/Content", "_localizedContent": "./Root/Panel/Content"}
    fields = form_fields({"_okButton": "./Root/Panel/OK", "_okButtonLabel": "./Root/Panel/OK/Label",
                          "_localizedOkLabel": "./Root/Panel/OK/Label", "_labels": labels})
    kids = [label("Content", "EMPTY", 42, INK, rect(pos=(0, 40), size=(800, 300)), bold=False, wrap=True),
            button("OK", "BUTTON_OK", ORANGE, (0, 110), (420, 130))]
    return obj("Notification", [dict({"type": "NotificationForm"}, **fields)],
               [form_root([background(False), panel((900, 700), kids, "EMPTY")])])


def name_entry():
    field = obj("Field", [rect(pos=(0, -40), size=(760, 120)), image(WHITE, True),
                          {"type": "InputField", "_textComponent": "./Text", "_placeholder": "./Placeholder",
                           "_characterLimit": 10}],
                [obj("Text", [rect((0, 0), (1, 1), size=(-40, 0)), text(52, INK, False, 3)]),
                 obj("Placeholder", [rect((0, 0), (1, 1), size=(-40, 0)), text(52, [0.6, 0.62, 0.7, 1], False, 3),
                                     localized("MENU_INPUT_NAME_TITLE")])])
    return condition("InputName", "InputFieldForm", {"_inputField": "./Root/Panel/Field"}, [field], 860)


def text_area():
    labels = {"_title": "./Root/Panel/Header/Title", "_localizedTitle": "./Root/Panel/Header/Title",
              "_content": "./Root/Panel/Area/Text", "_localizedContent": "./Root/Panel/Area/Text"}
    fields = form_fields({"_closeButton": "./Root/Panel/Close", "_contentFitter": "./Root/Panel/Area",
                          "_labels": labels})
    area = obj("Area", [rect((0.5, 1), pivot=(0.5, 1), pos=(0, -190), size=(820, 200)),
                        {"type": "TMPTextAreaSizeFitter", "rectTransform": ".", "target": "./Text",
                         "padding": [0, 20]}],
               [obj("Text", [stretch(), text(36, INK, False, 0, True), localized("EMPTY")])])
    kids = [area, button("Close", "BUTTON_CLOSE", ORANGE, (0, 110), (420, 130))]
    return obj("TextArea", [dict({"type": "TextAreaForm"}, **fields)],
               [form_root([background(False), panel((900, 1400), kids, "EMPTY")])])


def plain(name, typ, key):
    return obj(name, [dict({"type": typ}, **form_fields({}))],
               [form_root([obj("Panel", [rect((0.5, 1), pivot=(0.5, 1), pos=(0, -220), size=(900, 200)), image(NAVY),
                                         {"type": "CanvasGroup"}],
                               [label("Text", key, 48, WHITE, stretch())])])])


def tutorial(kind, key):
    fields = form_fields({"_closeButton": "./Root/Panel/Close"})
    kids = [label("Content", key, 44, INK, rect(pos=(0, 60), size=(760, 300)), bold=False, wrap=True),
            button("Close", "BUTTON_CLOSE", ORANGE, (0, 100), (420, 130))]
    return obj("Tutorial" + kind, [dict({"type": "TutorialForm"}, **fields)],
               [form_root([background(False), panel((880, 640), kids, "OPTIONS_TUTORIAL")])])


def form_animator():
    def curves(alpha, scale):
        return [{"path": "", "property": "alpha", "component": "CanvasGroup", "curve": alpha},
                {"path": "Panel", "property": "scale.x", "curve": scale},
                {"path": "Panel", "property": "scale.y", "curve": scale}]
    ease = "linear"
    return {"parameters": [{"name": "Show", "type": "Trigger"}, {"name": "Hide", "type": "Trigger"}],
            "layers": [{"name": "Base", "defaultState": "Hidden", "states": [
                {"name": "Hidden", "clip": {"length": 0.1, "curves": curves({"keys": [[0, 0]]}, {"keys": [[0, 0.9]]})}},
                {"name": "Showing", "clip": {"length": 0.3, "curves": curves(
                    {"keys": [[0, 0], [0.3, 1]], "tangents": ease}, {"keys": [[0, 0.9], [0.3, 1]]})}},
                {"name": "Shown", "clip": {"length": 0.1, "curves": curves({"keys": [[0, 1]]}, {"keys": [[0, 1]]})}},
                {"name": "Hiding", "clip": {"length": 0.3, "curves": curves(
                    {"keys": [[0, 1], [0.3, 0]], "tangents": ease}, {"keys": [[0, 1], [0.3, 0.9]]})}}],
                "transitions": [
                    {"from": "Hidden", "to": "Showing", "conditions": [{"parameter": "Show"}]},
                    {"from": "Showing", "to": "Shown", "hasExitTime": True, "exitTime": 1},
                    {"from": "Showing", "to": "Hiding", "conditions": [{"parameter": "Hide"}]},
                    {"from": "Shown", "to": "Hiding", "conditions": [{"parameter": "Hide"}]},
                    {"from": "Hiding", "to": "Hidden", "hasExitTime": True, "exitTime": 1}]}]}


def fade_animator(extra_states=None, extra_params=None):
    """Show / Hide (and optional immediate) states fading the animator's own group."""
    def a(keys):
        return [{"path": "", "property": "alpha", "component": "CanvasGroup", "curve": keys}]
    states = [
        {"name": "Hidden", "clip": {"length": 0.1, "curves": a({"keys": [[0, 0]]})}},
        {"name": "Showing", "clip": {"length": 0.3, "curves": a({"keys": [[0, 0], [0.3, 1]], "tangents": "linear"})}},
        {"name": "Shown", "clip": {"length": 0.1, "curves": a({"keys": [[0, 1]]})}},
        {"name": "Hiding", "clip": {"length": 0.3, "curves": a({"keys": [[0, 1], [0.3, 0]], "tangents": "linear"})}}]
    params = [{"name": "Show", "type": "Trigger"}, {"name": "Hide", "type": "Trigger"}] + (extra_params or [])
    transitions = [
        {"from": "Hidden", "to": "Showing", "conditions": [{"parameter": "Show"}]},
        {"from": "Showing", "to": "Shown", "hasExitTime": True, "exitTime": 1},
        {"from": "Showing", "to": "Hiding", "conditions": [{"parameter": "Hide"}]},
        {"from": "Shown", "to": "Hiding", "conditions": [{"parameter": "Hide"}]},
        {"from": "Hiding", "to": "Hidden", "hasExitTime": True, "exitTime": 1}]
    for state, transition in extra_states or []:
        states.append(state)
        transitions.extend(transition)
    return {"parameters": params, "layers": [{"name": "Base", "defaultState": "Hidden", "states": states,
                                              "transitions": transitions}]}


def menu_animator():
    # The bar also jumps straight in or out.
    immediate = [
        ({"name": "ShownAtOnce", "clip": {"length": 0.1, "curves": [
            {"path": "", "property": "alpha", "component": "CanvasGroup", "curve": {"keys": [[0, 1]]}}]}},
         [{"from": "Hidden", "to": "ShownAtOnce", "conditions": [{"parameter": "Show Immediate"}]},
          {"from": "ShownAtOnce", "to": "Hiding", "conditions": [{"parameter": "Hide"}]}]),
        ({"name": "HiddenAtOnce", "clip": {"length": 0.1, "curves": [
            {"path": "", "property": "alpha", "component": "CanvasGroup", "curve": {"keys": [[0, 0]]}}]}},
         [{"from": "Shown", "to": "HiddenAtOnce", "conditions": [{"parameter": "Hide Immediate"}]},
          {"from": "ShownAtOnce", "to": "HiddenAtOnce", "conditions": [{"parameter": "Hide Immediate"}]},
          {"from": "HiddenAtOnce", "to": "Showing", "conditions": [{"parameter": "Show"}]},
          {"from": "HiddenAtOnce", "to": "ShownAtOnce", "conditions": [{"parameter": "Show Immediate"}]}]),
    ]
    return fade_animator(immediate, [{"name": "Show Immediate", "type": "Trigger"},
                                     {"name": "Hide Immediate", "type": "Trigger"}])


def hand_animator():
    bob = {"name": "Pointing", "clip": {"length": 0.8, "loop": True, "curves": [
        {"path": "", "property": "alpha", "component": "CanvasGroup", "curve": {"keys": [[0, 1]]}},
        {"path": "Arrow", "property": "position.x", "curve": {"keys": [[0, 0], [0.4, -30], [0.8, 0]]}}]}}
    return fade_animator([(bob, [{"from": "Shown", "to": "Pointing", "hasExitTime": True, "exitTime": 1},
                                 {"from": "Pointing", "to": "Hiding", "conditions": [{"parameter": "Hide"}]}])])


def start_ui_animator():
    return {"parameters": [{"name": "Release", "type": "Bool"}],
            "layers": [{"name": "Base", "defaultState": "Closed", "states": [
                {"name": "Closed", "clip": {"length": 0.1, "curves": [
                    {"path": "", "property": "alpha", "component": "CanvasGroup", "curve": {"keys": [[0, 0]]}}]}},
                {"name": "Released", "clip": {"length": 0.3, "curves": [
                    {"path": "", "property": "alpha", "component": "CanvasGroup",
                     "curve": {"keys": [[0, 0], [0.3, 1]], "tangents": "linear"}}]}}],
                "transitions": [
                    {"from": "Closed", "to": "Released", "conditions": [{"parameter": "Release", "mode": "If"}]},
                    {"from": "Released", "to": "Closed", "conditions": [{"parameter": "Release", "mode": "IfNot"}]}]}]}


def hand_arrow():
    # A downward arrow: a stem and a head turned 45 degrees, with the game's orange.
    # It points left at the first character, clear of the hand that holds it.
    arrow = obj("Arrow", [rect(size=(160, 220))], [
        obj("Stem", [rect(pos=(0, 50), size=(56, 150)), image(ORANGE)]),
        {"name": "Head", "rotation": 45, "components": [rect(pos=(0, -40), size=(120, 120)), image(ORANGE)]},
        obj("Shine", [rect(pos=(0, 70), size=(20, 60)), image([1, 0.85, 0.6, 1])])])
    arrow["rotation"] = -90
    return obj("HandArrow", [rect(pos=(260, -60), size=(160, 220)), {"type": "CanvasGroup", "_alpha": 0},
                             {"type": "Animator", "_controller": "animation/ui/HandArrow"},
                             {"type": "HandArrowController", "animator": ".", "displayWait": 2}], [arrow])


def loading_indicator():
    dots = [obj("Dot%d" % i, [rect(pos=(-60 + 60 * i, 0), size=(36, 36)), image(WHITE)]) for i in range(3)]
    display = obj("Display", [rect((1, 0), pivot=(1, 0), pos=(-40, 40), size=(260, 110)), image(NAVY),
                              {"type": "CanvasGroup", "_alpha": 0},
                              {"type": "Animator", "_controller": "animation/ui/Fade", "_updateMode": 1}], dots)
    return obj("Loading", [stretch(), {"type": "LoadingIndicator", "displayRoot": "./Display", "animator": "./Display"}],
               [display])


def subtitle():
    chapters = []
    for i in range(1, CHAPTERS + 1):
        chapters.append(obj("Chapter%d" % i, [stretch(), {"type": "CanvasGroup", "_alpha": 0},
                                              {"type": "Animator", "_controller": "animation/ui/Form", "_updateMode": 1}],
                            [obj("Panel", [rect(size=(960, 300)), image(NAVY)],
                                 [label("Number", "CHAPTER_NUMBER_%02d" % i, 40, [1, 0.85, 0.6, 1],
                                        rect((0, 1), (1, 1), (0.5, 1), (0, -30), (0, 70))),
                                  label("Title", "CHAPTER_TITLE_%02d" % i, 72, WHITE,
                                        rect((0, 0), (1, 1), size=(0, -100), pos=(0, -30)))])], active=False))
    fields = {"_root": "./Root", "_canvasGroup": "./Root", "_clickObserver": "./Root",
              "_animators": ["./Root/Chapter%d" % i for i in range(1, CHAPTERS + 1)], "_timeToHideAutomatically": 1}
    root = obj("Root", [stretch(), image([0, 0, 0, 0], True), {"type": "CanvasGroup"},
                        {"type": "UIClickObserver"}], chapters, active=False)
    return obj("Subtitle", [dict({"type": "SubtitleForm"}, **fields)], [root])


def animation_menu():
    buttons = [button("Button%d" % i, key, NAVY if i else ORANGE, (-280 + 280 * i, 80), (270, 110))
               for i, key in enumerate(["BUTTON_PLAY", "BUTTON_MAP", "BUTTON_CLOSE"])]
    return obj("AnimationMenu", [rect((0, 0), (1, 0), (0.5, 0), size=(0, 200)), image([0.99, 0.97, 0.93, 0.92]),
                                 {"type": "CanvasGroup", "_alpha": 0},
                                 {"type": "Animator", "_controller": "animation/ui/Menu", "_updateMode": 1},
                                 {"type": "AnimationMenu", "group": ".", "animator": "."}], buttons)


def transition_overlay():
    return obj("Transition", [stretch(), image(WHITE), {"type": "CanvasGroup", "_alpha": 0, "_blocksRaycasts": False},
                              {"type": "MVTransition", "transitionGroup": ".", "transitionImage": "."}])


def flow_text():
    return obj("FlowText", [rect(size=(400, 100)), {"type": "FlowTextUI", "label": "./Text", "hideTime": 2,
                                                     "moveDistance": 120}],
               [obj("Text", [stretch(), text(56, ORANGE)])])


def flow_text_pool():
    return obj("FlowTextPool", [stretch(), {"type": "FlowTextUIPool", "_prefab": "templates/ui/FlowText",
                                           "_capacity": 32}])


TUTORIALS = [("Move", "TUTORIAL_MOVE"), ("Connection", "TUTORIAL_CONNECT"), ("Item", "TUTORIAL_FOOD"),
             ("Boost", "TUTORIAL_BOOST"), ("Combo", "TUTORIAL_COMBO"), ("Obstacle", "TUTORIAL_OBSTACLE")]


def pages():
    fields = form_fields({"_nextButton": "./Root/Panel/Next", "_prevButton": "./Root/Panel/Prev",
                          "_closeButton": "./Root/Panel/Close", "_content": "./Root/Panel/Content",
                          "_closeButtonBehaviour": 1})
    kids = [label("Content", "EMPTY", 44, INK, rect(pos=(0, 80), size=(760, 320)), bold=False, wrap=True),
            button("Prev", "BUTTON_BACK", SLATE, (-300, 110), (270, 120)),
            button("Close", "BUTTON_CLOSE", ORANGE, (0, 110), (260, 120)),
            button("Next", "BUTTON_NEXT", NAVY, (300, 110), (270, 120))]
    return obj("Pages", [dict({"type": "SequenceTextForm"}, **fields)],
               [form_root([background(False), panel((900, 700), kids, "OPTIONS_TUTORIAL")])])


def tutorial_holder():
    names = ["Tutorial" + kind for kind, _ in TUTORIALS]
    return obj("Tutorials", [stretch(), {"type": "TutorialUIManager", "tutorialForms": ["./" + n for n in names]}],
               [{"template": "templates/ui/forms/" + n} for n in names])


def toggle(pos):
    return obj("Toggle", [rect(pos=pos, size=(300, 110)), image(NAVY, True), {"type": "Button", "_targetGraphic": "."},
                          {"type": "ToggleButton", "_button": ".", "_localizedLabel": "./Label",
                           "_enableLocalizationKey": "STATUS_ON", "_disableLocalizationKey": "STATUS_OFF"}],
               [label("Label", "STATUS_OFF", 50, WHITE, stretch())])


def language_selector(pos):
    return obj("Language", [rect(pos=pos, size=(560, 110)), image(CREAM),
                            {"type": "LanguageSelector", "_localizedLabel": "./Name", "_left": "./Left",
                             "_right": "./Right", "localizationKey": "LANGUAGE_NAME",
                             "_languageCodes": list(range(11))}],
               [label("Name", "LANGUAGE_NAME", 46, INK, stretch()),
                obj("Left", [rect((0, 0.5), pivot=(0, 0.5), size=(110, 110)), image(SLATE, True),
                             {"type": "Button", "_targetGraphic": "."}], [obj("Label", [stretch(), text(60, WHITE, value="<")])]),
                obj("Right", [rect((1, 0.5), pivot=(1, 0.5), size=(110, 110)), image(SLATE, True),
                              {"type": "Button", "_targetGraphic": "."}], [obj("Label", [stretch(), text(60, WHITE, value=">")])])])


DEV_BUTTONS = [("condition", "Yes / No"), ("notification", "Notice"), ("name", "Name entry"),
               ("textArea", "Text area"), ("subtitle", "Chapter"), ("tutorial", "Tutorial"),
               ("pages", "Pages"), ("hand", "Hand"), ("loading", "Busy"), ("menu", "Menu bar"),
               ("fade", "Fade"), ("flowText", "Floating text"), ("camera", "Camera move"),
               ("credits", "Credits"), ("statistics", "Statistics")]


def forms_dev_scene():
    buttons = []
    for i, (what, caption) in enumerate(DEV_BUTTONS):
        x = -250 if i % 2 == 0 else 250
        y = -330 - 135 * (i // 2)
        b = obj("Open_" + what, [rect((0.5, 1), pos=(x, y), size=(460, 110)), image(NAVY if i % 2 else ORANGE, True),
                                 {"type": "Button", "_targetGraphic": ".",
                                  "_onClick": [{"target": "Canvas", "method": "Open", "argument": what}]}],
                [obj("Label", [stretch(), text(46, WHITE, value=caption)])])
        buttons.append(b)
    canvas_children = [
        obj("Heading", [rect((0.5, 1), pos=(0, -110), size=(1000, 140)), text(96, NAVY, value="Forms")]),
        obj("Status", [rect((0.5, 1), pos=(0, -210), size=(1000, 70)), text(40, INK, False, value="Pick a form")]),
    ] + buttons + [
        toggle((-300, -500)),
        language_selector((170, -500)),
        dict({"template": "templates/ui/HandArrow"}, name="Hand"),
        dict({"template": "templates/ui/AnimationMenu"}, name="Menu"),
        dict({"template": "templates/ui/forms/Pages"}, name="Pages"),
        dict({"template": "templates/ui/TutorialHolder"}, name="Tutorials"),
        dict({"template": "templates/ui/forms/Subtitle"}, name="Subtitle"),
        dict({"template": "templates/ui/FlowTextPool"}, name="FlowTexts"),
        dict({"template": "templates/ui/Transition"}, name="Transition"),
        dict({"template": "templates/ui/forms/Credits"}, name="Credits"),
        dict({"template": "templates/ui/forms/Statistics"}, name="Statistics"),
    ]
    return {"objects": [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
         "components": [{"type": "Camera", "_orthographicSize": 8, "_backgroundColor": [0.55, 0.8, 0.96, 1]},
                        {"type": "MVTransitionCamera", "cam": "."}]},
        {"name": "EventSystem", "components": [{"type": "EventSystem", "_pixelDragThreshold": 10}]},
        obj("Canvas", [rect(size=(1080, 1920)), {"type": "CanvasScaler", "_referenceResolution": [1080, 1920],
                                                 "_matchWidthOrHeight": 0},
                       {"type": "FormsDev", "_status": "./Status", "_subtitle": "./Subtitle",
                        "_tutorials": "./Tutorials", "_pages": "./Pages", "_hand": "./Hand", "_menu": "./Menu",
                        "_transition": "./Transition", "_flowTexts": "./FlowTexts", "_camera": "Main Camera",
                        "_credits": "./Credits", "_statistics": "./Statistics"},
                       {"type": "Canvas", "_renderMode": 0, "_sortingOrder": 10}], canvas_children),
    ]}


def templates():
    out = {
        "ui/forms/Condition": condition("Condition", "ConditionForm", {}, []),
        "ui/forms/Notification": notification(),
        "ui/forms/InputName": name_entry(),
        "ui/forms/TextArea": text_area(),
    }
    for kind, key in TUTORIALS:
        out["ui/forms/Tutorial" + kind] = tutorial(kind, key)
    out["ui/forms/Subtitle"] = subtitle()
    out["ui/HandArrow"] = hand_arrow()
    out["ui/LoadingIndicator"] = loading_indicator()
    out["ui/AnimationMenu"] = animation_menu()
    out["ui/Transition"] = transition_overlay()
    out["ui/FlowText"] = flow_text()
    out["ui/FlowTextPool"] = flow_text_pool()
    out["ui/forms/Pages"] = pages()
    out["ui/TutorialHolder"] = tutorial_holder()
    # A form's object spans its canvas, so its root and backdrop do too.
    for data in out.values():
        if not any(c["type"] == "RectTransform" for c in data["components"]):
            data["components"].insert(0, stretch())
    return out


CLICK = "Button Click"
OWN_SOUND = "playsOwnSound"  # a tool's mark on a Button whose press plays a sound in code


def silent_button():
    """A button that gets no click: its press plays a sound of its own."""
    return {"type": "Button", "_targetGraphic": ".", OWN_SOUND: True}


def with_clicks(node):
    """Every button clicks: a PlayOnClick follows each Button that has none (the mark is dropped)."""
    if isinstance(node, list):
        for item in node:
            with_clicks(item)
    elif isinstance(node, dict):
        comps = node.get("components")
        if isinstance(comps, list) and not any(c.get("type") == "PlayOnClick" for c in comps):
            for i, c in enumerate(comps):
                if c.get("type") == "Button":
                    if not c.pop(OWN_SOUND, False):
                        comps.insert(i + 1, {"type": "PlayOnClick", "_button": ".", "_soundKey": CLICK})
                    break
        for value in node.values():
            if isinstance(value, (list, dict)):
                with_clicks(value)
    return node


CHECK = "--check" in sys.argv
STALE = []


def put(path, content):
    """Writes the bytes, or with --check notes the path when the committed file differs."""
    if CHECK:
        try:
            with open(path, "rb") as f:
                if f.read() == content:
                    return
        except OSError:
            pass
        STALE.append(os.path.normpath(path))
        return
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(content)


def finish(tool):
    """Ends a tool's run: with --check, fails naming every stale file."""
    for path in STALE:
        print("%s: %s differs from what the tool writes" % (tool, path), file=sys.stderr)
    if CHECK:
        print("%s: %s" % (tool, "stale" if STALE else "up to date"))
    sys.exit(1 if STALE else 0)


def write(path, data):
    # The development scenes keep their buttons silent.
    if not os.path.basename(path).endswith("Dev.json"):
        with_clicks(data)
    put(path, (json.dumps(data, ensure_ascii=False, indent=1) + "\n").encode("utf-8"))


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
    write(os.path.join(root, "animation", "ui", "Form.json"), form_animator())
    write(os.path.join(root, "animation", "ui", "Fade.json"), fade_animator())
    write(os.path.join(root, "animation", "ui", "Menu.json"), menu_animator())
    write(os.path.join(root, "animation", "ui", "HandArrow.json"), hand_animator())
    write(os.path.join(root, "animation", "ui", "StartUI.json"), start_ui_animator())
    for name, data in templates().items():
        write(os.path.join(root, "templates", name + ".json"), data)
    write(os.path.join(root, "scenes", "FormsDev.json"), forms_dev_scene())
    finish("make_forms")


if __name__ == "__main__":
    main()
