#!/usr/bin/env python3
"""Builds content/scenes/TutorialScene.json: the course on which a new player learns the controls.

The scene's machinery (scene context and services, camera, light, the bird and the HUD) is taken from the town scene
as it stands, without the town itself, its police, pickets and quests; then the course is added: step areas that
unlock flying, boosting and droppings, drones with each step's screen, two guides, a socket puzzle, dropping targets,
respawn areas, checkpoints, a hint paw on its spline, the final zone that stores "Tutorial" and the exit that loads the town.

Idempotent: the whole file is written again from the town scene on each run, so run it after any change of the town's
machinery (after the other placement scripts). Run from anywhere; it writes in the files' own format.
"""

import copy
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scenedata"))
from scenedata import CONTENT, TOWN_SCENE, component, read, ref, strip, walk, write  # noqa: E402

TUTORIAL_SCENE = os.path.join(CONTENT, "scenes", "TutorialScene.json")

# The town's machinery the course runs on; what these reference comes along.
MACHINERY = [326, 327, 9003, 9010, 9011, 9301, 9302, 9020, 9021, 9022, 9023, 9501, 9502, 9600]
# Installers of town features the course has none of. A new player learning the controls meets no ads, no
# purchases and no rating prompt: those start with the town.
DROPPED_INSTALLERS = {"PoliceSpawnerInstaller", "PicketSystemInstaller", "QuestSystemInstaller", "RateUsServiceInstaller",
                      "GamePurchaserInstaller", "AdsServiceInstaller", "InterstitialServiceInstaller",
                      "NoAdsScreenInstaller"}
# The ad and store objects the town's HUD carries (the no-ads button and the like), left out with them.
DROPPED_IDS = set(range(115000, 120000))

# Step indices: they are also the screens' indices.
STEP_WALK, STEP_TAKE_OFF, STEP_FLY, STEP_BOOST, STEP_GRAB, STEP_POOP = 0, 1, 2, 3, 4, 5
STEP_TITLES = ["Walk and climb", "Take off", "Follow the guide", "Boost", "Grab and socket", "Droppings"]

COURSE = 113000  # ids of the course: 113000 and up
VIDEOS = os.path.join(CONTENT, "videos")


def write_clips():
    """The step clips, written by write-clips.cpp (built here with the FFmpeg development packages)."""
    import subprocess
    import tempfile
    os.makedirs(VIDEOS, exist_ok=True)
    root = os.path.abspath(os.path.join(CONTENT, ".."))
    with tempfile.TemporaryDirectory() as build:
        program = os.path.join(build, "write-clips")
        flags = subprocess.run(["pkg-config", "--cflags", "--libs", "libavformat", "libavcodec", "libswscale", "libavutil"],
                               check=True, capture_output=True, text=True).stdout.split()
        subprocess.run(["c++", "-std=c++20", "-O1", "-I" + root, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                        "write-clips.cpp"), "-o", program] + flags, check=True)
        subprocess.run([program, VIDEOS], check=True)


def refs_in(node):
    if isinstance(node, dict):
        if isinstance(node.get("ref"), int) and set(node) <= {"ref", "component"}:
            yield node["ref"]
        for value in node.values():
            yield from refs_in(value)
    elif isinstance(node, list):
        for value in node:
            yield from refs_in(value)


def machinery():
    town = read(TOWN_SCENE)["objects"]
    context = copy.deepcopy(town[0])
    installers = context["children"][0]
    dropped_refs = set()
    kept = []
    for c in installers["components"]:
        if c["type"] in DROPPED_INSTALLERS:
            dropped_refs.add(c["type"])
        else:
            kept.append(c)
    installers["components"] = kept
    scene_context = component(context, "SceneContext")
    scene_context["installers"] = [r for r in scene_context["installers"] if r.get("component") not in DROPPED_INSTALLERS]

    owner = {}
    for index, o in enumerate(town):
        for node in walk([o]):
            if "id" in node:
                owner[node["id"]] = index
    keep = {owner[i] for i in MACHINERY}
    pending = [context] + [town[i] for i in keep]
    while pending:
        node = pending.pop()
        for r in refs_in(node):
            j = owner.get(r)
            if j is not None and j != 0 and j not in keep:
                keep.add(j)
                pending.append(town[j])
    return [context] + [copy.deepcopy(town[i]) for i in sorted(keep)]


def box(oid, name, position, scale, material="materials/BuildingBrick", layer=6, extra=None):
    o = {"id": oid, "name": name, "layer": layer, "transform": {"position": position, "scale": scale},
         "components": [{"type": "MeshFilter", "primitive": "Cube"}, {"type": "MeshRenderer", "materials": [material]},
                        {"type": "BoxCollider"}]}
    if extra:
        o["components"] += extra
    return o


def area(oid, name, position, scale, zone, form="Box"):
    return {"id": oid, "name": name, "transform": {"position": position, "scale": scale},
            "components": [{"type": "DistanceCheckArea", "AreaFormType": form, "AreaFunction": "None",
                            "AreaZoneType": zone}]}


def point(oid, name, position, rotation=(0, 0, 0)):
    return {"id": oid, "name": name, "transform": {"position": position, "rotation": list(rotation)}}


def drone(oid, step, position):
    return {"id": oid, "name": f"ScreenDrone_{step}", "transform": {"position": position, "rotation": [0, 0, 0]},
            "components": [{"type": "TutorialDroneLogic", "_videoClip": "videos/TutorialStep_%d.mp4" % step, "_body": ref(oid + 1), "_dronePropellers": [ref(oid + 3), ref(oid + 4)],
                            "_titleText": ref(oid + 6, "Text"), "ScreenRenderer": ref(oid + 2, "MeshRenderer")}],
            "children": [
                {"id": oid + 1, "name": "Body", "components": [{"type": "MeshFilter", "primitive": "Cube"},
                                                             {"type": "MeshRenderer", "materials": ["materials/BuildingBrick"]}],
                 "transform": {"scale": [1.2, 0.15, 0.4]},
                 "children": [{"id": oid + 2, "name": "Screen", "transform": {"position": [0, 4, 0.6], "scale": [1, 5, 0.1]},
                               "components": [{"type": "MeshFilter", "primitive": "Cube"},
                                              {"type": "MeshRenderer", "materials": ["materials/TownExitDark"]}]}]},
                {"id": oid + 3, "name": "PropellerLeft", "transform": {"position": [-0.7, 0.15, 0], "scale": [0.5, 0.02, 0.05]},
                 "components": [{"type": "MeshFilter", "primitive": "Cube"}, {"type": "MeshRenderer", "materials": ["materials/BuildingBrick"]}]},
                {"id": oid + 4, "name": "PropellerRight", "transform": {"position": [0.7, 0.15, 0], "scale": [0.5, 0.02, 0.05]},
                 "components": [{"type": "MeshFilter", "primitive": "Cube"}, {"type": "MeshRenderer", "materials": ["materials/BuildingBrick"]}]},
                {"id": oid + 5, "name": "TitleCanvas", "transform": {"position": [0, 1.3, 0], "scale": [0.01, 0.01, 0.01]},
                 "components": [{"type": "RectTransform", "sizeDelta": [300, 60]}, {"type": "Canvas", "renderMode": "WorldSpace"}],
                 "children": [{"id": oid + 6, "name": "Title", "components": [
                     {"type": "RectTransform", "sizeDelta": [300, 60]},
                     {"type": "Text", "text": STEP_TITLES[step], "fontSize": 32, "alignment": "MiddleCenter", "raycastTarget": False}]}]}]}


def course():
    c = COURSE
    objects = []
    objects.append(box(c + 1, "CourseGround", [0, -0.5, 40], [30, 1, 110]))
    objects.append(point(c + 2, "StartPoint", [0, 0.1, 0]))
    # Step areas along +z; each holds the bird while it is in that part of the course.
    steps = [(STEP_WALK, [0, 2, 4], [12, 6, 12]), (STEP_TAKE_OFF, [0, 2, 14], [12, 6, 6]),
             (STEP_FLY, [0, 6, 28], [20, 14, 20]), (STEP_BOOST, [0, 8, 52], [20, 18, 26]),
             (STEP_GRAB, [0, 2, 72], [16, 6, 10]), (STEP_POOP, [0, 3, 85], [16, 8, 12])]
    indices = []
    for step, position, scale in steps:
        oid = c + 10 + step
        objects.append(area(oid, f"Step_{step}", position, scale, "PlayerActivity"))
        indices.append({"Area": ref(oid, "DistanceCheckArea"), "Index": step})
    # A low wall to climb in the walking step.
    objects.append(box(c + 20, "ClimbBlock", [3, 0.5, 6], [3, 1, 2]))
    # Drones with the steps' screens, beside the course.
    drones = []
    for step, (_, position, _) in enumerate(steps):
        oid = c + 100 + step * 10
        objects.append(drone(oid, step, [-7, 3, position[2]]))
        drones.append(ref(oid, "TutorialDroneLogic"))
    objects.append({"id": c + 30, "name": "TutorialScreens", "components": [
        {"type": "TutorialVideoController", "_drones": drones, "_tvActivatedSound": "sounds/ButtonClick"}]})
    # Guides and their targets.
    objects.append(point(c + 40, "FlyGuideTarget", [0, 8, 40]))
    objects.append({"id": c + 41, "name": "FlyGuide", "transform": {"position": [0, 4, 20], "scale": [0.6, 0.6, 0.6]},
                    "components": [{"type": "MeshFilter", "primitive": "Sphere"},
                                   {"type": "MeshRenderer", "materials": ["materials/DeathZone"]},
                                   {"type": "MoveTowardsScript", "enabled": False, "_target": ref(c + 40), "_targetSpeed": 4}]})
    objects.append(point(c + 42, "BoostGuideTarget", [0, 8, 66]))
    objects.append({"id": c + 43, "name": "BoostGuide", "transform": {"position": [0, 8, 42], "scale": [0.6, 0.6, 0.6]},
                    "components": [{"type": "MeshFilter", "primitive": "Sphere"},
                                   {"type": "MeshRenderer", "materials": ["materials/DeathZone"]},
                                   {"type": "MoveTowardsScript", "enabled": False, "_target": ref(c + 42), "_targetSpeed": 10}]})
    # Falls: the flying and boosting parts have a floor area that puts the bird back.
    objects.append(area(c + 50, "FlyRespawnArea", [8, 0.5, 28], [3, 1, 20], "None"))
    objects.append(point(c + 51, "FlyRespawnPoint", [0, 0.1, 18]))
    objects.append(area(c + 52, "BoostRespawnArea", [8, 0.5, 52], [3, 1, 26], "None"))
    objects.append(point(c + 53, "BoostRespawnPoint", [0, 0.1, 40]))
    # Checkpoints that flash the screen.
    objects.append(area(c + 54, "Checkpoint_Fly", [0, 6, 36], [6, 6, 2], "TutorialCheckpoint"))
    objects.append(area(c + 55, "Checkpoint_Boost", [0, 8, 62], [6, 6, 2], "TutorialCheckpoint"))
    # Socket puzzle: two keys for two locks.
    sockets = []
    for i in range(2):
        key, lock = c + 60 + i * 4, c + 62 + i * 4
        objects.append({"id": key, "name": f"PuzzleKey_{i}", "layer": 9, "transform": {"position": [-2 + i * 4, 0.3, 70]},
                        "components": [{"type": "Rigidbody", "mass": 0.3}, {"type": "BoxCollider", "size": [0.15, 0.15, 0.4]},
                                       {"type": "MeshFilter", "primitive": "Cube"}, {"type": "MeshRenderer", "materials": ["materials/BuildingBrick"]},
                                       {"type": "Pickup", "IsAttractable": True, "_mainGrip": ref(key, "GripBase")},
                                       {"type": "GripBase"},
                                       {"type": "Socketable", "_type": "CageKey", "_socketAttachPoint": ref(key + 1)}],
                        "children": [{"id": key + 1, "name": "Tip", "transform": {"position": [0, 0, 0.2]}}]})
        objects.append({"id": lock, "name": f"PuzzleLock_{i}", "transform": {"position": [-2 + i * 4, 1, 75]},
                        "components": [{"type": "Rigidbody", "isKinematic": True, "useGravity": False},
                                       {"type": "Socket", "_supportedSocketables": ["CageKey"],
                                        "_detectorArea": ref(lock + 1, "SphereCollider"), "_pickupLayerMask": 512,
                                        "_attachPoint": ref(lock)},
                                       {"type": "MeshFilter", "primitive": "Cube"}, {"type": "MeshRenderer", "materials": ["materials/TownExitDark"]}],
                        "children": [{"id": lock + 1, "name": "Detector", "components": [
                            {"type": "SphereCollider", "radius": 0.5, "isTrigger": True}]}]})
        sockets.append(ref(lock, "Socket"))
    # Dropping targets that wobble and move aside.
    for i in range(3):
        oid = c + 200 + i * 4
        objects.append(point(oid + 3, f"PoopTargetAside_{i}", [-6 + i * 6, 0.5, 92]))
        objects.append({"id": oid, "name": f"PoopTarget_{i}", "transform": {"position": [-4 + i * 4, 0.75, 86]},
                        "components": [{"type": "TutorialPoopTarget", "_poopDetector": ref(oid + 1, "PoopDetector"),
                                        "_target": ref(oid + 1), "_completeDestination": ref(oid + 3)}],
                        "children": [{"id": oid + 1, "name": "Target", "transform": {"scale": [1.5, 1.5, 1.5]},
                                      "components": [{"type": "MeshFilter", "primitive": "Cube"},
                                                     {"type": "MeshRenderer", "materials": ["materials/DeathZone"]},
                                                     {"type": "Rigidbody", "isKinematic": True}, {"type": "BoxCollider"},
                                                     {"type": "HitReciever"}, {"type": "PoopDetector"}]}]})
    # The finish stores "Tutorial"; the exit behind it loads the town.
    objects.append(area(c + 90, "FinishZone", [0, 2, 96], [10, 6, 2], "TutorialFinish"))
    objects.append({"id": c + 91, "name": "TutorialExit", "transform": {"position": [0, 1.5, 100], "scale": [6, 4, 2]},
                    "components": [{"type": "DistanceCheckArea", "AreaFormType": "Box", "AreaFunction": "None",
                                    "AreaZoneType": "SceneExit"},
                                   {"type": "SceneTransitor", "_targetScene": 4, "_area": ref(c + 91, "DistanceCheckArea"),
                                    "_playerType": "Player", "_transitionTime": 1}]})
    objects.append({"id": c, "name": "TutorialSceneController", "components": [
        {"type": "TutorialSceneController", "_startPoint": ref(c + 2), "_takeOffAreaIndex": STEP_TAKE_OFF,
         "_flyFollower": ref(c + 41, "MoveTowardsScript"), "_flyAreaIndex": STEP_FLY,
         "_flyRespawnArea": ref(c + 50, "DistanceCheckArea"), "_flyRespawnPosition": ref(c + 51),
         "_sockets": sockets, "_puzzleCompleteSound": "sounds/ButtonClick",
         "_boostFollower": ref(c + 43, "MoveTowardsScript"), "_boostAreaIndex": STEP_BOOST,
         "_boostRespawnArea": ref(c + 52, "DistanceCheckArea"), "_boostRespawnPosition": ref(c + 53),
         "_checkPointType": "TutorialCheckpoint", "_vignetteColor": [1, 1, 1, 1], "_poopPuzzleAreaIndex": STEP_POOP,
         "_playerType": "Player", "_finalZoneType": "TutorialFinish",
         "_tutorialVideoController": ref(c + 30, "TutorialVideoController"), "_dcAreaIndex": indices}]})
    # The hint paw runs from the first key to its lock, again and again, fading in and out at the ends.
    objects.append({"id": c + 70, "name": "HintPawSpline", "components": [{"type": "SplineContainer", "Splines": [{"Knots": [
        {"Position": k, "TangentIn": [0, 0, -1.5], "TangentOut": [0, 0, 1.5], "Rotation": [0, 0, 0]}
        for k in ([-2, 0.7, 70], [-2, 1.8, 72.5], [-2, 1.4, 75])]}]}]})
    objects.append({"id": c + 71, "name": "HintPaw", "transform": {"position": [-2, 0.7, 70]}, "components": [
        {"type": "SplineAnimateModified", "m_Target": ref(c + 70, "SplineContainer"), "m_PlayOnAwake": True,
         "m_Duration": 5},
        {"type": "TutorialPaw", "_splineAnimate": ref(c + 71, "SplineAnimateModified"),
         "_skinnedMeshRenderer": ref(c + 72, "MeshRenderer"), "_fadeDuration": 0.4}],
        "children": [{"id": c + 72, "name": "Paw", "transform": {"scale": [0.3, 0.08, 0.4]},
                      "components": [{"type": "MeshFilter", "primitive": "Sphere"},
                                     {"type": "MeshRenderer", "materials": ["materials/TutorialHintPaw"]}]}]})
    objects.append({"id": c + 92, "name": "TransformManipulator", "components": [{"type": "PlayerTransformManipulator"}]})
    return objects


def main():
    write_clips()
    write(os.path.join(CONTENT, "materials", "TutorialHintPaw.json"), {
        "shader": "Unlit", "renderQueue": 3000,
        "properties": {"_BaseColor": [1, 0.95, 0.8, 0], "_ZWrite": 0, "_SrcBlend": 5, "_DstBlend": 10}})
    objects = strip(machinery(), DROPPED_IDS)
    for o in objects:
        if o.get("id") == 9501:
            o["transform"] = {"position": [0, 0.05, 0]}
        if o.get("id") == 326:
            o["transform"] = {"position": [0, 1.2, -4], "rotation": [0, 0, 0]}
    write(TUTORIAL_SCENE, {"objects": objects + course()})


if __name__ == "__main__":
    main()
