#!/usr/bin/env python3
"""Gives the town's pedestrians player sensing and reactions.

Writes content/templates/Pedestrian.json (the humanoid of make-humanoid.py as a standing idle pedestrian with
sensing and reactions) and content/templates/WalkingPedestrian.json (the same, starting on its walk route), content/animators/Pedestrian.json (the humanoid controller with the knock-out, the two
stand-ups and an arms-only upper-body layer) with its arms-up clip, and adds the same sensing and reactions to
the pool's and the idle pedestrians make-town-pedestrians.py wrote (content/templates/PooledPedestrian.json,
IdlePedestrian<Kind>.json): a personality
when they have none, the pedestrian sensor with its eyes and area, the spatial events it hears, and the
knock-out, stand-up and panic run states. Places two reacting pedestrians in the town scene beside the idle
ones (replacing those of an earlier run). Rerunning adds only what is missing.
Run from the repository root after make-humanoid.py and make-town-pedestrians.py:
tools/make-humanoid/make-pedestrian.py
"""

import json
import os
import sys

from humanoid_generator import humanoid

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
ref = humanoid.ref

# Ids inside the templates, apart from the humanoid's and make-town-pedestrians.py's (30-59, 160-161).
SENSOR_AREA_ID = 70
EYES_ID = 71
PANIC_ID = 72
IDLE_ID = 73
RETURN_ID = 74
# The humanoid's walk state.
WALK_ID = 4
# Layers the sight ray stops at: Default (walls, props), Ground and Player.
FOV_MASK = (1 << 0) | (1 << 6) | (1 << 7)
HEARD = ["ShootEventMessage", "KnockOutEventMessage", "TestTriggerEventMessage", "PoopedEventMessage",
         "BreakableEventMessage"]
ARMS = ["upperArm_L", "lowerArm_L", "hand_L", "upperArm_R", "lowerArm_R", "hand_R"]
NEW_BASE_STATES = (("Knockout", "animations/HumanoidIdle", 2.0), ("StandUpFront", "animations/HumanoidStandUp", 1.5),
                   ("StandUpBack", "animations/HumanoidStandUp", 1.5))


def component(node, type_name):
    return next((c for c in node["components"] if c["type"] == type_name), None)


def arms_up_clip():
    t = [0, 0.3, 0.6]
    return {"name": "HumanoidArmsUp", "length": 0.6, "frameRate": 30, "loop": True, "rootMotion": False, "curves": [
        humanoid.euler_curve("upperArm_L", t, [0, 10, 0], None, [-160, -150, -160]),
        humanoid.euler_curve("upperArm_R", t, [0, -10, 0], None, [160, 150, 160]),
        humanoid.euler_curve("lowerArm_L", t, [-20, -30, -20]),
        humanoid.euler_curve("lowerArm_R", t, [-20, -30, -20])]}


def controller():
    """The town's humanoid controller (with the idle clips of the town pedestrians) and the reaction states."""
    with open(os.path.join(ROOT, "content", "animators", "Humanoid.json"), encoding="utf-8") as f:
        ctrl = json.load(f)
    ctrl["name"] = "Pedestrian"
    base = ctrl["layers"][0]
    back = {"to": "Strafe", "duration": 0.2, "fixedDuration": True, "hasExitTime": True, "exitTime": 0.95}
    names = [s["name"] for s in base["states"]]
    for name, clip, _ in NEW_BASE_STATES:
        if name not in names:
            state = {"name": name, "clip": clip}
            if name != "Knockout":
                state["transitions"] = [back]
            base["states"].append(state)
    if not any(layer["name"] == "UpperBody" for layer in ctrl["layers"]):
        ctrl["layers"].append({"name": "UpperBody", "weight": 0, "defaultState": "ArmsUp",
                               "mask": [humanoid.bone_path(b) for b in ARMS],
                               "states": [{"name": "ArmsUp", "clip": "animations/HumanoidArmsUp"}]})
    return ctrl


def add_layer_records(records):
    hash_name = humanoid.hash_name
    base = records[0]["_states"]
    for name, _, duration in NEW_BASE_STATES:
        if not any(s["_name"] == name for s in base):
            base.append({"_name": name, "_hash": hash_name("Base Layer." + name), "_duration": duration})
    if not any(r["_name"] == "UpperBody" for r in records):
        records.append({"_name": "UpperBody", "_id": len(records),
                        "_states": [{"_name": "ArmsUp", "_hash": hash_name("UpperBody.ArmsUp"), "_duration": 0.6}]})


def add_reactions(root, randomized):
    """Sensing and reactions on an actor built from the humanoid; each part only when it is missing."""
    component(root, "Animator")["controller"] = "animators/Pedestrian"
    add_layer_records(component(root, "AnimatorModule")["_layers"])
    receiver = component(root, "QESReceiver")
    receiver["_events"] = receiver["_events"] + [e for e in HEARD if e not in receiver["_events"]]
    # Rays that stop at the root's capsule (droppings from above) reach the body's listeners through it.
    body = component(root, "BodyReferencesModule")
    if "_imposterHitReciever" not in body:
        root["components"] += [{"type": "HitReciever", "_impulseTrigger": 1.0, "_hitSourceTag": "HitSource"},
                               {"type": "RagdollHitReciever", "_hits": [ref(humanoid.ROOT_ID, "HitReciever")]}]
        body["_imposterHitReciever"] = ref(humanoid.ROOT_ID, "RagdollHitReciever")
    if component(root, "ActorPersonality") is None:
        root["components"].append({"type": "ActorPersonality", "_isRandomized": randomized})
    if component(root, "PedestrianSensorModule") is None:
        add_sensor(root)
    add_states(humanoid.find(root, humanoid.MACHINE_ID))


def add_sensor(root):
    root["components"].append({
        "type": "PedestrianSensorModule", "_playerAgentType": "Player",
        "_checkArea": ref(SENSOR_AREA_ID, "DistanceCheckArea"),
        "_headTransform": ref(EYES_ID, "Transform"), "_fovLayerMask": FOV_MASK,
        "_eventReceiver": ref(humanoid.ROOT_ID, "QESReceiver"), "_actorPoopableType": "Actor",
        "_pedestrianAgent": ref(humanoid.ROOT_ID, "DistanceCheckAgent")})
    # The sight's origin: at eye height, facing with the body, whatever the head's animation and IK do.
    root["children"].append({"id": EYES_ID, "name": "SensorEyes", "transform": {"position": [0, 1.6, 0.15]}})
    root["children"].append({"id": SENSOR_AREA_ID, "name": "SensorArea", "transform": {"scale": [24, 24, 24]},
                             "components": [{"type": "DistanceCheckArea", "AreaFormType": "Sphere",
                                             "AreaFunction": "None", "AreaZoneType": "None"}]})


def add_states(machine):
    states = machine["children"]
    for state in states:
        if component(state, "OldActorStandupState") is not None:
            state["components"] = [{"type": "ActorStandupState"}]
        if component(state, "ActorKnockoutState") is not None:
            component(state, "ActorKnockoutState")["_mainCollider"] = ref(humanoid.ROOT_ID, "CapsuleCollider")
    types = [c["type"] for s in states for c in s["components"]]
    machine_module = component(machine, "StateMachineModule")
    # The standing idle keeps the home spot the stand-up and the return send the actor to.
    if not any(t.startswith("Idle") and t.endswith("State") or t == "CameraIdleState" for t in types):
        states.append({"id": IDLE_ID, "name": "IdleStanding", "components": [{"type": "IdleStandingState"}]})
        machine_module["_idleState"] = ref(IDLE_ID, "IdleStandingState")
        machine_module["_firstState"] = ref(IDLE_ID, "IdleStandingState")
    if "ReturnToIdleState" not in types:
        states.append({"id": RETURN_ID, "name": "ReturnToIdle", "components": [{"type": "ReturnToIdleState"}]})
    if "ActorPanicRunState" not in types:
        states.append({"id": PANIC_ID, "name": "PanicRun", "components": [{"type": "ActorPanicRunState"}]})


def pedestrian():
    doc = humanoid.humanoid("materials/ActorSkinA")
    root = doc["objects"][0]
    root["name"] = "Pedestrian"
    add_reactions(root, False)
    return doc


def walking_pedestrian():
    """The pedestrian that starts on the walk of the WalkRoute its scene gives it, and stands idle after a fright."""
    doc = pedestrian()
    root = doc["objects"][0]
    root["name"] = "WalkingPedestrian"
    machine = component(humanoid.find(root, humanoid.MACHINE_ID), "StateMachineModule")
    machine["_firstState"] = ref(WALK_ID, "WalkPointsState")
    return doc


# The reacting pedestrians this script places in the town, beside the idle ones: position (x, z), facing.
TOWN_PEDESTRIANS = [((44, -50), 90), ((44, -58), 90)]
FIRST_SCENE_ID = 21000
# The idle pedestrians make-town-pedestrians.py writes, one template per idle kind.
IDLE_KINDS = ["Standing", "Sitting", "Talking", "Any", "IceCream", "Phone", "Camera"]
PLACED = "ReactingPedestrians"


def place_in_town():
    path = os.path.join(ROOT, "content", "scenes", "NonVrBlocking_04 Logic.json")
    with open(path, encoding="utf-8") as f:
        scene = json.load(f)
    scene["objects"] = [o for o in scene["objects"] if o.get("name") != PLACED]
    children = [{"id": FIRST_SCENE_ID + 1 + i, "name": "ReactingPedestrian_%d" % i, "template": "templates/Pedestrian",
                 "transform": {"position": [x, 0, z], "rotation": [0, yaw, 0]}}
                for i, ((x, z), yaw) in enumerate(TOWN_PEDESTRIANS)]
    scene["objects"].append({"id": FIRST_SCENE_ID, "name": PLACED, "children": children})
    humanoid.write(os.path.relpath(path, ROOT), scene)


def main():
    humanoid.write("content/animations/HumanoidArmsUp.json", arms_up_clip())
    humanoid.write("content/animators/Pedestrian.json", controller())
    humanoid.write("content/templates/Pedestrian.json", pedestrian())
    humanoid.write("content/templates/WalkingPedestrian.json", walking_pedestrian())
    towns = [os.path.join(ROOT, "content", "templates", name + ".json")
             for name in ["PooledPedestrian"] + ["IdlePedestrian" + kind for kind in IDLE_KINDS]]
    for path in towns:
        if not os.path.exists(path):
            continue
        with open(path, encoding="utf-8") as f:
            doc = json.load(f)
        add_reactions(doc["objects"][0], True)
        humanoid.write(os.path.relpath(path, ROOT), doc)
    place_in_town()
    return 0


if __name__ == "__main__":
    sys.exit(main())
