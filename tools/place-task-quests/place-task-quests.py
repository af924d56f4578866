#!/usr/bin/env python3
"""Places the town's third pigeon giver and the quests of the held-tool, ride and flight task kinds: a twin flight
with its partner pigeon, spline and checkpoint rings; a car ride; a cage key into its lock; a photo of the pigeon
statues; two graffiti walls to spray; and a crate to bring to the delivery point; with their texts.

Idempotent: every object it writes carries an id in TASK_QUEST_IDS and is removed and written again on each run;
the quests it adds to the quest flow, and its localisation rows, are set once. Run after tools/place-quests and
tools/place-quest-givers (it reuses the givers' layout). Run from anywhere; it edits content/ in place.
"""

import importlib.util
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "scenedata"))
from scenedata import TOWN_SCENE, find, read, ref, strip, walk, write  # noqa: E402

TASK_QUEST_IDS = range(110000, 115000)
FLOW_ID = 70000
GIVER_INDEX = 2  # the givers script lays giver N out at 71000 + 100 N; ours is moved into our range
BASE = 110000


def givers_module():
    path = os.path.join(HERE, "..", "place-quest-givers", "place-quest-givers.py")
    loader = importlib.util.spec_from_file_location("place_quest_givers", path)
    module = importlib.util.module_from_spec(loader)
    loader.loader.exec_module(module)
    return module


def moved(node, offset_from, offset_to):
    """Renumbers ids and references of the givers' layout into this script's range."""
    if isinstance(node, dict):
        out = {}
        for k, v in node.items():
            if k in ("id", "ref") and isinstance(v, int) and offset_from <= v < offset_from + 100:
                out[k] = v - offset_from + offset_to
            else:
                out[k] = moved(v, offset_from, offset_to)
        return out
    if isinstance(node, list):
        return [moved(v, offset_from, offset_to) for v in node]
    return node


def twin_flight():
    b = BASE + 1000
    start = [14, 0.3, -20]
    knots = [[14, 1.5, -20], [20, 8, -10], [10, 12, 5], [-6, 10, 0], [-10, 6, -16], [4, 3, -24]]
    rings = [[20, 8, -10], [10, 12, 5], [-6, 10, 0]]
    objects = [{"id": b + 1, "name": "TwinFlightSpline", "components": [{"type": "SplineContainer", "Splines": [{"Knots": [
        {"Position": k, "TangentIn": [0, 0, -2], "TangentOut": [0, 0, 2], "Rotation": [0, 0, 0]} for k in knots]}]}]}]
    checkpoints = []
    for i, position in enumerate(rings):
        oid = b + 10 + i
        objects.append({"id": oid, "name": "TwinFlightRing_%d" % i, "active": False, "transform": {"position": position,
                                                                                                     "scale": [2.5, 2.5, 2.5]},
                        "components": [{"type": "DistanceCheckArea", "AreaFormType": "Sphere", "AreaFunction": "None",
                                        "AreaZoneType": "FlightCheckpoint"}],
                        "children": [{"name": "Ring", "transform": {"scale": [1.6, 0.1, 1.6], "rotation": [90, 0, 0]},
                                      "components": [{"type": "MeshFilter", "primitive": "Cylinder"},
                                                     {"type": "MeshRenderer", "materials": ["materials/QuestGiverMarker"]}]}]})
        checkpoints.append(ref(oid, "DistanceCheckArea"))
    objects.append({"id": b + 20, "name": "TwinFlightPartner", "template": "templates/Pigeon",
                    "transform": {"position": start, "rotation": [0, 180, 0], "scale": [1.4, 1.4, 1.4]}})
    objects.append({"id": b + 21, "name": "TwinFlightPartnerPoint", "components": [
        {"type": "SplinePoint", "loopMode": 0, "maxSpeed": 6}]})
    objects.append({"id": b + 22, "name": "TwinFlightTrail", "active": False, "transform": {"position": [14, 6, -12]},
                    "components": [{"type": "MeshFilter", "primitive": "Sphere"},
                                   {"type": "MeshRenderer", "materials": ["materials/QuestGiverMarker"]}]})
    objects.append({"id": b, "name": "TwinFlight", "components": [{
        "type": "TwinFlightLogic", "_checkpoints": checkpoints, "_playerType": "Player", "_areaType": "FlightCheckpoint",
        "_splineContainer": ref(b + 1, "SplineContainer"), "_animator": ref(b + 20, "Animator"),
        "_rireSplinePoint": ref(b + 21, "SplinePoint"), "_rireTransform": ref(b + 20), "_pigeonLODLogic": ref(b + 20, "PigeonLODLogic"),
        "_completeSound": "sounds/ButtonClick",
        "_objectsToToggleOnFlight": [ref(b + 22)], "_vignetteColor": [1, 0.85, 0.3, 1]}]})
    return objects


def props():
    b = BASE + 2000
    objects = []
    # Two pigeon statues to photograph.
    for i, position in enumerate([[-16, 0, -18], [18, 0, -30]]):
        objects.append({"id": b + i, "name": "PigeonStatue_%d" % i, "transform": {"position": position},
                        "components": [{"type": "BoxCollider", "size": [0.8, 1.6, 0.8], "center": [0, 0.8, 0]},
                                       {"type": "DoveTag"}],
                        "children": [{"name": "Plinth", "transform": {"position": [0, 0.5, 0], "scale": [0.8, 1, 0.8]},
                                      "components": [{"type": "MeshFilter", "primitive": "Cube"},
                                                     {"type": "MeshRenderer", "materials": ["materials/BuildingBrick"]}]},
                                     {"name": "Pigeon", "template": "templates/Pigeon",
                                      "transform": {"position": [0, 1, 0], "scale": [1.4, 1.4, 1.4]}}]})
    # A crate to bring to the delivery point.
    crate = b + 10
    objects.append({"id": crate, "name": "DeliveryCrate", "layer": 9, "tag": "HitSource", "transform": {"position": [6, 0.3, -18]},
                    "components": [{"type": "Rigidbody", "mass": 3, "angularDrag": 0.5},
                                   {"type": "BoxCollider", "size": [0.6, 0.6, 0.6]},
                                   {"type": "Pickup", "IsAttractable": True, "GrabScale": 0.6},
                                   {"type": "GripCollider", "_grabPose": "records/HandPoses/PawGrabProp"},
                                   {"type": "DistanceCheckAgent", "agentType": "QuestObject"},
                                   {"type": "PickupDCSAgentLink", "Pickups": [ref(crate, "Pickup")],
                                    "DistanceCheckAgent": ref(crate, "DistanceCheckAgent")}],
                    "children": [{"name": "Mesh", "layer": 9, "transform": {"scale": [0.6, 0.6, 0.6]},
                                  "components": [{"type": "MeshFilter", "primitive": "Cube"},
                                                 {"type": "MeshRenderer", "materials": ["materials/Wood"]}]}]})
    objects.append({"id": b + 11, "name": "DeliveryPoint", "transform": {"position": [10, 0.5, -14], "scale": [1.5, 1, 1]},
                    "components": [{"type": "DistanceCheckArea", "AreaFormType": "Sphere", "AreaFunction": "None",
                                    "AreaZoneType": "DeliveryPoint"}],
                    "children": [{"id": b + 12, "name": "Drop", "transform": {"position": [0, 0.5, 0]}},
                                 {"name": "Marker", "transform": {"scale": [2, 0.02, 2]},
                                  "components": [{"type": "MeshFilter", "primitive": "Cylinder"},
                                                 {"type": "MeshRenderer", "materials": ["materials/QuestGiverMarker"]}]}]})
    return objects


def quests(givers):
    q = BASE + 3000
    task, quest = givers.task, givers.quest
    return [
        quest(q, "quest_twin_flight", 300, [task(q + 1, "Fly with the partner", "TaskTwinFlight", {})]),
        quest(q + 10, "quest_ride_car", 150, [task(q + 11, "Ride a car", "TaskRideCar", {"SubTaskCount": 5, "_yOffset": 2.0})]),
        quest(q + 20, "quest_cage_key", 150, [task(q + 21, "Put the key in the cage lock", "TaskSocketable",
                                                  {"SubTaskCount": 1, "_taskType": "Attach", "_socketTypes": ["CageLock"],
                                                   "_socketableTypes": ["CageKey"], "_yOffset": 0.5})]),
        quest(q + 30, "quest_pigeon_photo", 150, [task(q + 31, "Photograph a pigeon statue", "TaskMakePhotoByTag",
                                                      {"SubTaskCount": 1, "_needToShootTags": ["DoveTag"]})]),
        quest(q + 40, "quest_graffiti", 200, [task(q + 41, "Spray the graffiti walls", "TaskPaint",
                                                  {"SubTaskCount": 2, "_paintableType": "Graffiti"})]),
        quest(q + 50, "quest_bring_crate", 200, [task(q + 51, "Bring the crate", "TaskBringObject",
                                                     {"SubTaskCount": 1, "_areaTypes": ["DeliveryPoint"],
                                                      "_agentTypes": ["QuestObject"],
                                                      "_destinationPoint": ref(BASE + 2012)})]),
    ]


TEXTS = {
    "quest_twin_flightDescription": ("My cousin flies the best loops in town.<br>Follow him through the rings!",
                                     "Mein Vetter fliegt die besten Loopings.<br>Folge ihm durch die Ringe!"),
    "quest_twin_flight1": ("Fly through the rings after the partner.", "Flieg dem Partner durch die Ringe nach."),
    "quest_ride_carDescription": ("Why fly when the cars go for free?<br>Hop on one!",
                                  "Wozu fliegen, wenn Autos umsonst fahren?<br>Spring auf!"),
    "quest_ride_car1": ("Ride a car for five seconds.", "Fahr fünf Sekunden auf einem Auto mit."),
    "quest_cage_keyDescription": ("A friend is locked in the cage.<br>Find the key!",
                                  "Ein Freund ist im Käfig eingesperrt.<br>Finde den Schlüssel!"),
    "quest_cage_key1": ("Put the key in the cage lock.", "Steck den Schlüssel ins Käfigschloss."),
    "quest_pigeon_photoDescription": ("They built statues of us!<br>Take a photo for my album.",
                                      "Sie haben uns Denkmäler gebaut!<br>Mach ein Foto für mein Album."),
    "quest_pigeon_photo1": ("Photograph a pigeon statue.", "Fotografiere ein Taubendenkmal."),
    "quest_graffitiDescription": ("These walls are so grey.<br>Give them some colour!",
                                  "Die Wände sind so grau.<br>Gib ihnen Farbe!"),
    "quest_graffiti1": ("Spray two graffiti walls.", "Besprühe zwei Graffitiwände."),
    "quest_bring_crateDescription": ("There is bread in that crate.<br>Bring it over here!",
                                     "In der Kiste ist Brot.<br>Bring sie her!"),
    "quest_bring_crate1": ("Bring the crate to the delivery point.", "Bring die Kiste zur Lieferstelle."),
}

ZONE_ENUM = os.path.join(os.path.dirname(TOWN_SCENE), "..", "Enums", "AreaZoneTypeEnum.json")


def ensure_zone_type():
    enum = read(ZONE_ENUM)
    names = [e["Name"] for e in enum["EntriesList"]]
    if "DeliveryPoint" not in names:
        enum["EntriesList"].append({"Name": "DeliveryPoint", "Value": max(e["Value"] for e in enum["EntriesList"]) + 1})
        with open(ZONE_ENUM, "w", encoding="utf-8") as f:
            import json
            f.write(json.dumps(enum, indent=2) + "\n")


def main():
    givers = givers_module()
    ensure_zone_type()
    givers.TEXTS = TEXTS
    givers.place_texts()
    scene = read(TOWN_SCENE)
    objects = strip(scene["objects"], TASK_QUEST_IDS)
    ours = quests(givers)
    giver = givers.giver(GIVER_INDEX, [16, 0, -22], 200, ours)
    giver = moved(giver, 71000 + 100 * GIVER_INDEX, BASE)
    giver["name"] = "PigeonGiver_Tasks"
    objects.append(giver)
    objects += twin_flight() + props()
    flow = find(objects, FLOW_ID)
    if flow is None:
        print("place-task-quests: no quest flow in the town; run tools/place-quests first", file=sys.stderr)
        return 1
    system = next(c for c in flow["components"] if c["type"] == "NewQuestSystem")
    listed = [r for r in system.get("quests", []) if r.get("ref") not in TASK_QUEST_IDS]
    system["quests"] = listed + [ref(q["id"], "Quest") for q in ours]
    scene["objects"] = objects
    write(TOWN_SCENE, scene)
    return 0


if __name__ == "__main__":
    sys.exit(main())
