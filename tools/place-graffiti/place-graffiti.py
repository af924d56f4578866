#!/usr/bin/env python3
"""Places the town's graffiti walls, the spray can's stand and the shared prop painter, and writes their templates,
materials and the walls' target texture.

Idempotent: every object it writes in the town carries an id in GRAFFITI_IDS and is removed and written again on each
run; the painter's installer is added to the scene's installers once. Run from anywhere; it edits content/ in place in
the files' own format (json.dumps with indent=1, scenes ending in a newline).
"""

import os
import sys
import struct
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scenedata"))
from scenedata import ROOT, TOWN_SCENE, find, read, ref, strip, write  # noqa: E402

GRAFFITI_IDS = range(73000, 74000)

SCENE_CONTEXT_ID = 1
INSTALLERS_ID = 9002
LAYER_DEFAULT, LAYER_PICKUP = 0, 9

TARGET_SIZE = 256
# A low wall the bird reaches standing: its whole canvas wants paint, so the measured similarity reads as the
# share of the canvas painted.
CANVAS_WIDTH, CANVAS_HEIGHT = 2.0, 1.2  # metres


def mesh(object_id, name, primitive, material, position=(0, 0, 0), scale=(1, 1, 1), layer=LAYER_DEFAULT):
    return {"id": object_id, "name": name, "layer": layer,
            "transform": {"position": list(position), "scale": list(scale)},
            "components": [{"type": "MeshFilter", "primitive": primitive},
                           {"type": "MeshRenderer", "materials": [material]}]}


def png(path, width, height, pixel):
    """An 8-bit greyscale-in-RGBA PNG; pixel(x, y) gives 0..255 with y = 0 the bottom row."""
    rows = b""
    for y in range(height - 1, -1, -1):  # PNG rows run top first
        rows += b"\0" + b"".join(bytes((pixel(x, y),) * 3 + (255,)) for x in range(width))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    data = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))
    with open(path, "wb") as f:
        f.write(data)


def target_pixel(x, y):
    return 255


def generic_painter():
    return {"objects": [{"id": 1, "name": "GenericPainter", "components": [
        {"type": "GenericPainter", "paintMaterial": "materials/PaintBrush", "color": [1, 1, 1, 1],
         "brushSegments": 4, "brushSegmentLengthLimit": 0.1, "_paintAtGreaterThan": 0, "_paintAtLessThan": 1}]}]}


def spray_can():
    """A can the paw holds upright; its nozzle on top points forward, where the caster reaches the walls."""
    return {"objects": [{
        "id": 1, "name": "SprayCan", "layer": LAYER_PICKUP, "tag": "HitSource",
        "components": [
            {"type": "Rigidbody", "mass": 0.3, "angularDrag": 0.5},
            {"type": "BoxCollider", "size": [0.07, 0.2, 0.07]},
            {"type": "Pickup", "IsAttractable": True, "AttachTime": 0.3, "_mainGrip": ref(1, "GripCollider")},
            {"type": "GripCollider"},
            {"type": "SprayCanLogic", "_painter": ref(3, "GenericPaintPhysicCast"), "_pickup": ref(1, "Pickup"),
             "_vfx": ref(4, "ParticleSystem"), "_psssLoop": "sounds/FuseHiss",
             # The cap sinks into the nozzle while the can sprays.
             "_trigger": {"_transform": ref(5, "Transform"), "_from": ref(6, "Transform"),
                          "_to": ref(7, "Transform")}}],
        "children": [
            mesh(2, "Mesh", "Cylinder", "materials/GraffitiCan", scale=(0.07, 0.1, 0.07), layer=LAYER_PICKUP),
            # The caster paints the graffiti walls within reach of the nozzle, off until the can sprays.
            {"id": 3, "name": "Nozzle", "layer": LAYER_PICKUP, "transform": {"position": [0, 0.11, 0.04]},
             "components": [{"type": "GenericPaintPhysicCast", "enabled": False, "_paintType": "OverlapSphere",
                             "_compatibleTypes": ["Graffiti"], "_distance": 1.5, "_size": 1.0, "_hardness": 0.05,
                             "_layerMask": 1 << LAYER_DEFAULT}],
             "children": [mesh(5, "Cap", "Cube", "materials/MetalGrey", scale=(0.03, 0.02, 0.03),
                               layer=LAYER_PICKUP),
                          {"id": 6, "name": "CapReleased", "layer": LAYER_PICKUP},
                          {"id": 7, "name": "CapPressed", "layer": LAYER_PICKUP,
                           "transform": {"position": [0, -0.008, 0]}}]},
            {"id": 4, "name": "Spray", "layer": LAYER_PICKUP, "transform": {"position": [0, 0.11, 0.06]},
             "components": [{"type": "ParticleSystem", "main": {
                 "startLifetime": {"min": 0.3, "max": 0.5}, "startSpeed": {"min": 2, "max": 3},
                 "startSize": {"min": 0.04, "max": 0.08}, "startColor": [0.9, 0.1, 0.5, 1],
                 "simulationSpace": "World", "maxParticles": 60, "playOnAwake": False, "looping": True},
                 "emission": {"rateOverTime": 80}}]}]}]}


def graffiti_wall(base, name, position):
    """A free-standing wall whose street face is a canvas that takes paint; it faces -X, towards the street. Its
    origin is its centre, `position` the middle of its foot."""
    half = CANVAS_HEIGHT / 2
    return {"id": base, "name": name, "layer": LAYER_DEFAULT,
            "transform": {"position": [position[0], position[1] + half, position[2]], "rotation": [0, 90, 0]},
            "components": [
                {"type": "BoxCollider", "size": [CANVAS_WIDTH + 0.1, CANVAS_HEIGHT, 0.3]},
                {"type": "GenericPaintable", "_paintableType": "Graffiti", "_renderers": [ref(base + 2, "MeshRenderer")],
                 "_instantiateMaterial": True, "_defaultColor": [0, 0, 0, 0], "_resolution": TARGET_SIZE,
                 "_compareTexture": "textures/GraffitiTarget", "_continuousTracker": True},
                # A wall counts as sprayed once an eighth of its canvas holds paint: what the can covers from where
                # the bird stands, whichever way its particles scatter.
                {"type": "GenericPaintableProgressDetector", "_paintable": ref(base, "GenericPaintable"),
                 "_threshold": 0.12}],
            "children": [
                mesh(base + 1, "Bricks", "Cube", "materials/BuildingBrick", (0, 0, 0), (CANVAS_WIDTH + 0.1, CANVAS_HEIGHT, 0.3)),
                mesh(base + 2, "Canvas", "Quad", "materials/GraffitiWall", (0, 0, -0.16), (CANVAS_WIDTH, CANVAS_HEIGHT, 1))]}


def spray_can_stand(base, position):
    """A small table with the spray can standing on it, ready for the paw."""
    return {"id": base, "name": "SprayCanStand", "layer": LAYER_DEFAULT, "transform": {"position": list(position)},
            "components": [{"type": "BoxCollider", "size": [0.6, 0.5, 0.6], "center": [0, 0.25, 0]}],
            "children": [
                mesh(base + 1, "Top", "Cube", "materials/Wood", (0, 0.48, 0), (0.6, 0.04, 0.6)),
                mesh(base + 2, "Leg", "Cube", "materials/Wood", (0, 0.23, 0), (0.1, 0.46, 0.1)),
                {"id": base + 3, "name": "SprayCan", "template": "templates/SprayCan",
                 "transform": {"position": [0, 0.61, 0]}}]}


def main():
    write(os.path.join(ROOT, "content", "templates", "GenericPainter.json"), generic_painter(), newline=False)
    write(os.path.join(ROOT, "content", "templates", "SprayCan.json"), spray_can(), newline=False)
    write(os.path.join(ROOT, "content", "materials", "GraffitiWall.json"),
          {"shader": "PaintSurface", "properties": {"_BaseColor": [0.78, 0.74, 0.68, 1], "_PaintColor": [0.9, 0.1, 0.5, 1]}}, newline=False)
    write(os.path.join(ROOT, "content", "materials", "GraffitiCan.json"),
          {"shader": "Lit", "properties": {"_BaseColor": [0.9, 0.1, 0.5, 1]}}, newline=False)
    png(os.path.join(ROOT, "content", "textures", "GraffitiTarget.png"), TARGET_SIZE, TARGET_SIZE, target_pixel)

    scene = read(TOWN_SCENE)
    scene["objects"] = strip(scene["objects"], GRAFFITI_IDS)

    installers = find(scene["objects"], INSTALLERS_ID)
    if not any(c["type"] == "GenericPainterInstaller" for c in installers["components"]):
        installers["components"].append({"type": "GenericPainterInstaller",
                                         "_genericPainterPrefab": "templates/GenericPainter"})
    context = next(c for c in find(scene["objects"], SCENE_CONTEXT_ID)["components"] if c["type"] == "SceneContext")
    painter_ref = ref(INSTALLERS_ID, "GenericPainterInstaller")
    if painter_ref not in context["installers"]:
        context["installers"].append(painter_ref)

    scene["objects"] += [
        graffiti_wall(73000, "GraffitiWall_0", (8.5, 0, -40.5)),
        graffiti_wall(73010, "GraffitiWall_1", (8.5, 0, -44.5)),
        spray_can_stand(73100, (6.8, 0, -37.5)),
    ]
    write(TOWN_SCENE, scene)


if __name__ == "__main__":
    main()
