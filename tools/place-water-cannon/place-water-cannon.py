#!/usr/bin/env python3
"""Places the town's water cannon, the fires it puts out and the frog fountain whose mouth its water opens, by the
idle pedestrians at the crossing east of the start, and writes their assets: the jet's cross-section, the water,
fire and smoke materials.

Idempotent: every object it writes carries an id in CANNON_IDS and is removed and written again on each run. Run
from anywhere; it edits content/ in place in the files' own format (json.dumps with indent=1, scenes ending in a
newline).
"""

import json
import math
import os
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SCENE = os.path.join(ROOT, "content", "scenes", "NonVrBlocking_04 Logic.json")
CANNON_IDS = range(55000, 55400)

LAYER_DEFAULT, LAYER_GROUND, LAYER_PICKUP, LAYER_CHARACTER = 0, 6, 9, 10
# The water strikes the props, the ground and people; never the bird, its paws or the nozzle it leaves.
HIT_MASK = (1 << LAYER_DEFAULT) | (1 << LAYER_GROUND) | (1 << LAYER_CHARACTER)
# At the crossing east of the start, a few metres from the idle pedestrians lined up along x = 40, on the street's
# west half (the block's sidewalk ends at x = 35).
CANNON_AT = (38.0, 0.04, -45.0)
FIRES = [("Fire_0", (36.2, 0.04, -48.8)), ("Fire_1", (38.2, 0.04, -49.6))]
FROG_AT = (36.5, 0.04, -44.2)
SHAPE = "records/WaterJet/WaterJetShape"


def ref(object_id, component=None):
    r = {"ref": object_id}
    if component:
        r["component"] = component
    return r


def box(object_id, name, position, scale, material, layer=LAYER_DEFAULT, collider=False):
    components = [{"type": "MeshFilter", "primitive": "Cube"}, {"type": "MeshRenderer", "materials": [material]}]
    if collider:
        components.append({"type": "BoxCollider", "size": [1, 1, 1]})
    return {"id": object_id, "name": name, "layer": layer,
            "transform": {"position": list(position), "scale": list(scale)}, "components": components}


def cannon():
    root, ring, nozzle, muzzle, splash = 55000, 55002, 55010, 55012, 55014
    water_flow = {
        "type": "WaterFlow", "maxParticles": 12, "skipRaycastChecksCount": 0, "flowForce": 12, "flowSize": 0.04,
        "twist": 1.5, "shape": SHAPE, "targetAmount": 1,
        "shakingWave": 1.5, "shakingWaveLenght": 9, "shakingTwist": 0.6, "shakingTwistLenght": 7,
        "material": "materials/WaterJet", "material2": "materials/WaterJetInner", "useInnerMesh": True,
        "hitFx": ref(splash, "ParticleSystem"), "hitFxOffset": 0.05, "maxFxScale": [1, 1, 1],
        "correctDistanceThreshold": 0.5, "useActivityController": False,
        "_useAudioSource": True, "_audioSource": ref(muzzle, "AudioSource")}
    turret = {"type": "WaterTurretLogic", "_waterFlow": ref(muzzle, "WaterFlow"), "_pickup": ref(nozzle, "Pickup"),
              "_minMaxCorrection": [0.1, 1], "_flowForceChangeSpeed": 1, "_hitLayerMask": HIT_MASK}
    return {"id": root, "name": "WaterCannon", "transform": {"position": list(CANNON_AT)}, "children": [
        box(root + 1, "Post", (0, 0.55, 0), (0.2, 1.1, 0.2), "materials/MetalGrey", collider=True),
        # The hose's end on the post: the nozzle hangs on it when let go of and cannot be carried off.
        {"id": ring, "name": "HoseRing", "transform": {"position": [0, 1.1, 0]},
         "components": [{"type": "Rigidbody", "mass": 5, "useGravity": False}, {"type": "FixedJoint"}],
         "children": [{"name": "Mesh", "transform": {"scale": [0.1, 0.1, 0.1]},
                       "components": [{"type": "MeshFilter", "primitive": "Sphere"},
                                      {"type": "MeshRenderer", "materials": ["materials/MetalGrey"]}]}]},
        {"id": nozzle, "name": "WaterCannonNozzle", "layer": LAYER_PICKUP,
         "transform": {"position": [0, 1.0, -0.25], "rotation": [0, 180, 0]},
         "components": [
             {"type": "Rigidbody", "mass": 1, "angularDrag": 0.5},
             {"type": "BoxCollider", "size": [0.1, 0.1, 0.3]},
             {"type": "Pickup", "IsAttractable": True, "GrabScale": 1},
             {"type": "GripCollider", "_grabPose": "records/HandPoses/PawGrabProp"},
             {"type": "ConfigurableJoint", "connectedBody": ref(ring, "Rigidbody"), "anchor": [0, 0, -0.15],
              "autoConfigureConnectedAnchor": False, "connectedAnchor": [0, 0, 0],
              "xMotion": 1, "yMotion": 1, "zMotion": 1, "angularXMotion": 2, "angularYMotion": 2,
              "angularZMotion": 2, "linearLimit": {"limit": 3.5}},
             {"type": "ForceUngrip", "_ungrabForce": 50},
             turret],
         "children": [
             box(nozzle + 1, "Mesh", (0, 0, 0), (0.1, 0.1, 0.3), "materials/RoofRed", LAYER_PICKUP),
             {"id": muzzle, "name": "Muzzle", "layer": LAYER_PICKUP, "transform": {"position": [0, 0, 0.16]},
              "components": [water_flow,
                             {"type": "AudioSource", "clip": "sounds/clips/FuseHiss", "loop": True,
                              "playOnAwake": False, "volume": 0, "spatialBlend": 1}]}]},
        {"id": splash, "name": "WaterSplash", "components": [{
            "type": "ParticleSystem",
            "main": {"startLifetime": {"min": 0.25, "max": 0.45}, "startSpeed": {"min": 1.5, "max": 2.5},
                     "startSize": {"min": 0.04, "max": 0.08}, "startColor": [0.75, 0.88, 1.0, 1],
                     "gravityModifier": 1, "simulationSpace": "World", "maxParticles": 60, "playOnAwake": False,
                     "looping": True},
            "emission": {"rateOverTime": 60},
            "shape": {"shape": "Cone", "angle": 35, "radius": 0.05}}]}]}


def fire(base, name, position):
    smoke = base + 4
    return {"id": base, "name": name, "transform": {"position": list(position)}, "children": [
        box(base + 1, "Logs", (0, 0.1, 0), (0.8, 0.2, 0.8), "materials/Wood"),
        # The flame's collider takes in the logs, so water on any part of the fire reaches it; its material burns
        # down with the fire's progress.
        {"id": base + 2, "name": "Flame", "transform": {"position": [0, 0.55, 0], "scale": [0.6, 0.7, 0.6]},
         "components": [{"type": "MeshFilter", "primitive": "Cube"},
                        {"type": "MeshRenderer", "materials": ["materials/Fire"]},
                        {"type": "BoxCollider", "size": [1.4, 1.43, 1.4], "center": [0, -0.21, 0]},
                        {"type": "HitRecieverBase"},
                        {"type": "FireLogic", "_smokeVFX": ref(smoke, "ParticleSystem")}]},
        {"id": smoke, "name": "Smoke", "transform": {"position": [0, 1.0, 0], "rotation": [-90, 0, 0]},
         "components": [{
             "type": "ParticleSystem",
             "main": {"startLifetime": {"min": 2, "max": 3}, "startSpeed": {"min": 0.4, "max": 0.8},
                      "startSize": {"min": 0.3, "max": 0.6}, "startColor": [0.35, 0.35, 0.35, 0.6],
                      "gravityModifier": -0.02, "simulationSpace": "World", "maxParticles": 60,
                      "playOnAwake": True, "looping": True},
             "emission": {"rateOverTime": 12},
             "shape": {"shape": "Cone", "angle": 12, "radius": 0.2}}]}]}


def frog():
    """A frog fountain whose hinged jaw the jet's water pushes open; it drops shut again when the water stops."""
    base, jaw, mouth = 55200, 55210, 55212
    # Facing north, so the jaw's hinge runs along the world x axis the torque turns it about.
    return {"id": base, "name": "FrogFountain", "transform": {"position": list(FROG_AT)},
            "children": [
                box(base + 1, "Body", (0, 0.2, 0), (0.6, 0.4, 0.6), "materials/TreeLeaves", collider=True),
                {"id": jaw, "name": "Jaw", "transform": {"position": [0, 0.46, 0]},
                 "components": [
                     {"type": "Rigidbody", "mass": 0.5, "angularDrag": 1},
                     {"type": "BoxCollider", "size": [0.5, 0.1, 0.5]},
                     # Hinged at its back edge, across the frog.
                     {"type": "HingeJoint", "anchor": [0, 0, -0.25], "axis": [1, 0, 0], "useLimits": True,
                      "limits": {"min": -60, "max": 60}},
                     {"type": "WaterMouthOpener", "_rigidbody": ref(jaw, "Rigidbody"),
                      "_origin": ref(mouth, "Transform"), "_torque": [1.5, 0, 0], "_maxDistance": 0.6}],
                 "children": [box(jaw + 1, "Mesh", (0, 0, 0), (0.5, 0.1, 0.5), "materials/TreeLeaves"),
                              {"id": mouth, "name": "Mouth", "transform": {"position": [0, 0, 0.2]}}]}]}


def walk(objects):
    for o in objects:
        yield o
        yield from walk(o.get("children", []))


def strip(objects):
    kept = [o for o in objects if o.get("id") not in CANNON_IDS]
    for o in kept:
        if "children" in o:
            o["children"] = strip(o["children"])
    return kept


def place_scene():
    with open(SCENE, encoding="utf-8") as f:
        scene = json.load(f)
    objects = strip(scene["objects"])
    objects.append(cannon())
    objects.append({"id": 55090, "name": "Fires", "children": [fire(55100 + 20 * i, name, at)
                                                               for i, (name, at) in enumerate(FIRES)]})
    objects.append(frog())
    scene["objects"] = objects
    with open(SCENE, "w", encoding="utf-8") as f:
        f.write(json.dumps(scene, indent=1) + "\n")


def write_assets():
    circle = [[round(math.cos(2 * math.pi * k / 8), 6), round(math.sin(2 * math.pi * k / 8), 6)] for k in range(8)]
    assets = {
        SHAPE + ".json": {"type": "ShapeData", "size": 1, "vertices": circle + [circle[0]], "snapX": 0, "snapY": 0},
        # The inner tube has the outer one's vertices: it draws only their back faces (the inside of the water), so
        # the two never fight over the same surface.
        "materials/WaterJet.json": {"shader": "WaterJet", "properties": {"_BaseColor": [0.45, 0.7, 0.95, 1],
                                                                        "_Cull": 2}},
        "materials/WaterJetInner.json": {"shader": "WaterJet", "properties": {"_BaseColor": [0.7, 0.85, 1.0, 1],
                                                                             "_Cull": 1}},
        "materials/Fire.json": {"shader": "Fire", "properties": {"_BaseColor": [1.0, 0.45, 0.08, 1],
                                                                "_TipColor": [1.0, 0.9, 0.35, 1]}},
    }
    for path, value in assets.items():
        full = os.path.join(ROOT, "content", path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as f:
            f.write(json.dumps(value, indent=1) + "\n")


def main():
    write_assets()
    place_scene()
    return 0


if __name__ == "__main__":
    sys.exit(main())
