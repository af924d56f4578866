#!/usr/bin/env python3
"""Builds the town's police and its brave pedestrian from the pedestrian template and places them in the town.

Writes content/templates/PoliceOfficer.json (a brave police officer in the police skins who fights with a
handgun it draws, on its own controller content/animators/PoliceOfficer.json for the draw),
content/templates/PoliceSniper.json (a roof sniper with its rifle and scope glint) and
content/templates/BravePedestrian.json (a brave pedestrian who fights the bird), gives the pedestrian
template the fight state, adds the fight clips (fight pose, punches with their "Attack" event, kicks, throw)
to content/animators/Pedestrian.json and to the pedestrian's animator module, and places the police spawner
with its installer, the officers on foot, the sniper posts, the police station lights, a searchlight and its
megaphones in the town scene. Rerunning replaces what an earlier run made. Run from the repository root
after make-town-pedestrians.py: tools/make-humanoid/make-town-police.py
"""

import copy
import importlib.util
import json
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
SCENE = os.path.join(ROOT, "content", "scenes", "NonVrBlocking_04 Logic.json")
PEDESTRIAN = os.path.join(ROOT, "content", "templates", "Pedestrian.json")
CONTROLLER = os.path.join(ROOT, "content", "animators", "Pedestrian.json")
OFFICER_CONTROLLER = os.path.join(ROOT, "content", "animators", "PoliceOfficer.json")


def tool(name):
    """Another tool of this folder, loaded as a module so its builders are shared, not copied."""
    source = importlib.util.spec_from_file_location(name.replace("-", "_"),
                                                  os.path.join(os.path.dirname(os.path.abspath(__file__)), name + ".py"))
    module = importlib.util.module_from_spec(source)
    source.loader.exec_module(module)
    return module


GUARD = tool("make-armed-guard")
DEAGLE = 1

FIGHT_ID = 75
HAND_R_ID = 109
POOL_ID = 27501
THROWABLES = 6
FIRST_THROWABLE_ID = 30200
THROWABLE_LAYER = 14
COWARD, NEUTRAL, BRAVE = 0, 1, 2
POLICE = 1
POLICE_SKIN = 1
# Ids of what this script places in the town scene.
FIRST_SCENE_ID = 30000
# Officers on foot on the streets by the reacting pedestrians, (x, z); sniper posts in the street behind the
# bird's start, out of its camera's view; the station lights beside them. All on streets, clear of the blocks.
OFFICERS = [(44, -46), (44, -74), (36, -40)]
SNIPERS = [(0, -60), (0, -70)]
LIGHTS = [(-1.5, 0.5, -65), (1.5, 0.5, -65)]
SEARCHLIGHT = (0, 0, -64)
MEGAPHONES = [(-3, 2.5, -64), (3, 2.5, -64)]
BRAVE_AT = (44, -66)

HIPS = "Model/hips"
SPINE = HIPS + "/spine"
ARM_R = SPINE + "/upperArm_R"
ARM_L = SPINE + "/upperArm_L"
LEG_R = HIPS + "/upperLeg_R"
LEG_L = HIPS + "/upperLeg_L"


def write(path, document, newline=True):
    with open(path, "w", encoding="utf-8") as f:
        f.write(json.dumps(document, indent=1) + ("\n" if newline else ""))


def hash_of(name):
    """The hash the module keeps for a layer-qualified state name, as a signed 32-bit integer."""
    import zlib
    value = zlib.crc32(name.encode("utf-8"))
    return value - (1 << 32) if value >= (1 << 31) else value


def clip(name, length, poses, loop=False, events=None):
    curves = []
    for path, values in poses.items():
        times = [round(length * i / (len(values) - 1), 4) for i in range(len(values))]
        curves.append({"path": path, "property": "euler",
                       "keys": [{"time": t, "value": v} for t, v in zip(times, values)]})
    document = {"name": name, "length": length, "frameRate": 30, "loop": loop, "rootMotion": False,
                "curves": curves}
    if events:
        document["events"] = [{"time": t, "function": "OnAnimationEvent", "string": s} for t, s in events]
    return document


def punch(name, arm):
    return clip(name, 1.0, {arm: [[-60, 0, 0], [-90, 0, 0], [-60, 0, 0]]}, events=[(0.4, "Attack")])


def kick(name, leg):
    return clip(name, 1.0, {leg: [[0, 0, 0], [-80, 0, 0], [0, 0, 0]]}, events=[(0.5, "Attack")])


UPPER = {
    "FightPose": clip("ActorFightPose", 1.0, {ARM_R: [[-60, 0, 0]] * 2, ARM_L: [[-60, 0, 0]] * 2}, loop=True),
    "PunchLeft": punch("ActorPunchLeft", ARM_L),
    "PunchRight": punch("ActorPunchRight", ARM_R),
    "Throw": clip("ActorThrow", 1.0, {ARM_R: [[-150, 0, 0], [-40, 0, 0]]}),
}
BASE = {"KickLeft": kick("ActorKickLeft", LEG_L), "KickRight": kick("ActorKickRight", LEG_R)}


def put(items, new, same):
    """Replaces the first item `same` picks by `new` where it stands, dropping any further ones, or appends
    `new`, so a rerun leaves the order that other tools gave the list."""
    at = next((i for i, item in enumerate(items) if same(item)), len(items))
    items[:] = [item for i, item in enumerate(items) if i == at or not same(item)]
    if at < len(items):
        items[at] = new
    else:
        items.append(new)


def add_controller_states():
    with open(CONTROLLER, encoding="utf-8") as f:
        controller = json.load(f)
    base = next(layer for layer in controller["layers"] if layer["name"] == "Base Layer")
    upper = next(layer for layer in controller["layers"] if layer["name"] == "UpperBody")
    for layer, states in ((base, BASE), (upper, UPPER)):
        for state, document in states.items():
            put(layer["states"], {"name": state, "clip": "animations/" + document["name"]},
                lambda s, state=state: s["name"] == state)
            write(os.path.join(ROOT, "content", "animations", document["name"] + ".json"), document)
    write(CONTROLLER, controller)


def add_officer_controller():
    """The pedestrian controller with the officers' own gun pose: a draw from the holster that shows the gun
    with its "GunToggle" event and then holds the gun in both hands. The guards' pose stays a plain loop,
    since their gun is out already when they start to fight."""
    with open(CONTROLLER, encoding="utf-8") as f:
        controller = json.load(f)
    pose = GUARD.gun_pose_clip()
    draw = clip("ActorHandgunDraw", 0.5, {path: [[0, 0, 0], curve["keys"][0]["value"], curve["keys"][0]["value"]]
                                          for curve in pose["curves"] for path in [curve["path"]]},
                events=[(0.25, "GunToggle")])
    upper = next(layer for layer in controller["layers"] if layer["name"] == "UpperBody")
    put(upper["states"], {"name": GUARD.RIFLE_SHOW, "clip": "animations/" + draw["name"]},
        lambda s: s["name"] == GUARD.RIFLE_SHOW)
    write(os.path.join(ROOT, "content", "animations", draw["name"] + ".json"), draw)
    write(OFFICER_CONTROLLER, controller)


def armed_officer(document):
    """Officers fight with the handgun they draw; a knock-out drops it as a real Deagle, and a bird that
    snatches it leaves them the fist fight."""
    root = document["objects"][0]
    component(root, "ActorComboModule")["comboRecord"] = "Police"
    component(root, "Animator")["controller"] = "animators/PoliceOfficer"
    GUARD.with_gun_pose(root)
    ref = GUARD.ref
    handgun = {"type": "ActorHandgunShootState", **GUARD.hand_gun(root), "_dropWeapon": DEAGLE,
               "_fakeGrip": ref(GUARD.GUN_ID, "GripBase"), "_projectileSpawnPoint": ref(GUARD.MUZZLE_ID),
               "_shotSound": "sounds/GunShot"}
    machine = next(c for c in root["children"] if c["name"] == "StateMachine")
    machine["children"] = [c for c in machine["children"] if c["id"] != GUARD.HANDGUN_ID]
    machine["children"].append({"id": GUARD.HANDGUN_ID, "name": "Handgun", "components": [handgun]})
    component(machine, "StateMachineModule")["_fightStates"] = [ref(GUARD.HANDGUN_ID, handgun["type"])]
    GUARD.with_accuracy_balance(root, GUARD.HANDGUN_ID, handgun["type"])
    return document


SNIPER_RIFLE = 8
FLARE_ID, GLINT_ID, SNIPER_ID = 88, 89, 90


def sniper(document):
    """A roof sniper: on watch with its rifle drawn (the warned gun state) until it sees the wanted bird, then
    the sniper fight from its post, the scope's glint before its eyes pulsing at each shot. Both states drop a
    real sniper rifle on a knock-out, and the bird can snatch one from its hands."""
    root = document["objects"][0]
    component(root, "ActorComboModule")["comboRecord"] = "Police"
    GUARD.with_gun_pose(root)
    ref = GUARD.ref
    gun_fields = {**GUARD.hand_gun(root), "_dropWeapon": SNIPER_RIFLE}
    # A long barrel, the muzzle at its end.
    gun = GUARD.find(root, GUARD.GUN_ID)
    GUARD.find(gun, GUARD.SLIDE_ID)["transform"] = {"position": [0, 0, 0.2], "scale": [0.05, 0.08, 0.7]}
    GUARD.find(gun, GUARD.MUZZLE_ID)["transform"] = {"position": [0, 0, 0.56]}
    # The glint before the sniper's eyes, a bead that reads from any side.
    root["children"] = [c for c in root["children"] if c.get("id") != FLARE_ID]
    root["children"].append(
        {"id": FLARE_ID, "name": "ScopeFlare", "transform": {"position": [0.12, 1.62, 0.45]},
         "components": [{"type": "ScopeFlareController", "_scopeFlare": ref(FLARE_ID)}],
         "children": [{"id": GLINT_ID, "name": "Glint", "transform": {"scale": [0.07, 0.07, 0.07]},
                       "components": [{"type": "MeshFilter", "primitive": "Sphere"},
                                      {"type": "MeshRenderer", "materials": ["materials/EyeWhite"],
                                       "shadowCastingMode": 0}]}]})
    machine = next(c for c in root["children"] if c["name"] == "StateMachine")
    machine["children"] = [c for c in machine["children"] if c["id"] not in (GUARD.WARNED_ID, SNIPER_ID)]
    warned = {"type": "WarnedGunState", **gun_fields}
    shoot = {"type": "ActorSniperShootState", **gun_fields, "_fakeGrip": ref(GUARD.GUN_ID, "GripBase"),
             "_projectileSpawnPoint": ref(GUARD.MUZZLE_ID), "_scopeFlareController": ref(FLARE_ID, "ScopeFlareController"),
             "_shotSound": "sounds/GunShot", "_inaccuracyMult": 0.05}
    machine["children"].append({"id": GUARD.WARNED_ID, "name": "WarnedGun", "components": [warned]})
    machine["children"].append({"id": SNIPER_ID, "name": "SniperShoot", "components": [shoot]})
    module = component(machine, "StateMachineModule")
    module["_firstState"] = ref(GUARD.WARNED_ID, "WarnedGunState")
    module["_idleState"] = ref(GUARD.WARNED_ID, "WarnedGunState")
    module["_fightStates"] = [ref(SNIPER_ID, shoot["type"])]
    root["components"] = [c for c in root["components"] if c["type"] != "MayhemSniperBalanceModule"]
    root["components"].append({"type": "MayhemSniperBalanceModule", "sniperBalanceRecord": "SniperBalance",
                               "_sniperState": ref(SNIPER_ID, shoot["type"])})
    return document


def component(node, type_name):
    return next(c for c in node["components"] if c["type"] == type_name)


def fight_state():
    """The fight state: throws start at the right hand, fast enough to reach the bird, led and lifted for it."""
    return {"type": "ActorFightState", "_throwableParent": {"ref": HAND_R_ID, "component": "Transform"},
            "_throwForceMultiplier": 12, "_predictionMultiplier": 1, "_verticalOffsetMultiplier": 1}


def with_fight_state(template):
    root = template["objects"][0]
    for layer in component(root, "AnimatorModule")["_layers"]:
        states = BASE if layer["_name"] == "Base Layer" else UPPER if layer["_name"] == "UpperBody" else {}
        layer["_states"] = [s for s in layer["_states"] if s["_name"] not in states]
        layer["_states"] += [{"_name": name, "_hash": hash_of(layer["_name"] + "." + name), "_duration": 1.0} for name in states]
    machine = next(c for c in root["children"] if c["name"] == "StateMachine")
    machine["children"] = [c for c in machine["children"] if c["id"] != FIGHT_ID]
    machine["children"].append({"id": FIGHT_ID, "name": "Fight", "components": [fight_state()]})
    component(machine, "StateMachineModule")["_fightStates"] = [{"ref": FIGHT_ID, "component": "ActorFightState"}]
    return template


def variant(template, name, character, actor_type=None, skin=None):
    document = copy.deepcopy(template)
    root = document["objects"][0]
    root["name"] = name
    personality = component(root, "ActorPersonality")
    personality["_actorCharacter"] = character
    if actor_type is not None:
        personality["_actorType"] = actor_type
    if skin is not None:
        component(root, "ActorSkinModule")["_skinType"] = skin
    return document


def place(scene):
    ids = iter(range(FIRST_SCENE_ID, FIRST_SCENE_ID + 100))
    spawner_id = next(ids)
    officers, snipers, lights = [], [], []
    for i, (x, z) in enumerate(OFFICERS):
        officers.append({"id": next(ids), "name": "PoliceOfficer_%d" % i, "template": "templates/PoliceOfficer",
                         "transform": {"position": [x, 0, z], "rotation": [0, 90, 0]}})
    for i, (x, z) in enumerate(SNIPERS):
        snipers.append({"id": next(ids), "name": "SniperPost_%d" % i, "template": "templates/PoliceSniper",
                        "transform": {"position": [x, 0, z], "rotation": [0, 0, 0]}})
    for i, position in enumerate(LIGHTS):
        lights.append({"id": next(ids), "name": "StationLight_%d" % i, "active": False,
                       "transform": {"position": list(position)},
                       "components": [{"type": "ParticleSystem"}]})
    spawner = {"type": "PoliceSpawner", "_numOfPoliceToAggro": 2,
               "_policeActors": [{"ref": o["id"], "component": "Actor"} for o in officers],
               "_snipersSoldiers": [{"ref": s["id"], "component": "Actor"} for s in snipers],
               "_policeStationLights": [{"ref": light["id"], "component": "ParticleSystem"} for light in lights]}
    # The searchlight: a post, its sweep and tilt axes, and the beam (shown only while it works).
    searchlight_id, sweep_id, tilt_id, beam_id = next(ids), next(ids), next(ids), next(ids)
    beam = {"id": beam_id, "name": "Beam", "active": False,
            "transform": {"position": [0, 0, 6], "rotation": [90, 0, 0], "scale": [0.6, 6, 0.6]},
            "components": [{"type": "MeshFilter", "primitive": "Cylinder"},
                           {"type": "MeshRenderer", "materials": ["materials/EyeWhite"]}]}
    tilt = {"id": tilt_id, "name": "Tilt", "transform": {"rotation": [25, 0, 0]}, "children": [beam]}
    sweep = {"id": sweep_id, "name": "Sweep", "transform": {"position": [0, 2, 0]}, "children": [tilt]}
    searchlight = {"id": searchlight_id, "name": "Searchlight",
                   "transform": {"position": list(SEARCHLIGHT)},
                   "components": [{"type": "ProjectorLogic",
                                   "_projectorRay": {"ref": beam_id},
                                   "_projectorYAxis": {"ref": sweep_id, "component": "Transform"},
                                   "_projectorXAxis": {"ref": tilt_id, "component": "Transform"}}],
                   "children": [sweep]}
    brave = {"id": next(ids), "name": "BravePedestrian_0", "template": "templates/BravePedestrian",
             "transform": {"position": [BRAVE_AT[0], 0, BRAVE_AT[1]], "rotation": [0, 90, 0]}}
    # The megaphones on posts by the station: a looping call, silent until four stars, with sound waves.
    megaphones = []
    for i, position in enumerate(MEGAPHONES):
        megaphone_id, waves_id = next(ids), next(ids)
        waves = {"id": waves_id, "name": "Waves",
                 "components": [{"type": "ParticleSystem", "main": {"looping": True, "playOnAwake": False}}]}
        megaphones.append({"id": megaphone_id, "name": "Megaphone_%d" % i,
                           "transform": {"position": list(position)},
                           "components": [{"type": "AudioSource", "clip": "sounds/clips/Megaphone", "loop": True,
                                           "playOnAwake": False, "volume": 0, "spatialBlend": 1,
                                           "minDistance": 5, "maxDistance": 80},
                                          {"type": "MegaphoneLogic",
                                           "_audioSource": {"ref": megaphone_id, "component": "AudioSource"},
                                           "_particleSystem": {"ref": waves_id, "component": "ParticleSystem"}}],
                           "children": [waves]})
    police = {"id": spawner_id, "name": "Police",
              "components": [spawner, {"type": "PoliceSpawnerInstaller",
                                       "_policeSpawner": {"ref": spawner_id, "component": "PoliceSpawner"}}],
              "children": officers + snipers + lights + [searchlight] + megaphones}
    for placed in (police, brave):
        put(scene["objects"], placed, lambda o, name=placed["name"]: o.get("name") == name)
    context = scene["objects"][0]
    listed = component(context, "SceneContext")["installers"]
    entry = {"ref": spawner_id, "component": "PoliceSpawnerInstaller"}
    if entry not in listed:
        wanted = listed.index({"ref": 22000, "component": "WantedSystemInstaller"})
        listed.insert(wanted + 1, entry)


def add_throwables(scene):
    """Stones in the projectile pool's throwables, on their own layer, which does not meet the throwers."""
    pools = next(o for o in scene["objects"] if o.get("name") == "Pools")
    pool = next(o for o in pools["children"] if o.get("id") == POOL_ID)
    pool["children"] = [c for c in pool.get("children", []) if not c.get("name", "").startswith("Throwable_")]
    stones = []
    for i in range(THROWABLES):
        stone_id, visual_id = FIRST_THROWABLE_ID + 2 * i, FIRST_THROWABLE_ID + 2 * i + 1
        stones.append({"id": stone_id, "name": "Throwable_%d" % i, "active": False, "layer": THROWABLE_LAYER,
                       "components": [{"type": "Rigidbody", "mass": 0.3, "isKinematic": True},
                                      {"type": "SphereCollider", "radius": 0.08},
                                      {"type": "ProjectileRigidbody", "_playerDamage": 10,
                                       "_rb": {"ref": stone_id, "component": "Rigidbody"}}],
                       "children": [{"id": visual_id, "name": "Visual", "layer": THROWABLE_LAYER,
                                     "transform": {"scale": [0.16, 0.16, 0.16]},
                                     "components": [{"type": "MeshFilter", "primitive": "Sphere"},
                                                    {"type": "MeshRenderer", "materials": ["materials/MetalGrey"]}]}]})
    pool["children"] += stones
    component(pool, "ProjectileObjectPool")["_throwables"] = [
        {"ref": s["id"], "component": "ProjectileRigidbody"} for s in stones]


def main():
    with open(PEDESTRIAN, encoding="utf-8") as f:
        pedestrian = with_fight_state(json.load(f))
    write(PEDESTRIAN, pedestrian)
    write(os.path.join(ROOT, "content", "templates", "PoliceOfficer.json"),
          armed_officer(variant(pedestrian, "PoliceOfficer", BRAVE, POLICE, POLICE_SKIN)))
    write(os.path.join(ROOT, "content", "templates", "PoliceSniper.json"),
          sniper(variant(pedestrian, "PoliceSniper", BRAVE, POLICE, POLICE_SKIN)))
    write(os.path.join(ROOT, "content", "templates", "BravePedestrian.json"),
          variant(pedestrian, "BravePedestrian", BRAVE))
    add_controller_states()
    add_officer_controller()
    with open(SCENE, encoding="utf-8") as f:
        scene = json.load(f)
    place(scene)
    add_throwables(scene)
    write(SCENE, scene)


if __name__ == "__main__":
    main()
