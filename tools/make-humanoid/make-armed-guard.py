#!/usr/bin/env python3
"""Builds the town's armed guard from the pedestrian template and posts it in the town.

Writes content/templates/ArmedGuard.json: a brave pedestrian holding a handgun, whose idle is the warned gun
state (it looks about with the gun drawn and reacts to the bird seen at one star or more) and whose fight is
the handgun fight; the gun in its hand is a grip the bird can snatch, and a knock-out drops it as a real
Deagle. Writes content/templates/RifleGuard.json, the same guard with a rifle: no warned idle, the rifle fight,
an AK for the bird to snatch. Adds the two-handed gun pose (RifleShow) to content/animators/Pedestrian.json
and places both on the street behind the bird's start, out of its first view. Rerunning replaces what an
earlier run made. Run from the repository root after make-pedestrian.py: tools/make-humanoid/make-armed-guard.py
"""

import copy
import json
import os
import zlib

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
SCENE = os.path.join(ROOT, "content", "scenes", "NonVrBlocking_04 Logic.json")
PEDESTRIAN = os.path.join(ROOT, "content", "templates", "Pedestrian.json")
GUARD = os.path.join(ROOT, "content", "templates", "ArmedGuard.json")
CONTROLLER = os.path.join(ROOT, "content", "animators", "Pedestrian.json")

# Ids inside the template, apart from the humanoid's and the other pedestrian tools' (30-79, 100-299).
WARNED_ID, HANDGUN_ID, GUN_ID, SLIDE_ID, MUZZLE_ID, POINT_ID, LEFT_IK_ID, RIGHT_IK_ID = range(80, 88)
HAND_R_ID = 109
BRAVE = 2
DEAGLE = 1
# On the street behind the bird's start, clear of the moving platform (bullets stop at its ride area).
GUARD_ID = 31000
GUARD_AT = (3, 0, -50)
RIFLE_GUARD_ID = 31001
RIFLE_GUARD_AT = (3, 0, -57)
AK = 5
ARM_R = "Model/hips/spine/upperArm_R"
ARM_L = "Model/hips/spine/upperArm_L"
RIFLE_SHOW = "RifleShow"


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


def gun_pose_clip():
    """Both arms forward, as if holding a gun in both hands."""
    pose = {ARM_R: [-80, 10, 0], ARM_L: [-80, -10, 0]}
    return {"name": "ActorRifleShow", "length": 1.0, "frameRate": 30, "loop": True, "rootMotion": False,
            "curves": [{"path": path, "property": "euler",
                        "keys": [{"time": 0, "value": v}, {"time": 1.0, "value": v}]} for path, v in pose.items()]}


def add_controller_state():
    with open(CONTROLLER, encoding="utf-8") as f:
        controller = json.load(f)
    upper = next(layer for layer in controller["layers"] if layer["name"] == "UpperBody")
    upper["states"] = [s for s in upper["states"] if s["name"] != RIFLE_SHOW]
    clip = gun_pose_clip()
    upper["states"].append({"name": RIFLE_SHOW, "clip": "animations/" + clip["name"]})
    write(os.path.join(ROOT, "content", "animations", clip["name"] + ".json"), clip)
    write(CONTROLLER, controller)


def ref(node_id, type_name="Transform"):
    return {"ref": node_id, "component": type_name}


def with_gun_pose(root):
    """Lists the two-handed gun pose among the animator module's upper-body states."""
    for layer in component(root, "AnimatorModule")["_layers"]:
        if layer["_name"] == "UpperBody":
            layer["_states"] = [s for s in layer["_states"] if s["_name"] != RIFLE_SHOW]
            layer["_states"].append({"_name": RIFLE_SHOW, "_hash": hash_of("UpperBody." + RIFLE_SHOW),
                                     "_duration": 1.0})


def hand_gun(root):
    """Puts a hidden gun in the right hand (its first child the slide that recoils, a muzzle and the hand IK
    points) and the hand's gun point, and returns the gun fields a gun state takes."""
    hand = find(root, HAND_R_ID)
    hand.setdefault("children", [])
    slide = {"id": SLIDE_ID, "name": "Slide", "transform": {"scale": [0.05, 0.1, 0.2]},
             "components": [{"type": "MeshFilter", "primitive": "Cube"},
                            {"type": "MeshRenderer", "materials": ["materials/MetalGrey"]}]}
    muzzle = {"id": MUZZLE_ID, "name": "Muzzle", "transform": {"position": [0, 0, 0.15]}}
    left = {"id": LEFT_IK_ID, "name": "LeftHandIK", "transform": {"position": [-0.05, -0.05, -0.05]}}
    right = {"id": RIGHT_IK_ID, "name": "RightHandIK", "transform": {"position": [0.05, -0.05, -0.05]}}
    gun = {"id": GUN_ID, "name": "Gun", "active": False, "transform": {"position": [0, 0, 0.1]},
           "components": [{"type": "GripBase"}], "children": [slide, muzzle, left, right]}
    point = {"id": POINT_ID, "name": "HandGunPoint", "transform": {"position": [0, 0, 0.1]}}
    hand["children"] = [c for c in hand["children"] if c.get("id") not in (GUN_ID, POINT_ID)] + [gun, point]
    references = component(root, "BodyReferencesModule")
    references["_handgunTransform"] = ref(POINT_ID)
    references["_rifleTransform"] = ref(POINT_ID)
    return {"_gun": ref(GUN_ID), "_leftHandIKTarget": ref(LEFT_IK_ID), "_rightHandIKTarget": ref(RIGHT_IK_ID),
            "_gunPositionOffset": [0.1, 1.3, 0.45]}


def with_accuracy_balance(root, state_id, state_type):
    """The module that sets the gun fight's spread from the actor accuracy record at every star change."""
    module_type = {"ActorHandgunShootState": "WantedActorHandgunAccuracyBalanceModule",
                   "ActorShootState": "WantedActorShootAccuracyBalanceModule"}[state_type]
    root["components"] = [c for c in root["components"] if not c["type"].startswith(("WantedActor", "Mayhem"))]
    root["components"].append({"type": module_type, "balanceRecord": "ActorAccuracyBalance",
                               "handgunShootState": ref(state_id, state_type)})
    # And its damage and time between shots from the mayhem record at every scored combo hit.
    mayhem = {"ActorHandgunShootState": ("MayhemHandgunBalanceModule", "HandgunBalance", "handgunShootState"),
              "ActorShootState": ("MayhemRifleBalanceModule", "RifleBalance", "shootState")}[state_type]
    root["components"].append({"type": mayhem[0], "balanceRecord": mayhem[1], mayhem[2]: ref(state_id, state_type)})


def guard(rifle=False):
    with open(PEDESTRIAN, encoding="utf-8") as f:
        document = json.load(f)
    root = document["objects"][0]
    root["name"] = "RifleGuard" if rifle else "ArmedGuard"
    component(root, "ActorComboModule")["comboRecord"] = "Police"
    component(root, "ActorPersonality")["_actorCharacter"] = BRAVE
    with_gun_pose(root)
    gun_fields = {**hand_gun(root), "_dropWeapon": DEAGLE}
    machine = next(c for c in root["children"] if c["name"] == "StateMachine")
    machine["children"] = [c for c in machine["children"] if c.get("id") not in (WARNED_ID, HANDGUN_ID)]
    module = component(machine, "StateMachineModule")
    fight = {"type": "ActorShootState" if rifle else "ActorHandgunShootState", **gun_fields,
             "_fakeGrip": ref(GUN_ID, "GripBase"), "_projectileSpawnPoint": ref(MUZZLE_ID),
             "_shotSound": "sounds/GunShot"}
    if rifle:
        fight["_dropWeapon"] = AK
    else:
        warned = {"type": "WarnedGunState", **gun_fields}
        machine["children"].append({"id": WARNED_ID, "name": "WarnedGun", "components": [warned]})
        module["_firstState"] = ref(WARNED_ID, "WarnedGunState")
        module["_idleState"] = ref(WARNED_ID, "WarnedGunState")
    machine["children"].append({"id": HANDGUN_ID, "name": "Rifle" if rifle else "Handgun", "components": [fight]})
    module["_fightStates"] = [ref(HANDGUN_ID, fight["type"])]
    with_accuracy_balance(root, HANDGUN_ID, fight["type"])
    return document


def place():
    with open(SCENE, encoding="utf-8") as f:
        scene = json.load(f)
    placed = [{"id": GUARD_ID, "name": "ArmedGuard_0", "template": "templates/ArmedGuard",
               "transform": {"position": list(GUARD_AT), "rotation": [0, 0, 0]}},
              {"id": RIFLE_GUARD_ID, "name": "RifleGuard_0", "template": "templates/RifleGuard",
               "transform": {"position": list(RIFLE_GUARD_AT), "rotation": [0, 0, 0]}}]
    # Each in the place an earlier run gave it, so a rerun keeps the scene's order.
    for guard_object in placed:
        at = next((i for i, o in enumerate(scene["objects"]) if o.get("name") == guard_object["name"]), None)
        if at is None:
            scene["objects"].append(guard_object)
        else:
            scene["objects"][at] = guard_object
    write(SCENE, scene)


def main():
    add_controller_state()
    with open(PEDESTRIAN, encoding="utf-8") as f:
        newline = f.read().endswith("\n")
    write(GUARD, guard(), newline)
    write(GUARD.replace("ArmedGuard", "RifleGuard"), guard(rifle=True), newline)
    place()


if __name__ == "__main__":
    main()
