#!/usr/bin/env python3
"""Writes the older layers' two development scenes under assets/scenes/.

"PrototypeTitle": the older single-scene world with its title area at the origin and its play
area near (0, 2015), the prototype title, the fade overlay, and the older sound manager with
its controller. "OlderSoundDev": a button per operation of the older sound layers. Both use
the layers' own mixer (settings/audio/olvend/OlderSoundMixer), never the game's.
Run from anywhere: tools/olvend/make_older_scenes.py [--check]
"""

import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "ui"))
from make_forms import INK, NAVY, ORANGE, SLATE, WHITE, image, obj, rect, stretch, text  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
MIXER = "settings/audio/olvend/OlderSoundMixer"
AUDIO_KEYS = ["bodylandinmouth", "bodymiss", "boo", "confirm", "getItem", "golfclap", "keyStroke", "Pop",
              "registerring", "registertick", "startGame", "startwhistle", "stomachfull", "Wind", "yay"]
CHARACTERS = ["Farmer", "Maid", "Guard", "Sumo", "Businessman", "Schoolgirl"]
EASE_IN_OUT = {"keys": [[0, 0, 0, 0], [1, 1, 0, 0]]}


# Shapes: 1 rectangle, 2 rounded rectangle, 3 circle.
def sprite(shape, size, color, order=0, radius=0):
    s = {"type": "SpriteRenderer", "_shape": shape, "_size": list(size), "_color": color, "_sortingOrder": order}
    if radius:
        s["_cornerRadius"] = radius
    return s


def thing(name, pos, components, children=None, active=True):
    o = {"name": name, "position": list(pos)}
    if not active:
        o["active"] = False
    o["components"] = components
    if children:
        o["children"] = children
    return o


def canvas(name, extra, children, order=0):
    return obj(name, [rect(size=(1080, 1920)),
                      {"type": "CanvasScaler", "_referenceResolution": [1080, 1920], "_matchWidthOrHeight": 0}]
               + extra + [{"type": "Canvas", "_renderMode": 0, "_sortingOrder": order}], children)


def caption(name, value, size, color, pos, box, bold=True):
    return obj(name, [rect((0.5, 1), pos=pos, size=box), text(size, color, bold, value=value)])


def sound_object():
    """The older sound manager with its named sources and its controller."""
    named = [obj(key, [{"type": "AudioSource", "_clip": "sounds/olvend/" + key, "_playOnAwake": False,
                        "_loop": key == "Wind", "_output": MIXER + ":SE"}]) for key in AUDIO_KEYS]
    return obj("Sound", [
        {"type": "SoundManager", "mixer": MIXER, "soundSettings": "settings/audio/olvend/SoundSettings",
         "audioNames": AUDIO_KEYS, "audioDatas": ["Sound/Named/" + key for key in AUDIO_KEYS],
         "audioClips": ["sounds/olvend/" + key for key in AUDIO_KEYS]},
        {"type": "MVSoundController", "bgmTable": "settings/audio/olvend/MVSoundTable",
         "characterSETable": {"keys": CHARACTERS,
                              "values": [{"value": "settings/audio/characters/" + c} for c in CHARACTERS]},
         "lockSePerCharacter": True, "attachDelayMin": 0.5, "attachDelayMax": 1,
         "titleBGMClip": "sounds/bgm/Title", "mainBGMClip": "sounds/bgm/Stage1",
         "slowmotionBGMClip": "sounds/bgm/SlowMotion"},
    ], [obj("Named", [], named)])


def prototype_title():
    sky = [0.62, 0.84, 0.98, 1]
    title_area = thing("TitleRoot", (0, 0), [{"type": "MVScene"}], [
        thing("Sun", (2.2, 4.5), [sprite(3, (2.6, 2.6), [1, 0.86, 0.35, 1])]),
        thing("Hill", (-2, -7.5), [sprite(3, (12, 6), [0.45, 0.72, 0.38, 1], 1)]),
        thing("Hill2", (4, -8), [sprite(3, (10, 5), [0.38, 0.64, 0.33, 1], 2)]),
        canvas("TitleCanvas", [], [
            caption("Title", "MORVELLA", 150, NAVY, (0, -520), (1000, 220)),
            caption("Subtitle", "prototype title", 56, INK, (0, -680), (1000, 90), bold=False),
            caption("Hint", "Tap to start  \u00b7  Z to zoom", 48, INK, (0, -1500), (1000, 90), bold=False),
        ], order=1),
    ])
    # The play area: a street at y = 2010 and figures inside and outside a view of size 5
    # (about 5.6 by 10 units on a portrait screen) centred at (0, 2015).
    figures = [("Near", (1, 2015), [0.85, 0.35, 0.1, 1]), ("NearLeft", (-1.6, 2013), [0.3, 0.55, 0.25, 1]),
               ("NearHigh", (0.4, 2018.5), [0.55, 0.3, 0.7, 1]), ("FarRight", (9, 2015), [0.2, 0.4, 0.8, 1]),
               ("FarAbove", (0, 2027), [0.9, 0.7, 0.1, 1]), ("FarBelow", (-2, 2002), [0.6, 0.2, 0.2, 1])]
    play_area = thing("PlayRoot", (0, 0), [{"type": "MVScene"}], [
        thing("Street", (0, 2010.5), [sprite(1, (30, 1), [0.35, 0.35, 0.4, 1])]),
        thing("Building", (-2, 2016), [sprite(1, (2.2, 10), [0.82, 0.78, 0.7, 1], -1)]),
        thing("Building2", (2.3, 2015), [sprite(1, (2.4, 8), [0.75, 0.7, 0.62, 1], -1)]),
    ] + [thing(name, pos, [{"type": "MVWorldObject", "objectID": name},
                           sprite(2, (0.8, 1.3), color, 2, 0.2)]) for name, pos, color in figures])
    return {"objects": [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
         "components": [{"type": "Camera", "_orthographicSize": 8, "_backgroundColor": sky}]},
        obj("World", [
            {"type": "MVWorld", "settings": "settings/world/WorldSettings", "worldCamera": "Main Camera",
             "sceneManager": "World", "current": 1, "titleObject": "TitleRoot", "mainObject": "PlayRoot",
             "transition": "Overlay/Transition", "soundManager": "Sound", "soundController": "Sound"},
            {"type": "MVSceneManager", "records": [{"name": "Title", "scene": "TitleRoot"},
                                                   {"name": "Main", "scene": "PlayRoot"}],
             "initSceneName": "Title"},
            {"type": "MVTitleScene", "cam": "Main Camera", "camPosCurve": EASE_IN_OUT, "camSizeCurve": EASE_IN_OUT},
            {"type": "PrototypeTitleDriver", "_title": "World"},
        ]),
        sound_object(),
        title_area,
        play_area,
        canvas("Overlay", [], [dict({"template": "templates/ui/Transition"}, name="Transition")], order=50),
    ]}


# (argument, caption) per button, in rows of three.
DEV_BUTTONS = [
    ("se", "Effect"), ("seLate", "Effect +0.5 s"), ("bgm", "Music 0"),
    ("pause", "Pause 0"), ("unpause", "Unpause 0"), ("stop", "Stop 0"),
    ("fade", "Fade 0 out"), ("music", "Controller music"), ("pitch", "Pitch 1 / 1.5"),
    ("named", "Named: yay"), ("oneShot", "One-shot: clap"), ("stopNamed", "Stop: yay"),
    ("unknownName", "Unknown name"), ("volume1", "Volumes 1"), ("volumeHalf", "Volumes 0.5"),
    ("volume0", "Volumes 0"), ("player", "SoundPlayer"), ("defaultSetUp", "Default set-up"),
    ("visibleUp", "Seen above"), ("visibleDown", "Seen below"), ("connect", "Joins"),
    ("enterMouth", "Into mouth"), ("hitElite", "Hits face"), ("slowOn", "Slow motion on"),
    ("slowOff", "Slow motion off"), ("frogJump", "Frog jump"), ("frogCroak", "Frog croak"),
    ("frogSpit", "Frog spit"), ("frogCallForHelp", "Frog help"), ("frogSquish", "Frog squish"),
    ("frogTongueShoot", "Tongue shoot"), ("frogTongueRetract", "Tongue back"), ("frogTongueStick", "Tongue stick"),
]


def older_sound_dev():
    buttons = []
    for i, (what, label) in enumerate(DEV_BUTTONS):
        x = -340 + 340 * (i % 3)
        y = -505 - 112 * (i // 3)
        color = [ORANGE, NAVY, SLATE][(i // 3) % 3]
        buttons.append(obj("Run_" + what, [rect((0.5, 1), pos=(x, y), size=(320, 100)), image(color, True),
                                           {"type": "Button", "_targetGraphic": ".",
                                            "_onClick": [{"target": "Canvas", "method": "Run", "argument": what}]}],
                           [obj("Label", [stretch(), text(34, WHITE, value=label)])]))
    return {"objects": [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
         "components": [{"type": "Camera", "_orthographicSize": 8, "_backgroundColor": [0.93, 0.91, 0.86, 1]}]},
        {"name": "EventSystem", "components": [{"type": "EventSystem", "_pixelDragThreshold": 10}]},
        sound_object(),
        obj("Players", [{"type": "SoundPlayer", "mixer": MIXER,
                         "settings": "settings/audio/olvend/SoundPlayerSettings"},
                        {"type": "DefaultSoundPlayer"}]),
        obj("Demo", [{"type": "AudioSource", "_clip": "sounds/bgm/Stage1", "_loop": True, "_playOnAwake": False,
                      "_output": MIXER + ":BGM"},
                     {"type": "SoundDemo", "NormalBGM": "sounds/bgm/Stage1", "SlowmotionBGM": "sounds/bgm/SlowMotion"}]),
        # The character the events are raised with; it stands still, so it has no body.
        thing("Farmer", (0, -7.2), [sprite(2, (0.62, 1.0), [0.3, 0.55, 0.25, 1], 1, 0.15),
                                   {"type": "PeltoCharacter", "objectID": "Farmer"}]),
        canvas("Canvas", [{"type": "OlderSoundDev", "_status": "./Status", "_sound": "Sound",
                           "_player": "Players", "_defaultPlayer": "Players", "_demo": "Demo",
                           "_character": "Farmer", "_frog": "settings/audio/olvend/FrogSounds"}], [
            caption("Heading", "Older sound layers", 80, NAVY, (0, -100), (1000, 120)),
            obj("Status", [rect((0.5, 1), pos=(0, -300), size=(1040, 250)),
                           dict(text(30, INK, False, alignment=0, wrap=True), _text="")]),
        ] + buttons, order=10),
    ]}


def render(data):
    return json.dumps(data, ensure_ascii=False, indent=1) + "\n"


def main():
    check = "--check" in sys.argv[1:]
    scenes = {"PrototypeTitle": prototype_title(), "OlderSoundDev": older_sound_dev()}
    stale = 0
    for name, data in scenes.items():
        path = os.path.join(ROOT, "assets", "scenes", name + ".json")
        content = render(data)
        if check:
            try:
                with open(path, encoding="utf-8") as f:
                    same = f.read() == content
            except OSError:
                same = False
            if not same:
                print(f"make_older_scenes: {path} differs from what the tool writes", file=sys.stderr)
                stale += 1
            continue
        with open(path, "w", encoding="utf-8") as f:
            f.write(content)
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main())
