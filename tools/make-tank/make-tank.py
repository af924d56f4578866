#!/usr/bin/env python3
"""Writes content/templates/Tank.json: the police tank built from primitives. The body is a child with the one
rigid body; the turret yaws on it and the muzzle pitches in the turret. The modules, states and spawn point
stay on the root, which does not move; the body carries what steers and lands it when a helicopter drops it.
Also writes the hull's three looks, intact, dented and wrecked, as content/meshes/TankHull*.json. Run from
anywhere; standard library only."""
import json
import os
import random

ROOT = os.path.join(os.path.dirname(__file__), "..", "..")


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


def hull_mesh(dent, seed):
    """A unit box of 4 x 4 quads a side, each inner vertex pushed in by up to `dent` (of the half size) and
    every corner and edge vertex kept, so the parts still meet; normals from the bent faces."""
    rng = random.Random(seed)
    cells = 4
    positions, normals, triangles = [], [], []
    axes = [((1, 0, 0), (0, 1, 0)), ((-1, 0, 0), (0, 1, 0)), ((0, 0, 1), (0, 1, 0)), ((0, 0, -1), (0, 1, 0)),
            ((0, 1, 0), (0, 0, 1)), ((0, -1, 0), (0, 0, -1))]
    for n, up in axes:
        right = (n[1] * up[2] - n[2] * up[1], n[2] * up[0] - n[0] * up[2], n[0] * up[1] - n[1] * up[0])
        start = len(positions)
        grid = []
        for i in range(cells + 1):
            for j in range(cells + 1):
                u, v = i / cells - 0.5, j / cells - 0.5
                inner = 0 < i < cells and 0 < j < cells
                depth = 0.5 - (rng.uniform(0, dent) if inner else 0.0)
                grid.append([n[k] * depth + right[k] * u + up[k] * v for k in range(3)])
        face_normals = [[0.0, 0.0, 0.0] for _ in grid]
        for i in range(cells):
            for j in range(cells):
                bl, tl, tr, br = i * (cells + 1) + j, i * (cells + 1) + j + 1, (i + 1) * (cells + 1) + j + 1, \
                    (i + 1) * (cells + 1) + j
                for a, b, c in ((bl, tl, tr), (bl, tr, br)):
                    triangles += [start + a, start + b, start + c]
                    e1 = [grid[b][k] - grid[a][k] for k in range(3)]
                    e2 = [grid[c][k] - grid[a][k] for k in range(3)]
                    cross = [e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]]
                    sign = 1.0 if sum(cross[k] * n[k] for k in range(3)) >= 0 else -1.0
                    for vertex in (a, b, c):
                        for k in range(3):
                            face_normals[vertex][k] += sign * cross[k]
        for p, m in zip(grid, face_normals):
            length = sum(x * x for x in m) ** 0.5 or 1.0
            positions.append([round(x, 5) for x in p])
            normals.append([round(x / length, 5) for x in m])
    return {"positions": positions, "normals": normals, "triangles": triangles}


HULL_LOOKS = [("meshes/TankHull", 0.0, 1), ("meshes/TankHullDented", 0.12, 2), ("meshes/TankHullWrecked", 0.3, 3)]


def particles(obj_id, name, colour, burst, active=True):
    emission = {"rateOverTime": 0, "bursts": [{"time": 0, "count": 50}]} if burst else {"rateOverTime": 20}
    system = {"id": obj_id, "name": name, "components": [{"type": "ParticleSystem", "main": {
        "startLifetime": {"min": 0.6, "max": 1.2}, "startSpeed": {"min": 1.0, "max": 5.0 if burst else 1.5},
        "startSize": {"min": 0.4, "max": 0.9}, "startColor": colour, "gravityModifier": 0.2 if burst else -0.1,
        "simulationSpace": "World", "maxParticles": 80, "playOnAwake": False, "looping": not burst},
        "emission": emission}]}
    if not active:
        system["active"] = False
    return system


def build():
    hull = part(33, "Hull", "Cube", "materials/MetalGrey", [0, 0, 0], [2.4, 0.8, 3.4])
    hull["components"][0] = {"type": "MeshFilter", "mesh": HULL_LOOKS[0][0]}
    muzzle = {"id": 8, "name": "Muzzle", "layer": 10, "transform": {"position": [0, 0.1, 0.5]},
              "children": [part(30, "Barrel", "Cylinder", "materials/MetalGrey", [0, 0, 0.9], [0.18, 0.9, 0.18],
                                [0.7071068, 0, 0, 0.7071068]),
                           {"id": 9, "name": "ShotPoint", "transform": {"position": [0, 0, 1.9]}},
                           particles(31, "MuzzleFlash", [1.0, 0.7, 0.3, 1.0], True)]}
    # The thrown turret's shape after a knock-out, switched off while it sits on the tank.
    turret = {"id": 7, "name": "Turret", "layer": 10, "transform": {"position": [0, 0.65, -0.1]},
              "components": [{"type": "BoxCollider", "enabled": False, "size": [1.4, 0.5, 1.6]}],
              "children": [part(32, "TurretHull", "Cube", "materials/MetalGrey", [0, 0, 0], [1.4, 0.5, 1.6]),
                           muzzle]}
    body = {"id": 2, "name": "Body", "layer": 10, "components": [
        {"type": "Rigidbody", "mass": 2000, "drag": 0.5, "angularDrag": 1},
        {"type": "BoxCollider", "size": [2.4, 1.0, 3.4]},
        {"type": "HitReciever", "_impulseTrigger": 1.0, "_hitSourceTag": "HitSource"},
        {"type": "QESReceiver", "_events": ["ExplosionEventMessage"]},
        {"type": "CollisionModule", "_rb": ref(2, "Rigidbody")},
        # Steers the falling tank over its landing point and turns it like the point; the fall itself is
        # gravity's. Forces for the 2000 kg body (4 m/s2 per metre off); the torque is scaled by the inertia.
        {"type": "TargetMatching", "enabled": False,
         "PositionDrive": {"Spring": 8000, "Damper": 8000, "EnableAxes": {"X": True, "Y": False, "Z": True}},
         "RotationDrive": {"Spring": 20, "Damper": 8}}],
        "children": [hull,
                     part(34, "TrackLeft", "Cube", "materials/MetalGrey", [-1.3, -0.25, 0], [0.4, 0.5, 3.6]),
                     part(35, "TrackRight", "Cube", "materials/MetalGrey", [1.3, -0.25, 0], [0.4, 0.5, 3.6]),
                     turret, particles(6, "Smoke", [0.2, 0.2, 0.2, 0.8], False)]}
    states = {"id": 5, "name": "StateMachine", "components": [
        {"type": "StateMachineModule", "_firstState": ref(20, "TankIdleState"), "_idleState": ref(20, "TankIdleState")}],
        "children": [
            {"id": 20, "name": "Idle", "components": [{"type": "TankIdleState", "_periodRange": [3, 10]}]},
            {"id": 21, "name": "Knockout", "components": [{"type": "TankKnockoutState",
                                                           "_explosionVFX": ref(10, "ParticleSystem"),
                                                           "_explosionSound": "sounds/Explosion"}]},
            # Leads the bird by its speed over the rocket's flight.
            {"id": 22, "name": "Attack", "components": [{"type": "TankAttackState", "_periodRange": [3, 5],
                                                         "_predictionMultiplier": 1.0}]}]}
    root = {"id": 1, "name": "Tank", "components": [
        {"type": "GameObjectContext", "installers": [ref(1, "Actor")]},
        {"type": "Actor"},
        {"type": "TankReferencesModule", "_rigidbody": ref(2, "Rigidbody"), "_hitReciever": ref(2, "HitReciever"),
         "_qesReceiver": ref(2, "QESReceiver"), "_meshFilters": [ref(33, "MeshFilter")],
         "_smokeVFX": ref(6, "ParticleSystem")},
        {"type": "TankHealthModule", "_maxHp": 300, "_impulseMult": 0.1, "_damageFromExplosion": 100,
         "_damageStates": [
             {"healthThreshold": 300, "playSmoke": False, "bodyMeshes": [HULL_LOOKS[0][0]]},
             {"healthThreshold": 150, "playSmoke": True, "smokeRateOverTime": 10, "smokeColor": [0.4, 0.4, 0.4, 0.7],
              "bodyMeshes": [HULL_LOOKS[1][0]]},
             {"healthThreshold": 0, "playSmoke": True, "smokeRateOverTime": 30, "smokeColor": [0.1, 0.1, 0.1, 0.9],
              "bodyMeshes": [HULL_LOOKS[2][0]]}]},
        # Turns a good deal faster than a real turret, so the bird has to keep moving.
        {"type": "TankTurretModule", "_root": ref(2, "Transform"), "_turret": ref(7, "Transform"),
         "_muzzle": ref(8, "Transform"), "_shotPoint": ref(9, "Transform"), "_lerpSpeed": 60,
         "_muzzleMinAngle": -10, "_muzzleMaxAngle": 45, "_particleSystem": ref(31, "ParticleSystem"),
         "_inaccuracyMultiplier": 0.05, "_shotForce": 10, "_shotDot": 0.95, "_playerDamage": 90,
         # The recoil: the barrel jumps back at once and eases home; the body is kicked back on its springs.
         "_muzzleShootMoveDuration": 0.5, "_muzzleShootCurve": [[0, 0, 0, 20], [0.05, 1, 0, 0], [1, 0, -1, 0]],
         "_shotSound": "sounds/TankShot", "_engineSound": "sounds/TankEngine",
         "_physicalTilt": True, "_rigidbody": ref(2, "Rigidbody"), "_tiltImpulse": 0.6},
        {"type": "TankLandingModule", "_landingHeight": 0.5, "_particleSystem": ref(11, "ParticleSystem"),
         "_targetMatching": ref(2, "TargetMatching"), "_hitSound": "sounds/ImpactMetal"},
        {"type": "TankReturnToSpawnModule", "_boundsSize": [3, 2, 4], "_playerDistanceThreshold": 10,
         "_deadDistanceThreshold": 10},
        {"type": "TankComboModule", "comboRecord": "Tank"},
        {"type": "MayhemTankAttackBalanceModule", "balanceRecord": "TankAttackBalance",
         "attackState": ref(22, "TankAttackState")},
        {"type": "MayhemTankHealthBalanceModule", "balanceRecord": "TankHealthBalance",
         "healthModule": ref(1, "TankHealthModule")}],
        "children": [body, states, particles(10, "TankExplosion", [1.0, 0.55, 0.1, 1.0], True, active=False),
                     particles(11, "LandingDust", [0.6, 0.55, 0.45, 0.8], True, active=False)]}
    return {"objects": [root]}


if __name__ == "__main__":
    path = os.path.join(ROOT, "content", "templates", "Tank.json")
    with open(path, "w") as out:
        out.write(json.dumps(build(), indent=1) + "\n")
    for mesh, dent, seed in HULL_LOOKS:
        with open(os.path.join(ROOT, "content", mesh + ".json"), "w") as out:
            out.write(json.dumps(hull_mesh(dent, seed), separators=(",", ":")) + "\n")
