#!/usr/bin/env python3
"""Places the town's socket props: a kiosk behind the bird's start with a cage lock on its front, and the key
for it lying on the street between them; a paw button low on the kiosk's front that switches the two street
lights beside it, and the marker on the bird's paw that presses such buttons. Idempotent: objects it placed
before (ids 42000-42499) are replaced, everything else in the scene is left as it stands.

    tools/place-sockets/place-sockets.py [content/scenes/NonVrBlocking_04 Logic.json]
"""

import json
import sys
from pathlib import Path

FIRST_ID, LAST_ID = 42000, 42499
ROOT = Path(__file__).resolve().parents[2]
SCENE = ROOT / "content" / "scenes" / "NonVrBlocking_04 Logic.json"
BIRD = ROOT / "content" / "templates" / "Bird.json"
PAW = 90  # the bird's right paw
UI_LAYER = 5  # out of the masks of the paw's casts and rays


def ref(object_id, component=None):
    value = {"ref": object_id}
    if component:
        value["component"] = component
    return value


def mesh(name, scale, material, position=(0, 0, 0), layer=None):
    obj = {"name": name, "transform": {"position": list(position), "scale": list(scale)},
           "components": [{"type": "MeshFilter", "primitive": "Cube"},
                          {"type": "MeshRenderer", "materials": [material]}]}
    if layer is not None:
        obj["layer"] = layer
    return obj


def kiosk():
    # The counter faces the bird's start (+z); the lock sits on its front at paw height.
    return {
        "id": 42000, "name": "KeyKiosk", "transform": {"position": [0, 0, -37.5]},
        "components": [{"type": "BoxCollider", "size": [1.6, 1.1, 0.8], "center": [0, 0.55, 0]}],
        "children": [
            mesh("Mesh", (1.6, 1.1, 0.8), "materials/BuildingTeal", (0, 0.55, 0)),
            {"id": 42001, "name": "CageLock", "transform": {"position": [0, 0.95, 0.45]},
             "components": [
                 {"type": "Rigidbody", "isKinematic": True, "useGravity": False},
                 {"type": "SocketJoint", "_socketType": "CageLock", "_supportedSocketables": ["CageKey"],
                  "_detectorArea": ref(42002, "SphereCollider"), "_pickupLayerMask": 512,
                  "_attachPoint": ref(42003), "_rigidbody": ref(42001, "Rigidbody"), "_breakForward": ref(42001)},
                 {"type": "SocketPreview", "_socket": ref(42001, "SocketJoint"), "_outline": ref(42004),
                  "_fill": ref(42005)}],
             "children": [
                 {"id": 42002, "name": "Detector", "components": [
                     {"type": "SphereCollider", "radius": 0.7, "isTrigger": True}]},
                 {"id": 42003, "name": "AttachPoint", "transform": {"position": [0, 0, 0.02]}},
                 mesh("Plate", (0.25, 0.3, 0.04), "materials/MetalGrey"),
                 # Where the key goes, shown while the paw holds it, and filled while it hovers.
                 dict(mesh("Outline", (0.12, 0.08, 0.32), "materials/Outline Default Tint", (0, 0, 0.17)), id=42004),
                 dict(mesh("Fill", (0.1, 0.06, 0.3), "materials/Outline Default Fill", (0, 0, 0.17)), id=42005)]},
            light_button()]}


def light_button():
    # Low on the front, where the paw of a bird walking straight up to the counter meets it; pushed in, the
    # cap switches both street lights.
    return {"id": 42100, "name": "LightButton", "layer": UI_LAYER, "transform": {"position": [-0.1, 0.3, 0.42]},
            "components": [{"type": "BoxCollider", "size": [0.3, 0.3, 0.04], "isTrigger": True},
                           {"type": "UIButton", "touchDirection": [0, 0, -1], "_travelDistance": 0.02,
                            "_pressToggles": [ref(42111), ref(42121)]}],
            "children": [mesh("Cap", (0.3, 0.3, 0.04), "materials/BirdGold", layer=UI_LAYER)]}


def street_light(first_id, x):
    # A pole by the kiosk; its lamp (light and bulb) starts dark and is switched by the button.
    return {"id": first_id, "name": "StreetLight", "transform": {"position": [x, 0, -36.8]},
            "components": [{"type": "BoxCollider", "size": [0.12, 3, 0.12], "center": [0, 1.5, 0]}],
            "children": [
                mesh("Pole", (0.12, 3, 0.12), "materials/MetalGrey", (0, 1.5, 0)),
                {"id": first_id + 1, "name": "Lamp", "active": False, "transform": {"position": [0, 3.1, 0]},
                 "components": [{"type": "Light", "lightType": 2, "range": 8, "color": [1.0, 0.85, 0.5, 1],
                                 "intensity": 2},
                                {"type": "MeshFilter", "primitive": "Sphere"},
                                {"type": "MeshRenderer", "materials": ["materials/BirdGold"]}]}]}


def stand():
    # A post that holds the key up where the paw's aim finds it.
    return {"id": 42020, "name": "KeyStand", "transform": {"position": [-0.9, 0.25, -33]},
            "components": [{"type": "BoxCollider", "size": [0.3, 0.5, 0.3]}],
            "children": [mesh("Mesh", (0.3, 0.5, 0.3), "materials/MetalGrey")]}


def key():
    return {
        "id": 42010, "name": "CageKey", "layer": 9, "tag": "HitSource",
        "transform": {"position": [-0.9, 0.55, -33]},
        "components": [
            {"type": "Rigidbody", "mass": 0.3, "angularDrag": 0.5},
            {"type": "BoxCollider", "size": [0.1, 0.06, 0.3]},
            {"type": "Pickup", "IsAttractable": True, "AttachTime": 0.3},
            {"type": "GripCollider"},
            {"type": "Socketable", "_type": "CageKey", "_socketAttachPoint": ref(42011), "_breakForce": 60}],
        "children": [
            {"id": 42011, "name": "Tip", "transform": {"position": [0, 0, -0.15]}},
            mesh("Mesh", (0.1, 0.06, 0.3), "materials/BirdGold", layer=9)]}


def flag():
    # A pennant on the moving platform's corner that sways against the platform's travel.
    return {"id": 42030, "name": "SwayFlag", "transform": {"position": [1.3, 1.2, 1.3]},
            "components": [{"type": "FakePhysics", "parentTransform": ref(9520), "inertiaStrength": 8}],
            "children": [mesh("Pole", (0.04, 1.8, 0.04), "materials/MetalGrey"),
                         mesh("Cloth", (0.02, 0.3, 0.45), "materials/BirdGold", (0, 0.75, 0.24))]}


def ours(obj):
    return FIRST_ID <= obj.get("id", 0) <= LAST_ID


def place(scene_path):
    scene = json.loads(scene_path.read_text())
    # Ours stay where they stand in the list, so a rerun changes only what changed.
    fresh = {o["id"]: o for o in [kiosk(), stand(), key(), street_light(42110, -1.6), street_light(42120, 1.6)]}
    kept = [fresh.pop(o["id"], None) if ours(o) else o for o in scene["objects"]]
    scene["objects"] = [o for o in kept if o is not None] + list(fresh.values())
    for obj in scene["objects"]:
        if obj.get("id") == 9520:  # the moving platform
            obj["children"] = [c for c in obj.get("children", []) if not ours(c)] + [flag()]
    scene_path.write_text(json.dumps(scene, indent=1) + "\n")


def mark_paw(bird_path):
    text = bird_path.read_text()
    bird = json.loads(text)
    stack = [bird["objects"][0]]
    while stack:
        obj = stack.pop()
        stack += obj.get("children", [])
        if obj.get("id") == PAW:
            obj["components"] = [c for c in obj["components"] if c["type"] != "UICollider"]
            obj["components"].append({"type": "UICollider", "Hand": 2})
    bird_path.write_text(json.dumps(bird, indent=1) + ("\n" if text.endswith("\n") else ""))


if __name__ == "__main__":
    place(Path(sys.argv[1]) if len(sys.argv) > 1 else SCENE)
    mark_paw(BIRD)
