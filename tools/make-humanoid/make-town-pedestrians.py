#!/usr/bin/env python3
"""Builds the town's pedestrians from the humanoid template and places them in the town scene.

Writes content/templates/PooledPedestrian.json (an actor of the actor pool, with the errand states) and one content/templates/IdlePedestrian<Kind>.json per idle kind (a hand socket and, for
the ice cream, phone and camera, the prop in it), the idle and observe clips and their animator states in
content/animators/Humanoid.json, and the actor world in the town scene: the pool, the spawn loop, the spawn,
observe and interactive points and one idle pedestrian of each kind. Rerunning replaces what an earlier run
made. Run from the repository root after make-humanoid.py: tools/make-humanoid/make-town-pedestrians.py
"""

import copy
import json
import os
import sys

from humanoid_generator import humanoid

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
ref = humanoid.ref
write = humanoid.write
SCENE = os.path.join(ROOT, "content", "scenes", "NonVrBlocking_04 Logic.json")
HUMANOID = os.path.join(ROOT, "content", "templates", "Humanoid.json")
CONTROLLER = os.path.join(ROOT, "content", "animators", "Humanoid.json")

# Ids inside the new templates (the humanoid's own stay as they are).
MACHINE_ID = 2
STATE_IDS = range(30, 60)
SOCKET_ID = 160
PROP_ID = 161
# Ids of what this script places in the town scene.
FIRST_SCENE_ID = 20000
PLACED = ("ActorWorld", "IdlePedestrians")

# Points on the streets of the south-east block, behind the bird's start at (0, -30) and its camera, so the
# still town in view stays drawn merged: (x, z).
SPAWN_POINTS = [(43, -43), (77, -77), (77, -43)]
NORTH_OBSERVE = [(55, -43), (65, -43)]
SOUTH_OBSERVE = [(55, -77), (65, -77)]
NORTH_INTERACT = [(43, -60)]
SOUTH_INTERACT = [(77, -60)]
# Idle pedestrians in the avenue beside that block: kind, position (x, z), facing (degrees about y).
IDLERS = [
    ("Standing", (40, -48), 90), ("Sitting", (40, -52), 90), ("Talking", (40, -56), 90), ("Any", (40, -60), 90),
    ("IceCream", (40, -64), 90), ("Phone", (40, -68), 90), ("Camera", (40, -72), 90),
]
IDLE_STATE = {
    "Standing": "IdleStandingState", "Sitting": "IdleSittingState", "Talking": "IdleTalkingState",
    "Any": "IdleAnyState", "IceCream": "IdleIceCreamState", "Phone": "IdlePhoneCallingState",
    "Camera": "CameraIdleState",
}
PROPS = {"IceCream": ("Sphere", [0.07, 0.1, 0.07], "materials/ActorSkinA"),
         "Phone": ("Cube", [0.05, 0.1, 0.02], "materials/EyePupil"),
         "Camera": ("Cube", [0.12, 0.08, 0.06], "materials/EyePupil")}

# Bones of the humanoid (matching make-humanoid.py) the clips move.
HIPS_Y = 0.95


def bone_path(*names):
    return "Model/" + "/".join(names)


PATHS = {
    "hips": bone_path("hips"),
    "spine": bone_path("hips", "spine"),
    "head": bone_path("hips", "spine", "head"),
    "upperArm_L": bone_path("hips", "spine", "upperArm_L"),
    "lowerArm_L": bone_path("hips", "spine", "upperArm_L", "lowerArm_L"),
    "upperArm_R": bone_path("hips", "spine", "upperArm_R"),
    "lowerArm_R": bone_path("hips", "spine", "upperArm_R", "lowerArm_R"),
    "upperLeg_L": bone_path("hips", "upperLeg_L"),
    "lowerLeg_L": bone_path("hips", "upperLeg_L", "lowerLeg_L"),
    "upperLeg_R": bone_path("hips", "upperLeg_R"),
    "lowerLeg_R": bone_path("hips", "upperLeg_R", "lowerLeg_R"),
}


def keys(times, values):
    return [{"time": round(t, 4), "value": v} for t, v in zip(times, values)]


def euler(bone, times, values):
    return {"path": PATHS[bone], "property": "euler", "keys": keys(times, values)}


def pose_clip(name, length, poses, events=None):
    """A looping clip: each bone's euler keys over [0, length], the root standing still."""
    curves = [{"path": "", "property": "position", "keys": keys([0, length], [[0, 0, 0], [0, 0, 0]])}]
    for bone, values in poses.items():
        if bone == "hips_y":
            times = [length * i / (len(values) - 1) for i in range(len(values))]
            curves.append({"path": PATHS["hips"], "property": "position",
                           "keys": keys(times, [[0, y, 0] for y in values])})
            continue
        times = [length * i / (len(values) - 1) for i in range(len(values))]
        curves.append(euler(bone, times, values))
    clip = {"name": name, "length": length, "frameRate": 30, "loop": True, "rootMotion": True, "curves": curves}
    if events:
        clip["events"] = [{"time": t, "function": "OnAnimationEvent", "string": s} for t, s in events]
    return clip


CLIPS = {
    # State name: (clip file, clip)
    "LiveSitIdle": ("PedestrianSit", pose_clip("PedestrianSit", 2.0, {
        "hips_y": [0.5, 0.5, 0.5],
        "upperLeg_L": [[-90, 0, 0]] * 3, "upperLeg_R": [[-90, 0, 0]] * 3,
        "lowerLeg_L": [[90, 0, 0]] * 3, "lowerLeg_R": [[90, 0, 0]] * 3,
        "spine": [[5, 0, 0], [7, 0, 0], [5, 0, 0]]})),
    "Talking": ("PedestrianTalk", pose_clip("PedestrianTalk", 2.0, {
        "upperArm_R": [[-30, 0, 10], [-45, 0, 20], [-30, 0, 10]],
        "lowerArm_R": [[-40, 0, 0], [-60, 0, 0], [-40, 0, 0]],
        "upperArm_L": [[-20, 0, -10], [-10, 0, -5], [-20, 0, -10]],
        "head": [[0, -5, 0], [0, 5, 0], [0, -5, 0]]})),
    "PhoneCalling": ("PedestrianPhone", pose_clip("PedestrianPhone", 3.0, {
        "upperArm_R": [[-20, 0, 60], [-20, 0, 60], [-20, 0, 60]],
        "lowerArm_R": [[-140, 0, 0], [-140, 0, 0], [-140, 0, 0]],
        "head": [[0, 0, 5], [0, 10, 5], [0, 0, 5]]})),
    "ObserveEatIceCream": ("PedestrianEatIceCream", pose_clip("PedestrianEatIceCream", 2.0, {
        "upperArm_R": [[-40, 0, 20], [-60, 0, 30], [-40, 0, 20]],
        "lowerArm_R": [[-90, 0, 0], [-130, 0, 0], [-90, 0, 0]]})),
    "ObservePhotoIdle": ("PedestrianPhotoIdle", pose_clip("PedestrianPhotoIdle", 2.0, {
        "upperArm_R": [[-50, 0, 10]] * 3, "lowerArm_R": [[-60, 0, 0]] * 3,
        "upperArm_L": [[-50, 0, -10]] * 3, "lowerArm_L": [[-60, 0, 0]] * 3})),
    "ObservePhotoShooting": ("PedestrianPhotoShoot", pose_clip("PedestrianPhotoShoot", 1.5, {
        "upperArm_R": [[-80, 0, 20]] * 3, "lowerArm_R": [[-100, 0, 0]] * 3,
        "upperArm_L": [[-80, 0, -20]] * 3, "lowerArm_L": [[-100, 0, 0]] * 3,
        "head": [[5, 0, 0], [8, 0, 0], [5, 0, 0]]}, events=[(0.75, "Photo")])),
    "LiesCries0": ("PedestrianCry", pose_clip("PedestrianCry", 1.0, {
        "upperArm_R": [[-60, 0, 30]] * 3, "lowerArm_R": [[-120, 0, 0]] * 3,
        "upperArm_L": [[-60, 0, -30]] * 3, "lowerArm_L": [[-120, 0, 0]] * 3,
        "head": [[25, 0, 0], [30, 0, 0], [25, 0, 0]], "spine": [[10, 0, 0], [14, 0, 0], [10, 0, 0]]})),
    "ObserveLook": ("PedestrianObserveLook", pose_clip("PedestrianObserveLook", 3.0, {
        "head": [[-10, -30, 0], [-10, 30, 0], [-10, -30, 0]],
        "spine": [[0, -5, 0], [0, 5, 0], [0, -5, 0]]})),
    "ObserveClap": ("PedestrianObserveClap", pose_clip("PedestrianObserveClap", 1.0, {
        "upperArm_R": [[-50, 0, 10], [-50, 0, -5], [-50, 0, 10]], "lowerArm_R": [[-70, 0, 0]] * 3,
        "upperArm_L": [[-50, 0, -10], [-50, 0, 5], [-50, 0, -10]], "lowerArm_L": [[-70, 0, 0]] * 3})),
}


def add_controller_states():
    with open(CONTROLLER, encoding="utf-8") as f:
        controller = json.load(f)
    base = next(layer for layer in controller["layers"] if layer["name"] == "Base Layer")
    base["states"] = [s for s in base["states"] if s["name"] not in CLIPS]
    for state, (clip, _) in CLIPS.items():
        base["states"].append({"name": state, "clip": "animations/" + clip})
    write("content/animators/Humanoid.json", controller)
    for clip, document in CLIPS.values():
        write("content/animations/%s.json" % clip, document)


def find(node, object_id):
    if node.get("id") == object_id:
        return node
    for child in node.get("children", []):
        found = find(child, object_id)
        if found is not None:
            return found
    return None


def find_by_name(node, name):
    if node.get("name") == name:
        return node
    for child in node.get("children", []):
        found = find_by_name(child, name)
        if found is not None:
            return found
    return None


def component(node, type_name):
    return next(c for c in node["components"] if c["type"] == type_name)


class Machine:
    """The state machine child of a template: states in order, with the first and idle slots."""

    def __init__(self, humanoid_machine):
        self.states = []
        self.ids = iter(STATE_IDS)
        # The knock-out and stand-up of the humanoid stay as they are.
        self.kept = [c for c in humanoid_machine.get("children", []) if c["name"] in ("Knockout", "Standup")]

    def add(self, name, type_name, **fields):
        state_id = next(self.ids)
        self.states.append({"id": state_id, "name": name, "components": [dict({"type": type_name}, **fields)]})
        return ref(state_id, type_name)

    def node(self, first, idle):
        machine = {"type": "StateMachineModule", "_idleState": idle}
        if first is not None:
            machine["_firstState"] = first
        return {"id": MACHINE_ID, "name": "StateMachine", "components": [machine], "children": self.states + self.kept}


def base_actor():
    with open(HUMANOID, encoding="utf-8") as f:
        template = json.load(f)
    return template, template["objects"][0]


def pooled_pedestrian():
    template, root = base_actor()
    root["name"] = "PooledPedestrian"
    root["components"] += [{"type": "ActorPersonality", "_isRandomized": True}, {"type": "ActorZoo"}]
    humanoid_machine = find(root, MACHINE_ID)
    machine = Machine(humanoid_machine)
    machine.add("Idle", "ActorIdleState")
    idle = machine.add("IdleStanding", "IdleStandingState")
    machine.add("GoToObservePoint", "ActorGoToObservePointState", _distanceError=0.3)
    machine.add("ObserveAction", "ActorObserveActionState", _animationPack={
        "_enterState": "NONE", "_idleState": "NONE", "_exitState": "NONE",
        "_animations": [{"_state": "ObserveLook"}, {"_state": "ObserveClap"}]})
    machine.add("GoToInteractPoint", "ActorGoToInteractivePointState", _distanceError=0.3)
    machine.add("GoToDespawnPoint", "ActorGoToDespawnPointState")
    machine.add("RunToDespawnPoint", "ActorRunToDespawnPointState", _distanceError=0.3)
    machine.add("ReturnToIdle", "ReturnToIdleState")
    root["children"] = [machine.node(None, idle) if c.get("id") == MACHINE_ID else c for c in root["children"]]
    return template


def idle_pedestrian(kind):
    template, root = base_actor()
    root["name"] = "IdlePedestrian" + kind
    hand = find_by_name(root, "hand_R")
    socket = {"id": SOCKET_ID, "name": "HandSocket_R", "transform": {"position": [0, -0.08, 0.06]},
              "components": [{"type": "SocketBase"}]}
    hand.setdefault("children", []).append(socket)
    component(root, "BodyReferencesModule")["_sockets"] = [ref(SOCKET_ID, "SocketBase")]
    fields = {}
    if kind in PROPS:
        primitive, scale, material = PROPS[kind]
        socket["children"] = [{"id": PROP_ID, "name": kind, "components": [{"type": "Socketable"}], "children": [
            {"name": kind + "_mesh", "transform": {"scale": scale}, "components": [
                {"type": "MeshFilter", "primitive": primitive}, {"type": "MeshRenderer", "materials": [material]}]}]}]
        socket["components"][0]["_attachOnStart"] = [ref(PROP_ID, "Socketable")]
        prop = ref(PROP_ID, "Socketable")
        if kind == "IceCream":
            fields = {"_iceCreamSocket": ref(SOCKET_ID, "SocketBase"), "_iceCream": prop}
        elif kind == "Phone":
            fields = {"_phone": prop}
        else:
            fields = {"_cameraSocket": ref(SOCKET_ID, "SocketBase"), "_camera": prop}
    if kind == "Any":
        fields = {"_state": "ObserveClap"}
    humanoid_machine = find(root, MACHINE_ID)
    machine = Machine(humanoid_machine)
    machine.add("Idle", "ActorIdleState")
    idle = machine.add("Idle" + kind, IDLE_STATE[kind], **fields)
    machine.add("ReturnToIdle", "ReturnToIdleState")
    root["children"] = [machine.node(idle, idle) if c.get("id") == MACHINE_ID else c for c in root["children"]]
    return template


def point(object_id, name, x, z):
    return {"id": object_id, "name": name, "transform": {"position": [x, 0, z]}}


def place_in_town():
    with open(SCENE, encoding="utf-8") as f:
        scene = json.load(f)
    objects = [o for o in scene["objects"] if o.get("name") not in PLACED]
    ids = iter(range(FIRST_SCENE_ID, FIRST_SCENE_ID + 1000))
    world_id = next(ids)
    pool_id = next(ids)

    def points(prefix, coordinates):
        made = [point(next(ids), "%s_%d" % (prefix, i), x, z) for i, (x, z) in enumerate(coordinates)]
        return made, [ref(p["id"], "Transform") for p in made]

    spawn, spawn_refs = points("Spawn", SPAWN_POINTS)
    north_observe, north_observe_refs = points("NorthObserve", NORTH_OBSERVE)
    south_observe, south_observe_refs = points("SouthObserve", SOUTH_OBSERVE)
    north_interact, north_interact_refs = points("NorthInteract", NORTH_INTERACT)
    south_interact, south_interact_refs = points("SouthInteract", SOUTH_INTERACT)
    world = {
        "id": world_id, "name": "ActorWorld",
        "components": [
            {"type": "ActorLogicsInstaller", "_actorPool": ref(pool_id, "ActorPool"),
             "_actorWorldPoints": ref(world_id, "ActorWorldPoints"), "_obstacles": ref(world_id, "Obstacles"),
             "_zones": ref(world_id, "Zones")},
            # The first pedestrians come soon after the town opens, then one every few seconds.
            {"type": "ActorsLifecycle", "_spawnPeriod": [0.5, 6.0]},
            {"type": "ActorWorldPoints", "_spawnPointCooldown": 1.0, "_spawnPoints": spawn_refs,
             "_north": {"_observePoints": north_observe_refs, "_interactivePoints": north_interact_refs},
             "_south": {"_observePoints": south_observe_refs, "_interactivePoints": south_interact_refs}},
            {"type": "Obstacles"},
            {"type": "Zones"},
        ],
        "children": [
            {"id": pool_id, "name": "ActorPool",
             "components": [{"type": "ActorPool", "actorPrefab": "templates/PooledPedestrian", "_actorCount": 5}]},
            {"id": next(ids), "name": "SpawnPoints", "children": spawn},
            {"id": next(ids), "name": "ObservePoints", "children": north_observe + south_observe},
            {"id": next(ids), "name": "InteractivePoints", "children": north_interact + south_interact},
        ],
    }
    idlers = []
    for kind, (x, z), facing in IDLERS:
        idlers.append({"id": next(ids), "name": "IdlePedestrian" + kind, "template": "templates/IdlePedestrian" + kind,
                       "transform": {"position": [x, 0, z], "rotation": [0, facing, 0]}})
    objects.append(world)
    objects.append({"id": next(ids), "name": "IdlePedestrians", "children": idlers})
    scene["objects"] = objects
    installers = component(objects[0], "SceneContext")["installers"]
    installers[:] = [i for i in installers if i.get("component") != "ActorLogicsInstaller"]
    installers.append(ref(world_id, "ActorLogicsInstaller"))
    with open(SCENE, "w", encoding="utf-8") as f:
        json.dump(scene, f, indent=1)
        f.write("\n")


def main():
    add_controller_states()
    write("content/templates/PooledPedestrian.json", pooled_pedestrian())
    for kind in IDLE_STATE:
        write("content/templates/IdlePedestrian%s.json" % kind, idle_pedestrian(kind))
    place_in_town()
    return 0


if __name__ == "__main__":
    sys.exit(main())
