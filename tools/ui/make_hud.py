#!/usr/bin/env python3
"""Writes the stage HUD's and the share forms' templates and animators under assets/.

The header bar with its coin and people counts, the mid-screen people count, the photo
button bar, the combo display and its screen flash, and the two share forms (the photo
picker with three slots laid out for three screen shapes, and the confirmation). Same art
as the other forms. Run from the repository root after changing a layout: tools/ui/make_hud.py
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_forms import (BOLD, CREAM, INK, NAVY, ORANGE, SHADE, SLATE, WHITE, background, button, finish, silent_button,  # noqa: E402
                        form_animator, form_fields, form_root, image, label, obj, rect, stretch, text, write)

PANEL = [0.13, 0.16, 0.3, 0.75]
GOLD = [1, 0.8, 0.2, 1]
SHARE_CANVAS = 620
SLOTS = 3
SLOT_WIDTH = 520
SLOT_SPACING = 20
VIEW_WIDTH = 1000
PHOTO = (360, 640)  # a 9:16 screen's photo in the slot
# Width of the photo for each "Device" layout, over the 9:16 one: 9:16, 6:13, 3:4.
DEVICE_WIDTHS = [1.0, 0.4615385 / 0.5625, 0.75 / 0.5625]


def canvas(order):
    return [stretch(), {"type": "CanvasScaler", "_referenceResolution": [1080, 1920], "_matchWidthOrHeight": 0},
            {"type": "Canvas", "_renderMode": 0, "_sortingOrder": order}]


def scale_curves(path, keys):
    return [{"path": path, "property": "scale.x", "curve": {"keys": keys}},
            {"path": path, "property": "scale.y", "curve": {"keys": keys}}]


def pop_animator(triggers):
    """Each trigger plays a short bump of the display's scale, from any state."""
    states = [{"name": "Idle", "clip": {"length": 0.1, "curves": scale_curves("", [[0, 1]])}}]
    transitions, any_state = [], []
    for trigger, peak in triggers:
        name = trigger.replace("_", "")
        states.append({"name": name, "clip": {"length": 0.25, "curves": scale_curves(
            "", [[0, 1], [0.08, peak], [0.25, 1]])}})
        transitions.append({"from": name, "to": "Idle", "hasExitTime": True, "exitTime": 1})
        any_state.append({"to": name, "conditions": [{"parameter": trigger}]})
    layer = {"name": "Base", "defaultState": "Idle", "states": states, "transitions": transitions,
             "anyStateTransitions": any_state}
    return {"parameters": [{"name": t, "type": "Trigger"} for t, _ in triggers], "layers": [layer]}


def flash_animator(hold, big_level, trigger="Show"):
    """The trigger fades the display in and out again; a level from `big_level` on shows it larger."""
    def clip(peak):
        return {"length": hold, "curves": [
            {"path": "", "property": "alpha", "component": "CanvasGroup",
             "curve": {"keys": [[0, 0], [0.06, 1], [hold * 0.6, 1], [hold, 0]], "tangents": "linear"}}]
            + scale_curves("", [[0, peak * 0.8], [0.1, peak], [hold, peak]])}
    states = [{"name": "Hidden", "clip": {"length": 0.1, "curves": [
        {"path": "", "property": "alpha", "component": "CanvasGroup", "curve": {"keys": [[0, 0]]}}]}},
              {"name": "Show", "clip": clip(1.0)}, {"name": "ShowBig", "clip": clip(1.25)}]
    return {"parameters": [{"name": trigger, "type": "Trigger"}, {"name": "Level", "type": "Int"}],
            "layers": [{"name": "Base", "defaultState": "Hidden", "states": states,
                        "transitions": [{"from": "Show", "to": "Hidden", "hasExitTime": True, "exitTime": 1},
                                        {"from": "ShowBig", "to": "Hidden", "hasExitTime": True, "exitTime": 1}],
                        "anyStateTransitions": [
                            {"to": "ShowBig", "conditions": [{"parameter": trigger}, {
                                "parameter": "Level", "mode": "Greater", "threshold": big_level - 1}]},
                            {"to": "Show", "conditions": [{"parameter": trigger}]}]}]}


def count_display(name, typ, pos, width, icon_size, icon_color, value, fields):
    return obj(name, [rect((1, 0.5), pivot=(1, 0.5), pos=pos, size=(width, 96)), image(PANEL),
                      {"type": "Animator", "_controller": "animation/ui/HudCount"},
                      dict({"type": typ, "_animator": ".", "_numberLabel": "./Label"}, **fields)], [
        obj("Icon", [rect((0, 0.5), pivot=(0, 0.5), pos=(18, 0), size=icon_size), image(icon_color)]),
        obj("Label", [rect((0, 0), (1, 1), pos=(18 + icon_size[0] / 2, 0), size=(-(36 + icon_size[0]), 0)),
                      text(56, WHITE, alignment=5, value=value)])])


def stage_header():
    pause = obj("Pause", [rect((0, 0.5), pivot=(0, 0.5), pos=(30, 0), size=(110, 110)),
                          image([0.13, 0.16, 0.3, 0.9], True), {"type": "Button", "_targetGraphic": "."}], [
        obj("Bar0", [rect(pos=(-16, 0), size=(18, 56)), image(WHITE)]),
        obj("Bar1", [rect(pos=(16, 0), size=(18, 56)), image(WHITE)])])
    coins = count_display("Coins", "MainSceneCoinDisplay", (-30, 0), 260, (60, 60), GOLD, "0", {})
    people = count_display("People", "MainScenePeopleDisplay", (-310, 0), 220, (50, 70), ORANGE, "1", {})
    return obj("Header", [rect((0, 1), (1, 1), (0.5, 1), size=(0, 150)), {"type": "CanvasGroup", "_alpha": 0},
                          {"type": "Animator", "_controller": "animation/ui/Menu", "_updateMode": 1},
                          {"type": "MainSceneHeaderMenu", "group": ".", "animator": ".", "_pauseButton": "./Pause",
                           "_coinNumDisplay": "./Coins", "_peopleNumDisplay": "./People"}],
               [pause, coins, people])


def middle_people():
    # The chain's length in large type over the play area, for joins from the second one on.
    return obj("MiddlePeople", [rect(pos=(0, 420), size=(640, 240)), {"type": "CanvasGroup", "_alpha": 0,
                                                                     "_interactable": False, "_blocksRaycasts": False},
                                {"type": "Animator", "_controller": "animation/ui/MiddlePeople"},
                                {"type": "MainScenePeopleDisplay", "_animator": ".", "_numberLabel": "./Label",
                                 "_detachPeopleTrigger": "", "_ignoreNumLessThan": 2}], [
        obj("Label", [rect((0, 0.25), (1, 1)), text(150, WHITE, value="")]),
        obj("Caption", [rect((0, 0), (1, 0.3)), text(44, [1, 0.85, 0.6, 1], value=""),
                        {"type": "TMPLocalizedText", "_localizationKey": "RECEIPT_CATEGORY_PEOPLE_CONNECTED"}])])


def photo_menu():
    # A round-cornered camera: body, lens and the shutter knob, with the photos left beside it.
    # Its press sounds the shutter, so it does not click as well.
    camera = obj("Button", [rect((1, 0), pivot=(1, 0), pos=(-40, 60), size=(170, 170)),
                            image([0.13, 0.16, 0.3, 0.9], True), silent_button()], [
        obj("Body", [rect(pos=(0, -6), size=(110, 76)), image(WHITE)]),
        obj("Knob", [rect(pos=(-28, 38), size=(30, 14)), image(WHITE)]),
        obj("Lens", [rect(pos=(0, -6), size=(46, 46)), image(NAVY)]),
        obj("Glint", [rect(pos=(8, 2), size=(12, 12)), image(WHITE)])])
    count = obj("Count", [rect((1, 0), pivot=(1, 0), pos=(-44, 196), size=(70, 70)), image(ORANGE)],
                [obj("Label", [stretch(), text(44, WHITE, value="3")])])
    return obj("PhotoMenu", [stretch(), {"type": "CanvasGroup", "_alpha": 0},
                             {"type": "Animator", "_controller": "animation/ui/Menu", "_updateMode": 1},
                             {"type": "MainScenePhotoMenu", "group": ".", "animator": ".", "_photoButton": "./Button",
                              "_photoCountText": "./Count/Label"}], [camera, count])


def combo_display():
    # The count of passes in large type; the screen flash is a frame of the game's orange. The
    # scene points the display at its flash, and the header at the mid-screen count.
    edge = [0.98, 0.6, 0.25, 0.85]
    frame = [obj("Top", [rect((0, 1), (1, 1), (0.5, 1), size=(0, 40)), image(edge)]),
             obj("Bottom", [rect((0, 0), (1, 0), (0.5, 0), size=(0, 40)), image(edge)]),
             obj("Left", [rect((0, 0), (0, 1), (0, 0.5), size=(40, 0)), image(edge)]),
             obj("Right", [rect((1, 0), (1, 1), (1, 0.5), size=(40, 0)), image(edge)])]
    flash = obj("ComboFlash", [stretch(), {"type": "CanvasGroup", "_alpha": 0, "_interactable": False,
                                           "_blocksRaycasts": False},
                               {"type": "Animator", "_controller": "animation/ui/ComboFlash"}], frame)
    combo = obj("Combo", [rect(pos=(0, 180), size=(600, 260)), {"type": "CanvasGroup", "_alpha": 0,
                                                                "_interactable": False, "_blocksRaycasts": False},
                          {"type": "Animator", "_controller": "animation/ui/Combo"},
                          {"type": "MainSceneComboUI", "_screenEffectShowParam": "Show", "_screenEffectComboLevelParam": "Level",
                           "_comboCountAnimator": ".", "_comboCountShowParam": "Show", "_comboCountLevelParam": "Level",
                           "_comboCountText": "./Label", "_displayCombo": 0}], [
        obj("Label", [rect((0, 0.3), (1, 1)), text(170, GOLD, value="")]),
        obj("Ring0", [rect((0.5, 0), pivot=(0.5, 0), pos=(-90, 20), size=(70, 70)), image(ORANGE)]),
        obj("Ring1", [rect((0.5, 0), pivot=(0.5, 0), pos=(0, 20), size=(70, 70)), image(ORANGE)]),
        obj("Ring2", [rect((0.5, 0), pivot=(0.5, 0), pos=(90, 20), size=(70, 70)), image(ORANGE)])])
    return flash, combo


def slot_animator():
    alpha = {"path": "", "property": "alpha", "component": "CanvasGroup"}
    states = [{"name": "Hidden", "clip": {"length": 0.1, "curves": [dict(alpha, curve={"keys": [[0, 0]]})]
                                           + scale_curves("", [[0, 0.8]])}},
              {"name": "Showing", "clip": {"length": 0.25, "curves": [
                  dict(alpha, curve={"keys": [[0, 0], [0.25, 1]], "tangents": "linear"})]
                  + scale_curves("", [[0, 0.8], [0.18, 1.05], [0.25, 1]])}},
              {"name": "Shown", "clip": {"length": 0.1, "curves": [dict(alpha, curve={"keys": [[0, 1]]})]
                                         + scale_curves("", [[0, 1]])}}]
    return {"parameters": [{"name": "Show", "type": "Trigger"}],
            "layers": [{"name": "Base", "defaultState": "Hidden", "states": states, "transitions": [
                {"from": "Hidden", "to": "Showing", "conditions": [{"parameter": "Show"}]},
                {"from": "Showing", "to": "Shown", "hasExitTime": True, "exitTime": 1}]}]}


def share_select_animator():
    # The form's fade and pop, and a second layer giving each slot's photo the screen's shape.
    data = form_animator()
    data["parameters"].append({"name": "Device", "type": "Float"})
    states, any_state = [], []
    for device, width in enumerate(DEVICE_WIDTHS):
        curves = []
        for slot in range(SLOTS):
            for part in ("Image", "Outline"):
                path = "Panel/Scroll/Content/Photo%d/%s" % (slot, part)
                curves.append({"path": path, "property": "scale.x", "curve": {"keys": [[0, width]]}})
        states.append({"name": "Device%d" % device, "clip": {"length": 0.1, "curves": curves}})
        conditions = []
        if device > 0:
            conditions.append({"parameter": "Device", "mode": "Greater", "threshold": device - 0.5})
        if device < len(DEVICE_WIDTHS) - 1:
            conditions.append({"parameter": "Device", "mode": "Less", "threshold": device + 0.5})
        any_state.append({"to": "Device%d" % device, "conditions": conditions, "canTransitionToSelf": False})
    data["layers"].append({"name": "Device", "defaultState": "Device0", "states": states, "transitions": [],
                           "anyStateTransitions": any_state})
    return data


def photo_slot(index):
    path = "./Root/Panel/Scroll/Content/Photo%d" % index
    outline_size = (PHOTO[0] + 24, PHOTO[1] + 24)
    slot = obj("Photo%d" % index, [rect(size=(SLOT_WIDTH, 760)), image([0, 0, 0, 0], True),
                                   {"type": "CanvasGroup", "_alpha": 0},
                                   {"type": "Animator", "_controller": "animation/ui/SharePhoto"},
                                   {"type": "Button", "_targetGraphic": "./Outline"}], [
        obj("Outline", [rect(size=outline_size), image(NAVY)]),
        obj("Image", [rect(size=PHOTO), image(WHITE)]),
        obj("Number", [rect((0.5, 0), pivot=(0.5, 0), pos=(0, 0), size=(80, 56)), image(ORANGE)],
            [obj("Label", [stretch(), text(40, WHITE, value=str(index + 1))])])])
    fields = {"animator": path, "button": path, "image": path + "/Image", "outlineImage": path + "/Outline"}
    return slot, fields


def share_select():
    slots, fields = zip(*[photo_slot(i) for i in range(SLOTS)])
    side = (VIEW_WIDTH - SLOT_WIDTH) // 2
    content = obj("Content", [rect((0, 0), (0, 1), (0, 0.5)),
                              {"type": "HorizontalLayoutGroup", "_padding": {"left": side, "right": side},
                               "_spacing": SLOT_SPACING, "_childAlignment": 4, "_childControlWidth": False,
                               "_childControlHeight": False, "_childForceExpandWidth": False,
                               "_childForceExpandHeight": False},
                              {"type": "ContentSizeFitter", "_horizontalFit": 2}], list(slots))
    scroll = obj("Scroll", [rect(pos=(0, 40), size=(VIEW_WIDTH, 800)), image([1, 1, 1, 1], True),
                            {"type": "Mask", "_showMaskGraphic": False},
                            {"type": "ScrollRect", "_content": "./Content", "_viewport": ".", "_horizontal": True,
                             "_vertical": False, "_movementType": 2}], [content])
    header = obj("Header", [rect((0, 1), (1, 1), (0.5, 1), size=(0, 150)), image(NAVY)],
                 [label("Title", "SHARE_DIGEST_TITLE", 58, WHITE, stretch())])
    description = label("Description", "SHARE_DIGEST_DESCRIPTION", 40, INK,
                        rect((0, 1), (1, 1), (0.5, 1), (0, -170), (-80, 120)), bold=False, wrap=True)
    close = button("Close", "BUTTON_CLOSE", SLATE, (0, 70), (420, 130))
    panel = obj("Panel", [rect(size=(1040, 1400)), image(CREAM), {"type": "CanvasGroup"}],
                [header, description, scroll, close])
    root = form_root([background(False), panel])
    root["components"][2]["_controller"] = "animation/ui/ShareSelect"
    form = dict({"type": "ShareSelectForm"}, **form_fields({
        "_photos": list(fields), "_scrollRect": "./Root/Panel/Scroll", "_closeButton": "./Root/Panel/Close",
        "_photoShowDelay": 0.3, "_photoShowSoundKey": "Menu Wipein"}))
    return obj("ShareSelect", canvas(SHARE_CANVAS - 10) + [form], [root])


def share_confirmation():
    header = obj("Header", [rect((0, 1), (1, 1), (0.5, 1), size=(0, 150)), image(NAVY)],
                 [label("Title", "SHARE_BUTTON", 58, WHITE, stretch())])
    frame = obj("Frame", [rect(pos=(0, 130), size=(PHOTO[0] * 1.5 + 24, PHOTO[1] * 1.5 + 24)), image(NAVY)])
    photo = obj("Photo", [rect(pos=(0, 130), size=(PHOTO[0] * 1.5 + 200, PHOTO[1] * 1.5)),
                          dict(image(WHITE), _preserveAspect=True)])
    question = label("Question", "SHARE_CONFIRM", 48, INK, rect((0, 0), (1, 0), (0.5, 0), (0, 250), (-80, 90)))
    kids = [header, frame, photo, question, button("No", "BUTTON_NO", SLATE, (-200, 90)),
            button("Yes", "BUTTON_YES", ORANGE, (200, 90))]
    panel = obj("Panel", [rect(size=(960, 1600)), image(CREAM), {"type": "CanvasGroup"}], kids)
    form = dict({"type": "ShareConfirmationForm"}, **form_fields({
        "_image": "./Root/Panel/Photo", "_buttonYes": "./Root/Panel/Yes", "_buttonNo": "./Root/Panel/No"}))
    # The root starts inactive: this form's start leaves it as the scene holds it.
    return obj("ShareConfirmation", canvas(SHARE_CANVAS) + [form], [form_root([background(False), panel])])


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
    anim = os.path.join(root, "animation", "ui")
    write(os.path.join(anim, "HudCount.json"),
          pop_animator([("Coin_Add", 1.2), ("People_Add", 1.25), ("People_Remove", 0.85)]))
    write(os.path.join(anim, "MiddlePeople.json"), flash_animator(0.9, 10, "People_Add"))
    write(os.path.join(anim, "Combo.json"), flash_animator(0.8, 3))
    write(os.path.join(anim, "ComboFlash.json"), flash_animator(0.35, 3))
    write(os.path.join(anim, "SharePhoto.json"), slot_animator())
    write(os.path.join(anim, "ShareSelect.json"), share_select_animator())
    templates = os.path.join(root, "templates", "ui")
    flash, combo = combo_display()
    for name, data in [("StageHeader", stage_header()), ("MiddlePeople", middle_people()),
                       ("PhotoMenu", photo_menu()), ("ComboFlash", flash), ("Combo", combo),
                       ("forms/ShareSelect", share_select()), ("forms/ShareConfirmation", share_confirmation())]:
        write(os.path.join(templates, name + ".json"), data)
    finish("make_hud")


if __name__ == "__main__":
    main()
