#!/usr/bin/env python3
"""Builds the town pedestrian template: the humanoid of make-humanoid.py with player sensing and reactions.

Writes content/templates/Pedestrian.json: the humanoid's actor plus a personality, the pedestrian sensor with
its area, the spatial events it hears, an idle state with a home spot, and the knock-out, stand-up and panic
run states. Run from the repository root after make-humanoid.py: tools/make-humanoid/make-pedestrian.py
"""

import importlib.util
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
spec = importlib.util.spec_from_file_location("make_humanoid", os.path.join(HERE, "make-humanoid.py"))
humanoid = importlib.util.module_from_spec(spec)
spec.loader.exec_module(humanoid)
ref = humanoid.ref

# Ids inside the template, apart from the humanoid's.
SENSOR_AREA_ID = 30
PANIC_ID = 31
IDLE_ID = 32
RETURN_ID = 33
EYES_ID = 34
# Layers the sight ray stops at: Default (walls, props), Ground and Player.
FOV_MASK = (1 << 0) | (1 << 6) | (1 << 7)
HEARD = ["ShootEventMessage", "KnockOutEventMessage", "TestTriggerEventMessage", "PoopedEventMessage",
         "BreakableEventMessage"]


ARMS = ["upperArm_L", "lowerArm_L", "hand_L", "upperArm_R", "lowerArm_R", "hand_R"]


def arms_up_clip():
    t = [0, 0.3, 0.6]
    return {"name": "HumanoidArmsUp", "length": 0.6, "frameRate": 30, "loop": True, "rootMotion": False, "curves": [
        humanoid.euler_curve("upperArm_L", t, [0, 10, 0], None, [-160, -150, -160]),
        humanoid.euler_curve("upperArm_R", t, [0, -10, 0], None, [160, 150, 160]),
        humanoid.euler_curve("lowerArm_L", t, [-20, -30, -20]),
        humanoid.euler_curve("lowerArm_R", t, [-20, -30, -20])]}


def controller():
    """The humanoid's controller with the knock-out and the two stand-ups, and an arms-only upper-body layer."""
    ctrl = humanoid.controller()
    ctrl["name"] = "Pedestrian"
    base = ctrl["layers"][0]
    back = {"to": "Strafe", "duration": 0.2, "fixedDuration": True, "hasExitTime": True, "exitTime": 0.95}
    base["states"] += [
        {"name": "Knockout", "clip": "animations/HumanoidIdle"},
        {"name": "StandUpFront", "clip": "animations/HumanoidStandUp", "transitions": [back]},
        {"name": "StandUpBack", "clip": "animations/HumanoidStandUp", "transitions": [back]}]
    ctrl["layers"].append({"name": "UpperBody", "weight": 0, "defaultState": "ArmsUp",
                           "mask": [humanoid.bone_path(b) for b in ARMS],
                           "states": [{"name": "ArmsUp", "clip": "animations/HumanoidArmsUp"}]})
    return ctrl


def layer_records():
    records = humanoid.layer_records()
    hash_name = humanoid.hash_name
    for name, duration in (("Knockout", 2.0), ("StandUpFront", 1.5), ("StandUpBack", 1.5)):
        records[0]["_states"].append({"_name": name, "_hash": hash_name("Base Layer." + name), "_duration": duration})
    records.append({"_name": "UpperBody", "_id": 2,
                    "_states": [{"_name": "ArmsUp", "_hash": hash_name("UpperBody.ArmsUp"), "_duration": 0.6}]})
    return records


def component(node, type_name):
    return next((c for c in node["components"] if c["type"] == type_name), None)


def pedestrian():
    doc = humanoid.humanoid("materials/ActorSkinA")
    root = doc["objects"][0]
    root["name"] = "Pedestrian"
    comps = root["components"]
    component(root, "Animator")["controller"] = "animators/Pedestrian"
    component(root, "AnimatorModule")["_layers"] = layer_records()
    receiver = component(root, "QESReceiver")
    receiver["_events"] = receiver["_events"] + [e for e in HEARD if e not in receiver["_events"]]
    if component(root, "ActorPersonality") is None:
        comps.append({"type": "ActorPersonality", "_actorCharacter": "Coward"})
    comps.append({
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

    machine = humanoid.find(root, humanoid.MACHINE_ID)
    states = machine["children"]
    for state in states:
        types = [c["type"] for c in state["components"]]
        if "OldActorStandupState" in types:
            state["components"] = [{"type": "ActorStandupState"}]
        if "ActorKnockoutState" in types:
            component(state, "ActorKnockoutState")["_mainCollider"] = ref(humanoid.ROOT_ID, "CapsuleCollider")
    # The standing idle keeps the home spot the stand-up and the return to idle send the actor to.
    states.append({"id": IDLE_ID, "name": "IdleStanding", "components": [{"type": "IdleStandingState"}]})
    component(machine, "StateMachineModule")["_idleState"] = ref(IDLE_ID, "IdleStandingState")
    states.append({"id": PANIC_ID, "name": "PanicRun", "components": [{"type": "ActorPanicRunState"}]})
    states.append({"id": RETURN_ID, "name": "ReturnToIdle", "components": [{"type": "ReturnToIdleState"}]})
    return doc


def main():
    humanoid.write("content/templates/Pedestrian.json", pedestrian())
    humanoid.write("content/animators/Pedestrian.json", controller())
    humanoid.write("content/animations/HumanoidArmsUp.json", arms_up_clip())
    return 0


if __name__ == "__main__":
    sys.exit(main())
