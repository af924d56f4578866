#!/usr/bin/env python3
"""Builds the spline walker and the e-scooter rider from the standing pedestrian and puts the town's pavement
walks in: two pavement loops, three walkers and a rider on them, given to the traffic controller, which
places every one of them on its own point of the pavements when the town starts.

Writes content/templates/SplineWalkingPedestrian.json and content/templates/ScooterPedestrian.json (the rider
with its scooter, built from primitives), the rider's pose (EScooterIdle) in content/animators/Pedestrian.json
and the walks in the town scene. Idempotent: every scene object it writes carries an id in WALK_IDS and is
removed and written again on each run; the traffic controller's pavement fields are set, not appended. Run
from anywhere after tools/place-town-traffic (which writes the controller afresh).
"""

import copy
import json
import os

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SCENE = os.path.join(ROOT, "content", "scenes", "NonVrBlocking_04 Logic.json")
STANDING = os.path.join(ROOT, "content", "templates", "IdlePedestrianStanding.json")
WALKER = os.path.join(ROOT, "content", "templates", "SplineWalkingPedestrian.json")
RIDER = os.path.join(ROOT, "content", "templates", "ScooterPedestrian.json")
CONTROLLER = os.path.join(ROOT, "content", "animators", "Pedestrian.json")
# 47100-47123 and 47200-47212 are taken by the weapons.
WALK_IDS = range(47130, 47200)
TRAFFIC_ID = 47000
ACTORS_ID = 9825

IDLE_STATE_ID = 31
MODULE_OWNER_ID = 1
PEDESTRIAN_AREA_ID = 80
SCOOTER_ID = 90
SCOOTER_POSE = "EScooterIdle"

# Pavement loops, 1 m inside the blocks' edges, walked anticlockwise seen from above: the block in front of
# the bird's start and the one behind it, (x, z) corners.
LOOPS = [
    [(6.0, -34.0), (34.0, -34.0), (34.0, -6.0), (6.0, -6.0)],
    [(-34.0, -74.0), (-6.0, -74.0), (-6.0, -46.0), (-34.0, -46.0)],
]
CORNER_RADIUS = 2.0
WALKERS = 3
RIDERS = 1


def ref(object_id, component=None):
    r = {"ref": object_id}
    if component:
        r["component"] = component
    return r


def write(path, document):
    with open(path, "w", encoding="utf-8") as f:
        f.write(json.dumps(document, indent=1) + "\n")


def find(objects, object_id):
    for o in objects:
        if o.get("id") == object_id:
            return o
        found = find(o.get("children", []), object_id)
        if found:
            return found
    return None


def component(node, type_name):
    return next(c for c in node["components"] if c["type"] == type_name)


def pedestrian(name, state):
    """The standing pedestrian with a spline follower, its spline module, a look-out ahead for other
    pedestrians and `state` in place of its idle standing."""
    with open(STANDING, encoding="utf-8") as f:
        template = json.load(f)
    root = template["objects"][0]
    root["name"] = name
    follower = {"type": "SplinePoint", "loopMode": 1, "maxSpeed": state.pop("_maxSpeed")}
    root["components"] += [
        follower,
        {"type": "SplineModule", "_splinePoint": ref(MODULE_OWNER_ID, "SplinePoint")},
        {"type": "PedestrianLogic", "_actor": ref(MODULE_OWNER_ID, "Actor"),
         "_splinePoint": ref(MODULE_OWNER_ID, "SplinePoint")},
    ]
    sensor = component(root, "PedestrianSensorModule")
    sensor["_pedestrianAgentType"] = "Pedestrian"
    sensor["_pedestrianCheckArea"] = ref(PEDESTRIAN_AREA_ID, "DistanceCheckArea")
    root["children"].append(
        {"id": PEDESTRIAN_AREA_ID, "name": "PedestrianArea",
         "transform": {"position": [0, 0.9, 1.4], "scale": [1.2, 2.2, 1.6]},
         "components": [{"type": "DistanceCheckArea", "AreaFormType": "Box", "AreaFunction": "None",
                         "AreaZoneType": "None"}]})
    machine = find(root["children"], 2)
    idle = find(machine["children"], IDLE_STATE_ID)
    idle["name"] = state["type"].replace("State", "")
    idle["components"] = [state]
    entry = ref(IDLE_STATE_ID, state["type"])
    machine_component = component(machine, "StateMachineModule")
    machine_component["_idleState"] = entry
    machine_component["_firstState"] = entry
    return template, root


def part(name, primitive, position, scale, material="materials/MetalGrey", rotation=None):
    transform = {"position": list(position), "scale": list(scale)}
    if rotation:
        transform["rotation"] = list(rotation)
    return {"name": name, "transform": transform,
            "components": [{"type": "MeshFilter", "primitive": primitive},
                           {"type": "MeshRenderer", "materials": [material]}]}


def scooter():
    """Deck, wheels, stem and bar below and ahead of the rider's feet; the ride lifts both by the wheels'
    height. Kinematic while it stands with the rider; left to physics when a ride ends."""
    return {"id": SCOOTER_ID, "name": "EScooter", "components": [
        {"type": "Rigidbody", "mass": 12.0, "isKinematic": True, "useGravity": True},
        {"type": "BoxCollider", "center": [0, -0.05, 0.1], "size": [0.25, 0.2, 1.1]}],
        "children": [
            part("Deck", "Cube", (0, -0.07, 0.1), (0.18, 0.04, 0.8), "materials/BuildingTeal"),
            part("FrontWheel", "Cylinder", (0, -0.05, 0.55), (0.2, 0.03, 0.2), rotation=(0, 0, 90)),
            part("BackWheel", "Cylinder", (0, -0.05, -0.35), (0.2, 0.03, 0.2), rotation=(0, 0, 90)),
            part("Stem", "Cube", (0, 0.45, 0.55), (0.04, 1.0, 0.04)),
            part("Bar", "Cube", (0, 0.95, 0.55), (0.5, 0.04, 0.04)),
        ]}


def walker_template():
    template, _ = pedestrian("SplineWalkingPedestrian", {"type": "SplineWalkState", "_maxSpeed": 1.3})
    return template


def rider_template():
    template, root = pedestrian("ScooterPedestrian", {
        "type": "EScooterSplineRideState", "_maxSpeed": 2.2, "_offset": [0, 0.15, 0],
        "_eScooter": ref(SCOOTER_ID, "Rigidbody"), "_boundsSize": [1.0, 2.0, 1.6]})
    root["children"].append(scooter())
    return template


def rider_clip():
    """Standing on the deck, hands forward on the bar."""
    pose = {"Model/hips/spine/upperArm_L": [-70, 0, -10], "Model/hips/spine/upperArm_R": [-70, 0, 10],
            "Model/hips/spine/upperArm_L/lowerArm_L": [-20, 0, 0],
            "Model/hips/spine/upperArm_R/lowerArm_R": [-20, 0, 0],
            "Model/hips/upperLeg_R": [-10, 0, 0], "Model/hips/upperLeg_R/lowerLeg_R": [10, 0, 0]}
    # The root stands still in the clip, as in the town pedestrians' other poses; the ride moves the body.
    root = {"path": "", "property": "position",
            "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 2.0, "value": [0, 0, 0]}]}
    return {"name": "PedestrianEScooterIdle", "length": 2.0, "frameRate": 30, "loop": True, "rootMotion": True,
            "curves": [root] + [{"path": path, "property": "euler",
                                 "keys": [{"time": 0, "value": v}, {"time": 1.0, "value": [v[0] + 2, v[1], v[2]]},
                                          {"time": 2.0, "value": v}]} for path, v in pose.items()]}


def add_controller_state():
    with open(CONTROLLER, encoding="utf-8") as f:
        controller = json.load(f)
    base = next(layer for layer in controller["layers"] if layer["name"] == "Base Layer")
    base["states"] = [s for s in base["states"] if s["name"] != SCOOTER_POSE]
    clip = rider_clip()
    base["states"].append({"name": SCOOTER_POSE, "clip": "animations/" + clip["name"]})
    write(os.path.join(ROOT, "content", "animations", clip["name"] + ".json"), clip)
    write(CONTROLLER, controller)


def knot(position, tangent_in, tangent_out):
    return {"Position": list(position), "TangentIn": list(tangent_in), "TangentOut": list(tangent_out),
            "Rotation": [0, 0, 0]}


def loop_knots(corners):
    """Straight sides with rounded corners: two knots per corner; a circle's handle is 0.552 r."""
    knots = []
    n = len(corners)
    handle = 0.552 * CORNER_RADIUS
    for i in range(n):
        corner, before, after = corners[i], corners[(i - 1) % n], corners[(i + 1) % n]
        din = (corner[0] - before[0], corner[1] - before[1])
        dout = (after[0] - corner[0], after[1] - corner[1])
        lin = (din[0] ** 2 + din[1] ** 2) ** 0.5
        lout = (dout[0] ** 2 + dout[1] ** 2) ** 0.5
        din = (din[0] / lin, din[1] / lin)
        dout = (dout[0] / lout, dout[1] / lout)
        side_in = (lin - 2 * CORNER_RADIUS) / 3.0
        side_out = (lout - 2 * CORNER_RADIUS) / 3.0
        a = (corner[0] - din[0] * CORNER_RADIUS, 0.0, corner[1] - din[1] * CORNER_RADIUS)
        b = (corner[0] + dout[0] * CORNER_RADIUS, 0.0, corner[1] + dout[1] * CORNER_RADIUS)
        knots.append(knot(a, (-din[0] * side_in, 0, -din[1] * side_in), (din[0] * handle, 0, din[1] * handle)))
        knots.append(knot(b, (-dout[0] * handle, 0, -dout[1] * handle), (dout[0] * side_out, 0, dout[1] * side_out)))
    return knots


def walk_objects():
    ids = iter(WALK_IDS)
    loops = [{"id": next(ids), "name": "Pavement_%d" % i,
              "components": [{"type": "SplineContainer", "Splines": [{"Knots": loop_knots(c), "Closed": True}]}]}
             for i, c in enumerate(LOOPS)]
    group = {"id": next(ids), "name": "Pavements", "children": loops}
    people = []
    # Put down at the loops' first corners; the traffic controller moves each onto its own pavement point.
    for i in range(WALKERS):
        x, z = LOOPS[i % len(LOOPS)][0]
        people.append({"id": next(ids), "name": "SplineWalker_%d" % i, "template": "templates/SplineWalkingPedestrian",
                       "transform": {"position": [x, 0, z]}})
    for i in range(RIDERS):
        x, z = LOOPS[1][1]
        people.append({"id": next(ids), "name": "ScooterRider_%d" % i, "template": "templates/ScooterPedestrian",
                       "transform": {"position": [x, 0, z]}})
    walkers = {"id": next(ids), "name": "PavementWalkers", "children": people}
    return group, walkers, loops, people


def strip(objects):
    kept = []
    for o in objects:
        if o.get("id") in WALK_IDS:
            continue
        if "children" in o:
            o["children"] = strip(o["children"])
        kept.append(o)
    return kept


def main():
    add_controller_state()
    write(WALKER, walker_template())
    write(RIDER, rider_template())

    with open(SCENE, encoding="utf-8") as f:
        scene = json.load(f)
    scene["objects"] = strip(scene["objects"])
    group, walkers, loops, people = walk_objects()
    traffic = find(scene["objects"], TRAFFIC_ID)
    traffic.setdefault("children", []).append(group)
    find(scene["objects"], ACTORS_ID).setdefault("children", []).append(walkers)
    controller = component(traffic, "TrafficController")
    controller["_pedestrianSplineContainers"] = [ref(o["id"], "SplineContainer") for o in loops]
    controller["_regularPedestrians"] = [ref(o["id"], "Actor") for o in people]
    with open(SCENE, "w", encoding="utf-8") as f:
        f.write(json.dumps(scene, indent=1) + "\n")


if __name__ == "__main__":
    main()
