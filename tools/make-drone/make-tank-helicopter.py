#!/usr/bin/env python3
"""Writes content/templates/TankHelicopter.json: the helicopter that carries the police tank in, the SWAT
helicopter's airframe (from make-police-helicopter.py) in white with a rope under it instead of hang points,
and its delivery state in the follow slot. Places it in the town with its spawn point and the points the tank
may be dropped on, wired to the police spawner. Run from anywhere after make-police-helicopter.py:
tools/make-drone/make-tank-helicopter.py"""
import importlib.util
import json
import os

HERE = os.path.dirname(__file__)
ROOT = os.path.join(HERE, "..", "..")
SCENE = os.path.join(ROOT, "content", "scenes", "NonVrBlocking_04 Logic.json")

# Behind the SWAT helicopter's spawn and higher, so the hanging tank clears the roofs on the way in.
HELICOPTER_ID = 48400
SPAWN_ID = 48401
HELICOPTER_AT = [0, 28, -95]
# Open street round the bird's start; the tank's own spawn point is one of them.
TANK_POINTS = {48402: [8, 0.6, -14], 48403: [0, 0.6, -20], 48404: [-6, 0.6, -40]}


def load_helicopter_tool():
    source = importlib.util.spec_from_file_location("make_police_helicopter",
                                                    os.path.join(HERE, "make-police-helicopter.py"))
    module = importlib.util.module_from_spec(source)
    source.loader.exec_module(module)
    return module


def build(tool):
    template = tool.build()
    root = template["objects"][0]
    root["name"] = "TankHelicopter"
    ref = tool.ref
    body = tool.find(template["objects"], 2)
    # No soldiers hang from it: the carry point is where the rope starts.
    body["children"] = [c for c in body["children"] if c["id"] not in (6, 7)]
    for c in body["children"]:
        if c.get("name") in ("Cabin", "TailBoom"):
            c["components"][1]["materials"] = ["materials/BuildingWhite"]
    body["children"].append({"id": 9, "name": "Rope", "components": [{
        "type": "LineRenderer", "materials": ["materials/MetalGrey"], "useWorldSpace": True,
        "positions": [[0, 0, 0], [0, 0, 0]], "startWidth": 0.06, "endWidth": 0.06}]})
    root["components"] = [c for c in root["components"] if c["type"] != "HelicopterModule"]
    root["components"].append({"type": "TankHelicopterModule", "_lineRenderer": ref(9, "LineRenderer"),
                               "_connectionPoint": ref(8, "Transform")})
    follow = tool.find(template["objects"], 21)
    follow["name"] = "Delivery"
    follow["components"] = [{"type": "TankHelicopterDeliveryState", "_pursuitSpeed": 10,
                             "_headingDistanceThreshold": 7, "_heightOffset": 20}]
    return template


def place(tool):
    with open(SCENE, encoding="utf-8") as f:
        scene = json.load(f)
    ours = {HELICOPTER_ID, SPAWN_ID, *TANK_POINTS}
    scene["objects"] = [o for o in scene["objects"] if o.get("id") not in ours]
    scene["objects"].append({"id": HELICOPTER_ID, "name": "TankHelicopter", "template": "templates/TankHelicopter",
                             "transform": {"position": HELICOPTER_AT}})
    scene["objects"].append({"id": SPAWN_ID, "name": "TankHelicopterSpawnPoint",
                             "transform": {"position": HELICOPTER_AT}})
    for i, (obj_id, at) in enumerate(TANK_POINTS.items()):
        scene["objects"].append({"id": obj_id, "name": "TankPoint_%d" % i, "transform": {"position": at}})
    spawner = next(c for c in tool.find(scene["objects"], 30000)["components"] if c["type"] == "PoliceSpawner")
    spawner["_tankHelicopter"] = tool.ref(HELICOPTER_ID, "Actor")
    spawner["_tankHelicopterSpawnPoint"] = tool.ref(SPAWN_ID, "Transform")
    spawner["_tankPoints"] = [tool.ref(i, "Transform") for i in TANK_POINTS]
    with open(SCENE, "w", encoding="utf-8") as out:
        out.write(json.dumps(scene, indent=1) + "\n")


if __name__ == "__main__":
    helicopter_tool = load_helicopter_tool()
    path = os.path.join(ROOT, "content", "templates", "TankHelicopter.json")
    with open(path, "w") as out:
        out.write(json.dumps(build(helicopter_tool), indent=1) + "\n")
    place(helicopter_tool)
