#!/usr/bin/env python3
"""The map's content from one table of places: the city picture as tiles, the pins, the route.

Writes, from PLACES below and the drawing rules in this file:
  assets/sprites/map/City_NN.png       the city map, sliced into TILES tiles (row 0 at the bottom)
  assets/scenes/Map_Object.json        the tiles, laid as DefaultMapLocator lays them
  assets/animation/map/Pin.json        the pins' animator (Flag.json: the decorations')
  assets/templates/map/Pin_<ID>.json   one main pin per waypoint, at its place, of its kind
  assets/templates/map/Flag_<ID>.json  a checkpoint's flag decoration
  assets/settings/map/waypoints/*.json each waypoint's pins and its fraction of the route's length

Usage: tools/map/make_map.py [--check] [ROOT]   (--check: fail when a committed file differs)
"""

import json
import math
import os
import struct
import sys
import zlib

# id, kind (0 stage, 1 checkpoint, 2 alt checkpoint, 3 credits), place (x, y) in world units.
PLACES = [
    ("S01", 0, (-10, -20)), ("S02", 0, (-4, -22)), ("S03", 0, (4, -18)), ("CP01", 1, (12, -16)),
    ("S04", 0, (12, -10)), ("S05", 0, (4, -6)), ("S06", 0, (-8, -10)), ("CP02", 2, (-14, 2)),
    ("S07", 0, (-8, 6)), ("S08", 0, (2, 8)), ("S09", 0, (12, 10)), ("CP03", 1, (14, 16)),
    ("S10", 0, (4, 20)), ("END", 3, (-8, 22)),
]

# The map: x from -20 to 20, y from -32 to 32; 24 pixels a unit; 4 x 8 tiles of 10 x 8 units.
LEFT, BOTTOM, WIDTH, HEIGHT, PPU = -20, -32, 40, 64, 24
COLUMNS, ROWS = 4, 8
TILE_W, TILE_H = WIDTH // COLUMNS, HEIGHT // ROWS
W, H = WIDTH * PPU, HEIGHT * PPU

LAND = (236, 229, 214)
BLOCKS = [(222, 214, 200), (228, 219, 204), (214, 207, 194), (226, 212, 196)]
STREET = (250, 248, 244)
AVENUE = (255, 255, 255)
WATER = (150, 198, 222)
SHORE = (122, 176, 206)
PARK = (172, 208, 146)
TREE = (128, 176, 108)
BRIDGE = (206, 204, 200)
AVENUES_X = (-16, -8, 0, 8, 16)
AVENUES_Y = (-24, -16, -8, 8, 16, 24)
PARKS = [(-20, 8, -12, 16), (0, 12, 8, 20), (-4, -20, 4, -14), (8, -32, 20, -26)]
LAKE = ((14, 24), 3.2)  # below the top menu even at the farthest zoom
HARBOUR = (-20, -32, -13, -26.5)  # the basin the harbour landmark's boat lies in


def river_centre(x):
    return -2 + 3 * math.sin(x / 6)


def draw():
    """The whole city as rows of RGBA bytes, top row first."""
    img = [bytearray(bytes(LAND) + b"\xff") * W for _ in range(H)]

    def px(x):
        return int(round((x - LEFT) * PPU))

    def py(y):
        return int(round((BOTTOM + HEIGHT - y) * PPU))

    def rect(x0, y0, x1, y1, colour):
        a, b = max(0, px(x0)), min(W, px(x1))
        top, bottom = max(0, py(y1)), min(H, py(y0))
        if a >= b:
            return
        run = (bytes(colour) + b"\xff") * (b - a)
        for r in range(top, bottom):
            img[r][a * 4:b * 4] = run

    def disc(cx, cy, radius, colour):
        for r in range(max(0, py(cy + radius)), min(H, py(cy - radius) + 1)):
            y = BOTTOM + HEIGHT - (r + 0.5) / PPU
            d = radius * radius - (y - cy) ** 2
            if d <= 0:
                continue
            half = math.sqrt(d)
            a, b = max(0, px(cx - half)), min(W, px(cx + half))
            if a < b:
                img[r][a * 4:b * 4] = (bytes(colour) + b"\xff") * (b - a)

    # Blocks between the streets, each a shade of its own.
    for i, x in enumerate(range(LEFT, LEFT + WIDTH, 2)):
        for j, y in enumerate(range(BOTTOM, BOTTOM + HEIGHT, 2)):
            rect(x + 0.15, y + 0.15, x + 1.85, y + 1.85, BLOCKS[(i * 7 + j * 3 + i * j) % len(BLOCKS)])
    for x0, y0, x1, y1 in PARKS:
        rect(x0 + 0.3, y0 + 0.3, x1 - 0.3, y1 - 0.3, PARK)
        for k in range(int((x1 - x0) * (y1 - y0) / 4)):
            tx = x0 + 0.8 + ((k * 0.618034) % 1) * (x1 - x0 - 1.6)
            ty = y0 + 0.8 + ((k * 0.754878 + 0.3) % 1) * (y1 - y0 - 1.6)
            disc(tx, ty, 0.4, TREE)
    # Streets every 2 units, avenues every 8.
    for x in range(LEFT, LEFT + WIDTH + 1, 2):
        rect(x - 0.15, BOTTOM, x + 0.15, BOTTOM + HEIGHT, STREET)
    for y in range(BOTTOM, BOTTOM + HEIGHT + 1, 2):
        rect(LEFT, y - 0.15, LEFT + WIDTH, y + 0.15, STREET)
    for x in AVENUES_X:
        rect(x - 0.35, BOTTOM, x + 0.35, BOTTOM + HEIGHT, AVENUE)
    for y in AVENUES_Y:
        rect(LEFT, y - 0.35, LEFT + WIDTH, y + 0.35, AVENUE)
    # The river, its shores, the lake, then the bridges of the avenues across it.
    for c in range(W):
        x = LEFT + (c + 0.5) / PPU
        centre = river_centre(x)
        for half, colour in ((2.3, SHORE), (2.0, WATER)):
            top, bottom = max(0, py(centre + half)), min(H, py(centre - half))
            for r in range(top, bottom):
                img[r][c * 4:c * 4 + 4] = bytes(colour) + b"\xff"
    x0, y0, x1, y1 = HARBOUR
    rect(x0, y0, x1 + 0.3, y1 + 0.3, SHORE)
    rect(x0, y0, x1, y1, WATER)
    disc(LAKE[0][0], LAKE[0][1], LAKE[1] + 0.3, SHORE)
    disc(LAKE[0][0], LAKE[0][1], LAKE[1], WATER)
    for x in AVENUES_X:
        centre = river_centre(x)
        rect(x - 0.45, centre - 2.5, x + 0.45, centre + 2.5, BRIDGE)
    return img


def png(width, height, rows):
    raw = b"".join(b"\x00" + bytes(r) for r in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def png_pixels(data):
    """The RGBA rows of a PNG this tool wrote (filter 0 rows), or None."""
    try:
        pos, idat, width = 8, b"", 0
        while pos < len(data):
            (n,) = struct.unpack(">I", data[pos:pos + 4])
            kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + n]
            if kind == b"IHDR":
                width = struct.unpack(">I", body[:4])[0]
            elif kind == b"IDAT":
                idat += body
            pos += 12 + n
        raw = zlib.decompress(idat)
        stride = width * 4 + 1
        return [raw[i + 1:i + stride] for i in range(0, len(raw), stride)]
    except Exception:  # noqa: BLE001 - any damage counts as stale
        return None


def tiles(img):
    """Tile index c + COLUMNS * r (row 0 at the bottom) -> its rows."""
    out = []
    tw, th = TILE_W * PPU, TILE_H * PPU
    for r in range(ROWS):
        for c in range(COLUMNS):
            top = H - (r + 1) * th
            out.append([img[top + k][c * tw * 4:(c + 1) * tw * 4] for k in range(th)])
    return out


def colour(rgb, a=1.0):
    return [round(rgb[0] / 255, 3), round(rgb[1] / 255, 3), round(rgb[2] / 255, 3), a]


def shape(name, kind, size, rgb, order, position=(0, 0), a=1.0, active=True, corner=0):
    o = {"name": name, "position": [position[0], position[1], 0],
         "components": [{"type": "SpriteRenderer", "_shape": kind, "_size": list(size), "_color": colour(rgb, a),
                         "_sortingOrder": order, "_cornerRadius": corner}]}
    if not active:
        o["active"] = False
    return o


def clip(length, curves, loop=False):
    return {"length": length, "loop": loop, "curves": curves}


def curve(path, prop, keys):
    return {"path": path, "property": prop, "curve": {"keys": keys}}


def scale_curves(path, keys):
    return [curve(path, "scale.x", keys), curve(path, "scale.y", keys)]


def pin_controller():
    any_on = lambda to, conds: {"to": to, "duration": 0, "conditions": conds}  # noqa: E731
    trig = lambda p: {"parameter": p, "mode": "If"}  # noqa: E731
    base = {"name": "Base", "defaultState": "Shown",
            "states": [{"name": "Shown", "clip": clip(0.1, scale_curves("", [[0, 1]]))},
                       {"name": "Pop", "clip": clip(0.25, scale_curves("", [[0, 0], [0.15, 1.2], [0.25, 1]]))},
                       {"name": "Gone", "clip": clip(0.2, scale_curves("", [[0, 1], [0.2, 0]]))}],
            "transitions": [{"from": "Pop", "to": "Shown", "hasExitTime": True, "exitTime": 1, "duration": 0}],
            "anyStateTransitions": [any_on("Pop", [trig("Show")]), any_on("Gone", [trig("Hide")])]}
    stars = {"name": "Stars", "defaultState": "Stars0", "states": [], "anyStateTransitions": []}
    for n in range(4):
        stars["states"].append({"name": "Stars%d" % n, "clip": clip(0.1, [
            curve("Body/Star%d" % (k + 1), "active", [[0, 1 if k < n else 0]]) for k in range(3)])})
        stars["anyStateTransitions"].append(any_on("Stars%d" % n, [
            trig("Star_Get"), {"parameter": "Star", "mode": "Equals", "threshold": n}]))
    flag = lambda name, param, path: {  # noqa: E731
        "name": name, "defaultState": "Off",
        "states": [{"name": "Off", "clip": clip(0.1, [curve(path, "active", [[0, 0]])])},
                   {"name": "On", "clip": clip(1, [curve(path, "active", [[0, 1]])] +
                                               scale_curves(path, [[0, 1], [0.5, 1.25], [1, 1]]), True)}],
        "transitions": [{"from": "Off", "to": "On", "duration": 0, "conditions": [{"parameter": param, "mode": "If"}]},
                        {"from": "On", "to": "Off", "duration": 0,
                         "conditions": [{"parameter": param, "mode": "IfNot"}]}]}
    # Far off, the marker and its number grow together, so the number stays readable.
    zoom = {"name": "Zoom", "defaultState": "Near",
            "states": [{"name": "Near", "clip": clip(0.1, scale_curves("Body", [[0, 1]]) + scale_curves("Face", [[0, 1]]))},
                       {"name": "Far", "clip": clip(0.1, scale_curves("Body", [[0, 1.9]]) +
                                                    scale_curves("Face", [[0, 1.9]]))}],
            "transitions": [{"from": "Near", "to": "Far", "duration": 0.25,
                             "conditions": [{"parameter": "Zoom", "mode": "Greater", "threshold": 0.5}]},
                            {"from": "Far", "to": "Near", "duration": 0.25,
                             "conditions": [{"parameter": "Zoom", "mode": "Less", "threshold": 0.5}]}]}
    return {"parameters": [{"name": "Show", "type": "Trigger"}, {"name": "Hide", "type": "Trigger"},
                           {"name": "Star_Get", "type": "Trigger"}, {"name": "Zoom", "type": "Float"},
                           {"name": "Star", "type": "Int"}, {"name": "Coin_Comp", "type": "Bool"},
                           {"name": "StagePinEffect", "type": "Bool"}],
            "layers": [base, stars, flag("Coin", "Coin_Comp", "Body/Coin"),
                       flag("Badge", "StagePinEffect", "Body/Badge"), zoom]}


def flag_controller():
    """The decorations' animator: show, hide and zoom only (a flag has no texts)."""
    pins = pin_controller()
    pins["parameters"] = [p for p in pins["parameters"] if p["name"] in ("Show", "Hide", "Zoom")]
    pins["layers"] = [pins["layers"][0], pins["layers"][-1]]
    for state in pins["layers"][-1]["states"]:
        state["clip"]["curves"] = [c for c in state["clip"]["curves"] if c["path"] == "Body"]
    return pins


KIND_COLOURS = {0: (236, 112, 52), 1: (52, 108, 208), 2: (32, 150, 150), 3: (150, 70, 170)}


def pin(wid, kind, place, number):
    body = [shape("Shadow", 3, (1.7, 1.7), (40, 40, 50), 20, (0.08, -0.12), 0.3),
            shape("Ring", 3, (1.9, 1.9), (255, 255, 255), 21),
            shape("Marker", 3 if kind == 0 else 2, (1.5, 1.5), KIND_COLOURS[kind], 22, corner=0.35),
            shape("Badge", 3, (2.4, 2.4), (255, 214, 64), 19, a=0.85, active=False)]
    # Every pin carries the parts its animator drives; only a stage's record turns them on.
    for k in range(3):
        body.append(shape("Star%d" % (k + 1), 3, (0.5, 0.5), (255, 200, 40), 24,
                          ((k - 1) * 0.55, 1.15 + (0.12 if k == 1 else 0)), active=False))
    body.append(shape("Coin", 3, (0.55, 0.55), (240, 180, 30), 24, (0.8, -0.7), active=False))
    # Texts are laid out in canvas units: a hundredth of a world unit here.
    label = {"name": "Label", "scale": [0.01, 0.01, 1], "components": [
        {"type": "RectTransform", "_sizeDelta": [160, 100]},
        {"type": "Text", "_text": {0: str(number), 3: "END"}.get(kind, ""), "_font": "fonts/NotoSans-Bold",
         "_fontSize": 48 if kind == 3 else 70, "_color": [1, 1, 1, 1], "_alignment": 4, "_raycastTarget": False}]}
    texts = [label]
    viewer = {"type": "MapWaypointViewer", "rootViewer": "./Root", "animator": "./Root", "label": "./Root/Face/Label"}
    if kind == 1:
        texts.append({"name": "Count", "scale": [0.01, 0.01, 1], "components": [
            {"type": "RectTransform", "_sizeDelta": [160, 100]},
            {"type": "Text", "_text": "", "_font": "fonts/NotoSans-Bold", "_fontSize": 65, "_color": [1, 1, 1, 1],
             "_alignment": 4, "_raycastTarget": False}]})
        viewer["starCountLabel"] = "./Root/Face/Count"
    face = {"name": "Face", "components": [
        {"type": "RectTransform", "_anchorMin": [0, 0], "_anchorMax": [1, 1], "_sizeDelta": [0, 0]}], "children": texts}
    children = [{"name": "Body", "children": body}, face]
    root = {"name": "Root", "components": [
        {"type": "RectTransform", "_anchorMin": [0, 0], "_anchorMax": [1, 1], "_sizeDelta": [0, 0]},
        {"type": "Animator", "_controller": "animation/map/Pin"}], "children": children}
    return {"name": "Pin " + wid, "position": [place[0], place[1], 0], "components": [
        {"type": "RectTransform", "_sizeDelta": [2.2, 2.2]},
        {"type": "Canvas", "_renderMode": 2, "_sortingOrder": 30},
        {"type": "Image", "_color": [1, 1, 1, 0], "_raycastTarget": True},
        {"type": "Button", "_targetGraphic": "."},
        {"type": "PlayOnClick", "_button": ".", "_soundKey": "Button Click"},
        {"type": "MapWaypoint", "viewer": ".", "observer": "."}, viewer,
        {"type": "MapWaypointObserver", "actioinTrigger": "."}], "children": [root]}


def flag(wid, place):
    pole = [shape("Pole", 1, (0.12, 1.4), (90, 80, 70), 18, (0, 0.7)),
            shape("Cloth", 4, (1, 1), (220, 60, 60), 18, (0, 0))]
    pole[1]["components"][0]["_points"] = [[0.06, 1.4], [0.8, 1.15], [0.06, 0.9]]
    return {"name": "Flag " + wid, "position": [place[0] + 1.3, place[1] + 0.4, 0], "components": [
        {"type": "MapWaypoint", "viewer": ".", "observer": "."},
        {"type": "SimpleMapWaypointViewer", "rootViewer": "./Root", "animator": "./Root"},
        {"type": "BaseMapWaypointObserver"}],
        "children": [{"name": "Root", "components": [{"type": "Animator", "_controller": "animation/map/Flag"}],
                      "children": [{"name": "Body", "children": pole}]}]}


def route_fractions():
    points = [p for _, _, p in PLACES]
    lengths = [0.0]
    for a, b in zip(points, points[1:]):
        lengths.append(lengths[-1] + math.dist(a, b))
    return [round(l / lengths[-1], 4) for l in lengths]


def tile_sprite(i):
    return {"texture": "sprites/map/City_%02d" % i, "pixelsPerUnit": PPU}


def map_object():
    tiles_json = []
    renderers = []
    for r in range(ROWS):
        for c in range(COLUMNS):
            i = c + COLUMNS * r
            name = "Tile [%02d,%02d]" % (c, r)
            tiles_json.append({"name": name, "position": [TILE_W * c, TILE_H * r, 0], "components": [
                {"type": "SpriteRenderer", "_sprite": tile_sprite(i), "_sortingOrder": -100}]})
            renderers.append("City Map/" + name)
    locator = {"type": "DefaultMapLocator", "Grid": {"columns": COLUMNS, "rows": ROWS}, "GridSize": [TILE_W, TILE_H],
               "MappingSprites": [tile_sprite(i) for i in range(COLUMNS * ROWS)],
               "renderers": renderers}
    return {"objects": [{"name": "City Map", "position": [LEFT + TILE_W / 2, BOTTOM + TILE_H / 2, 0],
                         "components": [locator], "children": tiles_json}]}


def text(obj):
    return json.dumps(obj, indent=1, ensure_ascii=False) + "\n"


def outputs(root):
    files = {}
    for i, t in enumerate(tiles(draw())):
        files["assets/sprites/map/City_%02d.png" % i] = ("png", t)
    files["assets/scenes/Map_Object.json"] = text(map_object())
    files["assets/animation/map/Pin.json"] = text(pin_controller())
    files["assets/animation/map/Flag.json"] = text(flag_controller())
    fractions = route_fractions()
    stage_number = 0
    for (wid, kind, place), fraction in zip(PLACES, fractions):
        if kind == 0:
            stage_number += 1
        files["assets/templates/map/Pin_%s.json" % wid] = text(pin(wid, kind, place, stage_number))
        path = os.path.join(root, "assets/settings/map/waypoints/%s.json" % wid)
        with open(path, encoding="utf-8") as f:
            waypoint = json.load(f)
        waypoint["_pathPosition"] = fraction
        waypoint["_mainWaypoint"] = "templates/map/Pin_" + wid
        if kind in (1, 2):
            files["assets/templates/map/Flag_%s.json" % wid] = text(flag(wid, place))
            waypoint["_subWaypoints"] = ["templates/map/Flag_" + wid]
        files["assets/settings/map/waypoints/%s.json" % wid] = text(waypoint)
    return files


def main(argv):
    check = "--check" in argv
    rest = [a for a in argv if a != "--check"]
    root = rest[0] if rest else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
    stale = []
    for rel, content in sorted(outputs(root).items()):
        path = os.path.join(root, rel)
        if isinstance(content, tuple):
            rows = content[1]
            if check:
                try:
                    with open(path, "rb") as f:
                        same = png_pixels(f.read()) == [bytes(r) for r in rows]
                except OSError:
                    same = False
                if not same:
                    stale.append(rel)
                continue
            data = png(len(rows[0]) // 4, len(rows), rows)
        else:
            if check:
                try:
                    with open(path, encoding="utf-8") as f:
                        if f.read() != content:
                            stale.append(rel)
                except OSError:
                    stale.append(rel)
                continue
            data = content.encode("utf-8")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
    if stale:
        print("stale map content (run tools/map/make_map.py):\n  " + "\n  ".join(stale))
        return 1
    print("map content %s" % ("up to date" if check else "written"))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
