#!/usr/bin/env python3
"""Gives the town's people hair, skin paint and bruises, and puts the hair clipper and the hair grower on stands
in the town beside the spray can, off the pavement walkers' loop.

Writes the two tools' templates, the hair and blit materials and the hair pack textures; dresses every humanoid
actor template (those with an Actor, a BodyReferencesModule and the humanoid's head and spine) with a hair shell
over the head whose mask is a paintable surface, a skin paint on the body, the paintable container, the bruise
brush, module and controller (swelling cheek bones under the head) and the hair modules. Idempotent: what it adds
carries ids of its own ranges and is removed and written again on each run. Run after tools/make-humanoid and
tools/add-voices/add-skins.py; from anywhere; it writes the files in their own format (json.dumps, indent=1).
"""

import glob
import json
import os
import struct
import zlib

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SCENE = os.path.join(ROOT, "content", "scenes", "NonVrBlocking_04 Logic.json")
# Clear of the other placement scripts' ranges (the graffiti script owns 73000-73999).
STAND_IDS = range(76500, 76600)
ACTOR_IDS = range(30100, 30200)
ADDED_TYPES = {"ActorPaintableContainerModule", "BruisesModule", "BruisesController", "HairModule", "HairGrowRotation",
               "HairClampController"}

LAYER_DEFAULT, LAYER_IGNORE_RAYCAST, LAYER_PICKUP, LAYER_CHARACTER = 0, 2, 9, 10
HAIR_ID, SKIN_PAINT_ID, BRUSH_ID = 30100, 30101, 30102
SPINE_MESH_ID = 30090  # outside ACTOR_IDS: the mesh is the template's own
CLAMP_SOCKET_ID, CLAMP_DETECTOR_ID = 30120, 30121
CHEEK_IDS = {"L": (30110, 30111, 30112), "R": (30113, 30114, 30115)}  # anim bone, phys bone, copier
HAIR_COLORS = [[0.1, 0.07, 0.05, 1], [0.3, 0.18, 0.09, 1], [0.55, 0.36, 0.18, 1], [0.85, 0.7, 0.42, 1],
               [0.62, 0.22, 0.1, 1], [0.6, 0.6, 0.6, 1]]
BRUISE_COLORS = [[0.55, 1, 0.6, 1], [0.45, 1, 0.55, 1], [0.6, 1, 0.45, 1]]
MASK_SIZE = 64


def ref(object_id, component=None):
    r = {"ref": object_id}
    if component:
        r["component"] = component
    return r


def mesh(object_id, name, primitive, material, position=(0, 0, 0), scale=(1, 1, 1), layer=LAYER_DEFAULT):
    return {"id": object_id, "name": name, "layer": layer,
            "transform": {"position": list(position), "scale": list(scale)},
            "components": [{"type": "MeshFilter", "primitive": primitive},
                           {"type": "MeshRenderer", "materials": [material]}]}


def png(path, size, pixel):
    """A greyscale-in-RGBA PNG; pixel(u, v) gives 0..255 with v = 0 the bottom row."""
    rows = b""
    for y in range(size - 1, -1, -1):
        rows += b"\0" + b"".join(bytes((pixel((x + 0.5) / size, (y + 0.5) / size),) * 3 + (255,)) for x in range(size))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    data = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))
    with open(path, "wb") as f:
        f.write(data)


def write(path, document, newline=False):
    with open(path, "w") as f:
        f.write(json.dumps(document, indent=1) + ("\n" if newline else ""))


# Hair packs over the head's sphere (v runs from the chin, 0, to the crown, 1): a crown of one of two heights,
# then optionally longer sides.
PACKS = [
    [("HairCrownShort", lambda u, v: 255 if v > 0.62 else 0), ("HairCrownLong", lambda u, v: 255 if v > 0.52 else 0)],
    [("HairSides", lambda u, v: 255 if v > 0.42 and (u < 0.3 or u > 0.7) else 0), None],
]


def clipper():
    """The clipper: held upright, its blade's cut point shuttles along the front of the head; its trigger is the
    box in front of the blade."""
    return {"objects": [{
        "id": 1, "name": "HairClipper", "layer": LAYER_PICKUP, "tag": "HitSource",
        "components": [
            {"type": "Rigidbody", "mass": 0.4, "angularDrag": 0.5},
            {"type": "BoxCollider", "size": [0.06, 0.16, 0.05]},
            {"type": "Pickup", "IsAttractable": True, "AttachTime": 0.3, "_mainGrip": ref(1, "GripCollider")},
            {"type": "GripCollider"},
            {"type": "ActorPainter", "paintMaterial": "materials/PaintBrush", "Category": "Hair", "brushSize": 0.08,
             "brushHardness": 0.8},
            {"type": "HairClipper", "_pickup": ref(1, "Pickup"), "_brush": ref(1, "ActorPainter"),
             "_triggerListener": ref(3, "TriggerEnterListener"), "_cutPoint": ref(4, "Transform"),
             "_cutPointStart": ref(5, "Transform"), "_cutPointEnd": ref(6, "Transform"),
             "_layerMask": 1 << LAYER_CHARACTER, "_distance": 0.1, "_targetHairLength": 0.1,
             "_particles": ref(7, "ParticleSystem"), "_idleSound": "sounds/FuseHiss", "_cutSound": "sounds/FuseHiss"}],
        "children": [
            mesh(2, "Body", "Cube", "materials/MetalGrey", (0, 0, 0), (0.06, 0.16, 0.05), LAYER_PICKUP),
            # Out of the paw's and the sight's queries, which would take the volume for the tool itself.
            {"id": 3, "name": "Trigger", "layer": LAYER_IGNORE_RAYCAST, "transform": {"position": [0, 0.12, 0.05]},
             "components": [{"type": "BoxCollider", "size": [0.3, 0.3, 0.3], "isTrigger": True},
                            {"type": "TriggerEnterListener"}]},
            {"id": 4, "name": "CutPoint", "layer": LAYER_PICKUP, "transform": {"position": [0, 0.09, 0]}},
            {"id": 5, "name": "CutStart", "layer": LAYER_PICKUP, "transform": {"position": [-0.03, 0.09, 0]}},
            {"id": 6, "name": "CutEnd", "layer": LAYER_PICKUP, "transform": {"position": [0.03, 0.09, 0]}},
            {"id": 7, "name": "CutHair", "layer": LAYER_PICKUP, "transform": {"position": [0, 0.09, 0]},
             "components": [{"type": "ParticleSystem", "main": {
                 "startLifetime": {"min": 0.4, "max": 0.7}, "startSpeed": {"min": 0.3, "max": 0.8},
                 "startSize": {"min": 0.01, "max": 0.02}, "startColor": [1, 1, 1, 1], "simulationSpace": "World",
                 "maxParticles": 40, "playOnAwake": False, "looping": True}, "emission": {"rateOverTime": 40}}]}]}]}


def grower():
    """The grower: a can whose nozzle on top points forward; it sprays full-length hair where its ray lands."""
    return {"objects": [{
        "id": 1, "name": "HairGrower", "layer": LAYER_PICKUP, "tag": "HitSource",
        "components": [
            {"type": "Rigidbody", "mass": 0.3, "angularDrag": 0.5},
            {"type": "BoxCollider", "size": [0.07, 0.2, 0.07]},
            {"type": "Pickup", "IsAttractable": True, "AttachTime": 0.3, "_mainGrip": ref(1, "GripCollider")},
            {"type": "GripCollider"},
            {"type": "ActorPainter", "paintMaterial": "materials/PaintBrush", "Category": "Hair", "brushSize": 0.06,
             "color": [1, 1, 1, 1]},
            {"type": "HairGrower", "_pickup": ref(1, "Pickup"), "_brush": ref(1, "ActorPainter"),
             "_shotPoint": ref(3, "Transform"), "hitLayer": 1 << LAYER_CHARACTER, "_maxRecoilForce": 4,
             "_maxHitForce": 1,
             "_trigger": {"_transform": ref(4, "Transform"), "_from": ref(5, "Transform"), "_to": ref(6, "Transform")}}],
        "children": [
            mesh(2, "Can", "Cylinder", "materials/BuildingTeal", (0, 0, 0), (0.07, 0.1, 0.07), LAYER_PICKUP),
            {"id": 3, "name": "Nozzle", "layer": LAYER_PICKUP, "transform": {"position": [0, 0.11, 0.04]}},
            mesh(4, "Button", "Cube", "materials/MetalGrey", (0, 0.115, 0), (0.03, 0.02, 0.03), LAYER_PICKUP),
            {"id": 5, "name": "ButtonUp", "layer": LAYER_PICKUP, "transform": {"position": [0, 0.115, 0]}},
            {"id": 6, "name": "ButtonDown", "layer": LAYER_PICKUP, "transform": {"position": [0, 0.105, 0]}}]}]}


def clamp():
    """A hair clamp: a small bar the paw carries to a head, where the head's socket takes it; its mask darkens a
    stripe across the crown."""
    return {"objects": [{
        "id": 1, "name": "HairClamp", "layer": LAYER_PICKUP,
        "components": [
            {"type": "Rigidbody", "mass": 0.05, "angularDrag": 0.5},
            {"type": "BoxCollider", "size": [0.09, 0.025, 0.03]},
            {"type": "Pickup", "IsAttractable": True, "AttachTime": 0.3, "_mainGrip": ref(1, "GripCollider")},
            {"type": "GripCollider"},
            {"type": "Socketable", "_type": "HairClamp", "_socketAttachPoint": ref(1)},
            {"type": "HairClampWearing", "Texture": "textures/HairClampStripe"}],
        "children": [mesh(2, "Bar", "Cube", "materials/ConeOrange", (0, 0, 0), (0.09, 0.025, 0.03), LAYER_PICKUP)]}]}


def stand(base, name, tool, position, extras=()):
    return {"id": base, "name": name, "layer": LAYER_DEFAULT, "transform": {"position": list(position)},
            "components": [{"type": "BoxCollider", "size": [0.6, 0.5, 0.6], "center": [0, 0.25, 0]}],
            "children": [
                mesh(base + 1, "Top", "Cube", "materials/Wood", (0, 0.48, 0), (0.6, 0.04, 0.6)),
                mesh(base + 2, "Leg", "Cube", "materials/Wood", (0, 0.23, 0), (0.1, 0.46, 0.1)),
                {"id": base + 3, "name": tool, "template": "templates/" + tool,
                 "transform": {"position": [0, 0.61, 0]}}] +
            [{"id": base + 4 + i, "name": "%s_%d" % (extra, i), "template": "templates/" + extra,
              "transform": {"position": [0.2 - 0.4 * i, 0.53, 0.18]}} for i, extra in enumerate(extras)]}


def find(obj, pred):
    if pred(obj):
        return obj
    for child in obj.get("children", []):
        hit = find(child, pred)
        if hit is not None:
            return hit
    return None


def types(obj):
    return [c["type"] for c in obj.get("components", [])]


def strip(objects, ids):
    kept = []
    for o in objects:
        if o.get("id") in ids:
            continue
        if "children" in o:
            o["children"] = strip(o["children"], ids)
        kept.append(o)
    return kept


def cheek(side, head, head_phys):
    anim_id, phys_id, copier_id = CHEEK_IDS[side]
    x = -0.07 if side == "L" else 0.07
    head.setdefault("children", []).append({
        "id": anim_id, "name": "cheek_" + side, "transform": {"position": [x, 0.09, 0.09]},
        "children": [mesh(copier_id, "cheek_%s_mesh" % side, "Sphere", "materials/ActorSkinA", (0, 0, 0),
                          (0.05, 0.04, 0.03))]})
    head_phys.setdefault("children", []).append({
        "id": phys_id, "name": "cheek_%s_phys" % side, "layer": LAYER_CHARACTER,
        "transform": {"position": [x, 0.09, 0.09]},
        "components": [{"type": "CopyBonePhysics", "_animBone": ref(anim_id, "Transform"),
                        "_animBoneParent": ref(head["id"], "Transform"), "_physBone": ref(phys_id, "Transform"),
                        "_physBoneParent": ref(head_phys["id"], "Transform")}]})


def dress(path):
    text = open(path).read()
    doc = json.loads(text)
    root = doc["objects"][0]
    if "Actor" not in types(root) or "BodyReferencesModule" not in types(root):
        return False
    root["components"] = [c for c in root["components"] if c["type"] not in ADDED_TYPES]
    doc["objects"] = strip(doc["objects"], ACTOR_IDS)
    root = doc["objects"][0]
    head = find(root, lambda o: o.get("name") == "head")
    spine = find(root, lambda o: o.get("name") == "spine")
    head_phys = find(root, lambda o: o.get("name") == "head_phys")
    if head is None or spine is None or head_phys is None:
        return False
    head_mesh = find(head, lambda o: o.get("name") == "head_mesh")
    spine_mesh = find(spine, lambda o: o.get("name") == "spine_mesh")
    if head_mesh is None or spine_mesh is None:
        return False
    spine_mesh.setdefault("id", SPINE_MESH_ID)
    centre = head_mesh["transform"]["position"]
    head["children"].append({
        "id": HAIR_ID, "name": "hair", "transform": {"position": centre, "scale": [0.26, 0.3, 0.28]},
        "components": [
            {"type": "MeshFilter", "primitive": "Sphere"},
            {"type": "MeshRenderer", "materials": ["materials/ActorHairMask"], "shadowCastingMode": 0},
            # Bald until the packs lay their hair in; measured against a bald target, so progress is how much
            # was cut off.
            {"type": "ActorPaintable", "Category": "Hair", "_textureName": "_Mask1", "_resolution": MASK_SIZE * 2,
             "_defaultColor": [0, 0, 0, 1], "_instantiateMaterial": True, "_continuousTracker": True,
             "createTextureOnAwake": True, "_renderers": [ref(HAIR_ID, "MeshRenderer")]}]})
    spine["children"].append({
        "id": SKIN_PAINT_ID, "name": "skin_paint",
        "components": [{"type": "ActorPaintable", "Category": "Bruises", "_textureName": "_SkinPaintMap",
                        "_resolution": 256, "_instantiateMaterial": True, "_useComparing": False,
                        "_renderers": [ref(spine_mesh["id"], "MeshRenderer")]}]})
    root["children"].append({"id": BRUSH_ID, "name": "BruiseBrush", "components": [
        {"type": "ActorPainter", "paintMaterial": "materials/PaintBrush", "Category": "Bruises", "brushHardness": 0.3}]})
    for side in ("L", "R"):
        cheek(side, head, head_phys)
    # The head's clamp socket: on the physical head, so a clamp rides the ragdoll too. Its detector only gives
    # the socket's query its centre and radius; switched off, it is no trigger for the head's hit receiver.
    head_phys.setdefault("children", []).append({
        "id": CLAMP_SOCKET_ID, "name": "hair_clamp_socket", "layer": LAYER_IGNORE_RAYCAST,
        "transform": {"position": [0, 0.27, 0]},
        "components": [{"type": "SocketSimple", "_supportedSocketables": ["HairClamp"],
                        "_detectorArea": ref(CLAMP_DETECTOR_ID, "SphereCollider"),
                        "_pickupLayerMask": 1 << LAYER_PICKUP, "_attachPoint": ref(CLAMP_SOCKET_ID)}],
        "children": [{"id": CLAMP_DETECTOR_ID, "name": "Detector", "layer": LAYER_IGNORE_RAYCAST,
                      "components": [{"type": "SphereCollider", "enabled": False, "radius": 0.25,
                                      "isTrigger": True}]}]})
    body = next(c for c in root["components"] if c["type"] == "BodyReferencesModule")
    socket_ref = ref(CLAMP_SOCKET_ID, "SocketSimple")
    body["_sockets"] = [s for s in body.get("_sockets", []) if s.get("ref") != CLAMP_SOCKET_ID] + [socket_ref]
    # The body's own colliders never meet each other, the detector among them.
    mixer = next((c for c in root["components"] if c["type"] == "BlendollMixer"), None)
    if mixer is not None:
        detector_ref = ref(CLAMP_DETECTOR_ID, "SphereCollider")
        mixer["collidersToIgnore"] = [c for c in mixer.get("collidersToIgnore", [])
                                      if c.get("ref") != CLAMP_DETECTOR_ID] + [detector_ref]
    root["components"] += [
        {"type": "ActorPaintableContainerModule",
         "_paintables": [ref(HAIR_ID, "ActorPaintable"), ref(SKIN_PAINT_ID, "ActorPaintable")]},
        {"type": "BruisesModule", "_bruisesBrush": ref(BRUSH_ID, "ActorPainter"),
         "_bruisesData": {"_colors": BRUISE_COLORS, "_size": [0.05, 0.09], "_count": [2, 5], "_maxOffset": 0.04}},
        {"type": "BruisesController",
         "_bruiseShapes": [{"_blendshape": 12, "_point": ref(CHEEK_IDS["L"][0], "Transform"), "_distance": 0.12},
                           {"_blendshape": 13, "_point": ref(CHEEK_IDS["R"][0], "Transform"), "_distance": 0.12}],
         "_bruiseBones": [{"_bone": ref(CHEEK_IDS[s][1], "CopyBonePhysics"), "_distance": 0.12} for s in ("L", "R")]},
        {"type": "HairModule", "_paintable": ref(HAIR_ID, "ActorPaintable"), "_hairData": {
            "_hairPacks": [{"_hairs": ["textures/" + p[0] if p else "" for p in pack]} for pack in PACKS],
            "_colors": HAIR_COLORS, "_blitMaterial": "materials/HairMaskBlit"}},
        {"type": "HairGrowRotation", "_animator": ref(root["id"], "Animator"), "_renderer": ref(HAIR_ID, "MeshRenderer"),
         "_offset": [0, 0.12, 0], "_height": 0.1, "_radius": 0.0},
        {"type": "HairClampController", "_renderer": ref(HAIR_ID, "MeshRenderer"),
         "_headSockets": [ref(CLAMP_SOCKET_ID, "SocketSimple")], "_resolution": 64,
         "_blitMaterial": "materials/HairClampBlit"},
    ]
    open(path, "w").write(json.dumps(doc, indent=1) + ("\n" if text.endswith("\n") else ""))
    return True


def main():
    write(os.path.join(ROOT, "content", "templates", "HairClipper.json"), clipper())
    write(os.path.join(ROOT, "content", "templates", "HairGrower.json"), grower())
    write(os.path.join(ROOT, "content", "templates", "HairClamp.json"), clamp())
    png(os.path.join(ROOT, "content", "textures", "HairClampStripe.png"), MASK_SIZE,
        lambda u, v: 40 if v > 0.55 and 0.44 < u < 0.56 else 255)
    write(os.path.join(ROOT, "content", "materials", "ActorHairMask.json"),
          {"shader": "Hair", "properties": {"_HairColor": HAIR_COLORS[0], "_HairThickness": 0.1}})
    write(os.path.join(ROOT, "content", "materials", "HairMaskBlit.json"), {"shader": "HairMaskBlit"})
    write(os.path.join(ROOT, "content", "materials", "HairClampBlit.json"), {"shader": "HairClampBlit"})
    for pack in PACKS:
        for entry in pack:
            if entry:
                png(os.path.join(ROOT, "content", "textures", entry[0] + ".png"), MASK_SIZE, entry[1])
    for template in sorted(glob.glob(os.path.join(ROOT, "content", "templates", "*.json"))):
        if dress(template):
            print("dressed:", os.path.relpath(template, ROOT))

    with open(SCENE) as f:
        scene = json.load(f)
    scene["objects"] = [o for o in strip(scene["objects"], STAND_IDS)
                        if o.get("name") not in ("HairClipperStand", "HairGrowerStand")]
    scene["objects"] += [stand(76500, "HairClipperStand", "HairClipper", (6.8, 0, -38.7),
                               ("HairClamp", "HairClamp")),
                         stand(76510, "HairGrowerStand", "HairGrower", (6.8, 0, -39.9))]
    write(SCENE, scene, True)


if __name__ == "__main__":
    main()
