#!/usr/bin/env python3
"""Builds the SWAT soldier who hangs from the police helicopter, from the pedestrian template.

Writes content/templates/HelicopterSwat.json: a brave helicopter SWAT actor with a shotgun in its hands, a rope
up to the helicopter and the hanging fight as its state 31; it stands idle until the police spawner hangs it
from the helicopter. Adds the hanging pose (HelicopterHung) to content/animators/Pedestrian.json. Rerunning
replaces what an earlier run made. Run from the repository root after make-pedestrian.py:
tools/make-humanoid/make-helicopter-swat.py
"""

import json
import os
import zlib

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
PEDESTRIAN = os.path.join(ROOT, "content", "templates", "Pedestrian.json")
SWAT = os.path.join(ROOT, "content", "templates", "HelicopterSwat.json")
CONTROLLER = os.path.join(ROOT, "content", "animators", "Pedestrian.json")

# Ids inside the template, apart from the humanoid's, the other pedestrian tools' and the armed guard's.
(HUNG_ID, GUN_ID, BARREL_ID, STOCK_ID, MUZZLE_ID, POINT_ID, LEFT_IK_ID, RIGHT_IK_ID, ROPE_BODY_ID, ROPE_HAND_ID,
 ROPE_ID, FLASH_ID) = range(88, 100)
HAND_R_ID = 109
BRAVE = 2
HELICOPTER_SWAT = 3
SHOTGUN = 9
HUNG = "HelicopterHung"
# The body hangs this far below its hang point; the rope spans the gap.
HANG_DROP = 3.0


def write(path, document, newline=True):
    with open(path, "w", encoding="utf-8") as f:
        f.write(json.dumps(document, indent=1) + ("\n" if newline else ""))


def hash_of(name):
    value = zlib.crc32(name.encode("utf-8"))
    return value - (1 << 32) if value >= (1 << 31) else value


def component(node, type_name):
    return next(c for c in node["components"] if c["type"] == type_name)


def find(node, node_id):
    if node.get("id") == node_id:
        return node
    for child in node.get("children", []):
        found = find(child, node_id)
        if found is not None:
            return found
    return None


def ref(node_id, type_name="Transform"):
    return {"ref": node_id, "component": type_name}


def hung_clip():
    """Legs hanging loose and a little bent, the right arm up on the rope."""
    pose = {"Model/hips/upperLeg_L": [15, 0, 0], "Model/hips/upperLeg_R": [5, 0, 0],
            "Model/hips/upperLeg_L/lowerLeg_L": [-25, 0, 0], "Model/hips/upperLeg_R/lowerLeg_R": [-15, 0, 0],
            "Model/hips/spine/upperArm_R": [-160, 0, 0]}
    return {"name": "ActorHelicopterHung", "length": 2.0, "frameRate": 30, "loop": True, "rootMotion": False,
            "curves": [{"path": path, "property": "euler",
                        "keys": [{"time": 0, "value": v}, {"time": 1.0, "value": [v[0] + 4, v[1], v[2]]},
                                 {"time": 2.0, "value": v}]} for path, v in pose.items()]}


def add_controller_state():
    with open(CONTROLLER, encoding="utf-8") as f:
        controller = json.load(f)
    base = next(layer for layer in controller["layers"] if layer["name"] == "Base Layer")
    base["states"] = [s for s in base["states"] if s["name"] != HUNG]
    clip = hung_clip()
    base["states"].append({"name": HUNG, "clip": "animations/" + clip["name"]})
    write(os.path.join(ROOT, "content", "animations", clip["name"] + ".json"), clip)
    write(CONTROLLER, controller)


def part(node_id, name, primitive, position, scale, rotation=None, material="materials/MetalGrey"):
    transform = {"position": position, "scale": scale}
    if rotation:
        transform["rotation"] = rotation
    return {"id": node_id, "name": name, "transform": transform,
            "components": [{"type": "MeshFilter", "primitive": primitive},
                           {"type": "MeshRenderer", "materials": [material]}]}


def flash():
    return {"id": FLASH_ID, "name": "MuzzleFlash", "transform": {"position": [0, 0, 0.55]},
            "components": [{"type": "ParticleSystem", "main": {
                "startLifetime": {"min": 0.05, "max": 0.1}, "startSpeed": {"min": 1.0, "max": 2.0},
                "startSize": {"min": 0.15, "max": 0.25}, "startColor": [1.0, 0.8, 0.3, 1.0],
                "simulationSpace": "World", "maxParticles": 20, "playOnAwake": False, "looping": False},
                "emission": {"rateOverTime": 0, "bursts": [{"time": 0, "count": 8}]}}]}


def soldier():
    with open(PEDESTRIAN, encoding="utf-8") as f:
        document = json.load(f)
    root = document["objects"][0]
    root["name"] = "HelicopterSwat"
    component(root, "ActorComboModule")["comboRecord"] = "Police"
    personality = component(root, "ActorPersonality")
    personality["_actorCharacter"] = BRAVE
    personality["_actorType"] = HELICOPTER_SWAT
    for layer in component(root, "AnimatorModule")["_layers"]:
        if layer["_name"] == "Base Layer":
            layer["_states"] = [s for s in layer["_states"] if s["_name"] != HUNG]
            layer["_states"].append({"_name": HUNG, "_hash": hash_of("Base Layer." + HUNG), "_duration": 2.0})
    # It sees the bird from the rope, several metres above the street.
    sensor = component(root, "PedestrianSensorModule")
    sensor["_fovDistance"] = 30
    sensor["_fovAngle"] = 160
    find(root, 70)["transform"]["scale"] = [60, 60, 60]

    # The gun: its first child is the part that recoils.
    barrel = part(BARREL_ID, "Barrel", "Cylinder", [0, 0, 0.2], [0.06, 0.3, 0.06], [0.7071068, 0, 0, 0.7071068])
    barrel["children"] = [part(STOCK_ID, "Stock", "Cube", [0, 0.9, 0], [1.4, 0.6, 1.6], material="materials/Wood")]
    muzzle = {"id": MUZZLE_ID, "name": "Muzzle", "transform": {"position": [0, 0, 0.55]}}
    left = {"id": LEFT_IK_ID, "name": "LeftHandIK", "transform": {"position": [-0.03, -0.04, 0.3]}}
    right = {"id": RIGHT_IK_ID, "name": "RightHandIK", "transform": {"position": [0.03, -0.04, -0.05]}}
    gun = {"id": GUN_ID, "name": "Shotgun", "active": False, "transform": {"position": [0, 0, 0.1]},
           "children": [barrel, muzzle, left, right, flash()]}
    point = {"id": POINT_ID, "name": "RiflePoint", "transform": {"position": [0, 0, 0.1]}}
    hand = find(root, HAND_R_ID)
    hand.setdefault("children", [])
    hand["children"] = [c for c in hand["children"] if c.get("id") not in (GUN_ID, POINT_ID, ROPE_HAND_ID)]
    hand["children"] += [gun, point, {"id": ROPE_HAND_ID, "name": "RopePointHand"}]
    component(root, "BodyReferencesModule")["_rifleTransform"] = ref(POINT_ID)

    # The rope from the soldier's shoulders up to the hang point, and the joint it swings from.
    rope = part(ROPE_ID, "Rope", "Cylinder", [0, HANG_DROP / 2, 0], [0.04, HANG_DROP / 2, 0.04],
                material="materials/ActorClothes")
    root["children"] = [c for c in root["children"] if c.get("id") not in (ROPE_BODY_ID,)]
    root["children"].append({"id": ROPE_BODY_ID, "name": "RopePointBody", "transform": {"position": [0, 1.5, 0]},
                             "children": [rope]})

    machine = next(c for c in root["children"] if c["name"] == "StateMachine")
    machine["children"] = [c for c in machine["children"] if c.get("id") != HUNG_ID]
    hung = {"type": "ActorHelicopterFightState", "_ropePointBody": ref(ROPE_BODY_ID),
            "_ropePointHand": ref(ROPE_HAND_ID), "_hungPointOffset": [0, -HANG_DROP - 1.5, 0],
            "_leftHandIKTarget": ref(LEFT_IK_ID), "_rightHandIKTarget": ref(RIGHT_IK_ID),
            "_shotSound": "sounds/ShotgunVolley", "_dropWeapon": SHOTGUN, "_playerDamage": 4, "_gun": ref(GUN_ID),
            "_shotFX": ref(FLASH_ID, "ParticleSystem"), "_gunPositionOffset": [0.15, 1.2, 0.4],
            "_gunTransformFactor": 180, "_attackPeriod": [1.5, 2.5], "_minAttackDistance": 25,
            "_projectileSpawnPoint": ref(MUZZLE_ID), "_shotForce": 40, "_inaccuracyMult": 0.06,
            "_predictionMultiplier": 1, "_verticalOffsetMultiplier": 1, "_shotCountRange": [3, 6]}
    machine["children"].append({"id": HUNG_ID, "name": "HelicopterHung", "components": [hung]})
    return document


def main():
    add_controller_state()
    with open(PEDESTRIAN, encoding="utf-8") as f:
        newline = f.read().endswith("\n")
    write(SWAT, soldier(), newline)


if __name__ == "__main__":
    main()
