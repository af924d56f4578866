#!/usr/bin/env python3
"""Places the town's socket props: a kiosk behind the bird's start with a cage lock on its front, and the key
for it lying on the street between them. Idempotent: objects it placed before (ids 42000-42099) are replaced,
everything else in the scene is left as it stands.

    tools/place-sockets/place-sockets.py [content/scenes/NonVrBlocking_04 Logic.json]
"""

import json
import sys
from pathlib import Path

FIRST_ID, LAST_ID = 42000, 42099
SCENE = Path(__file__).resolve().parents[2] / "content" / "scenes" / "NonVrBlocking_04 Logic.json"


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
                 dict(mesh("Fill", (0.1, 0.06, 0.3), "materials/Outline Default Fill", (0, 0, 0.17)), id=42005)]}]}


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
    scene["objects"] = [o for o in scene["objects"] if not ours(o)]
    scene["objects"] += [kiosk(), stand(), key()]
    for obj in scene["objects"]:
        if obj.get("id") == 9520:  # the moving platform
            obj["children"] = [c for c in obj.get("children", []) if not ours(c)] + [flag()]
    scene_path.write_text(json.dumps(scene, indent=1) + "\n")


if __name__ == "__main__":
    place(Path(sys.argv[1]) if len(sys.argv) > 1 else SCENE)
