#!/usr/bin/env python3
"""Writes the car template from primitives and puts the town's traffic in: a ring road around the north-east
block, two cars on it, the traffic controller that starts them, the spline system's installer and a pedestrian
who crosses the road there.

Idempotent: every scene object it writes carries an id in TRAFFIC_IDS and is removed and written again on each
run, and the references it adds to shared lists (the scene's installers, the actors) are added once. Run from
anywhere; it edits content/ in place in the files' own format (json.dumps with indent=1, scenes ending in a
newline).
"""

import json
import os

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SCENE = os.path.join(ROOT, "content", "scenes", "NonVrBlocking_04 Logic.json")
CAR = os.path.join(ROOT, "content", "templates", "Car.json")
POLICE_CAR = os.path.join(ROOT, "content", "templates", "PoliceCar.json")
TRAFFIC_IDS = range(47000, 47100)

INSTALLERS_ID = 9002
SCENE_CONTEXT_ID = 1
ACTORS_ID = 9825
WALK_POINTS_ID = 9824
LAYER_GROUND = 6
AGENT_PLAYER, AGENT_PEDESTRIAN = 1, 2

# The ring road's lane: the outer lane of the streets around the block x, z in [40, 80], driven clockwise
# seen from above (north along x = 37.5, east along z = 82.5, ...). Corners are rounded with this radius.
LANE = [(37.5, 37.5), (37.5, 82.5), (82.5, 82.5), (82.5, 37.5)]
CORNER_RADIUS = 5.0
# A crossing of the ring's southern side (z = 37.5), from the pavement to the block's edge and back.
CROSSING = [(60.0, 31.0), (60.0, 44.0)]


def ref(object_id, component=None):
    r = {"ref": object_id}
    if component:
        r["component"] = component
    return r


def mesh(object_id, name, primitive, material, position, scale, rotation=None, layer=LAYER_GROUND):
    transform = {"position": list(position), "scale": list(scale)}
    if rotation:
        transform["rotation"] = list(rotation)
    return {"id": object_id, "name": name, "layer": layer, "transform": transform,
            "components": [{"type": "MeshFilter", "primitive": primitive},
                           {"type": "MeshRenderer", "materials": [material]}]}


def particles(object_id, name, position, colour, burst):
    """Smoke that trails from a damaged car, or the burst of its crash; both start switched off."""
    emission = {"rateOverTime": 0, "bursts": [{"time": 0, "count": 40}]} if burst else {"rateOverTime": 12}
    return {"id": object_id, "name": name, "active": False, "transform": {"position": list(position)},
            "components": [{"type": "ParticleSystem", "main": {
                "startLifetime": {"min": 0.6, "max": 1.2}, "startSpeed": {"min": 1.0, "max": 4.0 if burst else 1.0},
                "startSize": {"min": 0.3, "max": 0.8}, "startColor": colour, "gravityModifier": 0.2 if burst else -0.1,
                "simulationSpace": "World", "maxParticles": 60, "playOnAwake": False, "looping": not burst},
                "emission": emission}]}


def car_template():
    wheels = []
    for i, (x, z) in enumerate([(-0.95, 1.3), (0.95, 1.3), (-0.95, -1.3), (0.95, -1.3)]):
        wheels.append(mesh(10 + i, "Wheel_%d" % i, "Cylinder", "materials/MetalGrey", (x, 0.35, z),
                           (0.7, 0.15, 0.7), rotation=(0, 0, 90)))
    root = {
        "id": 1, "name": "Car", "layer": LAYER_GROUND,
        "components": [
            {"type": "Rigidbody", "mass": 1200.0, "isKinematic": True, "useGravity": False},
            {"type": "BoxCollider", "center": [0, 0.85, 0], "size": [1.9, 1.1, 4.2]},
            {"type": "SplinePoint", "loopMode": 1, "maxSpeed": 6.0},
            {"type": "VehicleLogic", "speedLerp": 10.0, "splinePoint": ref(1, "SplinePoint"),
             "_rb": ref(1, "Rigidbody"), "_wheels": [ref(10 + i, "Transform") for i in range(4)],
             "_rideArea": ref(20, "DistanceCheckArea"), "_obstacleArea": ref(21, "DistanceCheckArea"),
             "_playerAgentType": AGENT_PLAYER, "_obstacleAgentType": [1 << AGENT_PEDESTRIAN, 0],
             "_hitReciever": ref(1, "HitReciever"), "_qesReceiver": ref(1, "QESReceiver"),
             "_trunkSmokeVFX": ref(40, "ParticleSystem"), "_explosionVFX": ref(41, "ParticleSystem"),
             "_explosionSound": "sounds/Explosion",
             "_health": 50, "_maxHealth": 50,
             "_damageStates": [{"healthThreshold": 50, "playSmoke": False},
                               {"healthThreshold": 25, "playSmoke": True, "smokeRateOverTime": 12,
                                "smokeColor": [0.4, 0.4, 0.4, 0.7]},
                               {"healthThreshold": 0, "playSmoke": True, "smokeRateOverTime": 30,
                                "smokeColor": [0.1, 0.1, 0.1, 0.9]}]},
            # Bullets and droppings on the body reach the car through this; a bump from a pickup does not.
            {"type": "HitReciever", "_impulseTrigger": 1.0, "_hitSourceTag": "HitSource"},
            {"type": "QESReceiver", "_events": ["ExplosionEventMessage"]},
            {"type": "VehicleComboModule", "comboRecord": "Car", "vehicleLogic": ref(1, "VehicleLogic")},
            {"type": "MayhemVehicleHealthBalanceModule", "balanceRecord": "VehicleHealthBalance",
             "vehicleLogic": ref(1, "VehicleLogic")},
        ],
        "children": [
            mesh(2, "Body", "Cube", "materials/BuildingTeal", (0, 0.8, 0), (1.9, 0.8, 4.2)),
            mesh(3, "Cabin", "Cube", "materials/Glass", (0, 1.5, -0.3), (1.7, 0.6, 2.2)),
        ] + wheels + [
            # Above the roof: the bird standing on the car is in it.
            {"id": 20, "name": "RideArea", "layer": LAYER_GROUND,
             "transform": {"position": [0, 2.0, 0], "scale": [2.4, 2.0, 4.6]},
             "components": [{"type": "DistanceCheckArea", "AreaFormType": "Box", "AreaFunction": "None",
                             "AreaZoneType": "None"}]},
            # The road ahead: a pedestrian in it stops the car.
            {"id": 21, "name": "ObstacleArea", "layer": LAYER_GROUND,
             "transform": {"position": [0, 0.5, 5.0], "scale": [4.0, 3.0, 6.0]},
             "components": [{"type": "DistanceCheckArea", "AreaFormType": "Box", "AreaFunction": "None",
                             "AreaZoneType": "None"}]},
            particles(40, "TrunkSmoke", (0, 1.3, -1.9), [0.3, 0.3, 0.3, 0.8], False),
            particles(41, "Explosion", (0, 1.0, 0), [1.0, 0.55, 0.1, 1.0], True),
        ],
    }
    return {"objects": [root]}


def police_car_template():
    """The car with a roof turret that pops up at one star, and the area in which the turret sees the bird."""
    template = car_template()
    root = template["objects"][0]
    root["name"] = "PoliceCar"
    next(c for c in root["components"] if c["type"] == "VehicleComboModule")["comboRecord"] = "PoliceCar"
    root["children"][0]["components"][1]["materials"] = ["materials/MetalGrey"]
    root["components"].append(
        {"type": "PoliceVehicleLogic", "_vehicleLogic": ref(1, "VehicleLogic"),
         "_turretDetectionArea": ref(30, "DistanceCheckArea"), "_playerAgentType": AGENT_PLAYER,
         "_turret": ref(31, "Transform"), "_turretXAxis": ref(32, "Transform"),
         "_shootingPoint": ref(34, "Transform"), "_turretBarrel": ref(33, "Transform")})
    # The turret aims better as the stars rise: records/Police/PoliceVehicleAccuracyBalance.
    root["components"].append({"type": "WantedVehicleAccuracyBalanceModule",
                               "balanceRecord": "PoliceVehicleAccuracyBalance",
                               "policeVehicleLogic": ref(1, "PoliceVehicleLogic")})
    barrel = mesh(33, "Barrel", "Cylinder", "materials/MetalGrey", (0, 0, 0.35), (0.08, 0.3, 0.08),
                  rotation=(90, 0, 0))
    muzzle = {"id": 34, "name": "ShootingPoint", "layer": LAYER_GROUND, "transform": {"position": [0, 0, 0.7]}}
    pivot = {"id": 32, "name": "TurretXAxis", "layer": LAYER_GROUND, "transform": {"position": [0, 0.1, 0]},
             "children": [barrel, muzzle]}
    turret = mesh(31, "Turret", "Cube", "materials/MetalGrey", (0, 1.85, -0.3), (0, 0, 0))
    turret["active"] = False
    turret["children"] = [pivot]
    # The turret's bead scales with the turret; the mesh is a child so the pivot keeps unit scale.
    turret["components"] = []
    turret["children"].insert(0, mesh(35, "TurretBase", "Cube", "materials/MetalGrey", (0, 0, 0), (0.3, 0.12, 0.3)))
    area = {"id": 30, "name": "TurretDetectionArea", "layer": LAYER_GROUND,
            "transform": {"position": [0, 2.0, 0], "scale": [40.0, 16.0, 40.0]},
            "components": [{"type": "DistanceCheckArea", "AreaFormType": "Box", "AreaFunction": "None",
                            "AreaZoneType": "None"}]}
    root["children"] += [turret, area]
    return template


def knot(position, tangent_in, tangent_out):
    return {"Position": list(position), "TangentIn": list(tangent_in), "TangentOut": list(tangent_out),
            "Rotation": [0, 0, 0]}


def ring_knots():
    """Two knots per corner, where the straight sides meet a rounded corner; a circle's handle is 0.552 r."""
    knots = []
    n = len(LANE)
    handle = 0.552 * CORNER_RADIUS
    for i in range(n):
        corner = LANE[i]
        before = LANE[(i - 1) % n]
        after = LANE[(i + 1) % n]
        din = [(corner[0] - before[0]), (corner[1] - before[1])]
        dout = [(after[0] - corner[0]), (after[1] - corner[1])]
        lin = (din[0] ** 2 + din[1] ** 2) ** 0.5
        lout = (dout[0] ** 2 + dout[1] ** 2) ** 0.5
        din = [din[0] / lin, din[1] / lin]
        dout = [dout[0] / lout, dout[1] / lout]
        side_in = (lin - 2 * CORNER_RADIUS) / 3.0
        side_out = (lout - 2 * CORNER_RADIUS) / 3.0
        a = (corner[0] - din[0] * CORNER_RADIUS, 0.0, corner[1] - din[1] * CORNER_RADIUS)
        b = (corner[0] + dout[0] * CORNER_RADIUS, 0.0, corner[1] + dout[1] * CORNER_RADIUS)
        knots.append(knot(a, (-din[0] * side_in, 0, -din[1] * side_in), (din[0] * handle, 0, din[1] * handle)))
        knots.append(knot(b, (-dout[0] * handle, 0, -dout[1] * handle), (dout[0] * side_out, 0, dout[1] * side_out)))
    return knots


def traffic_objects():
    road = {"id": 47001, "name": "Road_0", "transform": {"position": [0, 0.05, 0]},
            "components": [{"type": "SplineContainer", "Splines": [{"Knots": ring_knots(), "Closed": True}]}]}
    cars = [{"id": 47010 + i, "name": "Car_%d" % i, "template": "templates/Car",
             "transform": {"position": [37.5, 0.05, 50.0 + 20 * i]}} for i in range(2)]
    police = {"id": 47012, "name": "PoliceCar_0", "template": "templates/PoliceCar",
              "transform": {"position": [60.0, 0.05, 82.5]}}
    controller = {"id": 47000, "name": "Traffic",
                  "components": [{"type": "TrafficController", "_carSplineContainers": [ref(47001, "SplineContainer")],
                                  "_spawnedCars": [ref(c["id"], "VehicleLogic") for c in cars + [police]],
                                  "_vehicleLength": 4.2, "_vehicleMinDistance": 6.0,
                                  # The cars' layer ("Ground", bit 6): a road point a car stands on is taken.
                                  "_vehicleLayerMask": 64}],
                  "children": [road] + cars + [police]}
    route = {"id": 47020, "name": "CrossingRoute",
             "children": [{"id": 47021 + i, "name": "Point_%d" % i,
                           "transform": {"position": [p[0], 0, p[1]]}} for i, p in enumerate(CROSSING)]}
    walker = {"id": 47030, "name": "CrossingPedestrian", "template": "templates/WalkingPedestrian",
              "transform": {"position": [CROSSING[0][0], 0, CROSSING[0][1]]},
              "components": [{"type": "WalkRoute", "points": [ref(47021 + i, "Transform") for i in range(len(CROSSING))]}]}
    return controller, route, walker


def strip(objects):
    kept = []
    for o in objects:
        if o.get("id") in TRAFFIC_IDS:
            continue
        if "children" in o:
            o["children"] = strip(o["children"])
        kept.append(o)
    return kept


def find(objects, object_id):
    for o in objects:
        if o.get("id") == object_id:
            return o
        found = find(o.get("children", []), object_id)
        if found:
            return found
    return None


def main():
    with open(CAR, "w") as f:
        f.write(json.dumps(car_template(), indent=1) + "\n")
    with open(POLICE_CAR, "w") as f:
        f.write(json.dumps(police_car_template(), indent=1) + "\n")

    with open(SCENE) as f:
        scene = json.load(f)
    scene["objects"] = strip(scene["objects"])
    controller, route, walker = traffic_objects()
    scene["objects"].append(controller)
    find(scene["objects"], WALK_POINTS_ID).setdefault("children", []).append(route)
    find(scene["objects"], ACTORS_ID).setdefault("children", []).append(walker)

    installers = find(scene["objects"], INSTALLERS_ID)
    if not any(c["type"] == "SplineEvaluateSystemInstaller" for c in installers["components"]):
        installers["components"].append({"type": "SplineEvaluateSystemInstaller"})
    context = next(c for c in find(scene["objects"], SCENE_CONTEXT_ID)["components"] if c["type"] == "SceneContext")
    entry = ref(INSTALLERS_ID, "SplineEvaluateSystemInstaller")
    if entry not in context["installers"]:
        after = context["installers"].index(ref(INSTALLERS_ID, "SpeedometerSystemInstaller")) + 1
        context["installers"].insert(after, entry)

    with open(SCENE, "w") as f:
        f.write(json.dumps(scene, indent=1) + "\n")


if __name__ == "__main__":
    main()
