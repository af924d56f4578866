#!/usr/bin/env python3
"""Builds the town's street picket from the pedestrian template and places it in the town scene.

Writes content/templates/PicketPedestrian.json (a pedestrian with a socket in each hand who can walk to the
picket and stand there with a banner or the megaphone), content/templates/Mayor.json and
content/templates/General.json (who wait at their places, the mayor speaking and the general patrolling a row
of points beside him), the picket poses, the mayor's idle and speech clips and the mirror switch in
content/animators/Pedestrian.json, the announcement sounds' assets, and in the town scene the picket: its
system with stand points, banners and a megaphone, the PA megaphones, the mayor, the general and the
protesters. Scene ids 47420-47499. Rerunning replaces what an earlier run made. Run from the repository root
after the pedestrian tools: tools/make-picket/make-picket.py
"""

import copy
import json
import os
import zlib

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
PEDESTRIAN = os.path.join(ROOT, "content", "templates", "Pedestrian.json")
CONTROLLER = os.path.join(ROOT, "content", "animators", "Pedestrian.json")
SCENE = os.path.join(ROOT, "content", "scenes", "NonVrBlocking_04 Logic.json")

# Ids inside the templates, apart from the pedestrian's own.
GO_TO_PICKET_ID, PICKET_IDLE_ID, MAYOR_SPEAK_ID, GENERAL_PATROL_ID = 76, 77, 78, 79
SOCKET_R_ID, SOCKET_L_ID, HAT_ID = 160, 162, 164
PATROL_IDS = (165, 166, 167)
HAND_R_ID, HAND_L_ID, HEAD_ID = 109, 106, 103
MACHINE_ID = 2
MAYOR_TYPE = 4
# Distinct regular skins the town loads: its 20 people before the picket and the picket's six.
TOWN_SKINS = 26
# Scene ids of what this script places.
SCENE_IDS = range(47420, 47500)
PLACED = "StreetPicket"

# The picket in the avenue behind the bird's start and its camera (x, z): the stand points face the mayor.
PICKET = (0.0, -48.0)
STAND_POINTS = [(-2.0, -47.0), (0.0, -47.0), (2.0, -47.0), (-1.0, -49.0), (1.0, -49.0)]
MAYOR_PLACE = ((0.0, -53.0), 0)
GENERAL_PLACE = ((3.5, -52.0), 0)
# Along the general's own forward axis, metres.
PATROL_OFFSETS = (-2.0, 0.0, 2.0)
# Protesters idle apart in the cross street until the picket calls them, none within 8 m of another: (x, z),
# facing.
PROTESTERS = [((5.0, -43.0), 180), ((13.0, -43.0), 180), ((-5.0, -43.0), 180), ((-13.0, -43.0), 180)]
PA_SPEAKERS = [(-4.5, -45.0), (4.5, -45.0)]

# Poses: name, clip, busy hand (0 none, 1 both, 2 left, 3 right), banner, megaphone.
PICKET_POSES = [("PicketIdle1", 1, True, False), ("PicketIdle2", 3, True, False),
                ("PicketIdle3", 3, False, True), ("PicketIdle4", 0, False, False)]
MAYOR_IDLES = ["MayorIdle1", "MayorIdle2"]
MAYOR_SPEECHES = [("MayorSpeak1", 3.0), ("MayorSpeak2", 4.0), ("MayorSpeak3", 3.5)]
SOUNDS = {"PaSoon": "sounds/clips/PaSoon", "PaIn30Sec": "sounds/clips/PaIn30Sec", "PaNow": "sounds/clips/PaNow"}


def write(path, document):
    with open(path, "w", encoding="utf-8") as f:
        f.write(json.dumps(document, indent=1) + "\n")


def hash_of(name):
    value = zlib.crc32(name.encode("utf-8"))
    return value - (1 << 32) if value >= (1 << 31) else value


def state_hash(name):
    return hash_of("Base Layer." + name)


def ref(node_id, type_name="Transform"):
    return {"ref": node_id, "component": type_name}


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


def bone(*names):
    return "Model/hips/spine/" + "/".join(names)


def clip(name, length, poses):
    """A looping pose clip: each bone's euler keys spread evenly over the length, the root still."""
    curves = [{"path": "", "property": "position",
               "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": length, "value": [0, 0, 0]}]}]
    for path, values in poses.items():
        times = [round(length * i / (len(values) - 1), 4) for i in range(len(values))]
        curves.append({"path": path, "property": "euler",
                       "keys": [{"time": t, "value": v} for t, v in zip(times, values)]})
    return {"name": name, "length": length, "frameRate": 30, "loop": True, "rootMotion": True, "curves": curves}


ARM_R, FORE_R = bone("upperArm_R"), bone("upperArm_R", "lowerArm_R")
ARM_L, FORE_L = bone("upperArm_L"), bone("upperArm_L", "lowerArm_L")
HEAD = bone("head")
CLIPS = {
    # Both hands up on the banner's pole, swaying.
    "PicketIdle1": clip("PicketIdle1", 2.0, {ARM_R: [[-150, 0, 10], [-160, 0, 5], [-150, 0, 10]],
                                             FORE_R: [[-20, 0, 0]] * 3,
                                             ARM_L: [[-150, 0, -10], [-160, 0, -5], [-150, 0, -10]],
                                             FORE_L: [[-20, 0, 0]] * 3}),
    # The banner held high in the right hand.
    "PicketIdle2": clip("PicketIdle2", 1.5, {ARM_R: [[-160, 0, 10], [-140, 0, 15], [-160, 0, 10]],
                                             FORE_R: [[-10, 0, 0]] * 3}),
    # The megaphone at the mouth.
    "PicketIdle3": clip("PicketIdle3", 2.0, {ARM_R: [[-70, 0, 40]] * 3, FORE_R: [[-110, 0, 0]] * 3,
                                             HEAD: [[-5, 0, 0], [-10, 0, 0], [-5, 0, 0]]}),
    # A fist pumped in the air.
    "PicketIdle4": clip("PicketIdle4", 1.0, {ARM_R: [[-120, 0, 10], [-170, 0, 5], [-120, 0, 10]],
                                             FORE_R: [[-60, 0, 0], [-10, 0, 0], [-60, 0, 0]]}),
    "MayorIdle1": clip("MayorIdle1", 3.0, {HEAD: [[0, -15, 0], [0, 15, 0], [0, -15, 0]]}),
    "MayorIdle2": clip("MayorIdle2", 2.0, {ARM_R: [[-20, 0, 10]] * 3, ARM_L: [[-20, 0, -10]] * 3,
                                           HEAD: [[-5, 0, 0], [5, 0, 0], [-5, 0, 0]]}),
    "MayorSpeak1": clip("MayorSpeak1", 3.0, {ARM_R: [[-60, 0, 20], [-90, 0, 30], [-60, 0, 20]],
                                             FORE_R: [[-40, 0, 0]] * 3}),
    "MayorSpeak2": clip("MayorSpeak2", 4.0, {ARM_R: [[-90, 0, 40], [-120, 0, 30], [-90, 0, 40]],
                                             ARM_L: [[-90, 0, -40], [-120, 0, -30], [-90, 0, -40]]}),
    "MayorSpeak3": clip("MayorSpeak3", 3.5, {ARM_R: [[-140, 0, 10], [-100, 0, 20], [-140, 0, 10]],
                                             FORE_R: [[-30, 0, 0]] * 3, HEAD: [[-10, 0, 0], [0, 0, 0], [-10, 0, 0]]}),
}


def add_controller_states():
    with open(CONTROLLER, encoding="utf-8") as f:
        controller = json.load(f)
    base = next(layer for layer in controller["layers"] if layer["name"] == "Base Layer")
    base["states"] = [s for s in base["states"] if s["name"] not in CLIPS]
    for name in CLIPS:
        base["states"].append({"name": name, "clip": "animations/" + name})
        write(os.path.join(ROOT, "content", "animations", name + ".json"), CLIPS[name])
    controller["parameters"] = [p for p in controller["parameters"] if p["name"] != "Mirror"]
    controller["parameters"].append({"name": "Mirror", "type": "bool", "default": False})
    write(CONTROLLER, controller)


def pedestrian(name):
    with open(PEDESTRIAN, encoding="utf-8") as f:
        document = json.load(f)
    root = document["objects"][0]
    root["name"] = name
    machine = find(root, MACHINE_ID)
    ours = (GO_TO_PICKET_ID, PICKET_IDLE_ID, MAYOR_SPEAK_ID, GENERAL_PATROL_ID)
    machine["children"] = [c for c in machine["children"] if c.get("id") not in ours]
    return document, root, machine


def add_state(machine, state_id, name, fields):
    machine["children"].append({"id": state_id, "name": name, "components": [fields]})


def add_durations(root, names_and_lengths):
    for layer in component(root, "AnimatorModule")["_layers"]:
        if layer["_name"] == "Base Layer":
            names = [n for n, _ in names_and_lengths]
            layer["_states"] = [s for s in layer["_states"] if s["_name"] not in names]
            layer["_states"] += [{"_name": n, "_hash": state_hash(n), "_duration": d} for n, d in names_and_lengths]


def plain_picket_idle(machine):
    """The mayor's and the general's wait: a still pose with nothing in the hands."""
    add_state(machine, PICKET_IDLE_ID, "PicketIdle", {
        "type": "PicketIdleState",
        "_states": [{"State": state_hash("MayorIdle1"), "BusyHand": 0, "IsHandBanner": False, "IsMegaphone": False}]})
    idle = ref(PICKET_IDLE_ID, "PicketIdleState")
    component(machine, "StateMachineModule")["_firstState"] = idle
    component(machine, "StateMachineModule")["_idleState"] = idle


def hat(root, material, scale, position):
    head = find(root, HEAD_ID)
    head["children"] = [c for c in head.get("children", []) if c.get("id") != HAT_ID]
    head["children"].append({"id": HAT_ID, "name": "Hat", "transform": {"position": position, "scale": scale},
                             "components": [{"type": "MeshFilter", "primitive": "Cylinder"},
                                            {"type": "MeshRenderer", "materials": [material]}]})


def protester():
    document, root, machine = pedestrian("PicketPedestrian")
    for hand_id, socket_id, name in ((HAND_R_ID, SOCKET_R_ID, "HandSocket_R"), (HAND_L_ID, SOCKET_L_ID, "HandSocket_L")):
        hand = find(root, hand_id)
        hand["children"] = [c for c in hand.get("children", []) if c.get("id") != socket_id]
        hand["children"].append({"id": socket_id, "name": name, "transform": {"position": [0, -0.08, 0.06]},
                                 "components": [{"type": "SocketBase"}]})
    component(root, "BodyReferencesModule")["_sockets"] = [ref(SOCKET_R_ID, "SocketBase"), ref(SOCKET_L_ID, "SocketBase")]
    add_state(machine, GO_TO_PICKET_ID, "GoToPicket", {"type": "GoToPicketState", "_exitPicketOnEndState": True})
    add_state(machine, PICKET_IDLE_ID, "PicketIdle", {
        "type": "PicketIdleState", "_leftHand": ref(SOCKET_L_ID, "SocketBase"), "_rightHand": ref(SOCKET_R_ID, "SocketBase"),
        "_states": [{"State": state_hash(n), "BusyHand": hand, "IsHandBanner": banner, "IsMegaphone": megaphone}
                    for n, hand, banner, megaphone in PICKET_POSES]})
    add_durations(root, [(n, CLIPS[n]["length"]) for n, _, _, _ in PICKET_POSES])
    return document


def mayor():
    document, root, machine = pedestrian("Mayor")
    component(root, "ActorPersonality")["_actorType"] = MAYOR_TYPE
    plain_picket_idle(machine)
    add_state(machine, MAYOR_SPEAK_ID, "MayorSpeak", {
        "type": "MayorSpeakState", "_idleDurationRange": [2, 5],
        "_idleStates": [state_hash(n) for n in MAYOR_IDLES],
        "_speakStates": [state_hash(n) for n, _ in MAYOR_SPEECHES], "_mayorVoice": "v-mayor-gus"})
    add_durations(root, [(n, CLIPS[n]["length"]) for n in MAYOR_IDLES] + MAYOR_SPEECHES)
    component(root, "MouthOpener")["voice"] = "v-mayor-gus"
    # A tall black hat.
    hat(root, "materials/EyePupil", [0.2, 0.12, 0.2], [0, 0.2, 0])
    return document


def general():
    document, root, machine = pedestrian("General")
    # The picket's other dignitary: knocking him out weighs as much as the mayor.
    component(root, "ActorPersonality")["_actorType"] = MAYOR_TYPE
    plain_picket_idle(machine)
    root["children"] = [c for c in root["children"] if c.get("id") not in PATROL_IDS]
    # The points stay where the general stood when he initialised: the state leaves them in the world.
    for point_id, offset in zip(PATROL_IDS, PATROL_OFFSETS):
        root["children"].append({"id": point_id, "name": "PatrolPoint", "transform": {"position": [0, 0, offset]}})
    add_state(machine, GENERAL_PATROL_ID, "GeneralPatrol", {
        "type": "GeneralPatrolState", "_idleDurationRange": [2, 5], "_points": [ref(i) for i in PATROL_IDS]})
    add_durations(root, [(n, CLIPS[n]["length"]) for n in MAYOR_IDLES])
    # A flat officer's cap.
    hat(root, "materials/ActorClothes", [0.24, 0.04, 0.24], [0, 0.15, 0])
    return document


def part(name, primitive, position, scale, material):
    return {"name": name, "transform": {"position": position, "scale": scale},
            "components": [{"type": "MeshFilter", "primitive": primitive}, {"type": "MeshRenderer", "materials": [material]}]}


def prop(ids, name, parts):
    prop_id = next(ids)
    return {"id": prop_id, "name": name, "transform": {"position": [0, 0.5, 3]},
            "components": [{"type": "Socketable"},
                           {"type": "SocketAttachOnStart", "_socketable": ref(prop_id, "Socketable")}],
            "children": parts}, prop_id


def place_in_town():
    with open(SCENE, encoding="utf-8") as f:
        scene = json.load(f)
    objects = [o for o in scene["objects"] if o.get("name") != PLACED]
    ids = iter(SCENE_IDS)
    group_id = next(ids)
    system_id = next(ids)
    pa_id = next(ids)

    points = []
    for i, (x, z) in enumerate(STAND_POINTS):
        points.append({"id": next(ids), "name": "StandPoint_%d" % i,
                       "transform": {"position": [x - PICKET[0], 0, z - PICKET[1]], "rotation": [0, 180, 0]}})
    banners = []
    for i, colour in enumerate(["materials/BuildingWhite", "materials/ConeOrange", "materials/BuildingTeal"]):
        banner, banner_id = prop(ids, "HandBanner_%d" % i, [
            part("Pole", "Cylinder", [0, 0.35, 0], [0.03, 0.35, 0.03], "materials/Wood"),
            part("Board", "Cube", [0, 0.8, 0], [0.55, 0.35, 0.02], colour)])
        banners.append((banner, banner_id))
    megaphone, megaphone_id = prop(ids, "HandMegaphone", [
        part("Horn", "Cylinder", [0, 0, 0.1], [0.09, 0.1, 0.09], "materials/BuildingWhite"),
        part("Grip", "Cube", [0, -0.06, 0.02], [0.03, 0.08, 0.03], "materials/EyePupil")])

    speakers = []
    for i, (x, z) in enumerate(PA_SPEAKERS):
        speaker_id, waves_id = next(ids), next(ids)
        speakers.append({
            "id": speaker_id, "name": "PASpeaker_%d" % i, "transform": {"position": [x, 3.0, z]},
            "components": [{"type": "AudioSource", "clip": "sounds/clips/Megaphone", "loop": True, "playOnAwake": False,
                            "volume": 0, "spatialBlend": 1, "minDistance": 5, "maxDistance": 80},
                           {"type": "MegaphoneLogic", "_audioSource": ref(speaker_id, "AudioSource"),
                            "_particleSystem": ref(waves_id, "ParticleSystem")}],
            "children": [{"id": waves_id, "name": "Waves",
                          "components": [{"type": "ParticleSystem", "main": {"looping": True, "playOnAwake": False}}]},
                         part("Pole", "Cylinder", [0, -1.5, 0], [0.08, 1.5, 0.08], "materials/MetalGrey"),
                         part("Horn", "Cylinder", [0, 0, 0.15], [0.35, 0.2, 0.35], "materials/MetalGrey")]})

    def actor(name, template, position, facing):
        return {"id": next(ids), "name": name, "template": template,
                "transform": {"position": [position[0], 0, position[1]], "rotation": [0, facing, 0]}}

    mayor_actor = actor("Mayor", "templates/Mayor", *MAYOR_PLACE)
    general_actor = actor("General", "templates/General", *GENERAL_PLACE)
    protesters = [actor("Protester_%d" % i, "templates/PicketPedestrian", p, f) for i, (p, f) in enumerate(PROTESTERS)]

    system = {
        "id": system_id, "name": "PicketSystem", "transform": {"position": [PICKET[0], 0, PICKET[1]]},
        "components": [
            {"type": "PicketSystem",
             "_actors": [ref(p["id"], "Actor") for p in protesters],
             "_mayor": ref(mayor_actor["id"], "Actor"), "_general": ref(general_actor["id"], "Actor"),
             "_points": {"Items": [ref(p["id"]) for p in points]},
             "_handBanners": {"Items": [ref(b_id, "Socketable") for _, b_id in banners]},
             "_megaphone": {"Items": [ref(megaphone_id, "Socketable")]},
             "_picketAttentionPeriod": 30, "_picketPeriod": [200, 300], "_picketPreparingDuration": 15,
             "_picketDuration": 300, "_actorBoundSize": [0.6, 1.9, 0.6], "_playerDistanceThreshold": 20,
             "_despawnPlayerDistanceThreshold": 10, "_despawnPlayerWantedDistanceThreshold": 10},
            {"type": "PicketSystemInstaller", "_picketSystem": ref(system_id, "PicketSystem")}],
        "children": [{"id": next(ids), "name": "StandPoints", "children": points},
                     {"id": next(ids), "name": "Props", "children": [b for b, _ in banners] + [megaphone]}],
    }
    pa = {"id": pa_id, "name": "PAPlayerSystem",
          "components": [{"type": "PAPlayerSystem", "_soonSound": "sounds/PaSoon", "_30secSound": "sounds/PaIn30Sec",
                          "_nowSound": "sounds/PaNow"}],
          "children": speakers}
    # The farthest protesters need some 12 s to reach the picket, hence the longer gathering.
    group = {"id": group_id, "name": PLACED,
             "children": [system, pa, mayor_actor, general_actor,
                          {"id": next(ids), "name": "Protesters", "children": protesters}]}
    objects.append(group)
    scene["objects"] = objects
    # Six more people in the town: as many more distinct skins, so nobody shares one.
    for node in objects:
        for c in node.get("components", []):
            if c["type"] == "ActorSkinSetuper":
                c["_uniqueRegularSkins"] = max(c.get("_uniqueRegularSkins", 0), TOWN_SKINS)
    installers = component(objects[0], "SceneContext")["installers"]
    installers[:] = [i for i in installers if i.get("component") != "PicketSystemInstaller"]
    installers.append(ref(system_id, "PicketSystemInstaller"))
    with open(SCENE, "w", encoding="utf-8") as f:
        json.dump(scene, f, indent=1)
        f.write("\n")


def write_sounds():
    for name, clip_path in SOUNDS.items():
        write(os.path.join(ROOT, "content", "sounds", name + ".json"),
              {"_clips": [clip_path], "_volume": 1.0, "_spatialBlend": 1})


def main():
    add_controller_states()
    write(os.path.join(ROOT, "content", "templates", "PicketPedestrian.json"), protester())
    write(os.path.join(ROOT, "content", "templates", "Mayor.json"), mayor())
    write(os.path.join(ROOT, "content", "templates", "General.json"), general())
    write_sounds()
    place_in_town()


if __name__ == "__main__":
    main()
