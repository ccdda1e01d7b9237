#!/usr/bin/env python3
"""Writes the development scenes of the facility testers and their templates.

    python3 tools/devtools/make_dev_scenes.py        # from the project root

Each scene is a camera, a canvas with a heading that says what to press, and the objects of
one group of testers, in the game's plain style: vector shapes on a dark blue ground.
"""

import json
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
BACKGROUND = [0.13, 0.16, 0.3, 1]
ORANGE = [0.98, 0.6, 0.25, 1]
WHITE = [1, 1, 1, 1]
PALE = [0.8, 0.85, 1, 1]


def rect(anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), pivot=(0.5, 0.5), anchor_max=None):
    return {"type": "RectTransform", "_anchorMin": list(anchor), "_anchorMax": list(anchor_max or anchor),
            "_pivot": list(pivot), "_anchoredPosition": list(pos), "_sizeDelta": list(size)}


def text(name, pos, size, content, font_size=28, color=WHITE, align=4, bold=False, anchor=(0.5, 1)):
    return {"name": name, "components": [
        rect(anchor, pos, size),
        {"type": "Text", "_text": content, "_font": "fonts/NotoSans-Bold" if bold else "fonts/NotoSans",
         "_fontSize": font_size, "_color": color, "_alignment": align, "_bold": bold, "_raycastTarget": False}]}


def button(name, pos, size, label, target, method, argument=None, color=ORANGE, anchor=(0.5, 1)):
    call = {"target": target, "method": method}
    if argument is not None:
        call["argument"] = argument
    return {"name": name, "components": [
        rect(anchor, pos, size),
        {"type": "Image", "_color": color, "_raycastTarget": True},
        {"type": "Button", "_targetGraphic": ".", "_onClick": [call]}],
        "children": [text("Label", (0, 0), (0, 0), label, 26, WHITE, 4, True) | {"components": [
            rect((0, 0), (0, 0), (0, 0), anchor_max=(1, 1)),
            {"type": "Text", "_text": label, "_font": "fonts/NotoSans-Bold", "_fontSize": 26, "_color": WHITE,
             "_alignment": 4, "_bold": True, "_raycastTarget": False}]}]}


def canvas(name, heading, children, extra=None, order=10):
    comps = [rect((0.5, 0.5), (0, 0), (1080, 1920)),
             {"type": "CanvasScaler", "_referenceResolution": [1080, 1920], "_matchWidthOrHeight": 0},
             {"type": "Canvas", "_renderMode": 0, "_sortingOrder": order}]
    comps += extra or []
    kids = [text("Heading", (0, -70), (1000, 70), heading[0], 46, WHITE, 4, True)]
    for i, line in enumerate(heading[1:]):
        kids.append(text(f"Hint{i}", (0, -130 - 40 * i), (1040, 40), line, 26, PALE))
    return {"name": name, "components": comps, "children": kids + children}


def camera(size=8, z=-10):
    return {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, z],
            "components": [{"type": "Camera", "_orthographicSize": size, "_backgroundColor": BACKGROUND}]}


def event_system():
    return {"name": "EventSystem", "components": [{"type": "EventSystem"}]}


def shape(shape_kind, size, color, order=1, corner=None):
    c = {"type": "SpriteRenderer", "_shape": shape_kind, "_size": list(size), "_color": color,
         "_sortingOrder": order}
    if corner is not None:
        c["_cornerRadius"] = corner
    return c


def body(kind=0, **fields):
    """kind: 0 dynamic, 1 kinematic, 2 static."""
    c = {"type": "Rigidbody", "_bodyType": kind}
    c.update(fields)
    return c


def write(relative, data):
    path = os.path.join(ROOT, "assets", relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


# Templates ------------------------------------------------------------------------------------

TEMPLATES = {
    "templates/devtools/Cube": {"name": "Cube", "components": [shape(2, (0.8, 0.8), [0.55, 0.85, 0.95, 1], 2, 0.12)]},
    "templates/devtools/Ball": {"name": "Ball", "layer": 8, "components": [
        body(0, _mass=1, _sleepingAllowed=False), {"type": "CircleCollider", "_radius": 0.45},
        shape(3, (0.9, 0.9), [0.95, 0.45, 0.4, 1], 1)]},
    "templates/devtools/Crate": {"name": "Crate", "layer": 8, "components": [
        body(0, _mass=1.5, _sleepingAllowed=False), {"type": "BoxCollider", "_size": [1, 1]},
        shape(2, (1, 1), [0.95, 0.75, 0.35, 1], 1, 0.1)]},
    "templates/devtools/MVBlock": {"name": "MVBlock", "layer": 8, "components": [
        body(0, _mass=1, _sleepingAllowed=False), {"type": "BoxCollider", "_size": [1.2, 0.8]},
        shape(2, (1.2, 0.8), WHITE, 1, 0.15),
        {"type": "MVGameObjectSpriteModule", "_sprites": ["MVBlock"]},
        {"type": "MVCommonGameObject", "_imageModule": "MVBlock", "_mainRigidbody": "MVBlock",
         "_colliders": ["MVBlock"], "_bodies": ["MVBlock"]}]},
}


def ground(name="Ground", y=-6.5, width=9, color=(0.3, 0.55, 0.35, 1)):
    return {"name": name, "layer": 8, "position": [0, y], "components": [
        body(2), {"type": "BoxCollider", "_size": [width, 0.6]}, shape(1, (width, 0.6), list(color), 0)]}


def wall(name, x):
    return {"name": name, "layer": 8, "position": [x, 0], "components": [
        body(2), {"type": "BoxCollider", "_size": [0.4, 14]}, shape(1, (0.4, 14), [0.3, 0.55, 0.35, 1], 0)]}


# Scenes ---------------------------------------------------------------------------------------

def input_dev():
    labels = [text(f"Touch{i}", (0, -260 - 50 * i), (1000, 44), f"[{i}] : [none]", 26, WHITE, 3)
              for i in range(4)]
    return {"objects": [
        camera(), event_system(),
        canvas("InputDev", ["Input tester", "Tap: a cube where you tap; drag: the slide is logged",
                            "Arrow keys move the green block; hold the right button to carry it"],
               labels, [{"type": "TouchInputDebugger", "_texts": [f"./Touch{i}" for i in range(4)]}]),
        {"name": "InputTester", "components": [
            {"type": "TapEventProvider", "targetCamera": "Main Camera"},
            {"type": "SlideEventProvider", "targetCamera": "Main Camera"},
            {"type": "TouchInputTester", "_cube": "templates/devtools/Cube"}]},
        {"name": "Block", "position": [0, -3], "components": [
            body(1), {"type": "BoxCollider", "_size": [1.6, 0.8]}, shape(2, (1.6, 0.8), [0.35, 0.7, 0.4, 1], 1, 0.1),
            {"type": "KinematicKeyboardMove", "_body": "Block", "_moveScale": 10},
            {"type": "KinematicMouseMove", "_body": "Block"}]},
        {"name": "FingerTest", "components": [{"type": "fingerTest"}, {"type": "HorizontalRaycaster"}]},
    ]}


def physics_test_dev():
    crates = [{"template": "templates/devtools/Crate", "name": f"Crate{i}", "position": [x, y]}
              for i, (x, y) in enumerate([(-2.5, -5.5), (-1.2, -5.5), (-1.9, -4.5)])]
    balls = [{"template": "templates/devtools/Ball", "name": f"Ball{i}", "position": [x, y]}
             for i, (x, y) in enumerate([(2, -5.5), (3, -5.5)])]
    return {"objects": [
        camera(), event_system(),
        canvas("PhysicsTestDev", ["Physics tester", "Left drag: a body follows the mouse (dragger)",
                                  "and is pulled by the swipe (picker); Space throws a ball or crate"], []),
        ground(), wall("WallL", -4.6), wall("WallR", 4.6),
        *crates, *balls,
        {"name": "Dragger", "components": [
            {"type": "CollisionDragger2D", "_force": 10, "_layer": 256, "_min": 0, "_max": 2}]},
        {"name": "Picker", "components": [
            {"type": "MouseSwipeEventProvider", "targetCamera": "Main Camera", "_higherEventSystem": "EventSystem"},
            {"type": "Rigidbody2dPicker", "_layerMask": 256}]},
        {"name": "Thrower", "position": [-3.6, -5.6], "rotation": -35, "components": [
            shape(4, (0.6, 0.6), [0.98, 0.6, 0.25, 1], 2) | {"_points": [[0, 0.5], [-0.3, -0.3], [0.3, -0.3]]},
            {"type": "JointConnection", "_throwings": ["templates/devtools/Ball", "templates/devtools/Crate"],
             "_throwingPower": 12}]},
    ]}


def connection_dev():
    return {"objects": [
        camera(), event_system(),
        canvas("ConnectionDev", ["Connection tester", "Each left press drops a tinted block there"], []),
        {"name": "Map", "components": [{"type": "TransformToMVGameObjectMap"}]},
        ground(), wall("WallL", -4.6), wall("WallR", 4.6),
        {"name": "Spawner", "components": [
            {"type": "ConnectionTester", "_mvObj": "templates/devtools/MVBlock", "_useRandomColor": True,
             "_spawnPoints": [[-2.5, 2, 0], [0, 3, 0], [2.5, 2, 0], [-1.2, 5, 0], [1.2, 5, 0]]}]},
    ]}


def buttons_row(y, items, target, width=240, gap=20, color=ORANGE):
    """Buttons side by side at height `y` below the top: (name, label, method[, argument])."""
    total = len(items) * width + (len(items) - 1) * gap
    out = []
    for i, item in enumerate(items):
        name, label, method = item[:3]
        argument = item[3] if len(item) > 3 else None
        x = -total / 2 + width / 2 + i * (width + gap)
        out.append(button(name, (x, y), (width, 80), label, target, method, argument, color))
    return out


def audio_dev():
    return {"objects": [
        camera(), event_system(),
        canvas("AudioDev", ["Audio tester", "Play a sound from the pool, flat or at a place;",
                            "the volume buttons set the demo mixer's parameter (linear dB)"],
               buttons_row(-280, [("Play", "Play", "PlayAudio"), ("PlayAt", "At (3, 0)", "PlayAudio")], "Audio")
               + buttons_row(-400, [("Mute", "0 (-80 dB)", "ChangeVolume", 0), ("Half", "0.5 (-40 dB)", "ChangeVolume", 0.5),
                                    ("Full", "1 (0 dB)", "ChangeVolume", 1)], "Mixer", 300)
               + [text("Key", (0, -520), (1000, 44), "Sound key held: Coin", 28, PALE)]),
        {"name": "Audio", "components": [{"type": "AudioSystemTester1", "_clip": "sounds/se/CoinCollect",
                                          "_usePosition": False}]},
        {"name": "AudioAt", "position": [3, 0], "components": [
            {"type": "AudioSystemTester1", "_clip": "sounds/se/HoopThrough", "_usePosition": True},
            shape(3, (0.6, 0.6), [0.95, 0.75, 0.35, 1], 1)]},
        {"name": "Mixer", "components": [{"type": "AudioMixerTest", "_mixer": "settings/audio/DemoMixer",
                                          "_exposed": "DemoVolume"}]},
        {"name": "SoundKey", "components": [{"type": "CommonSoundKeyTest", "_soundKey": "Coin"}]},
    ]}


def video_dev():
    screen = {"name": "Screen", "components": [
        rect((0.5, 0.5), (0, 120), (960, 540)),
        {"type": "RawImage", "_color": [1, 1, 1, 1], "_raycastTarget": False},
        {"type": "VideoPlayer", "_clip": "BumperOpen"},
        {"type": "RawImageVideoPlayer", "_image": ".", "_player": "."}]}
    frame = {"name": "Frame", "components": [rect((0.5, 0.5), (0, 120), (980, 560)),
                                             {"type": "Image", "_color": [0.25, 0.3, 0.5, 1], "_raycastTarget": False}]}
    rows = (buttons_row(-280, [("Play", "Prepare, play", None), ("PlayNow", "Play now", None)], "VideoDev", 300)
            + buttons_row(-400, [("PlayBreak", "Video break", None), ("AdsButton", "Does nothing", None),
                                 ("Exists", "File there?", "Play")], "Movie", 300))
    for b in rows:  # the testers bind these in code; only the file test is bound here
        call = b["components"][2]["_onClick"][0]
        if call["method"] is None:
            b["components"][2]["_onClick"] = []
    return {"objects": [
        camera(), event_system(),
        canvas("VideoDev", ["Video tester", "Play prepares first (\"isPrepared\" while it waits);",
                            "the break button plays the global video-break timeline"],
               [frame, screen] + rows,
               [{"type": "VideoPlayTest", "_videoPlayer": "VideoDev/Screen", "_playButton": "VideoDev/Play",
                 "_playWithoutPreparingButton": "VideoDev/PlayNow"},
                {"type": "VideoTimelineTester", "_playButton": "VideoDev/PlayBreak"},
                {"type": "AdsTest", "_playButton": "VideoDev/AdsButton"}]),
        {"name": "Movie", "components": [{"type": "TestMoviePlayer", "_assetPath": "videos/BumperOpen.mkv"}]},
    ]}


def interp_dev():
    colors = [[0.95, 0.45, 0.4, 1], [0.95, 0.75, 0.35, 1], [0.45, 0.8, 0.5, 1], [0.45, 0.65, 0.95, 1]]
    names = ["Liner", "EaseIn", "EaseOut", "EaseInOut"]
    floats = [{"name": f"F{i + 1}", "position": [-5, 6.5 - 1.3 * i], "components": [
        shape(2, (0.9, 0.9), colors[i], 2, 0.15)]} for i in range(4)]
    angles = [{"name": f"P{i + 1}", "position": [-5, -0.5 - 1.6 * i], "children": [
        {"name": f"A{i + 1}", "position": [5, 0], "rotation": 135, "components": [
            shape(4, (1.2, 0.5), colors[i], 2) | {"_points": [[0.7, 0], [-0.5, 0.3], [-0.5, -0.3]]}]}]}
        for i in range(4)]
    rail = [{"name": f"Rail{i + 1}", "position": [0, 6.5 - 1.3 * i], "components": [
        shape(1, (10.9, 0.08), [0.3, 0.35, 0.55, 1], 0)]} for i in range(4)]
    return {"objects": [
        camera(10), event_system(),
        canvas("InterpDev", ["Tweens and wandering", "Lerp: four floats, four angles and a colour over 4 s",
                             "(Liner, EaseIn, EaseOut, EaseInOut, top to bottom)"],
               buttons_row(-1800, [("Lerp", "Lerp", "OnLerpClicked")], "Demo", 300)
               # Above each rail's right end (48 px a unit on a 960 px screen, 2 canvas units a pixel).
               + [text(f"Ease{i}", (400, -290 - 124.8 * i), (220, 36), names[i], 24, PALE, 5) for i in range(4)]),
        # The tween manager of this scene: one made on demand during a scene change could land
        # in a scene that is about to go.
        {"name": "IntrpManager", "components": [{"type": "IntrpManager"}]},
        {"name": "Demo", "components": [{"type": "InterpDemo", "delay": 4, "minX": -5, "maxX": 5,
                                         "f1": "Floats/F1", "f2": "Floats/F2", "f3": "Floats/F3", "f4": "Floats/F4",
                                         "minAngle": 135, "maxAngle": -45,
                                         "a1": "Angles/P1/A1", "a2": "Angles/P2/A2", "a3": "Angles/P3/A3",
                                         "a4": "Angles/P4/A4", "fromColor": [0.95, 0.45, 0.4, 1],
                                         "toColor": [0.45, 0.65, 0.95, 1], "s": "Swatch"}]},
        {"name": "Rails", "children": rail},
        {"name": "Floats", "children": floats},
        {"name": "Angles", "children": angles},
        {"name": "Swatch", "position": [-3, -7.6], "components": [shape(3, (1.4, 1.4), [0.95, 0.45, 0.4, 1], 2)]},
        {"name": "Wanderer", "position": [0, -7.6], "components": [
            shape(2, (1, 1), [0.85, 0.85, 0.95, 1], 2, 0.2), {"type": "VariableVisualizerExamples"}]},
        {"name": "Spinner", "position": [3, -7.6], "components": [
            shape(4, (1, 1), [0.98, 0.6, 0.25, 1], 2) | {"_points": [[0, 0.6], [-0.5, -0.4], [0.5, -0.4]]},
            {"type": "FileUploaderRotation"}]},
        {"name": "Track", "position": [4.2, 0], "components": [
            {"type": "TimelinePlayer", "_playableClips": [{"start": 0, "duration": 4, "target": "Track/Clip"}]}],
         "children": [{"name": "Clip", "components": [{"type": "TestPlayableAsset", "timelineObj": "Bob"}]}]},
        {"name": "Bob", "position": [0, 0], "components": [shape(3, (0.5, 0.5), WHITE, 3)]},
    ]}


def experiments_dev():
    fish = [[0.8, 0], [0.2, 0.4], [-0.5, 0.15], [-0.8, 0.4], [-0.8, -0.4], [-0.5, -0.15], [0.2, -0.4]]
    return {"objects": [
        camera(), event_system(),
        canvas("ExperimentsDev", ["Experiments", "Swinging movers (the upper one turns about y at the ends);",
                                  "the random buttons draw, save and restore the generator"],
               buttons_row(-1760, [("Draw", "Draw", "CreateRandomNum"), ("Save", "Save state", "SaveState"),
                                   ("Restore", "Restore", "LoadState")], "Random")),
        {"name": "Swing", "position": [0, 3], "components": [
            shape(4, (1.6, 0.8), [0.45, 0.65, 0.95, 1], 2) | {"_points": fish},
            {"type": "SinMovePosition", "width": 3, "frequency": 0.25, "startTimePosition": 0, "flipOnTurn": True}]},
        {"name": "Swing2", "position": [0, 0], "components": [
            shape(3, (0.8, 0.8), [0.95, 0.75, 0.35, 1], 2),
            {"type": "SinMovePosition", "width": 3, "frequency": 0.5, "startTimePosition": 0.5}]},
        {"name": "Random", "components": [{"type": "TestRandom"}]},
        {"name": "Bones", "position": [0, -4], "components": [{"type": "ToRagdoll", "parent": "Bones",
                                                                "rootBone": "Bones/Root"}],
         "children": [{"name": "Root", "components": [shape(2, (0.6, 1), [0.6, 0.6, 0.7, 1], 1, 0.1)],
                       "children": [{"name": "Head", "position": [0, 0.8],
                                     "components": [shape(3, (0.5, 0.5), [0.96, 0.8, 0.66, 1], 1)]}]}]},
    ]}


LABELS = [("Root", "textAssetBundleURIRoot", "Root"), ("Loaded", "textLoadedAssetBundles", "Loaded"),
          ("Loading", "textLoadingAssetBundles", "Loading"), ("Unloaded", "textUnloadedAssetBundles", "Unloaded"),
          ("Unloading", "textUnloadingAssetBundles", "Unloading"),
          ("Failed", "textErrorOccuredAssetBundles", "Failed"), ("CachePath", "textCachePath", "Cache"),
          ("CacheMax", "textCacheMaximum", "Free bytes")]
BUTTONS = [("Init", "btnInitializeABL", "Initialize"), ("UnloadAll", "btnUnloadAll", "Unload all"),
           ("Load1", "btnLoadTestScene1", "Load scene 1"), ("Load2", "btnLoadTestScene2", "Load scene 2"),
           ("Unload1", "btnUnloadTestScene1", "Unload scene 1"), ("Unload2", "btnUnloadTestScene2", "Unload scene 2"),
           ("LoadAll", "btnLoadAllAssetBundles", "Load all"), ("ClearCache", "btnClearAllCaches", "Clear cache"),
           ("ClearOthers", "btnClearOtherVersions", "Clear others")]


def bundle_dev():
    children = []
    for i, (name, _, caption) in enumerate(LABELS):
        children.append(text(name + "Caption", (-370, -240 - 48 * i), (300, 44), caption, 26, PALE, 5))
        children.append(text(name, (150, -240 - 48 * i), (700, 44), "", 26, WHITE, 3))
    for i, (name, _, label) in enumerate(BUTTONS):
        row, column = divmod(i, 3)
        children.append(button(name, (-340 + 340 * column, -700 - 110 * row), (320, 90), label, "BundleDev",
                               "None"))
    for b in children:
        if b["name"] in dict((n, 1) for n, _, _ in BUTTONS):
            b["components"][2]["_onClick"] = []
    demo = {"type": "ABLDemo", "sceneAssetBundleName": "", "loadSceneName1": "BundleDemo1",
            "loadSceneName2": "BundleDemo2", "textUseAssetBundle": ""}
    demo.update({field: f"./{name}" for name, field, _ in LABELS})
    demo.update({field: f"./{name}" for name, field, _ in BUTTONS})
    del demo["textUseAssetBundle"]
    return {"objects": [
        camera(), event_system(),
        canvas("BundleDev", ["Asset-bundle loader", "Counts refresh every 0.2 s; the picture comes from",
                             "the demo texture bundle (packed apart) and Space lets the bundle go"],
               children, [demo]),
        {"name": "Picture", "position": [0, -4.5], "scale": [3.6, 3.6, 1], "components": [
            {"type": "SpriteRenderer", "_color": [1, 1, 1, 1], "_sortingOrder": 1},
            {"type": "TestAssetBundle", "assetBundlePath": "/DemoBundles/Linux/demo_texture",
             "assetName": "sprites/devtools/BundleTexture.png", "spRenderer": "Picture"}]},
        {"name": "Frame", "position": [0, -4.5], "components": [shape(2, (2.8, 2.8), [0.25, 0.3, 0.5, 1], 0, 0.2)]},
        {"name": "Tiny", "components": [{"type": "TinySceneLoader"}]},
    ]}


def bundle_demo(index, color, y):
    return {"objects": [
        {"name": f"BundleDemo{index}", "position": [-2.5 + 5 * (index - 1), y], "components": [
            shape(2, (2, 1.2), color, 3, 0.2)],
         "children": [{"name": "Dot", "position": [0, 0], "components": [shape(3, (0.5, 0.5), WHITE, 4)]}]}]}


def bundle_scene_loader_dev():
    return {"objects": [
        {"name": "SceneLoaderTest", "components": [{"type": "TestAssetBundleSceneLoader", "sceneName": "BundleDemo1"}],
         "children": [camera()]},
        canvas("BundleSceneLoaderDev", ["Scene loader test", "Space loads BundleDemo1 in place of this scene",
                                        "(\"GlobalScene\" stays)"], []),
    ]}


def controller_test_dev():
    # Loaded with "Main" and "Main_Level": the stage's HUD, chain and controller.
    return {"objects": [
        {"name": "ControllerTester", "components": [{"type": "MVControllerTester", "_horizontalMoveMode": 2,
                                                      "_horizontalMoveThreshold": 10}]},
    ]}


def ads_test_dev():
    # Loaded with "Main" and "Main_Level": the first join of the run starts the break.
    picture = {"name": "Picture", "components": [
        rect((0, 0), (0, 0), (0, 0), anchor_max=(1, 1)),
        {"type": "RawImage", "_color": [1, 1, 1, 1], "_raycastTarget": False, "enabled": False},
        {"type": "VideoPlayer", "_clip": "BumperOpen", "enabled": False},
        {"type": "RawImageVideoPlayer", "_image": ".", "_player": "."}]}
    return {"objects": [
        {"name": "AdsCanvas", "components": [
            rect((0.5, 0.5), (0, 0), (1080, 1920)),
            {"type": "CanvasScaler", "_referenceResolution": [1080, 1920], "_matchWidthOrHeight": 0},
            {"type": "Canvas", "_renderMode": 0, "_sortingOrder": 50}], "children": [picture]},
        {"name": "AdsTester", "components": [{"type": "AdsTester", "_videoPlayer": "AdsCanvas/Picture",
                                              "_videoRenderedGraphic": "AdsCanvas/Picture"}]},
    ]}


SCENES = {
    "InputDev": input_dev,
    "PhysicsTestDev": physics_test_dev,
    "ConnectionDev": connection_dev,
    "AudioDev": audio_dev,
    "VideoDev": video_dev,
    "InterpDev": interp_dev,
    "ExperimentsDev": experiments_dev,
    "BundleDev": bundle_dev,
    "BundleDemo1": lambda: bundle_demo(1, [0.45, 0.8, 0.5, 1], -1.5),
    "BundleDemo2": lambda: bundle_demo(2, [0.95, 0.45, 0.4, 1], -1.5),
    "BundleSceneLoaderDev": bundle_scene_loader_dev,
    "ControllerTestDev": controller_test_dev,
    "AdsTestDev": ads_test_dev,
}


def main():
    for path, data in TEMPLATES.items():
        write(path + ".json", data)
    for name, make in SCENES.items():
        write(f"scenes/{name}.json", make())
    return 0


if __name__ == "__main__":
    sys.exit(main())
