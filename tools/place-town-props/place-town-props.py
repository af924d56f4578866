#!/usr/bin/env python3
"""Places the town's breakable props, their coins, the explosives and the HUD money counter.

Idempotent: every object it writes carries an id in PROPS_IDS and is removed and written again on each run, and
the references it adds to shared lists (the scene's installers) are added once. Run from anywhere; it edits
content/ in place in the files' own format (json.dumps with indent=1, scenes ending in a newline).
"""

import json
import os
import struct
import sys
import zlib

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SCENE = os.path.join(ROOT, "content", "scenes", "NonVrBlocking_04 Logic.json")
PROPS_IDS = range(44000, 45000)

INSTALLERS_ID = 9002
POOLS_ID = 9003
PATHFINDING_ID = 9710
SAFE_AREA_ID = 25011

LAYER_DEFAULT, LAYER_GROUND, LAYER_PICKUP, LAYER_CHARACTER, LAYER_MONEY = 0, 6, 9, 10, 13
COIN_COUNT = 16


def ref(object_id, component=None):
    r = {"ref": object_id}
    if component:
        r["component"] = component
    return r


def mesh(object_id, name, primitive, material, position=(0, 0, 0), scale=(1, 1, 1), rotation=None, layer=0):
    transform = {"position": list(position), "scale": list(scale)}
    if rotation:
        transform["rotation"] = list(rotation)
    return {"id": object_id, "name": name, "layer": layer, "transform": transform,
            "components": [{"type": "MeshFilter", "primitive": primitive},
                           {"type": "MeshRenderer", "materials": [material]}]}


def piece(object_id, name, size, position, material, mass=1.0, obstacle=False):
    """A loose piece of a breakable: its own body and collider, and a mesh child the size of it."""
    components = [{"type": "Rigidbody", "mass": mass, "isKinematic": True, "useGravity": False},
                  {"type": "BoxCollider", "size": list(size)}]
    if obstacle:
        # Debris that lands in the street blocks paths where it lies.
        components.append({"type": "BreakableObstacle", "renderer": ref(object_id + 1, "MeshRenderer"),
                           "sizeOffset": [0.8, 0, 0.8]})
    return {"id": object_id, "name": name, "layer": LAYER_DEFAULT, "transform": {"position": list(position)},
            "components": components,
            "children": [mesh(object_id + 1, "Mesh", "Cube", material, scale=size)]}


def breakable(object_id, name, position, kind, collider_size, collider_center, whole, pieces, money, wanted=None,
              rigidbody=None, break_mask=1 << LAYER_PICKUP, obstacle_renderer=None, from_collision=True):
    components = []
    if rigidbody:
        components.append({"type": "Rigidbody", "mass": rigidbody})
    components += [
        {"type": "BoxCollider", "size": list(collider_size), "center": list(collider_center)},
        {"type": "QESReceiver", "_events": ["ExplosionEventMessage"]},
        {"type": "Breakable", "_partsOfBreakable": [ref(p["id"], "Rigidbody") for p in pieces],
         "_vfxSpawnPoint": ref(object_id, "Transform"), "_eventReceiver": ref(object_id, "QESReceiver"),
         "_breakableType": kind, "_canBreakAgainstMask": break_mask, "_canBeBrokenFromCollision": from_collision},
        {"type": "BreakableMoneySpawner", "_breakable": ref(object_id, "Breakable"), "_minMaxSum": money[0],
         "_minMaxQuantity": money[1], "_spawnCenter": ref(object_id, "Transform")},
    ]
    if rigidbody:
        next(c for c in components if c["type"] == "Breakable")["_rigidbody"] = ref(object_id, "Rigidbody")
    if wanted is not None:
        components.append({"type": "BreakableRaiseWantedLevel", "_breakable": ref(object_id, "Breakable"),
                           "_value": wanted})
    if obstacle_renderer is not None:
        components.append({"type": "BreakableObstacle", "breakable": ref(object_id, "Breakable"),
                           "renderer": ref(obstacle_renderer, "MeshRenderer"), "sizeOffset": [0.8, 0, 0.8]})
    return {"id": object_id, "name": name, "layer": LAYER_DEFAULT, "transform": {"position": list(position)},
            "components": components, "children": whole + pieces}


def bench(base, name, position):
    """A street bench: bolted down, it takes an explosion or a shot to break it."""
    whole = {"id": base + 1, "name": "Whole", "children": [
        mesh(base + 2, "Seat", "Cube", "materials/Wood", (0, 0.45, 0), (1.6, 0.08, 0.45)),
        mesh(base + 3, "Back", "Cube", "materials/Wood", (0, 0.75, 0.2), (1.6, 0.35, 0.06)),
        mesh(base + 4, "LegLeft", "Cube", "materials/MetalGrey", (-0.7, 0.2, 0), (0.08, 0.4, 0.4)),
        mesh(base + 5, "LegRight", "Cube", "materials/MetalGrey", (0.7, 0.2, 0), (0.08, 0.4, 0.4))]}
    pieces = [piece(base + 10, "SeatPlankFront", (1.6, 0.08, 0.22), (0, 0.45, -0.11), "materials/Wood"),
              piece(base + 12, "SeatPlankBack", (1.6, 0.08, 0.22), (0, 0.45, 0.11), "materials/Wood"),
              piece(base + 14, "BackPlank", (1.6, 0.35, 0.06), (0, 0.75, 0.2), "materials/Wood"),
              piece(base + 16, "LegLeft", (0.08, 0.4, 0.4), (-0.7, 0.2, 0), "materials/MetalGrey", 3.0),
              piece(base + 18, "LegRight", (0.08, 0.4, 0.4), (0.7, 0.2, 0), "materials/MetalGrey", 3.0)]
    return breakable(base, name, position, "Wood", (1.6, 0.95, 0.5), (0, 0.475, 0), [whole], pieces,
                     ([10, 20], [3, 5]), wanted=0.5, obstacle_renderer=base + 2, from_collision=False)


def crate(base, name, position):
    whole = mesh(base + 1, "Whole", "Cube", "materials/Wood", scale=(0.7, 0.7, 0.7))
    pieces = [piece(base + 10 + 2 * i, "Plank_%d" % i, size, offset, "materials/Wood", 0.5, obstacle=True)
              for i, (size, offset) in enumerate([((0.7, 0.7, 0.06), (0, 0, -0.32)), ((0.7, 0.7, 0.06), (0, 0, 0.32)),
                                                  ((0.06, 0.7, 0.58), (-0.32, 0, 0)),
                                                  ((0.06, 0.7, 0.58), (0.32, 0, 0))])]
    return breakable(base, name, position, "Wood", (0.7, 0.7, 0.7), (0, 0, 0), [whole], pieces, ([5, 10], [2, 3]),
                     rigidbody=4, obstacle_renderer=base + 1)


def window(base, name, position):
    whole = {"id": base + 1, "name": "Whole", "children": [
        mesh(base + 2, "Frame", "Cube", "materials/Wood", (0, 0, 0.03), (1.5, 1.3, 0.04)),
        mesh(base + 3, "Pane", "Cube", "materials/Glass", (0, 0, 0), (1.4, 1.2, 0.02))]}
    pieces = [piece(base + 10 + 2 * i, "Shard_%d" % i, (0.7, 0.6, 0.02), (x, y, 0), "materials/Glass", 0.3)
              for i, (x, y) in enumerate([(-0.35, -0.3), (0.35, -0.3), (-0.35, 0.3), (0.35, 0.3)])]
    return breakable(base, name, position, "Glass", (1.5, 1.3, 0.06), (0, 0, 0), [whole], pieces, ([3, 8], [1, 2]),
                     wanted=1.0, break_mask=(1 << LAYER_PICKUP) | (1 << LAYER_CHARACTER))


def coin(index):
    object_id = 44100 + index
    visual, mesh_id, area = 44200 + index, 44250 + index, 44300 + index
    return {"id": object_id, "name": "Coin", "active": False, "layer": LAYER_MONEY,
            "components": [
                {"type": "Rigidbody", "mass": 0.05, "angularDrag": 2},
                {"type": "SphereCollider", "radius": 0.12},
                {"type": "MoneyPickup", "_rb": ref(object_id, "Rigidbody"), "_visualRoot": ref(visual, "Transform"),
                 "_checkArea": ref(area, "DistanceCheckArea"), "_playerAgentType": "Player",
                 "_attractionSpeed": 6, "_minDistance": 0.5, "_minAngleToBeginCollect": 60}],
            "children": [
                {"id": visual, "name": "Visual", "layer": LAYER_MONEY, "children": [
                    mesh(mesh_id, "Mesh", "Cylinder", "materials/Coin", scale=(0.3, 0.015, 0.3), rotation=(90, 0, 0),
                         layer=LAYER_MONEY)]},
                {"id": area, "name": "Area", "transform": {"scale": [5, 5, 5]},
                 "components": [{"type": "DistanceCheckArea", "AreaFormType": "Sphere", "AreaFunction": "None",
                                 "AreaZoneType": "None"}]}]}


def coin_pool():
    coins = [coin(i) for i in range(COIN_COUNT)]
    return {"id": 44090, "name": "MoneyObjectPool",
            "components": [{"type": "MoneyObjectPool",
                            "_moneyPickups": [ref(c["id"], "MoneyPickup") for c in coins]}],
            "children": coins}


def explosive(object_id, name, kind, position, size, material, fields):
    return {"id": object_id, "name": name, "layer": LAYER_PICKUP, "tag": "HitSource",
            "transform": {"position": list(position)},
            "components": [
                {"type": "Rigidbody", "mass": 0.4, "angularDrag": 0.5},
                {"type": "BoxCollider", "size": list(size)},
                {"type": "Pickup", "IsAttractable": True, "GrabScale": 1.0, "_hitImpulseThreshold": 1,
                 "_hitFeedbackFactor": 0.2},
                {"type": "GripCollider"},
                dict({"type": kind, "_pickup": ref(object_id, "Pickup")}, **fields)],
            "children": [mesh(object_id + 1, "Mesh", "Cube", material, scale=size, layer=LAYER_PICKUP)]}


def explosives():
    blast_mask = (1 << LAYER_DEFAULT) | (1 << LAYER_GROUND) | (1 << LAYER_PICKUP) | (1 << LAYER_CHARACTER)
    sticks = []
    for i, x in enumerate([1.2, 1.6]):
        base = 44500 + 10 * i
        stick = explosive(base, "Dynamite_%d" % i, "Dynamite", (x, 0.1, -31.2), (0.08, 0.08, 0.3),
                          "materials/RoofRed", {"_duration": 3, "_fuseRenderer": ref(base + 2, "MeshRenderer"),
                                                "_flameFx": ref(base + 3, "Transform"),
                                                "_startEndFlamePoints": [ref(base + 4, "Transform"),
                                                                         ref(base + 5, "Transform")]})
        stick["children"] += [
            mesh(base + 2, "Fuse", "Cylinder", "materials/MetalGrey", (0, 0, 0.2), (0.015, 0.05, 0.015), (90, 0, 0),
                 LAYER_PICKUP),
            {"id": base + 3, "name": "Flame", "active": False, "transform": {"position": [0, 0, 0.25]},
             "children": [mesh(base + 6, "Glow", "Sphere", "materials/ConeOrange", scale=(0.04, 0.04, 0.04),
                               layer=LAYER_PICKUP)]},
            {"id": base + 4, "name": "FuseStart", "transform": {"position": [0, 0, 0.25]}},
            {"id": base + 5, "name": "FuseEnd", "transform": {"position": [0, 0, 0.15]}}]
        sticks.append(stick)
    grenades = []
    for i, x in enumerate([-1.2, -1.6]):
        base = 44540 + 10 * i
        grenade = explosive(base, "Grenade_%d" % i, "Grenade", (x, 0.1, -31.5), (0.12, 0.16, 0.12),
                            "materials/TreeLeaves", {"_explosionActivationMask": blast_mask,
                                                     "_pin": ref(base + 2, "Transform")})
        grenade["children"].append(mesh(base + 2, "Pin", "Cube", "materials/MetalGrey", (0.05, 0.1, 0),
                                        (0.02, 0.04, 0.02), layer=LAYER_PICKUP))
        grenades.append(grenade)
    mine = explosive(44580, "LandMine_0", "LandMine", (1.2, 0.05, -33.2), (0.3, 0.06, 0.3), "materials/MetalGrey",
                     {"_layerMask": 1 << LAYER_CHARACTER, "_detectionRadius": 1.5})
    return {"id": 44490, "name": "Explosives", "children": sticks + grenades + [mine]}


def money_counter():
    icons = [{"id": 44910 + i, "name": "CoinIcon_%d" % i, "layer": 5,
              "components": [{"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
                              "sizeDelta": [36, 36]},
                             {"type": "Image", "sprite": "ui/sprites/Coin", "raycastTarget": False}]}
             for i in range(5)]
    counter = {"id": 44900, "name": "MoneyCounter", "layer": 5,
               "components": [
                   {"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "sizeDelta": [200, 44],
                    "anchoredPosition": [-130, -102]},
                   {"type": "Image", "sprite": "ui/sprites/RoundedPanel", "imageType": "Sliced",
                    "color": [0, 0, 0, 0.45]},
                   {"type": "MoneyCounter", "_moneyCounter": ref(44901, "Text"), "canvasRect": ref(SAFE_AREA_ID, "RectTransform"),
                    "moneyIcons": [ref(i["id"], "Image") for i in icons],
                    "moneyTransforms": [ref(i["id"], "RectTransform") for i in icons],
                    "endPoint": ref(44902, "RectTransform"), "flyTime": 0.6}],
               "children": [
                   {"id": 44901, "name": "Label", "layer": 5,
                    "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                                    "sizeDelta": [0, 0]},
                                   {"type": "Text", "text": "<sprite=0>0", "font": "fonts/DejaVuSans", "fontSize": 28,
                                    "alignment": "MiddleCenter", "color": "#FFFFFF", "raycastTarget": False,
                                    "sprites": ["ui/sprites/Coin"]}]},
                   {"id": 44902, "name": "CoinEnd", "layer": 5,
                    "components": [{"type": "RectTransform", "anchorMin": [0, 0.5], "anchorMax": [0, 0.5],
                                    "sizeDelta": [30, 30], "anchoredPosition": [24, 0]}]}]}
    return counter, icons


def walk(objects):
    for o in objects:
        yield o
        yield from walk(o.get("children", []))


def find(objects, object_id):
    return next(o for o in walk(objects) if o.get("id") == object_id)


def strip_props(objects):
    kept = [o for o in objects if o.get("id") not in PROPS_IDS]
    for o in kept:
        if "children" in o:
            o["children"] = strip_props(o["children"])
    return kept


def component(node, type_name):
    return next((c for c in node.get("components", []) if c["type"] == type_name), None)


def place_scene():
    with open(SCENE, encoding="utf-8") as f:
        scene = json.load(f)
    objects = strip_props(scene["objects"])

    installers = find(objects, INSTALLERS_ID)
    installers["components"] = [c for c in installers["components"] if c["type"] != "GlobalGraphCutterInstaller"]
    installers["components"].append({"type": "GlobalGraphCutterInstaller", "_pathFinding":
                                     ref(PATHFINDING_ID, "PathFindingService"), "_graphIndex": 0})
    context = component(objects[0], "SceneContext")
    cutter = ref(INSTALLERS_ID, "GlobalGraphCutterInstaller")
    if cutter not in context["installers"]:
        context["installers"].append(cutter)

    find(objects, POOLS_ID).setdefault("children", []).append(coin_pool())
    counter, icons = money_counter()
    find(objects, SAFE_AREA_ID).setdefault("children", []).append(counter)
    find(objects, SAFE_AREA_ID)["children"].extend(icons)

    props = {"id": 44001, "name": "Breakables", "children": [
        bench(44010, "Bench_0", (-5.5, 0, -27)),
        bench(44040, "Bench_1", (10, 0, -12)),
        crate(44070, "BreakableCrate_0", (-6, 0.35, -24)),
        window(44400, "ShopWindow_0", (-9, 1.25, -32.8))]}
    objects.append(props)
    objects.append(explosives())
    scene["objects"] = objects
    with open(SCENE, "w", encoding="utf-8") as f:
        f.write(json.dumps(scene, indent=1) + "\n")


def add_money_drop():
    """Knocked-out pedestrians spill coins: every pedestrian template carries the money drop."""
    names = ["Pedestrian", "WalkingPedestrian", "PooledPedestrian"] + ["IdlePedestrian" + k for k in
                                                                        ["Standing", "Sitting", "Talking", "Any",
                                                                         "IceCream", "Phone", "Camera"]]
    for name in names:
        path = os.path.join(ROOT, "content", "templates", name + ".json")
        if not os.path.exists(path):
            continue
        with open(path, encoding="utf-8") as f:
            text = f.read()
        doc = json.loads(text)
        root = doc["objects"][0]
        if component(root, "MoneyDropModule") is None:
            root["components"].append({"type": "MoneyDropModule"})
        ending = "\n" if text.endswith("\n") else ""
        with open(path, "w", encoding="utf-8") as f:
            f.write(json.dumps(doc, indent=1) + ending)


def png(width, height, pixel):
    rows = b"".join(b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def coin_assets():
    def pixel(x, y):
        d = ((x - 31.5) ** 2 + (y - 31.5) ** 2) ** 0.5
        if d > 31:
            return (0, 0, 0, 0)
        if d > 26:
            return (196, 140, 24, 255)
        return (246, 196, 52, 255)

    with open(os.path.join(ROOT, "content", "ui", "textures", "Coin.png"), "wb") as f:
        f.write(png(64, 64, pixel))
    assets = {
        os.path.join("ui", "sprites", "Coin.json"): {"texture": "ui/textures/Coin.png", "pixelsPerUnit": 100},
        os.path.join("materials", "Coin.json"): {"shader": "Lit", "properties": {"_BaseColor": [0.96, 0.77, 0.2, 1.0]}},
        os.path.join("materials", "Glass.json"): {"shader": "Lit", "properties": {"_BaseColor": [0.62, 0.8, 0.9, 1.0]}},
    }
    for path, value in assets.items():
        with open(os.path.join(ROOT, "content", path), "w", encoding="utf-8") as f:
            f.write(json.dumps(value, indent=1) + "\n")


def add_money_layer():
    """Coins lie on a layer of their own that the bird and the people pass through, so a coin under a
    knocked-out pedestrian does not keep its ragdoll from settling."""
    path = os.path.join(ROOT, "content", "physics", "Layers.json")
    with open(path, encoding="utf-8") as f:
        text = f.read()
    layers = json.loads(text)
    names = layers["layers"]
    while len(names) <= LAYER_MONEY:
        names.append("")
    if names[LAYER_MONEY] not in ("", "Money"):
        raise SystemExit("layer %d is taken by %s" % (LAYER_MONEY, names[LAYER_MONEY]))
    names[LAYER_MONEY] = "Money"
    for other in ("Player", "Hand", "Character"):
        if ["Money", other] not in layers["ignoredPairs"]:
            layers["ignoredPairs"].append(["Money", other])
    # The file is laid out by hand: layer names on two lines, then the pairs.
    pairs = ", ".join(json.dumps(p) for p in layers["ignoredPairs"])
    half = 6
    text = ('{\n  "layers": [\n    ' + ", ".join(json.dumps(n) for n in names[:half]) + ",\n    " +
            ", ".join(json.dumps(n) for n in names[half:]) + '\n  ],\n  "ignoredPairs": [' + pairs + "]\n}\n")
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def main():
    add_money_layer()
    coin_assets()
    add_money_drop()
    place_scene()
    return 0


if __name__ == "__main__":
    sys.exit(main())
