#!/usr/bin/env python3
"""The levels of stages S05 to S10 from one table, and the star thresholds of S04 to S10.

Writes, from STAGES below and the layout rules in this file:
  assets/settings/levels/<ID>/<ID>.json          the level settings (timings, curve, random state)
  assets/settings/levels/<ID>/*.json             its replacement table and character/obstacle lists
  assets/settings/levels/entries/obstacles/*.json the obstacle entries the lists name, if missing
  assets/templates/levels/<ID>/Root.json         the replacement groups, height markers and scenery
  assets/templates/levels/<ID>/Bottom.json       the giant face under the stage
  assets/templates/levels/S04/Coins.json         S04's coins, beside its tool-made level
  assets/settings/map/waypoints/<ID>.json        the waypoint's level and star thresholds

A stage is a column of groups from the top (y 0) down to its bottom: free characters at a
steady pace, drifting further from the middle as the route goes on; obstacles closing in on
the line of the fall; coins and items off to the sides, so that a steered chain takes them
and a chain left alone mostly does not; hoops on the line, later in runs of two that a boost
carries through into a combo; scenery beside it, and birds, balloons and kites in the sky.
The free characters stand as figures (on S07 as ragdolls hanging in the air); the lake creature
swims in the harbour of S08 and the river of S09. Every tutorial belongs to S01, where each
action is first needed, so these stages ask for none.

Usage: tools/route/make_route_levels.py [--check] [ROOT]   (--check: fail when a committed file differs)
"""

import json
import os
import sys

FREE = "settings/levels/entries/free/"
FIGURE_FREE = "settings/levels/entries/figures/"
FIGURES = "settings/levels/entries/"
OBSTACLES = "settings/levels/entries/obstacles/"

# Obstacle entries the lists name; each is written only when missing (the stages before these
# may own them), so a changed entry is never overwritten.
OBSTACLE_ENTRIES = ["Block", "Car", "Sheep", "FloatingCrate", "ParkedCar", "StreetSign", "Nessie"]

# Per stage: bottom y, music keys (each stage its own loop), slow motion s, mouth wait s, the
# mouth curve's keys, the face turned, chain spacing (None: the default), random state, first
# characters, common free characters, the special one, whether they stand as figures, obstacle
# kinds, where the lake creature swims (a share of the fall, or None), whether acceleration
# hoops are among the hoops, star thresholds, and the layout's difficulty from 0 to 1.
STAGES = [
    # S04 plays the level that tools/level makes from formations; only its thresholds are here,
    # and its coins (a seed), which lie in a template its level settings add beside the level.
    dict(id="S04", thresholds=[4500, 7000, 9500], level=None, bottom=-600, coins=1938462104),
    dict(id="S05", bottom=-1120, bgm=["Stage 5"], slomo=2.5, mouth=4.5,
         curve=[[0, 0, 0, 0], [2, 0.4, 0.5, 0.5], [3.5, 1, 0, 0]], reverse=True, spacing=None,
         rng=(1759714724, 2204821345, 937005139, 3355443201),
         firsts=["Schoolgirl", "Maid"], commons=["Schoolgirl", "Maid", "Farmer"], special="Sumo",
         figures=True, obstacles=["Block", "Car"], creature=None, accel=False,
         thresholds=[5000, 8100, 11200], level=0.17),
    dict(id="S06", bottom=-1190, bgm=["Stage 6"], slomo=3.5, mouth=3.5,
         curve=[[0, 0, 0, 0], [2.5, 1, 0, 0]], reverse=False, spacing=3.6,
         rng=(4026531841, 123456789, 362436069, 521288629),
         firsts=["Farmer", "Sumo", "Guard"], commons=["Businessman", "Sumo", "Guard"], special="Schoolgirl",
         figures=True, obstacles=["Car", "Sheep", "Block", "StreetSign"], creature=None, accel=True,
         thresholds=[5400, 8700, 12000], level=0.33),
    dict(id="S07", bottom=-1260, bgm=["Stage 7"], slomo=3.0, mouth=4.0,
         curve=[[0, 0, 0, 0], [0.8, 0.3, 0.4, 0.4], [2.8, 1, 0, 0]], reverse=True, spacing=None,
         rng=(88675123, 5783321, 2463534242, 1442695041),
         firsts=["Maid", "Businessman"], commons=["Maid", "Farmer", "Schoolgirl"], special="Guard",
         figures=False, obstacles=["FloatingCrate", "Sheep", "Block"], creature=None, accel=False,
         thresholds=[5800, 9300, 12800], level=0.5),
    dict(id="S08", bottom=-1330, bgm=["Stage 8"], slomo=2.8, mouth=4.2,
         curve=[[0, 0, 0, 0], [1.5, 0.2, 0.3, 0.3], [3.2, 1, 0, 0]], reverse=False, spacing=3.8,
         rng=(3735928559, 3405691582, 4277009102, 2271560481),
         firsts=["Guard", "Schoolgirl", "Farmer"], commons=["Guard", "Businessman", "Farmer"], special="Sumo",
         figures=True, obstacles=["Car", "ParkedCar", "Block"], creature=0.55, accel=False,
         thresholds=[6200, 9900, 13600], level=0.67),
    dict(id="S09", bottom=-1400, bgm=["Stage 9"], slomo=3.2, mouth=3.8,
         curve=[[0, 0, 0, 0], [2, 0.6, 0.4, 0.4], [3, 1, 0, 0]], reverse=True, spacing=None,
         rng=(2654435769, 1597334677, 3812015801, 668265263),
         firsts=["Sumo", "Maid"], commons=["Sumo", "Schoolgirl", "Maid"], special="Businessman",
         figures=True, obstacles=["FloatingCrate", "Car", "Sheep", "StreetSign"], creature=0.4, accel=True,
         thresholds=[6600, 10500, 14400], level=0.83),
    dict(id="S10", bottom=-1480, bgm=["Stage 10"], slomo=4.0, mouth=4.5,
         curve=[[0, 0, 0, 0], [1, 0.1, 0.2, 0.2], [2.5, 0.5, 0.6, 0.6], [3.5, 1, 0, 0]], reverse=False,
         spacing=3.5, rng=(1234567891, 2345678912, 3456789123, 456789123),
         firsts=["Businessman", "Guard", "Schoolgirl"], commons=["Farmer", "Maid", "Guard"], special="Sumo",
         figures=True, obstacles=["ParkedCar", "FloatingCrate", "Car", "Block"], creature=None, accel=True,
         thresholds=[7000, 11100, 15200], level=1.0),
]


class Lcg:
    """A small generator of its own, so the layout never depends on the Python version."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self):
        self.state = (self.state * 1664525 + 1013904223) & 0xFFFFFFFF
        return self.state / 4294967296.0

    def uniform(self, lo, hi):
        return lo + (hi - lo) * self.next()

    def pick(self, n):
        return min(n - 1, int(self.next() * n))


def r1(v):
    return round(v, 1)


def unit(name, x, type_idx, idx):
    return {
        "name": name,
        "position": [x, 0],
        "components": [{
            "type": "DefaultReplacementUnit",
            "unitData": {
                "localPosition": [x, 0, 0],
                "localRotation": 0,
                "typeIdx": {"idx": type_idx, "random": False},
                "idx": {"idx": idx, "random": False},
            },
        }],
    }


def group(root, name, y, size, units):
    path = "%s/Groups/%s" % (root, name)
    children = [unit("Unit%d" % i, x, t, idx) for i, (x, t, idx) in enumerate(units)]
    return {
        "name": name,
        "layer": 11,
        "position": [0, y],
        "components": [
            {"type": "Rigidbody", "_bodyType": 2},
            {"type": "BoxCollider", "_size": size, "_isTrigger": True},
            {"type": "DefaultReplacementUnitGroup", "groupCollider": path,
             "_units": ["%s/Unit%d" % (path, i) for i in range(len(units))]},
        ],
        "children": children,
    }


def marker(name, y):
    return {
        "name": name,
        "layer": 11,
        "position": [0, y],
        "components": [
            {"type": "Rigidbody", "_bodyType": 2},
            {"type": "BoxCollider", "_size": [60, 2], "_isTrigger": True},
            {"type": "ActivationEventTrigger", "_message": name},
        ],
    }


def scenery(name, y, rng):
    side = -1 if rng.next() < 0.5 else 1
    return {
        "name": name,
        "layer": 11,
        "position": [0, y],
        "components": [
            {"type": "Rigidbody", "_bodyType": 2},
            {"type": "BoxCollider", "_size": [40, 4]},
            {"type": "ActivatedGroup", "replaceSettings": "settings/levels/Scenery", "replaceDatas": [
                {"indexIsRandom": True, "position": [-16 * side, 0, 0], "minRotation": -10, "maxRotation": 10},
                {"indexIsRandom": True, "position": [17 * side, 3, 0], "minRotation": -10, "maxRotation": 10},
            ]},
        ],
    }


def layout(stage):
    """The level root of one stage."""
    sid, bottom, level = stage["id"], stage["bottom"], stage["level"]
    root = sid + "Root"
    rng = Lcg(stage["rng"][0] ^ stage["rng"][2])
    groups = []
    end = bottom + 90  # the last content, well above the face

    # Free characters: a group every `gap` units, one or two (later three) in a formation,
    # set off the middle by up to `reach` units, the side swinging along the fall.
    gap = 17 + 2 * level
    reach = 6 + 4 * level
    y, n, swing = -12.0, 0, 1
    while y > end:
        if rng.next() < 0.3 + 0.2 * level:
            swing = -swing
        centre = swing * rng.uniform(0.6, 1.0) * reach
        count = 1
        roll = rng.next()
        if roll < 0.2 + 0.15 * level:
            count = 2
        if level > 0.3 and roll < 0.05 + 0.1 * level:
            count = 3
        units = []
        for k in range(count):
            x = centre + (k - (count - 1) / 2) * 2.4
            special = n % 5 == 4 and k == count - 1
            units.append((r1(x), 1 if special else 0, 0 if special else (n + k) % 3))
        xs = [u[0] for u in units]
        width = max(3, r1(max(xs) - min(xs) + 3))
        groups.append(group(root, "Characters%02d" % n, r1(y), [width, 3], [(r1(x - 0), t, i) for x, t, i in units]))
        n += 1
        y -= gap * rng.uniform(0.85, 1.15)

    # Obstacles: one every `pace` units, closing in on the line of the fall.
    kinds = stage["obstacles"]
    pace = 120 - 50 * level
    near, far = 11 - 6 * level, 15 - 5 * level
    # The lake creature swims to the right of the line, its head 6 units off the middle: a chain
    # steered at it batters it, one left alone passes it by. Nothing else stands beside it.
    creature = None if stage["creature"] is None else r1(bottom * stage["creature"])
    clear = lambda y: creature is None or abs(y - creature) > 24
    if creature is not None:
        groups.append(group(root, "Creature00", creature, [3, 3], [(7.2, 4, len(kinds))]))
    y, n = -90.0, 0
    while y > end:
        side = 1 if n % 2 else -1
        x = side * rng.uniform(near, far)
        if clear(y):
            groups.append(group(root, "Obstacle%02d" % n, r1(y), [32, 4], [(r1(x), 4, n % len(kinds))]))
        n += 1
        y -= pace * rng.uniform(0.8, 1.2)

    groups += coins(root, end, level, rng)

    # Items: one every 130 to 170 units, beside the line.
    y, n = -70.0, 0
    while y > end:
        side = -1 if n % 2 else 1
        groups.append(group(root, "Item%02d" % n, r1(y), [34, 4],
                            [(r1(side * rng.uniform(2.5, 3.5 + 2 * level)), 2, n % 3)]))
        n += 1
        y -= rng.uniform(130, 170)

    # Hoops on the line: plain, hula and knock-off hula ones, more knock-offs later; on some
    # stages every third one an acceleration hoop. From the middle of the route on, most hula
    # hoops have a second one close below, so a boost through both climbs the combo.
    y, n = -140.0, 0
    while y > end:
        roll = rng.next()
        idx = 0 if roll < 0.4 - 0.2 * level else (3 if roll < 0.55 + 0.2 * level else 2)
        if stage["accel"] and n % 3 == 1:
            idx = 1
        x = r1(rng.uniform(-2, 2) * (0.5 + level))
        if clear(y):
            groups.append(group(root, "Hoop%02d" % n, r1(y), [34, 4], [(x, 5, idx)]))
            if idx >= 2 and level >= 0.5 and rng.next() < 0.8 * level and y - 20 > end:
                groups.append(group(root, "Hoop%02dRun" % n, r1(y - 20), [34, 4], [(x, 5, 2)]))
        n += 1
        y -= rng.uniform(150, 200)

    # Touchable scenery far aside.
    y, n = -40.0, 0
    while y > end:
        side = -1 if n % 2 == 0 else 1
        groups.append(group(root, "Scenery%02d" % n, r1(y), [34, 4], [(side * 12, 6, n % 3)]))
        n += 1
        y -= rng.uniform(110, 160)

    fall = -bottom
    markers = [marker("CitySky", r1(-fall * 0.25)), marker("NearGround", r1(-fall * 0.72)),
               marker("AlmostGround", bottom + 4)]
    decor, y, n = [], -60.0, 0
    while y > end:
        decor.append(scenery("Scenery%d" % n, r1(y), rng))
        n += 1
        y -= rng.uniform(100, 140)
    return {
        "name": root,
        "children": [
            {"name": "Groups", "children": groups},
            {"name": "HeightMarkers", "children": markers},
            {"name": "Scenery", "children": decor},
            {"name": "Sky", "children": sky(fall, rng)},
        ],
    }


def coins(root, end, level, rng):
    """Ten coins spread over the fall, further off the middle later on."""
    span = -(end + 30)
    out = []
    for i in range(10):
        cy = -30 - span * (i + rng.uniform(0.2, 0.8)) / 10
        side = 1 if i % 2 == 0 else -1
        cx = side * rng.uniform(3.5 + 2 * level, 5 + 3.5 * level)
        out.append(group(root, "Coin%02d" % i, r1(cy), [34, 4], [(r1(cx), 8, i)]))
    return out


SKY = ["SwayingBird", "SwayingBalloon", "SwayingBird", "FallingKite"]


def sky(fall, rng):
    """Birds, balloons and kites in the upper air, beside the line of the fall."""
    out, y, n = [], -25.0, 0
    while y > -fall * 0.4:
        kind = SKY[n % len(SKY)]
        x = (-1 if n % 2 == 0 else 1) * rng.uniform(2.5, 5)
        out.append({"name": "%s%d" % (kind, n), "template": "templates/levels/scenery/" + kind,
                    "position": [r1(x), r1(y), 0]})
        n += 1
        y -= rng.uniform(45, 70)
    return out


def extra_coins(stage):
    """The coins of a stage whose level another tool makes, as a template of their own."""
    sid = stage["id"]
    root = sid + "Coins"
    groups = coins(root, stage["bottom"] + 90, 1, Lcg(stage["coins"]))
    return {"name": root, "children": [{"name": "Groups", "children": groups}]}


def dictionary(items):
    return {"type": "DictionaryObject", "dict": {"items": [{"key": k, "value": v} for k, v in items]}}


def level_files(stage):
    sid = stage["id"]
    base = "settings/levels/%s/" % sid
    files = {}
    files[base + "FirstCharacters"] = dictionary([(c, FIGURES + c) for c in stage["firsts"]])
    free = FIGURE_FREE if stage["figures"] else FREE
    files[base + "CommonCharacters"] = dictionary([(c, free + c) for c in stage["commons"]])
    files[base + "SpecialCharacters"] = dictionary([(stage["special"], free + stage["special"])])
    obstacles = stage["obstacles"] + (["Nessie"] if stage["creature"] is not None else [])
    files[base + "Obstacles"] = dictionary([(o, OBSTACLES + o) for o in obstacles])
    files[base + "ReplacementTable"] = {
        "type": "ReplacementSettingsTable",
        "CommonCharactersDict": base + "CommonCharacters",
        "SpeciaCharactersDict": base + "SpecialCharacters",
        "ObstaclesDict": base + "Obstacles",
        "ItemsDict": "settings/levels/pickups/Items",
        "OthersDict": "settings/levels/pickups/Hoops",
        "EnvironmentDict": "settings/levels/pickups/Touchables",
        "CollectionDict": "settings/levels/pickups/Collection",
    }
    s0, s1, s2, s3 = stage["rng"]
    settings = {
        "type": "LevelSettings",
        "_repSettingsTable": base + "ReplacementTable",
        "_initialRepSettingsDict": base + "FirstCharacters",
        "_levelRootPrefab": "templates/levels/%s/Root" % sid,
        "_levelEnvironmentBGPrefab": "templates/levels/%s/Background" % sid,
        "_levelOtherPrefabs": [],
        "_slomotionTime": stage["slomo"],
        "_timeToCloseTheMouth": stage["mouth"],
        "_mouthClosingCurve": {"keys": stage["curve"]},
        "_makeEliteReverseDirection": stage["reverse"],
        "_bottomPosition": stage["bottom"],
        "_bottomPositionPrefabs": ["templates/levels/%s/Bottom" % sid],
        "_bgmKey": stage["bgm"],
        "_rngStateIsLocked": True,
        "_rngState": {"s0": s0, "s1": s1, "s2": s2, "s3": s3},
    }
    if stage["spacing"] is not None:
        settings["_overridePhysicsParams"] = True
        settings["_distanceBetweenEachCharacters"] = stage["spacing"]
    files[base + sid] = settings
    tpl = "templates/levels/%s/" % sid
    files[tpl + "Root"] = layout(stage)
    files[tpl + "Bottom"] = {"name": sid + "Bottom",
                             "children": [{"template": "templates/stage/EliteFace", "position": [0, 13, 0]}]}
    return files


def text(obj):
    return json.dumps(obj, indent=1, ensure_ascii=False) + "\n"


def main(argv):
    check = "--check" in argv
    args = [a for a in argv if a != "--check"]
    root = args[0] if args else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
    assets = os.path.join(root, "assets")
    out = {}
    stale = []
    for name in OBSTACLE_ENTRIES:
        path = OBSTACLES + name
        if os.path.exists(os.path.join(assets, path + ".json")):
            continue
        if check:
            stale.append(path)
        else:
            out[path] = {"type": "DefaultReplacementSettings", "displayName": name,
                         "prefab": "templates/levels/obstacles/" + name}
    for stage in STAGES:
        if stage["level"] is not None:
            for path, obj in level_files(stage).items():
                out[path] = obj
        if stage.get("coins"):
            sid = stage["id"]
            tpl = "templates/levels/%s/Coins" % sid
            out[tpl] = extra_coins(stage)
            lpath = "settings/levels/%s/%s" % (sid, sid)
            with open(os.path.join(assets, lpath + ".json"), encoding="utf-8") as f:
                level = json.load(f)
            level["_levelOtherPrefabs"] = [tpl]
            out[lpath] = level
        wpath = "settings/map/waypoints/%s" % stage["id"]
        with open(os.path.join(assets, wpath + ".json"), encoding="utf-8") as f:
            waypoint = json.load(f)
        waypoint["_levelSettings"] = "settings/levels/%s/%s" % (stage["id"], stage["id"])
        waypoint["_scoreAchievements"] = stage["thresholds"]
        out[wpath] = waypoint
    for path, obj in sorted(out.items()):
        file = os.path.join(assets, path + ".json")
        want = text(obj)
        have = None
        if os.path.exists(file):
            with open(file, encoding="utf-8") as f:
                have = f.read()
        if have == want:
            continue
        if check:
            stale.append(path)
        else:
            os.makedirs(os.path.dirname(file), exist_ok=True)
            with open(file, "w", encoding="utf-8") as f:
                f.write(want)
    if stale:
        print("stale, rerun tools/route/make_route_levels.py: " + ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
