#!/usr/bin/env python3
"""Writes content/templates/PoliceHelicopter.json: the police SWAT helicopter built from primitives, and places
it with its two hanging soldiers in the town, wired to the police spawner. Like the drone, the flying body is a
child with its own rigidbody, so the modules, states and PID target stay on objects that do not fly. The body
carries two hang points for the soldiers and a carry point under it for a load. Run from anywhere after
make-helicopter-swat.py: tools/make-drone/make-police-helicopter.py"""
import json
import os

from battered_mesh import battered_box, write as write_mesh

ROOT = os.path.join(os.path.dirname(__file__), "..", "..")
SCENE = os.path.join(ROOT, "content", "scenes", "NonVrBlocking_04 Logic.json")

# Behind the bird's start and high above the street, out of its first view; it comes in from here.
HELICOPTER_ID = 46000
SPAWN_ID = 46001
SOLDIER_IDS = (46002, 46003)
HELICOPTER_AT = [0, 22, -85]
SOLDIERS_AT = ([-2, 0, -85], [2, 0, -85])
CABIN_BATTERED = "meshes/HelicopterCabinBattered"
# Three pistol shots bring it down: intact, then grey smoke, then thick black smoke from a dented cabin, then
# burning on the way down (the last look shows while it is knocked out).
DAMAGE_LOOKS = [
    {"healthThreshold": 300, "playSmoke": False, "smokeRateOverTime": 0, "smokeColor": [0.2, 0.2, 0.2, 0.8]},
    {"healthThreshold": 200, "playSmoke": True, "smokeRateOverTime": 12, "smokeColor": [0.5, 0.5, 0.5, 0.7]},
    {"healthThreshold": 100, "playSmoke": True, "smokeRateOverTime": 30, "smokeColor": [0.1, 0.1, 0.1, 0.9],
     "bodyMeshes": [CABIN_BATTERED]},
    {"healthThreshold": 0, "playSmoke": True, "smokeRateOverTime": 45, "smokeColor": [1.0, 0.45, 0.1, 1.0],
     "bodyMeshes": [CABIN_BATTERED]}]


def ref(obj_id, component=None):
    r = {"ref": obj_id}
    if component:
        r["component"] = component
    return r


def part(obj_id, name, primitive, material, position, scale, rotation=None, children=None):
    transform = {"position": position, "scale": scale}
    if rotation:
        transform["rotation"] = rotation
    node = {"id": obj_id, "name": name, "layer": 10, "transform": transform,
            "components": [{"type": "MeshFilter", "primitive": primitive},
                           {"type": "MeshRenderer", "materials": [material]}]}
    if children:
        node["children"] = children
    return node


def smoke(obj_id):
    return {"id": obj_id, "name": "Smoke", "transform": {"position": [0, 0.6, -0.4]},
            "components": [{"type": "ParticleSystem", "main": {
                "startLifetime": {"min": 1.2, "max": 1.8}, "startSpeed": {"min": 0.8, "max": 1.5},
                "startSize": {"min": 0.5, "max": 0.9}, "startColor": [0.2, 0.2, 0.2, 0.8], "gravityModifier": -0.1,
                "simulationSpace": "World", "maxParticles": 120, "playOnAwake": False, "looping": True},
                "emission": {"rateOverTime": 20}}]}


def explosion(obj_id):
    return {"id": obj_id, "name": "HelicopterExplosion", "active": False, "components": [{
        "type": "ParticleSystem", "main": {
            "startLifetime": {"min": 0.6, "max": 1.0}, "startSpeed": {"min": 5.0, "max": 9.0},
            "startSize": {"min": 0.8, "max": 1.4}, "startColor": [1.0, 0.55, 0.1, 1.0], "gravityModifier": 0.3,
            "simulationSpace": "World", "maxParticles": 120, "playOnAwake": False, "looping": False},
        "emission": {"rateOverTime": 0, "bursts": [{"time": 0, "count": 90}]}}]}


def build():
    body = {"id": 2, "name": "Body", "layer": 10, "components": [
        {"type": "Rigidbody", "useGravity": False, "mass": 20, "drag": 1, "angularDrag": 2},
        {"type": "BoxCollider", "size": [1.6, 1.4, 3.2]},
        # The drone's gains scaled by the body's mass (20 times) and its inertia about the vertical (about
        # 400 times), so the heavier, longer body follows its target as briskly as a drone does.
        {"type": "PIDRepeater", "TargetTransform": ref(3), "_dofType": 2,
         "_positionProportionalGain": 600, "_positionIntegralGain": 0, "_positionDerivativeGain": 200,
         "_rotationProportionalGain": 12, "_rotationIntegralGain": 0, "_rotationDerivativeGain": 3.2},
        {"type": "HitReciever", "_impulseTrigger": 1.0, "_hitSourceTag": "HitSource"},
        {"type": "QESReceiver", "_events": ["ExplosionEventMessage"]},
        {"type": "CollisionModule", "_rb": ref(2, "Rigidbody")},
        {"type": "AudioSource", "clip": "sounds/clips/HelicopterRotor", "loop": True, "playOnAwake": False,
         "volume": 0.8, "spatialBlend": 1, "minDistance": 8, "maxDistance": 120}],
        "children": [
            part(10, "Cabin", "Cube", "materials/BuildingBlue", [0, 0, 0.2], [1.6, 1.4, 2.4]),
            part(11, "Windscreen", "Cube", "materials/Glass", [0, 0.15, 1.42], [1.3, 0.8, 0.05]),
            part(12, "TailBoom", "Cube", "materials/BuildingBlue", [0, 0.3, -2.2], [0.35, 0.35, 2.6]),
            part(13, "TailFin", "Cube", "materials/BuildingWhite", [0, 0.8, -3.35], [0.08, 0.8, 0.5]),
            part(14, "TailRotor", "Cylinder", "materials/MetalGrey", [0.2, 0.8, -3.35], [0.7, 0.01, 0.7],
                 [0, 0, 0.7071068, 0.7071068]),
            part(15, "Mast", "Cylinder", "materials/MetalGrey", [0, 0.85, 0.2], [0.15, 0.15, 0.15]),
            part(16, "MainRotor", "Cylinder", "materials/MetalGrey", [0, 1.0, 0.2], [5.5, 0.01, 5.5]),
            part(17, "SkidLeft", "Cube", "materials/MetalGrey", [-0.75, -0.85, 0.2], [0.08, 0.08, 2.6]),
            part(18, "SkidRight", "Cube", "materials/MetalGrey", [0.75, -0.85, 0.2], [0.08, 0.08, 2.6]),
            part(19, "Stripe", "Cube", "materials/BuildingWhite", [0, -0.2, 0.2], [1.62, 0.2, 2.42]),
            {"id": 6, "name": "HangPointLeft", "transform": {"position": [-1.0, -0.7, 0.3]}},
            {"id": 7, "name": "HangPointRight", "transform": {"position": [1.0, -0.7, 0.3]}},
            {"id": 8, "name": "CarryPoint", "transform": {"position": [0, -1.2, 0.2]}},
            smoke(24)]}
    states = {"id": 5, "name": "StateMachine", "components": [
        {"type": "StateMachineModule", "_firstState": ref(20, "DroneIdleState"),
         "_idleState": ref(20, "DroneIdleState")}],
        "children": [
            {"id": 20, "name": "Idle", "components": [{"type": "DroneIdleState"}]},
            # Shot down it stays down: the police spawner takes it back and sends it again.
            {"id": 22, "name": "KnockOut", "components": [{"type": "DroneKnockOutState", "knockOutDuration": [-1, -1],
                                                           "_explosionVFX": ref(25, "ParticleSystem")}]},
            {"id": 21, "name": "HelicopterFollow", "components": [{
                "type": "HelicopterFollowState", "_pursuitSpeed": 10, "_standOffDistance": 5, "_yAxisOffset": 6,
                "_headingDistanceThreshold": 7}]},
            {"id": 23, "name": "ReturnToBase", "components": [{"type": "PoliceDroneReturnToBaseState",
                                                               "_speed": 10, "_helicopterTypeRotation": True}]}]}
    root = {"id": 1, "name": "PoliceHelicopter", "components": [
        {"type": "GameObjectContext", "installers": [ref(1, "Actor")]},
        {"type": "Actor"},
        {"type": "DroneReferences", "droneType": 1, "_rb": ref(2, "Rigidbody"), "_pidRepeater": ref(2, "PIDRepeater"),
         "_hitReciever": ref(2, "HitReciever"), "_qesReceiver": ref(2, "QESReceiver"),
         "_smokeVFX": ref(24, "ParticleSystem"), "_meshFilter": ref(10, "MeshFilter")},
        {"type": "DroneMovement", "_body": ref(2, "Transform"), "_pidTarget": ref(3, "Transform"),
         "_destination": ref(4, "Transform"), "_movementSpeed": 10, "_updateFrequency": 1,
         "_minDistanceToPoint": 1, "_obstacleLayer": 0, "_avoidanceRadius": 2, "_isAddNoise": True,
         "_noiseFrequency": [2, 4], "_noiseStrength": 0.3},
        {"type": "HelicopterModule", "_hangPoints": [ref(6, "Transform"), ref(7, "Transform")],
         "_carryPoint": ref(8, "Transform")},
        {"type": "DroneHealthModule", "_maxHp": 300, "_impulseMult": 0.02, "_damageFromExplosion": 100,
         "_damageStates": DAMAGE_LOOKS},
        {"type": "MayhemDroneHealthBalanceModule", "balanceRecord": "HelicopterHealthBalance",
         "healthModule": ref(1, "DroneHealthModule")},
        {"type": "DronePropellers", "_propellerAnimationDuration": 0.25,
         "_propellers": [ref(16, "Transform"), ref(14, "Transform")], "_audioSource": ref(2, "AudioSource"),
         "_minMaxPitch": [0.95, 1.05], "_minMaxSoundOffset": [0, 0.2]}],
        "children": [body, {"id": 3, "name": "PidTarget"}, {"id": 4, "name": "Destination"}, states,
                     explosion(25)]}
    return {"objects": [root]}


def find(objects, obj_id):
    for o in objects:
        if o.get("id") == obj_id:
            return o
        found = find(o.get("children", []), obj_id)
        if found is not None:
            return found
    return None


def place():
    with open(SCENE, encoding="utf-8") as f:
        scene = json.load(f)
    ours = {HELICOPTER_ID, SPAWN_ID, *SOLDIER_IDS}
    scene["objects"] = [o for o in scene["objects"] if o.get("id") not in ours]
    scene["objects"].append({"id": HELICOPTER_ID, "name": "PoliceHelicopter", "template": "templates/PoliceHelicopter",
                             "transform": {"position": HELICOPTER_AT}})
    scene["objects"].append({"id": SPAWN_ID, "name": "HelicopterSpawnPoint", "transform": {"position": HELICOPTER_AT}})
    for i, (obj_id, at) in enumerate(zip(SOLDIER_IDS, SOLDIERS_AT)):
        scene["objects"].append({"id": obj_id, "name": "HelicopterSwat_%d" % i, "template": "templates/HelicopterSwat",
                                 "transform": {"position": at, "rotation": [0, 0, 0]}})
    spawner = next(c for c in find(scene["objects"], 30000)["components"] if c["type"] == "PoliceSpawner")
    spawner["_helicopter"] = ref(HELICOPTER_ID, "Actor")
    spawner["_helicopterSoldiers"] = [ref(i, "Actor") for i in SOLDIER_IDS]
    spawner["_helicopterSpawnPoint"] = ref(SPAWN_ID, "Transform")
    with open(SCENE, "w", encoding="utf-8") as out:
        out.write(json.dumps(scene, indent=1) + "\n")


if __name__ == "__main__":
    path = os.path.join(ROOT, "content", "templates", "PoliceHelicopter.json")
    with open(path, "w") as out:
        out.write(json.dumps(build(), indent=1) + "\n")
    write_mesh("HelicopterCabinBattered", battered_box(0.1, seed=2))
    place()
