#!/usr/bin/env python3
"""Places the hub and its neighbours on the open ground west of the town: the hub (a walled pavilion with curtains at
its way in, a bird cage with its key and the pigeon whose quest is to free the bird, a rate-us sign), the gun shop with four pedestals north of it, a pond with
three ducks south of it, and between them the eggs, bowling pins, a balloon, a food cart, two mailboxes with their
letters and a poster; and the rate-us pop-up canvas with its service, whose installer joins the scene context's list.
Writes the curtains' and the hatching egg's meshes (each with one blend shape), and adds the zone, agent and socket
kinds they need to the enums.

Idempotent: every object it writes carries an id in HUB_IDS and is removed and written again on each run; the
installer reference and the enum entries are added once. Run after the other placement scripts. Run from anywhere;
it edits content/ in place in the files' own format.
"""

import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scenedata"))
from scenedata import CONTENT, TOWN_SCENE, find, read, ref, strip, write  # noqa: E402

HUB_IDS = range(100000, 105000)
SCENE_CONTEXT_ID = 1

# Layers (content/physics/Layers.json).
GROUND, HAND, PICKUP, UI = 6, 8, 9, 5
PLAYER_AGENT = "Player"

HUB = (-110.0, 0.0, -30.0)
SHOP = (-100.0, 0.0, -14.0)
POND = (-100.0, 0.0, -48.0)
PROPS = (-96.0, 0.0, -33.0)

GUN_SHOP_WEAPONS = [("Revolver", 2), ("AK", 5), ("SMG", 6), ("Shotgun", 9)]
SPIN_COSTS = [100, 250, 500, 1000]


def mesh(name, size, material, position=(0, 0, 0), layer=None, primitive="Cube", collider=False, **extra):
    node = {"name": name, "transform": {"position": list(position), "scale": list(size)},
            "components": [{"type": "MeshFilter", "primitive": primitive},
                           {"type": "MeshRenderer", "materials": [material]}]}
    if collider:
        node["components"].append({"type": "BoxCollider", "size": [1, 1, 1]})
    if layer is not None:
        node["layer"] = layer
    node.update(extra)
    return node


def particles(object_id, name, position, colour, count, looping=False, active=False, rate=0):
    """A burst (or a steady trickle) of small particles."""
    node = {"id": object_id, "name": name, "transform": {"position": list(position)},
            "components": [{"type": "ParticleSystem", "main": {
                "startLifetime": {"min": 0.4, "max": 0.8}, "startSpeed": {"min": 0.5, "max": 2.0},
                "startSize": {"min": 0.03, "max": 0.08}, "startColor": colour, "simulationSpace": "World",
                "maxParticles": max(count, 20), "playOnAwake": looping, "looping": looping},
                "emission": {"rateOverTime": rate, "bursts": [] if looping else [{"time": 0, "count": count}]}}]}
    if not active:
        node["active"] = False
    return node


def at(origin, offset):
    return [round(origin[i] + offset[i], 4) for i in range(3)]


# --- Meshes with a blend shape ------------------------------------------------------------------------------------

def grid_mesh(columns, rows, width, height, shape_name, shape):
    """A two-sided grid in the xy plane (x across, y up from 0) whose one blend shape moves each vertex by
    shape(x, y)."""
    positions, normals, deltas = [], [], []
    for side in (1, -1):
        for r in range(rows + 1):
            for c in range(columns + 1):
                x = (c / columns - 0.5) * width
                y = r / rows * height
                positions.append([round(x, 4), round(y, 4), 0.0])
                normals.append([0.0, 0.0, -float(side)])
                deltas.append([round(v, 4) for v in shape(x, y)])
    triangles = []
    stride = columns + 1
    half = (rows + 1) * stride
    for r in range(rows):
        for c in range(columns):
            a, b, d, e = r * stride + c, r * stride + c + 1, (r + 1) * stride + c, (r + 1) * stride + c + 1
            # Clockwise seen from -z (the front), then the same quad wound the other way for the back.
            triangles += [a, d, b, b, d, e]
            triangles += [half + a, half + b, half + d, half + b, half + e, half + d]
    return {"positions": positions, "normals": normals, "subMeshes": [{"triangles": triangles}],
            "blendShapes": [{"name": shape_name, "frames": [
                {"weight": 100, "deltaVertices": deltas, "deltaNormals": [[0.0, 0.0, 0.0]] * len(deltas)}]}]}


def curtain_mesh():
    # Open: each half gathers towards its own post, more at the bottom than at the top.
    def gather(x, y):
        edge = 1.5 if x >= 0 else -1.5
        return [(edge - x) * 0.85, 0.0, 0.0]
    return grid_mesh(8, 4, 3.0, 2.6, "Open", gather)


def egg_mesh():
    # An upright oval of two crossed grids; squashed, it bulges sideways and sinks.
    def squash(x, y):
        return [x * 0.25, -y * 0.2, 0.0]
    first = grid_mesh(4, 4, 0.3, 0.4, "Squash", squash)
    return first


# --- The hub ------------------------------------------------------------------------------------------------------

def wall(name, size, position):
    return mesh(name, size, "materials/BuildingCream", position, collider=True, layer=0)


def cage(index, offset):
    base = 100100 + 100 * index
    origin = at(HUB, offset)
    lock_id, door_id, rire_id = base + 10, base + 20, base + 30
    bars = []
    for i in range(6):
        angle = i / 6 * 2 * math.pi
        bars.append(mesh("Bar", (0.04, 1.2, 0.04), "materials/MetalGrey",
                         (round(0.45 * math.cos(angle), 3), 0.9, round(0.45 * math.sin(angle), 3))))
    return [{
        "id": base, "name": "BirdCage_%d" % index, "transform": {"position": origin},
        "components": [
            {"type": "RireCageLogic", "_lockSocket": ref(lock_id, "SocketJoint"), "_keyAttachPoint": ref(lock_id + 3),
             "_door": ref(door_id), "_key": ref(base + 50), "_unlockFX": ref(base + 40, "ParticleSystem"),
             "_unlockSound": "sounds/StarUp5", "_rire": ref(rire_id), "_rireAnimator": ref(rire_id + 1, "Animator"),
             "_rirePath": [ref(base + 60), ref(base + 61), ref(base + 62)]},
            {"type": "BoxCollider", "size": [1.0, 0.3, 1.0], "center": [0, 0.15, 0]}],
        "children": [
            mesh("Base", (1.0, 0.3, 1.0), "materials/Wood", (0, 0.15, 0)),
            mesh("Top", (1.0, 0.08, 1.0), "materials/MetalGrey", (0, 1.54, 0)),
            {"name": "Bars", "children": bars},
            # The door on the side facing the way in, hinged at its left edge.
            {"id": door_id, "name": "Door", "transform": {"position": [0.5, 0.3, -0.3]},
             "children": [mesh("Panel", (0.04, 1.2, 0.6), "materials/MetalGrey", (0, 0.6, 0.3))]},
            {"id": lock_id, "name": "CageLock", "transform": {"position": [0.56, 0.6, 0.15], "rotation": [0, 90, 0]},
             "components": [
                 {"type": "Rigidbody", "isKinematic": True, "useGravity": False},
                 {"type": "SocketJoint", "_socketType": "CageLock", "_supportedSocketables": ["CageKey"],
                  "_detectorArea": ref(lock_id + 1, "SphereCollider"), "_pickupLayerMask": 1 << PICKUP,
                  "_attachPoint": ref(lock_id + 2), "_rigidbody": ref(lock_id, "Rigidbody"),
                  "_breakForward": ref(lock_id)}],
             "children": [
                 {"id": lock_id + 1, "name": "Detector",
                  "components": [{"type": "SphereCollider", "radius": 0.7, "isTrigger": True}]},
                 {"id": lock_id + 2, "name": "AttachPoint", "transform": {"position": [0, 0, 0.02]}},
                 {"id": lock_id + 3, "name": "KeyTurn"},
                 mesh("Plate", (0.25, 0.3, 0.04), "materials/BirdGold")]},
            particles(base + 40, "UnlockBurst", (0.56, 0.6, 0.15), [1, 0.85, 0.3, 1], 30),
            {"id": rire_id, "name": "Rire", "transform": {"position": [0, 0.3, 0]},
             "children": [{"id": rire_id + 1, "name": "Pigeon", "template": "templates/Pigeon",
                           "transform": {"rotation": [0, 90, 0]}}]},
            {"id": base + 60, "name": "Path0", "transform": {"position": [2.5, 2.0, 0]}},
            {"id": base + 61, "name": "Path1", "transform": {"position": [7.0, 5.0, 1.0]}},
            {"id": base + 62, "name": "Path2", "transform": {"position": [14.0, 9.0, 3.0]}},
        ]}, cage_key(base + 50, at(origin, (1.3, 0, -0.9)))]


def cage_key(object_id, position):
    # On a post beside its cage; the kiosk's key kind, so each cage's lock takes it.
    return {"id": object_id, "name": "HubKeyStand", "transform": {"position": position},
            "components": [{"type": "BoxCollider", "size": [0.3, 0.5, 0.3], "center": [0, 0.25, 0]}],
            "children": [
                mesh("Post", (0.3, 0.5, 0.3), "materials/MetalGrey", (0, 0.25, 0)),
                {"id": object_id + 1, "name": "HubCageKey", "layer": PICKUP, "tag": "HitSource",
                 "transform": {"position": [0, 0.55, 0]},
                 "components": [
                     {"type": "Rigidbody", "mass": 0.3, "angularDrag": 0.5},
                     {"type": "BoxCollider", "size": [0.1, 0.06, 0.3]},
                     {"type": "Pickup", "IsAttractable": True, "AttachTime": 0.3},
                     {"type": "GripCollider"},
                     {"type": "Socketable", "_type": "CageKey", "_socketAttachPoint": ref(object_id + 2),
                      "_breakForce": 60}],
                 "children": [{"id": object_id + 2, "name": "Tip", "transform": {"position": [0, 0, -0.15]}},
                              mesh("Mesh", (0.1, 0.06, 0.3), "materials/BirdGold", layer=PICKUP)]}]}


def hub():
    # Ten metres square, its way in on the town's side (+x); the curtains hang in the gap.
    walls = [
        wall("WallWest", (0.3, 3, 10), (-5, 1.5, 0)),
        wall("WallNorth", (10, 3, 0.3), (0, 1.5, 5)),
        wall("WallSouth", (10, 3, 0.3), (0, 1.5, -5)),
        wall("WallEastNorth", (0.3, 3, 3.5), (5, 1.5, 3.25)),
        wall("WallEastSouth", (0.3, 3, 3.5), (5, 1.5, -3.25)),
        mesh("Lintel", (0.3, 0.4, 3), "materials/BuildingCream", (5, 2.8, 0)),
        mesh("Roof", (10.6, 0.2, 10.6), "materials/RoofRed", (0, 3.1, 0)),
    ]
    lights = {"id": 100050, "name": "HubLights", "active": False, "children": [
        {"name": "Lamp", "transform": {"position": [0, 2.6, 0]},
         "components": [{"type": "Light", "lightType": 2, "range": 9, "color": [1.0, 0.9, 0.7, 1], "intensity": 2},
                        {"type": "MeshFilter", "primitive": "Sphere"},
                        {"type": "MeshRenderer", "materials": ["materials/BirdGold"]}]}]}
    rate_sign = {"id": 100060, "name": "RateUsSign", "transform": {"position": [-4.6, 1.2, 2.5],
                                                                    "rotation": [0, 90, 0]},
                 "children": [
                     mesh("Board", (1.2, 0.8, 0.06), "materials/BuildingBlue"),
                     {"id": 100061, "name": "Button", "transform": {"position": [0, -0.25, -0.06],
                                                                    "scale": [0.25, 0.12, 0.06]},
                      "components": [{"type": "MeshFilter", "primitive": "Cube"},
                                     {"type": "MeshRenderer", "materials": ["materials/BirdGold"]},
                                     {"type": "BoxCollider", "size": [1, 1, 1]},
                                     {"type": "WorldButton"}, {"type": "RateUsButton", "_button": ref(100061, "WorldButton")}],
                      "children": [{"name": "AimArea", "layer": 13, "components": [
                          {"type": "BoxCollider", "size": [1, 1, 1]}]}]}]}
    curtains = [
        {"id": 100021, "name": "CurtainsSkinned", "transform": {"position": [5.2, 0, 0], "rotation": [0, 90, 0]},
         "components": [{"type": "SkinnedMeshRenderer", "mesh": "meshes/HubCurtains",
                         "materials": ["materials/RoofRed"], "enabled": False}]},
        mesh("CurtainsClosed", (0.08, 2.6, 3.0), "materials/RoofRed", (5.2, 1.3, 0), id=100022),
        {"id": 100023, "name": "CurtainsBlocker", "transform": {"position": [5.2, 1.5, 0]},
         "components": [{"type": "BoxCollider", "size": [0.3, 3, 3], "enabled": False}]},
    ]
    zones = [
        {"id": 100010, "name": "HubZone", "transform": {"position": [0, 1.5, 0], "scale": [10, 3, 10]},
         "components": [{"type": "DistanceCheckArea", "AreaFormType": "Box", "AreaZoneType": "Hub"}]},
        # The wider surroundings: about 18 m around the pavilion.
        {"id": 100011, "name": "HubActivationZone", "transform": {"position": [0, 1.5, 0], "scale": [36, 36, 36]},
         "components": [{"type": "DistanceCheckArea", "AreaFormType": "Sphere", "AreaZoneType": "HubActivation"}]},
        # The paw's pointer works inside, for the sign.
        {"id": 100012, "name": "HubPawRayZone", "transform": {"position": [0, 1, 0], "scale": [10, 10, 10]},
         "components": [{"type": "DistanceCheckArea", "AreaFormType": "Sphere",
                         "AreaZoneType": "PawRayActivation"}]},
    ]
    root = {"id": 100000, "name": "Hub", "transform": {"position": list(HUB)},
            "components": [{"type": "HubLogic", "_hubActivationZone": "HubActivation", "_hubZone": "Hub",
                            "_playerAgentType": PLAYER_AGENT, "_hubObjects": [ref(100050), ref(100060)],
                            "_curtainsSkinned": ref(100021, "SkinnedMeshRenderer"), "_curtainsClosed": ref(100022),
                            "_curtainsCollider": ref(100023, "BoxCollider"), "_curtainsOpenSFX": "sounds/StarUp5",
                            "_curtainsCloseSFX": "sounds/StarUp5"}],
            "children": [mesh("Floor", (10, 0.1, 10), "materials/Wood", (0, 0.05, 0), collider=True, layer=GROUND)]
            + walls + curtains + zones + [lights, rate_sign]}
    objects = [root]
    # One caged bird: the quest of the pigeon at the way in is to free it, and its award reopens it at each load.
    objects += cage(0, (-2.5, 0.1, 2.5))
    return objects


# --- The gun shop -------------------------------------------------------------------------------------------------

def world_text(object_id, name, position, text, size=48):
    return {"id": object_id, "name": name, "transform": {"position": list(position), "rotation": [0, -90, 0],
                                                         "scale": [0.01, 0.01, 0.01]},
            "components": [{"type": "RectTransform", "sizeDelta": [300, 80]},
                           {"type": "Canvas", "renderMode": "WorldSpace"}],
            "children": [{"id": object_id + 1, "name": "Text", "components": [
                {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                {"type": "Text", "text": text, "font": "fonts/DejaVuSans", "fontSize": size,
                 "alignment": "MiddleCenter", "color": "#FFFFFF", "raycastTarget": False,
                 "sprites": ["ui/sprites/Coin"]}]}]}


def ray_button(object_id, name, position, scale, material):
    # A button the paw's pointer presses (through the ray) and a touch presses; its world button does the work.
    return {"id": object_id, "name": name, "transform": {"position": list(position), "scale": list(scale)},
            "components": [{"type": "MeshFilter", "primitive": "Cube"},
                           {"type": "MeshRenderer", "materials": [material]},
                           {"type": "BoxCollider", "size": [1, 1, 1]},
                           {"type": "WorldButton", "outlineRenderer": ref(object_id, "OutlineRenderer")},
                           {"type": "OutlineRenderer", "IsActive": False, "outlineColor": [1.0, 1.0, 1.0, 1.0],
                            "outlineWidth": 2.0, "outlineVisibilityMode": "Default"},
                           {"type": "RayButton"}],
            "children": [{"name": "AimArea", "layer": 13, "components": [{"type": "BoxCollider", "size": [1, 1, 1]}]}]}


def pedestal(index, weapon):
    base = 100400 + 20 * index
    name, kind = weapon
    # In a row along z on the shop's town side, facing +x.
    return {"id": base, "name": "GunPedestal_%s" % name, "transform": {"position": [1.5, 0, -3 + 2 * index]},
            "components": [
                {"type": "GunShopEntry", "_weaponType": kind, "worldButton": ref(base + 1, "WorldButton"),
                 "_lock": ref(base + 2), "highlight": ref(base + 3),
                 "_previewRenderers": [ref(base + 4, "MeshRenderer")], "disabledState": ref(base + 5),
                 "activeState": ref(base + 6), "_spawnPoint": ref(base + 7),
                 "_outlineRendererLocked": ref(base + 5, "OutlineRenderer"),
                 "_outlineRendererUnlocked": ref(base + 6, "OutlineRenderer"),
                 "_unlockFX": ref(base + 8, "ParticleSystem")},
                {"type": "BoxCollider", "size": [0.8, 1.0, 0.8], "center": [0, 0.5, 0]}],
            "children": [
                mesh("Column", (0.8, 1.0, 0.8), "materials/BuildingWhite", (0, 0.5, 0)),
                ray_button(base + 1, "TakeButton", (0.45, 0.9, 0), (0.06, 0.12, 0.25), "materials/RoofRed"),
                mesh("Lock", (0.25, 0.3, 0.1), "materials/MetalGrey", (0.42, 0.55, 0), id=base + 2),
                mesh("Highlight", (0.9, 0.05, 0.9), "materials/BirdGold", (0, 1.03, 0), id=base + 3, active=False),
                mesh("Preview", (0.5, 0.12, 0.12), "materials/MetalGrey", (0, 1.3, 0), id=base + 4),
                {"id": base + 5, "name": "LockedLook", "components": [
                    {"type": "OutlineRenderer", "IsActive": False, "outlineColor": [0.6, 0.6, 0.6, 1.0],
                     "outlineWidth": 2.0, "outlineVisibilityMode": "Default"}],
                 "children": [mesh("Cover", (0.82, 0.1, 0.82), "materials/MetalGrey", (0, 1.05, 0))]},
                {"id": base + 6, "name": "UnlockedLook", "active": False, "components": [
                    {"type": "OutlineRenderer", "IsActive": False, "outlineColor": [1.0, 0.85, 0.2, 1.0],
                     "outlineWidth": 3.0, "outlineVisibilityMode": "Default"}],
                 "children": [mesh("Stand", (0.6, 0.06, 0.2), "materials/BirdGold", (0, 1.1, 0))]},
                {"id": base + 7, "name": "SpawnPoint", "transform": {"position": [0.7, 1.2, 0], "rotation": [0, 270, 0]}},
                particles(base + 8, "UnlockFX", (0, 1.2, 0), [1, 0.85, 0.3, 1], 20, looping=True, rate=10),
            ]}


def gun_shop():
    pedestals = [pedestal(i, w) for i, w in enumerate(GUN_SHOP_WEAPONS)]
    entries = [ref(p["id"], "GunShopEntry") for p in pedestals]
    spins = []
    for spin, cost in enumerate(SPIN_COSTS):
        # The first spins favour the handguns, the later ones the rest.
        weights = [4, 2, 2, 1] if spin < 2 else [1, 2, 2, 3]
        spins.append({"Cost": cost, "spinWeights": [{"Weight": w, "GunShopEntry": e} for w, e in zip(weights, entries)]})
    return {"id": 100300, "name": "GunShop", "transform": {"position": list(SHOP)},
            "components": [
                {"type": "GunShop", "_shopEntries": entries, "spinCosts": spins, "minSpinCount": 25,
                 "maxSpinCount": 50, "lastSpinDelay": 0.1,
                 # The hops slow down towards the end of a run.
                 "timeDelayCurve": [[0, 0.03, 0, 0], [0.7, 0.06, 0.1, 0.1], [1, 0.25, 0.6, 0]],
                 "_purchaseSound": "sounds/StarUp5", "_pingSound": "sounds/StarUp5", "_wonSound": "sounds/StarUp5",
                 "_notEnoughSound": "sounds/StarUp5", "worldButton": ref(100301, "WorldButton"),
                 "_moneyCounter": ref(100311, "Text"), "costText": ref(100321, "Text"),
                 "infoText": ref(100331, "Text"), "costObject": ref(100320), "allUnlockedObject": ref(100340),
                 "waitForResultObject": ref(100350), "arrow": ref(100360),
                 "buttonParticle": ref(100370, "ParticleSystem")},
                {"type": "BoxCollider", "size": [1.2, 2.2, 2.0], "center": [0, 1.1, 0]}],
            "children": [
                mesh("Machine", (1.2, 2.2, 2.0), "materials/BuildingTeal", (0, 1.1, 0)),
                ray_button(100301, "PurchaseButton", (0.65, 1.0, 0), (0.08, 0.25, 0.4), "materials/RoofRed"),
                world_text(100310, "MoneyCounter", (0.62, 2.0, 0), "0"),
                world_text(100320, "Cost", (0.62, 1.6, 0.35), ""),
                world_text(100330, "Info", (0.62, 1.6, -0.45), "SPIN", 36),
                world_text(100340, "AllUnlocked", (0.62, 1.6, 0), "SOLD OUT", 40),
                mesh("Waiting", (0.04, 0.2, 1.2), "materials/BirdGold", (0.62, 1.35, 0), id=100350, active=False),
                mesh("Arrow", (0.06, 0.15, 0.15), "materials/BirdGold", (0.7, 1.3, 0), id=100360, active=False),
                particles(100370, "ButtonSparkle", (0.7, 1.0, 0), [1, 0.85, 0.3, 1], 20, looping=True, active=True, rate=8),
                # The paw's pointer works around the shop.
                {"id": 100380, "name": "ShopPawRayZone", "transform": {"position": [2.5, 1, 0], "scale": [8, 8, 8]},
                 "components": [{"type": "DistanceCheckArea", "AreaFormType": "Sphere",
                                 "AreaZoneType": "PawRayActivation"}]},
            ] + pedestals}


# --- The pond and its ducks ---------------------------------------------------------------------------------------

def duck(index, position):
    base = 100520 + 20 * index
    return {"id": base, "name": "Duck_%d" % index, "layer": 0, "transform": {"position": list(position),
                                                                              "rotation": [0, 60 * index, 0]},
            "components": [
                {"type": "Rigidbody", "mass": 1, "drag": 0.5, "angularDrag": 2},
                {"type": "SphereCollider", "radius": 0.15, "center": [0, 0.15, 0]},
                {"type": "DuckMovement", "_rigidbody": ref(base, "Rigidbody"), "_groundLayers": 1 << GROUND,
                 "_rayLength": 0.4, "_maxSpeed": 0.6, "_acceleration": 10, "_maxAcceleration": 8,
                 "_swimHeight": 0.2, "_swimForce": 20, "_swimDamper": 2},
                {"type": "DuckStates", "_duckMovement": ref(base, "DuckMovement"), "_duckHead": ref(base, "DuckHead"),
                 "_walkSpeed": 0.6, "_stayTimeRange": [2, 5], "_walkTimeRange": [1, 3], "_mouth": ref(base + 3),
                 "_mouthSmoothSpeed": 8},
                {"type": "DuckHead", "_headAnim": ref(base + 2), "_headAnimInPhys": ref(base + 2),
                 "_bodyAnim": ref(base + 1), "_bodyAnimInPhys": ref(base + 1), "_bodyPhys": ref(base)},
                {"type": "DuckPuff", "_particles": ref(base + 5, "ParticleSystem"), "_fxPoint": ref(base)},
                {"type": "DuckPuffTag"}],
            "children": [
                {"id": base + 1, "name": "Body", "transform": {"position": [0, 0.15, 0]},
                 "children": [mesh("Mesh", (0.28, 0.22, 0.36), "materials/BirdBelly", primitive="Sphere")]},
                {"id": base + 2, "name": "Head", "transform": {"position": [0, 0.36, 0.14]},
                 "children": [mesh("Mesh", (0.14, 0.14, 0.14), "materials/TreeLeaves", primitive="Sphere"),
                              mesh("Beak", (0.08, 0.03, 0.08), "materials/ConeOrange", (0, 0, 0.09)),
                              {"id": base + 3, "name": "Mouth", "transform": {"position": [0, -0.02, 0.09]},
                               "children": [mesh("Jaw", (0.07, 0.02, 0.07), "materials/ConeOrange")]}]},
            ]}, particles(base + 5, "DuckPuffFeathers_%d" % index, position, [0.95, 0.95, 0.9, 1], 25)


def pond():
    water = {"id": 100501, "name": "PondWater", "layer": GROUND, "transform": {"position": [0, 0.08, 0]},
             "components": [{"type": "MeshFilter", "primitive": "Cylinder"},
                            {"type": "MeshRenderer", "materials": ["materials/Water"]},
                            {"type": "BoxCollider", "size": [1, 1, 1]},
                            {"type": "PondTag"}]}
    water["transform"]["scale"] = [7, 0.05, 7]
    objects = [{"id": 100500, "name": "Pond", "transform": {"position": list(POND)},
                "children": [mesh("Rim", (7.6, 0.06, 7.6), "materials/Sidewalk", (0, 0.03, 0), primitive="Cylinder"),
                             water]}]
    for i, offset in enumerate([(-1.0, 0.2, 0.5), (1.2, 0.2, -0.6), (4.6, 0.05, 1.0)]):
        objects += list(duck(i, at(POND, offset)))
    return objects


# --- Small props --------------------------------------------------------------------------------------------------

def shell_egg():
    base = 100700
    pieces = []
    for i in range(9):
        ring, k = (0, i) if i < 6 else (1, i - 6)
        count = 6 if ring == 0 else 3
        angle = (k + 0.5 * ring) / count * 2 * math.pi
        radius, height = (0.22, 0.22) if ring == 0 else (0.14, 0.46)
        pieces.append({"id": base + 10 + i, "name": "Shell_%d" % i, "layer": 0,
                       "transform": {"position": [round(radius * math.cos(angle), 3), height,
                                                  round(radius * math.sin(angle), 3)],
                                     "rotation": [0, round(-math.degrees(angle), 1), 0]},
                       "components": [{"type": "Rigidbody", "mass": 0.05, "isKinematic": True},
                                      {"type": "BoxCollider", "size": [0.06, 0.2, 0.2]},
                                      {"type": "EggBreakPart", "_handLayerMask": 1 << HAND}],
                       "children": [mesh("Mesh", (0.06, 0.2, 0.2), "materials/BuildingWhite")]})
    # The piece on the side facing the town opens the egg, low enough for a walking bird's paw.
    first = {"id": base + 9, "name": "ShellFront", "layer": 0, "transform": {"position": [0, 0.3, -0.25]},
             "components": [{"type": "Rigidbody", "mass": 0.05, "isKinematic": True},
                            {"type": "BoxCollider", "size": [0.2, 0.2, 0.06]},
                            {"type": "EggBreakPart", "_handLayerMask": 1 << HAND}],
             "children": [mesh("Mesh", (0.2, 0.2, 0.06), "materials/BuildingWhite")]}
    return {"id": base, "name": "ShellEgg", "transform": {"position": at(PROPS, (0, 0, 0))},
            "components": [{"type": "EggBreakLogic", "_firstEggPart": ref(base + 9, "EggBreakPart"),
                            "_eggBreakParts": [ref(p["id"], "EggBreakPart") for p in pieces],
                            "_outlineRenderer": ref(base + 9, "OutlineRenderer"), "_hint": ref(base + 2),
                            "_hitFx": ref(base + 3, "ParticleSystem"), "_breakSFX": "sounds/StarUp5",
                            "_vignette": ref(base + 4, "MeshRenderer"), "_deactivateOnInit": [ref(base + 5)],
                            "_deactivateOnFirstPartBroken": [ref(base + 6)]}],
            "children": [
                dict(first, components=first["components"] + [
                    {"type": "OutlineRenderer", "IsActive": False, "outlineColor": [1.0, 0.85, 0.2, 1.0],
                     "outlineWidth": 3.0, "outlineVisibilityMode": "Default"}]),
                mesh("Hint", (0.12, 0.12, 0.12), "materials/BirdGold", (0, 0.95, 0), id=base + 2, primitive="Sphere"),
                particles(base + 3, "HitFx", (0, 0.4, 0), [0.95, 0.95, 0.9, 1], 12, active=True),
                mesh("Glow", (0.5, 0.5, 0.5), "materials/Vignette", (0, 0.35, 0), id=base + 4, primitive="Sphere"),
                mesh("Wrapping", (0.6, 0.02, 0.6), "materials/RoofRed", (0, 0.01, 0), id=base + 5),
                mesh("Seal", (0.06, 0.06, 0.06), "materials/RoofRed", (0, 0.66, 0), id=base + 6),
            ] + pieces}


def hatching_egg():
    base = 100730
    origin = at(PROPS, (1.5, 0, 0.5))
    egg = {"id": base, "name": "HatchingEgg", "layer": PICKUP, "transform": {"position": at(origin, (0, 0.55, 0))},
           "components": [
               {"type": "Rigidbody", "mass": 0.2},
               {"type": "SphereCollider", "radius": 0.12},
               {"type": "Pickup", "IsAttractable": True, "AttachTime": 0.3},
               {"type": "GripCollider"},
               # Armed only by a grab.
               {"type": "Breakable", "IsCanBreak": False,
                "_rigidbody": ref(base, "Rigidbody"), "_partsOfBreakable": [ref(base + 6, "Rigidbody")],
                "_vfxSpawnPoint": ref(base, "Transform")},
               {"type": "EggSpawner", "Breakable": ref(base, "Breakable"), "Spawnable": ref(base + 10),
                "VerticalOffset": 0.1, "_pickup": ref(base, "Pickup")},
               {"type": "BlendshapeAnimator", "_renderer": ref(base + 1, "SkinnedMeshRenderer"),
                "_blendshapes": [{"_target": ref(base + 2), "_inverseScale": False, "_positionX": "Squash"}],
                "_weight": 1.0}],
           "children": [
               {"id": base + 1, "name": "Shell", "transform": {"position": [0, -0.2, 0]},
                "components": [{"type": "SkinnedMeshRenderer", "mesh": "meshes/HatchingEgg",
                                "materials": ["materials/BuildingCream"]}]},
               # Wobbled on x; its offset squashes the shell.
               {"id": base + 2, "name": "SquashDriver", "components": [
                   {"type": "BalloonLogic", "_punch": [0.4, 0, 0], "_duration": 1.6, "_vibrato": 3,
                    "_elasticity": 0.5}]},
               {"id": base + 6, "name": "ShellPiece", "active": False,
                "components": [{"type": "Rigidbody", "mass": 0.05}, {"type": "BoxCollider", "size": [0.1, 0.1, 0.02]}],
                "children": [mesh("Mesh", (0.1, 0.1, 0.02), "materials/BuildingCream")]}]}
    chick = {"id": base + 10, "name": "Chick", "active": False, "transform": {"position": at(origin, (0, 0.6, 0))},
             "children": [mesh("Body", (0.15, 0.15, 0.15), "materials/BirdGold", primitive="Sphere"),
                          mesh("Beak", (0.04, 0.02, 0.05), "materials/ConeOrange", (0, 0.02, 0.08))]}
    stand = {"id": base + 20, "name": "EggStand", "transform": {"position": origin},
             "components": [{"type": "BoxCollider", "size": [0.4, 0.4, 0.4], "center": [0, 0.2, 0]}],
             "children": [mesh("Post", (0.4, 0.4, 0.4), "materials/Wood", (0, 0.2, 0))]}
    return [stand, egg, chick]


def pins():
    base = 100760
    origin = at(PROPS, (4.0, 0, 4.0))
    objects = []
    for i, (x, z) in enumerate([(0, 0), (-0.3, 0.4), (0.3, 0.4), (-0.6, 0.8), (0, 0.8), (0.6, 0.8)]):
        object_id = base + 2 * i
        spot = at(origin, (x, 0, z))
        objects.append({"id": object_id, "name": "BowlingPin_%d" % i, "layer": PICKUP,
                        "transform": {"position": at(spot, (0, 0.2, 0))},
                        "components": [
                            {"type": "Rigidbody", "mass": 0.4},
                            {"type": "CapsuleCollider", "radius": 0.06, "height": 0.4},
                            {"type": "DistanceCheckAgent", "agentType": "QuestObject"},
                            {"type": "BowlingPinLogic", "_agent": ref(object_id, "DistanceCheckAgent"),
                             "_area": ref(object_id + 1, "DistanceCheckArea")}],
                        "children": [mesh("Mesh", (0.12, 0.2, 0.12), "materials/BuildingWhite",
                                          primitive="Capsule", layer=PICKUP)]})
        objects.append({"id": object_id + 1, "name": "PinSpot_%d" % i, "transform": {"position": at(spot, (0, 0.2, 0)),
                                                                                       "scale": [0.3, 0.3, 0.3]},
                        "components": [{"type": "DistanceCheckArea", "AreaFormType": "Sphere",
                                        "AreaZoneType": "None"}]})
    return objects


def balloon():
    origin = at(PROPS, (-2.0, 0, 3.0))
    return [{"id": 100790, "name": "BalloonPost", "transform": {"position": origin},
             "children": [mesh("String", (0.01, 1.6, 0.01), "materials/MetalGrey", (0, 0.8, 0))]},
            {"id": 100791, "name": "Balloon", "transform": {"position": at(origin, (0, 1.9, 0))},
             "components": [{"type": "BalloonLogic", "_punch": [0.08, 0.15, 0.05], "_duration": 2.0, "_vibrato": 2,
                             "_elasticity": 0.6}],
             "children": [mesh("Mesh", (0.45, 0.55, 0.45), "materials/RoofRed", primitive="Sphere")]}]


def food_cart():
    base = 100800
    origin = at(PROPS, (-3.0, 0, -4.0))
    cart = {"id": base, "name": "FoodCart", "layer": 0, "transform": {"position": at(origin, (0, 0.45, 0))},
            "components": [{"type": "Rigidbody", "mass": 20, "isKinematic": True},
                           {"type": "BoxCollider", "size": [1.4, 0.9, 0.8]},
                           {"type": "FoodCartLogic", "_pushable": True, "_rb": ref(base, "Rigidbody"),
                            "_supportSocket": ref(base + 10, "SocketJoint"), "_objectsToEnable": [ref(base + 5)]}],
            "children": [mesh("Body", (1.4, 0.9, 0.8), "materials/BuildingOchre"),
                         mesh("Awning", (1.5, 0.05, 0.9), "materials/RoofRed", (0, 0.9, 0)),
                         mesh("Wheel", (0.3, 0.06, 0.3), "materials/MetalGrey", (-0.5, -0.3, 0.42),
                              primitive="Cylinder", transform={"position": [-0.5, -0.3, 0.42],
                                                               "rotation": [90, 0, 0], "scale": [0.3, 0.03, 0.3]}),
                         mesh("Crumbs", (0.3, 0.02, 0.3), "materials/BirdGold", (0, -0.44, 0), id=base + 5,
                              active=False)]}
    # The block under the cart's downhill wheel; the cart stands while it sits in its socket.
    socket = {"id": base + 10, "name": "CartSupport", "transform": {"position": at(origin, (0.9, 0.1, 0))},
              "components": [
                  {"type": "Rigidbody", "isKinematic": True, "useGravity": False},
                  {"type": "SocketJoint", "_socketType": "FoodCartSupport", "_supportedSocketables": ["FoodCartBlock"],
                   "_detectorArea": ref(base + 11, "SphereCollider"), "_pickupLayerMask": 1 << PICKUP,
                   "_attachPoint": ref(base + 12), "_rigidbody": ref(base + 10, "Rigidbody"),
                   "_breakForward": ref(base + 10)},
                  {"type": "SocketAttachOnStart", "_socket": ref(base + 10, "SocketJoint"),
                   "_socketable": ref(base + 15, "Socketable"), "_followSocket": False}],
              "children": [{"id": base + 11, "name": "Detector",
                            "components": [{"type": "SphereCollider", "radius": 0.3, "isTrigger": True}]},
                           {"id": base + 12, "name": "AttachPoint"}]}
    block = {"id": base + 15, "name": "CartBlock", "layer": PICKUP, "transform": {"position": at(origin, (0.9, 0.1, 0))},
             "components": [{"type": "Rigidbody", "mass": 0.5},
                            {"type": "BoxCollider", "size": [0.2, 0.2, 0.2]},
                            {"type": "Pickup", "IsAttractable": True, "AttachTime": 0.3},
                            {"type": "GripCollider"},
                            {"type": "Socketable", "_type": "FoodCartBlock", "_socketAttachPoint": ref(base + 16),
                             "_breakForce": 30}],
             "children": [{"id": base + 16, "name": "Bottom"},
                          mesh("Mesh", (0.2, 0.2, 0.2), "materials/Wood", layer=PICKUP)]}
    return [cart, socket, block]


def mailbox(index, offset):
    base = 100830 + 20 * index
    origin = at(PROPS, offset)
    box = {"id": base, "name": "Mailbox_%d" % index, "transform": {"position": origin, "rotation": [0, 270, 0]},
           "components": [{"type": "MailboxLogic", "_startTransform": ref(base + 2), "_endTransform": ref(base + 3),
                           "_letterType": "Letter", "_mailZoneType": "Mailbox"},
                          {"type": "BoxCollider", "size": [0.5, 1.1, 0.4], "center": [0, 0.55, 0]}],
           "children": [mesh("Box", (0.5, 1.1, 0.4), "materials/BuildingBlue", (0, 0.55, 0)),
                        mesh("Slot", (0.3, 0.03, 0.02), "materials/MetalGrey", (0, 0.95, -0.21)),
                        {"id": base + 1, "name": "MailArea", "transform": {"position": [0, 1.0, -0.35],
                                                                         "scale": [0.9, 0.9, 0.9]},
                         "components": [{"type": "DistanceCheckArea", "AreaFormType": "Sphere",
                                         "AreaZoneType": "Mailbox"}]},
                        {"id": base + 2, "name": "SlotMouth", "transform": {"position": [0, 0.95, -0.25],
                                                                            "rotation": [0, 0, 0]}},
                        {"id": base + 3, "name": "Inside", "transform": {"position": [0, 0.5, 0]}}]}
    letter = {"id": base + 10, "name": "Letter_%d" % index, "layer": PICKUP,
              "transform": {"position": at(origin, (1.0, 0.45, 0.0))},
              "components": [{"type": "Rigidbody", "mass": 0.05},
                             {"type": "BoxCollider", "size": [0.22, 0.02, 0.12]},
                             {"type": "Pickup", "IsAttractable": True, "AttachTime": 0.3},
                             {"type": "GripCollider"},
                             {"type": "DistanceCheckAgent", "agentType": "Letter"}],
              "children": [mesh("Mesh", (0.22, 0.02, 0.12), "materials/BuildingWhite", layer=PICKUP)]}
    stand = {"id": base + 15, "name": "LetterStand", "transform": {"position": at(origin, (1.0, 0, 0.0))},
             "components": [{"type": "BoxCollider", "size": [0.3, 0.4, 0.3], "center": [0, 0.2, 0]}],
             "children": [mesh("Post", (0.3, 0.4, 0.3), "materials/Wood", (0, 0.2, 0))]}
    return [box, letter, stand]


def poster():
    base = 100900
    origin = at(PROPS, (-4.0, 0, 1.0))
    return [{"id": base, "name": "PosterWall", "transform": {"position": origin},
             "components": [{"type": "BoxCollider", "size": [0.2, 2.0, 1.6], "center": [0, 1.0, 0]}],
             "children": [mesh("Wall", (0.2, 2.0, 1.6), "materials/BuildingBrick", (0, 1.0, 0))]},
            {"id": base + 1, "name": "PosterMount", "transform": {"position": at(origin, (0.13, 1.7, 0))},
             "components": [{"type": "Rigidbody", "mass": 0.1, "isKinematic": True},
                            {"type": "BoxCollider", "size": [0.04, 0.04, 0.8]}],
             "children": [mesh("Mesh", (0.04, 0.04, 0.8), "materials/Wood")]},
            {"id": base + 2, "name": "Poster", "layer": PICKUP, "transform": {"position": at(origin, (0.12, 1.25, 0))},
             "components": [{"type": "Rigidbody", "mass": 0.1, "isKinematic": True},
                            {"type": "BoxCollider", "size": [0.02, 0.8, 0.6]},
                            {"type": "Pickup", "IsAttractable": True, "AttachTime": 0.3},
                            {"type": "GripCollider"},
                            {"type": "PosterLogic", "_pickup": ref(base + 2, "Pickup"),
                             "_rigidbodies": [ref(base + 2, "Rigidbody"), ref(base + 1, "Rigidbody")]}],
             "children": [mesh("Mesh", (0.02, 0.8, 0.6), "materials/BuildingTeal", layer=PICKUP)]}]


# --- Rate-us ------------------------------------------------------------------------------------------------------

def rect(object_id, name, components, children=(), **fields):
    transform = {"type": "RectTransform"}
    transform.update(fields)
    return {"id": object_id, "name": name, "layer": UI, "components": [transform] + components,
            "children": list(children)}


def text(object_id, name, value, size, **fields):
    return rect(object_id, name, [{"type": "Text", "text": value, "font": "fonts/DejaVuSans", "fontSize": size,
                                   "alignment": "MiddleCenter", "color": "#FFFFFF", "raycastTarget": False}],
                anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0], **fields)


def button(object_id, name, label, colour, position):
    return rect(object_id, name, [{"type": "Image", "sprite": "ui/sprites/RoundedPanel", "color": colour,
                                   "raycastTarget": True, "imageType": "Sliced"},
                                  {"type": "Button", "targetGraphic": ref(object_id, "Image")}],
                [text(object_id + 1, "Label", label, 24)],
                anchorMin=[0.5, 0.5], anchorMax=[0.5, 0.5], sizeDelta=[220, 56], anchoredPosition=position)


def rate_us():
    service = {"id": 101000, "name": "RateUsService",
               "components": [{"type": "RateUsService", "hubZone": "Hub", "playerAgentType": PLAYER_AGENT,
                               "questCompletePopUp": ref(72300, "QuestCompletePopUp")},
                              {"type": "RateUsServiceInstaller", "rateUsService": ref(101000, "RateUsService")}]}
    panel = rect(101012, "Panel", [{"type": "Image", "sprite": "ui/sprites/RoundedPanel", "color": "#2B3A55",
                                    "raycastTarget": True, "imageType": "Sliced"}],
                 [text(101013, "Title", "Enjoying the town?", 34, anchoredPosition=[0, 60]),
                  button(101020, "RateButton", "Rate us", "#F2C230", [0, -30]),
                  button(101030, "CloseButton", "Later", "#FFFFFF40", [0, -100])],
                 anchorMin=[0.5, 0.5], anchorMax=[0.5, 0.5], sizeDelta=[460, 300])
    canvas = rect(101010, "RateUsPopUp", [{"type": "Canvas", "sortingOrder": 36},
                                          {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize",
                                           "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5},
                                          {"type": "GraphicRaycaster"},
                                          {"type": "RateUsPopUp", "rateButton": ref(101020, "Button"),
                                           "closeButton": ref(101030, "Button")}],
                  [rect(101011, "Dim", [{"type": "Image", "sprite": "ui/sprites/White", "color": "#00000099",
                                         "raycastTarget": True}], anchorMin=[0, 0], anchorMax=[1, 1],
                        sizeDelta=[0, 0]), panel])
    return [service, canvas]


# --- Pedestrians at the cages ----------------------------------------------------------------------------------

# The town's interactive points (tools/make-humanoid/make-town-pedestrians.py), where errand pedestrians end up.
INTERACTIVE_POINTS = [(43, -60), (77, -60)]
POOLED_PEDESTRIAN = os.path.join(CONTENT, "templates", "PooledPedestrian.json")
CAGE_HOLD_STATE_ID = 38
STATE_MACHINE_ID = 2
# Where the hands grip, in the held point's space: the bars stand 0.45 m ahead of it.
LEFT_GRIP, RIGHT_GRIP = [-0.2, 1.15, 0.45], [0.2, 1.15, 0.45]


def point_cages():
    """A cage of bars just north of each interactive point, for the pedestrian holding on there."""
    objects = []
    for i, (x, z) in enumerate(INTERACTIVE_POINTS):
        bars = []
        for k in range(10):
            angle = k / 10 * 2 * math.pi
            bars.append(mesh("Bar", (0.04, 1.6, 0.04), "materials/MetalGrey",
                             (round(0.5 * math.cos(angle), 3), 0.8, round(0.5 * math.sin(angle), 3))))
        objects.append({"id": 102000 + 10 * i, "name": "PedestrianCage_%d" % i,
                        "transform": {"position": [x, 0, z + 0.95]},
                        "components": [{"type": "BoxCollider", "size": [1.0, 1.6, 1.0], "center": [0, 0.8, 0]}],
                        "children": [mesh("Top", (1.1, 0.06, 1.1), "materials/MetalGrey", (0, 1.62, 0),
                                          primitive="Cylinder"), {"name": "Bars", "children": bars}]})
    return objects


def place_cage_hold():
    """The pooled pedestrian's cage hold, after its walk to an interactive point, and the hands that grip."""
    document = read(POOLED_PEDESTRIAN)
    root = document["objects"][0]
    machine = find([root], STATE_MACHINE_ID)
    machine["children"] = [c for c in machine["children"] if c.get("id") != CAGE_HOLD_STATE_ID]
    machine["children"].insert(6, {"id": CAGE_HOLD_STATE_ID, "name": "CageHold", "components": [
        {"type": "ActorCageHoldState", "_animationPack": {
            "_enterState": "NONE", "_idleState": "NONE", "_exitState": "NONE",
            "_animations": [{"_state": "ObserveLook"}]}}]})
    root["components"] = [c for c in root["components"] if c["type"] != "HandCageIKModule"]
    root["components"].append({"type": "HandCageIKModule", "_leftOffset": LEFT_GRIP, "_rightOffset": RIGHT_GRIP,
                               "_leftRotationOffset": [0, 0, 90], "_rightRotationOffset": [0, 0, -90]})
    write(POOLED_PEDESTRIAN, document)


# --- The free-the-birds quest -----------------------------------------------------------------------------------

FLOW_ID = 70000
QUEST_ID = "quest_free_birds"


FREE_BIRDS_TEXTS = {
    "quest_free_birdsDescription": (
        "Coo... my cousin is locked in a cage in the hub.<br>The key is on the post beside it. Set him free!",
        "Gurr... mein Vetter sitzt im Hub in einem Käfig.<br>Der Schlüssel liegt daneben. Befrei ihn!"),
    "quest_free_birds1": ("Free the caged bird.", "Befreie den gefangenen Vogel."),
}


def load_givers():
    import importlib.util
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "place-quest-givers", "place-quest-givers.py")
    loader = importlib.util.spec_from_file_location("place_quest_givers", path)
    givers = importlib.util.module_from_spec(loader)
    loader.loader.exec_module(givers)
    return givers


def place_free_birds_texts():
    """The quest's English and German rows among the remote configuration's localisation rows, written the way
    tools/place-quest-givers writes its own (only these rows are replaced)."""
    givers = load_givers()
    givers.TEXTS = FREE_BIRDS_TEXTS
    givers.place_texts()


def free_birds_giver():
    """A third pigeon by the hub's way in, made as tools/place-quest-givers makes its givers, with the quest of
    freeing the caged birds; the award reopens the freed cages when a saved game replays the task."""
    givers = load_givers()
    task = givers.task(71221, "Free the caged bird", "TaskUnlockCage", {"SubTaskCount": 1, "_yOffset": 1.8})
    task["children"] = [{"id": 71222, "name": "ReopenCages", "components": [
        {"type": "SaveAwardOpenCages", "_rireCages": [ref(100100, "RireCageLogic")]}]}]
    quest = givers.quest(71220, QUEST_ID, 200, [task])
    giver = givers.giver(2, at(HUB, (8.0, 0, 4.0)), 270, [quest])
    giver["name"] = "PigeonGiver_Hub"

    # The giver script numbers a third giver from 71200; here it takes this script's own ids.
    def renumber(node):
        if isinstance(node, dict):
            for key in ("id", "ref"):
                if isinstance(node.get(key), int) and 71200 <= node[key] < 71300:
                    node[key] = 103000 + node[key] - 71200
            for value in node.values():
                renumber(value)
        elif isinstance(node, list):
            for value in node:
                renumber(value)
    renumber(giver)
    return giver, 103020


# --- Files --------------------------------------------------------------------------------------------------------

def add_enum(name, entries):
    path = os.path.join(CONTENT, "Enums", name + ".json")
    document = read(path)
    names = {e["Name"] for e in document["EntriesList"]}
    for entry in entries:
        if entry not in names:
            document["EntriesList"].append({"Name": entry,
                                            "Value": max(e["Value"] for e in document["EntriesList"]) + 1})
    with open(path, "w", encoding="utf-8") as f:
        import json
        f.write(json.dumps(document, indent=2) + "\n")


def write_mesh(name, document):
    import json
    with open(os.path.join(CONTENT, "meshes", name + ".json"), "w", encoding="utf-8") as f:
        f.write(json.dumps(document, separators=(",", ":")) + "\n")


def place_scene():
    document = read(TOWN_SCENE)
    objects = strip(document["objects"], set(HUB_IDS))
    objects += hub() + [gun_shop()] + pond() + [shell_egg()] + hatching_egg() + pins() + balloon() + food_cart()
    objects += mailbox(0, (2.0, 0, -3.0)) + mailbox(1, (4.5, 0, -3.0)) + poster() + rate_us() + point_cages()
    giver, quest_id = free_birds_giver()
    objects.append(giver)
    flow = find(objects, FLOW_ID)
    if flow is not None:
        system = next(c for c in flow["components"] if c["type"] == "NewQuestSystem")
        system["quests"] = [r for r in system.get("quests", []) if r.get("ref") not in HUB_IDS]
        system["quests"].append(ref(quest_id, "Quest"))
    context = find(objects, SCENE_CONTEXT_ID)
    installers = next(c for c in context["components"] if c["type"] == "SceneContext")["installers"]
    installer = ref(101000, "RateUsServiceInstaller")
    if installer not in installers:
        installers.append(installer)
    document["objects"] = objects
    write(TOWN_SCENE, document)


def main():
    add_enum("AreaZoneTypeEnum", ["HubActivation", "Mailbox"])
    add_enum("SocketType", ["FoodCartSupport"])
    add_enum("SocketableType", ["FoodCartBlock"])
    write_mesh("HubCurtains", curtain_mesh())
    write_mesh("HatchingEgg", egg_mesh())
    place_scene()
    place_cage_hold()
    place_free_birds_texts()


if __name__ == "__main__":
    main()
