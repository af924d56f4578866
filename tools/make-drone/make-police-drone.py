#!/usr/bin/env python3
"""Writes content/templates/PoliceDrone.json: a police drone built from primitives, and
content/templates/PeacefulDrone.json: the town's patrol drone on the same body, which flies between the waypoints
under its root and turns on the bird only when hit. The flying body is a child with its own rigidbody, so the
modules, states and PID target stay on objects that do not fly. Places the peaceful drones in the town."""
import json
import os

from battered_mesh import battered_box, write as write_mesh

ROOT = os.path.join(os.path.dirname(__file__), "..", "..")
SCENE = os.path.join(ROOT, "content", "scenes", "NonVrBlocking_04 Logic.json")
DRONE_VOICE = "nPijfmaNgvm5OSN4xM8H"
# Along the drone's own x axis, so a drone turned with its street patrols that street.
PATROL_WAYPOINTS = [[-30, 0, 0], [-10, 0, 0], [10, 0, 0], [30, 0, 0]]
# Over the street crossing ahead of the bird's start and along the street to its left, each patrolling it.
PEACEFUL_DRONES = [(45010, "PeacefulDrone_0", [0, 8, 0], [0, 0, 0]),
                   (45011, "PeacefulDrone_1", [-40, 9, -20], [0, 90, 0])]
HULL_BATTERED = "meshes/DroneHullBattered"
# Intact, then smoking with a dented hull, then the knocked-out look.
DAMAGE_LOOKS = [
    {"healthThreshold": 20, "playSmoke": False, "smokeRateOverTime": 0, "smokeColor": [0.2, 0.2, 0.2, 0.8]},
    {"healthThreshold": 10, "playSmoke": True, "smokeRateOverTime": 10, "smokeColor": [0.45, 0.45, 0.45, 0.7],
     "bodyMesh": HULL_BATTERED},
    {"healthThreshold": 0, "playSmoke": True, "smokeRateOverTime": 30, "smokeColor": [0.1, 0.1, 0.1, 0.9],
     "bodyMesh": HULL_BATTERED}]
# The face screen: calm blue while about, red while attacking, dark while knocked out.
FACE_COLORS = {"_calmFaceColor": [0.2, 0.6, 1.0, 1.0], "_aggroFaceColor": [1.0, 0.15, 0.1, 1.0],
               "_deadFaceColor": [0.08, 0.08, 0.08, 1.0]}


def mayhem_modules():
    """The police drone's combo-keyed balance: records/Police/Drone*Balance."""
    return [
        {"type": "MayhemDroneAttackBalanceModule", "balanceRecord": "DroneAttackBalance",
         "attackState": ref(21, "DroneAttackState")},
        {"type": "MayhemDroneHealthBalanceModule", "balanceRecord": "DroneHealthBalance",
         "healthModule": ref(1, "DroneHealthModule")},
        {"type": "MayhemDroneKnockoutBalanceModule", "balanceRecord": "DroneKnockoutBalance",
         "knockoutState": ref(22, "DroneKnockOutState")},
        {"type": "MayhemDroneSpeedBalanceModule", "balanceRecord": "DroneSpeedBalance",
         "attackState": ref(21, "DroneAttackState")}]


def ref(obj_id, component=None):
    r = {"ref": obj_id}
    if component:
        r["component"] = component
    return r


def part(obj_id, name, primitive, material, position, scale, rotation=None):
    transform = {"position": position, "scale": scale}
    if rotation:
        transform["rotation"] = rotation
    return {"id": obj_id, "name": name, "layer": 10, "transform": transform,
            "components": [{"type": "MeshFilter", "primitive": primitive},
                           {"type": "MeshRenderer", "materials": [material]}]}


def smoke(obj_id):
    return {"id": obj_id, "name": "Smoke", "components": [{"type": "ParticleSystem", "main": {
        "startLifetime": {"min": 0.8, "max": 1.2}, "startSpeed": {"min": 0.5, "max": 1.0},
        "startSize": {"min": 0.2, "max": 0.35}, "startColor": [0.2, 0.2, 0.2, 0.8], "gravityModifier": -0.1,
        "simulationSpace": "World", "maxParticles": 60, "playOnAwake": False, "looping": True},
        "emission": {"rateOverTime": 25}}]}


def explosion(obj_id):
    return {"id": obj_id, "name": "DroneExplosion", "active": False, "components": [{"type": "ParticleSystem", "main": {
        "startLifetime": {"min": 0.4, "max": 0.7}, "startSpeed": {"min": 3.0, "max": 6.0},
        "startSize": {"min": 0.3, "max": 0.6}, "startColor": [1.0, 0.55, 0.1, 1.0], "gravityModifier": 0.3,
        "simulationSpace": "World", "maxParticles": 60, "playOnAwake": False, "looping": False},
        "emission": {"rateOverTime": 0, "bursts": [{"time": 0, "count": 40}]}}]}


def flashes(obj_id, name, position, color, rate, looping, active=True):
    """A small burst (a muzzle flash) or a steady flicker (the police light) of bright particles."""
    emission = {"rateOverTime": rate} if looping else {"rateOverTime": 0, "bursts": [{"time": 0, "count": 6}]}
    return {"id": obj_id, "name": name, "active": active, "transform": {"position": position},
            "components": [{"type": "ParticleSystem", "main": {
                "startLifetime": {"min": 0.05, "max": 0.12}, "startSpeed": {"min": 0.2, "max": 0.6},
                "startSize": {"min": 0.08, "max": 0.16}, "startColor": color, "simulationSpace": "Local",
                "maxParticles": 20, "playOnAwake": looping, "looping": looping},
                "emission": emission}]}


def build(peaceful=False, waypoints=()):
    body = {"id": 2, "name": "Body", "layer": 10, "components": [
        {"type": "Rigidbody", "useGravity": False, "mass": 1, "drag": 1, "angularDrag": 2},
        {"type": "SphereCollider", "radius": 0.35},
        {"type": "PIDRepeater", "TargetTransform": ref(3), "_dofType": 2,
         "_positionProportionalGain": 30, "_positionIntegralGain": 0, "_positionDerivativeGain": 10,
         "_rotationProportionalGain": 0.03, "_rotationIntegralGain": 0, "_rotationDerivativeGain": 0.008},
        {"type": "HitReciever", "_impulseTrigger": 1.0, "_hitSourceTag": "HitSource"},
        {"type": "QESReceiver", "_events": ["ExplosionEventMessage", "DiscoExplosionEventMessage"]},
        {"type": "CollisionModule", "_rb": ref(2, "Rigidbody")},
        {"type": "DistanceCheckAgent", "agentType": "PoliceDrone"},
        {"type": "Seeker"},
        {"type": "AudioSource", "clip": "sounds/clips/DroneRotor", "loop": True, "playOnAwake": False,
         "volume": 0.35, "spatialBlend": 1, "minDistance": 2, "maxDistance": 40}],
        "children": [
            part(10, "Hull", "Cube", "materials/MetalGrey", [0, 0, 0], [0.5, 0.16, 0.5]),
            part(11, "Face", "Cube", "materials/Glass", [0, 0, 0.26], [0.3, 0.1, 0.04]),
            part(12, "RotorFrontLeft", "Cylinder", "materials/MetalGrey", [-0.32, 0.1, 0.32], [0.26, 0.01, 0.26]),
            part(13, "RotorFrontRight", "Cylinder", "materials/MetalGrey", [0.32, 0.1, 0.32], [0.26, 0.01, 0.26]),
            part(14, "RotorBackLeft", "Cylinder", "materials/MetalGrey", [-0.32, 0.1, -0.32], [0.26, 0.01, 0.26]),
            part(15, "RotorBackRight", "Cylinder", "materials/MetalGrey", [0.32, 0.1, -0.32], [0.26, 0.01, 0.26]),
            # The barrel spins about its own forward and kicks back along it after each shot.
            {"id": 16, "name": "GunBarrel", "transform": {"position": [0, -0.12, 0.2]},
             "children": [part(18, "BarrelMesh", "Cylinder", "materials/MetalGrey", [0, 0, 0], [0.05, 0.12, 0.05],
                               [0.7071068, 0, 0, 0.7071068])]},
            flashes(6, "Muzzle", [0, -0.12, 0.45], [1.0, 0.85, 0.4, 1.0], 0, False),
            flashes(17, "PoliceLight", [0, 0.12, 0], [0.2, 0.3, 1.0, 1.0], 30, True, active=False),
            smoke(7),
            {"id": 8, "name": "SensorArea", "transform": {"scale": [24, 24, 24]},
             "components": [{"type": "DistanceCheckArea", "AreaFormType": "Sphere", "AreaFunction": "None",
                             "AreaZoneType": "None"}]}]}
    attack = {"id": 21, "name": "Attack", "components": [{
        "type": "DroneAttackState", "_duration": 10, "_pursuitSpeed": 8, "_standOffDistance": 4.5,
        "_exitState": 0 if peaceful else 3, "_droneFovClamp": [0, 14], "_playerForwardOffset": [0, 0.55, 0],
        "minWantedLevel": 4,
        "_playerDamage": 5, "_attackDistance": 7, "_inaccuracyMult": 0.05, "_shotForce": 25, "_recoilForce": 20,
        "_attackDotToPlayer": 0.9, "_attackCountInQueue": 3, "_attackPeriodInQueue": 0.25,
        "_attackQueuePeriod": [1.0, 2.0], "_shootingPoint": ref(6, "Transform"),
        "_policeLightFX": ref(17, "ParticleSystem"), "_gunBarrel": ref(16, "Transform"),
        "_particleSystem": ref(6, "ParticleSystem"), "_shotSFX": "sounds/GunShot"}]}
    first = ref(24, "DronePatrolState") if peaceful else ref(20, "DroneIdleState")
    states = {"id": 5, "name": "StateMachine", "components": [
        {"type": "StateMachineModule", "_firstState": first, "_idleState": first}],
        "children": [
            {"id": 20, "name": "Idle", "components": [{"type": "DroneIdleState"}]},
            attack,
            {"id": 22, "name": "KnockOut", "components": [{"type": "DroneKnockOutState",
                                                           "knockOutDuration": [3, 3.1],
                                                           "_explosionVFX": ref(9, "ParticleSystem"),
                                                           "_explosionSound": "sounds/Explosion",
                                                           "_dropSound": "sounds/ImpactMetal"}]},
            {"id": 23, "name": "ReturnToBase", "components": [{"type": "PoliceDroneReturnToBaseState",
                                                               "_speed": 8}]}]}
    points = [{"id": 30 + i, "name": "Waypoint_%d" % i, "transform": {"position": at}}
              for i, at in enumerate(waypoints)]
    if peaceful:
        states["children"].append({"id": 24, "name": "Patrol", "components": [{
            "type": "DronePatrolState", "_waypoints": [ref(p["id"], "Transform") for p in points],
            "_waypointRandomness": 2, "_voiceId": DRONE_VOICE}]})
    root = {"id": 1, "name": "PeacefulDrone" if peaceful else "PoliceDrone", "components": [
        {"type": "GameObjectContext", "installers": [ref(1, "Actor")]},
        {"type": "Actor"},
        {"type": "DroneReferences", "droneType": 0 if peaceful else 1, "_rb": ref(2, "Rigidbody"), "_pidRepeater": ref(2, "PIDRepeater"),
         "_hitReciever": ref(2, "HitReciever"), "_qesReceiver": ref(2, "QESReceiver"),
         "_smokeVFX": ref(7, "ParticleSystem"), "_meshFilter": ref(10, "MeshFilter"),
         "_droneActor": ref(1, "Actor"), "_droneFace": ref(11, "MeshRenderer"), **FACE_COLORS},
        {"type": "DroneMovement", "_body": ref(2, "Transform"), "_pidTarget": ref(3, "Transform"),
         "_destination": ref(4, "Transform"), "_pathfinder": ref(2, "Seeker"), "_movementSpeed": 8,
         "_updateFrequency": 1,
         "_minDistanceToPoint": 1, "_obstacleLayer": 1, "_avoidanceRadius": 2, "_isAddNoise": True,
         "_noiseFrequency": [1, 3], "_noiseStrength": 0.25},
        {"type": "DroneSensorModule", "_playerAgentType": "Player", "_checkArea": ref(8, "DistanceCheckArea"),
         "_headTransform": ref(2, "Transform"), "_fovLayerMask": 193, "_fovDistance": 12, "_fovAngle": 60,
         "_droneAgentType": "PoliceDrone", "_selfAgent": ref(2, "DistanceCheckAgent")},
        {"type": "DroneHealthModule", "_maxHp": 20, "_impulseMult": 0.1, "_damageFromExplosion": 100,
         "_damageStates": DAMAGE_LOOKS},
        {"type": "DroneComboModule", "comboRecord": "Drone"},
        {"type": "WantedDroneAccuracyBalanceModule", "balanceRecord": "DroneAccuracyBalance",
         "attackState": ref(21, "DroneAttackState")},
        {"type": "DronePropellers", "_propellerAnimationDuration": 0.15,
         "_propellers": [ref(i, "Transform") for i in (12, 13, 14, 15)], "_audioSource": ref(2, "AudioSource"),
         "_minMaxPitch": [0.9, 1.1], "_minMaxSoundOffset": [0, 0.1]}],
        "children": [body, {"id": 3, "name": "PidTarget"}, {"id": 4, "name": "Destination"}, states,
                     explosion(9)]}
    if peaceful:
        root["children"].append({"id": 29, "name": "Waypoints", "children": points})
    else:
        root["components"].append({"type": "PoliceDroneLaunchModule", "_launchWantedLevel": 4})
        root["components"] += mayhem_modules()
    return {"objects": [root]}


def place():
    with open(SCENE, encoding="utf-8") as f:
        scene = json.load(f)
    ids = {d[0] for d in PEACEFUL_DRONES}
    scene["objects"] = [o for o in scene["objects"] if o.get("id") not in ids]
    for obj_id, name, at, rotation in PEACEFUL_DRONES:
        scene["objects"].append({"id": obj_id, "name": name, "template": "templates/PeacefulDrone",
                                 "transform": {"position": at, "rotation": rotation}})
    with open(SCENE, "w", encoding="utf-8") as out:
        out.write(json.dumps(scene, indent=1) + "\n")


if __name__ == "__main__":
    path = os.path.join(ROOT, "content", "templates", "PoliceDrone.json")
    with open(path, "w") as out:
        out.write(json.dumps(build(), indent=1) + "\n")
    with open(path.replace("PoliceDrone", "PeacefulDrone"), "w") as out:
        out.write(json.dumps(build(peaceful=True, waypoints=PATROL_WAYPOINTS), indent=1) + "\n")
    write_mesh("DroneHullBattered", battered_box(0.12, seed=1))
    place()
