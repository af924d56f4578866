#!/usr/bin/env python3
"""Places the instant camera and the banner roller on their stand by the bird's start, the photo cards' pool, the side camera's point and
the painted banners in the town, and writes the camera's template and the materials they use.

Idempotent: every object it writes into the town carries an id in PHOTO_IDS and is removed and written again on
each run; the shared lists it touches (the pools' object) are touched once. Run from anywhere; it edits content/ in
place in the files' own format (json.dumps with indent=1, scenes ending in a newline).
"""

import importlib.util
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scenedata"))
from scenedata import ROOT, TOWN_SCENE, find, read, ref, strip, write  # noqa: E402

TEMPLATES = os.path.join(ROOT, "content", "templates")
MATERIALS = os.path.join(ROOT, "content", "materials")
PHOTO_IDS = range(74000, 75000)

POOLS_ID = 9003
LAYER_DEFAULT, LAYER_PICKUP = 0, 9
# What the guns' shots hit: everything but the bird's own layers, the shots and the effects.
HIT_MASK = -2469
CARD_COUNT = 3
SKY = [0.53, 0.74, 0.92, 1]
BANNER_TARGET_SIZE = 128
# Where a banner wants paint, in its texture coordinates: the band across its middle.
BANNER_TARGET_BAND = (0.3, 0.7)
BANNER_SIZE = (3.0, 1.2)  # metres


def mesh(object_id, name, primitive, material, position=(0, 0, 0), scale=(1, 1, 1), rotation=None,
         layer=LAYER_PICKUP, enabled=True):
    transform = {"position": list(position), "scale": list(scale)}
    if rotation:
        transform["rotation"] = list(rotation)
    renderer = {"type": "MeshRenderer", "materials": [material]}
    if not enabled:
        renderer["enabled"] = False
    node = {"name": name, "layer": layer, "transform": transform,
            "components": [{"type": "MeshFilter", "primitive": primitive}, renderer]}
    if object_id is not None:
        node = {"id": object_id, **node}
    return node


def point(object_id, name, position, rotation=None, layer=LAYER_PICKUP):
    transform = {"position": list(position)}
    if rotation:
        transform["rotation"] = list(rotation)
    return {"id": object_id, "name": name, "layer": layer, "transform": transform}


def camera_template():
    """The instant camera: a body with its lens on +Z, a photo square on its back, a card that slides up out of
    its top, and the selfie preview on its front. Local ids of the template."""
    polaroid = {
        "type": "Polaroid", "_pickup": ref(1, "Pickup"), "_camera": ref(3, "Camera"), "_resolution": 64,
        "_resolutionPhoto": 128, "_photoSound": "sounds/GunEmpty", "_photoCardTransform": ref(10, "Transform"),
        "_photoCardLerp": {"_transform": ref(8, "Transform"), "_from": ref(6, "Transform"), "_to": ref(7, "Transform")},
        "_photoSquare": ref(5, "MeshRenderer"), "_photoCardDuration": 1, "_photoCardGrip": ref(9, "GripFixed"),
        "_alphaDuration": 1, "_spherecastPoint": ref(4, "Transform"), "_spherecastRadius": 0.25,
        "_spherecastMaxDistance": 100, "_raycastMask": HIT_MASK}
    return {"objects": [{
        "id": 1, "name": "PolaroidCamera", "layer": LAYER_PICKUP,
        "components": [
            {"type": "Rigidbody", "mass": 0.4, "angularDrag": 0.5},
            {"type": "BoxCollider", "size": [0.16, 0.1, 0.08]},
            {"type": "Pickup", "IsAttractable": True, "_mainGrip": ref(1, "GripCollider"),
             "_hitImpulseThreshold": 1, "_hitFeedbackFactor": 0.2},
            {"type": "GripCollider", "_grabPose": "records/HandPoses/PawGrabProp"},
            polaroid,
            {"type": "SelfieActivator", "SelfiePhotoMesh": ref(11, "MeshRenderer"), "LocalDirection": [0, 0, 1],
             "MinDirectionSimilarity": 0.4}],
        "children": [
            mesh(2, "Body", "Cube", "materials/BuildingCream", scale=(0.16, 0.1, 0.08)),
            # Drawn only on demand, into the photo: a camera that rendered every frame would draw the town twice.
            {"id": 3, "name": "Lens", "layer": LAYER_PICKUP, "transform": {"position": [0, 0, 0.045]},
             "components": [{"type": "Camera", "enabled": False, "fieldOfView": 50, "nearClipPlane": 0.05,
                             "farClipPlane": 200, "clearFlags": "SolidColor", "backgroundColor": SKY}]},
            # Out in front of the body by more than the cast's radius, so the cast never starts inside the camera.
            point(4, "SpherecastPoint", (0, 0, 0.35)),
            mesh(5, "PhotoSquare", "Quad", "materials/PhotoSquare", position=(0, 0, -0.041), scale=(0.07, 0.07, 1),
                 rotation=(0, 180, 0)),
            point(6, "CardStowed", (0, 0.02, 0)),
            point(7, "CardOut", (0, 0.09, 0)),
            mesh(8, "Card", "Cube", "materials/PhotoCard", position=(0, 0.02, 0), scale=(0.07, 0.08, 0.005)),
            {"id": 9, "name": "CardGrip", "layer": LAYER_PICKUP, "active": False,
             "transform": {"position": [0, 0.09, 0]}, "components": [{"type": "GripFixed"}]},
            point(10, "CardHandOut", (0, 0.16, 0)),
            mesh(11, "SelfiePreview", "Quad", "materials/PhotoCard", position=(0, 0, 0.041), scale=(0.05, 0.05, 1),
                 enabled=False)]}]}


def roller_template():
    """A paint roller the paw carries: its banner painter reaches 3 m ahead of the roller and dabs the banner it
    points at twice a second. Local ids of the template."""
    return {"objects": [{
        "id": 1, "name": "BannerRoller", "layer": LAYER_PICKUP,
        "components": [
            {"type": "Rigidbody", "mass": 0.3, "angularDrag": 0.5},
            {"type": "BoxCollider", "size": [0.06, 0.06, 0.3]},
            {"type": "Pickup", "IsAttractable": True, "_mainGrip": ref(1, "GripCollider"),
             "_hitImpulseThreshold": 1, "_hitFeedbackFactor": 0.2},
            {"type": "GripCollider", "_grabPose": "records/HandPoses/PawGrabProp"}],
        "children": [
            mesh(2, "Handle", "Cube", "materials/TreeTrunk", scale=(0.04, 0.04, 0.3)),
            mesh(3, "Roller", "Cylinder", "materials/RoofRed", position=(0, 0, 0.17), scale=(0.12, 0.03, 0.05),
                 rotation=(0, 0, 90)),
            {"id": 4, "name": "Brush", "layer": LAYER_PICKUP, "transform": {"position": [0, 0, 0.2]},
             "components": [{"type": "BannerPainter", "paintMaterial": "materials/BannerBrush",
                             "targetLayers": 1 << LAYER_DEFAULT, "drawDistance": 3, "color": [1, 1, 1, 1],
                             "brushSize": 0.05, "brushHardness": 0.5, "brushSegments": 4,
                             "brushSegmentLengthLimit": 0.01, "_bannerPaintSound": "sounds/PoopSplat"}]}]}]}


def photocard(object_id, index):
    return {"id": object_id, "name": "Photocard_%d" % index, "layer": LAYER_PICKUP, "active": False,
            "transform": {"position": [-1.5 + 0.1 * index, -5, -28]},
            "components": [
                {"type": "Rigidbody", "mass": 0.05, "angularDrag": 0.5},
                {"type": "BoxCollider", "size": [0.08, 0.09, 0.02]},
                {"type": "Pickup", "IsAttractable": True, "_mainGrip": ref(object_id, "GripCollider"),
                 "_hitImpulseThreshold": 1, "_hitFeedbackFactor": 0.2},
                {"type": "GripCollider", "_grabPose": "records/HandPoses/PawGrabProp"},
                {"type": "Photocard", "_renderer": ref(object_id + 1, "MeshRenderer"),
                 "_grip": ref(object_id, "GripCollider")}],
            "children": [mesh(object_id + 1, "Picture", "Cube", "materials/PhotoCard", scale=(0.07, 0.08, 0.005))]}


def photocard_pool():
    cards = [photocard(74110 + 2 * i, i) for i in range(CARD_COUNT)]
    return {"id": 74100, "name": "PhotocardObjectPool",
            "components": [{"type": "PhotocardObjectPool",
                            "_photocards": [ref(c["id"], "Photocard") for c in cards]}],
            "children": cards}


def camera_stand():
    """A counter by the bird's start with the instant camera lying on it, lens towards the street."""
    return {"id": 74001, "name": "CameraStand", "transform": {"position": [-1.5, 0, -28]},
            "children": [
                {"id": 74002, "name": "Counter", "transform": {"position": [0, 0.35, 0], "scale": [0.5, 0.7, 0.4]},
                 "components": [{"type": "MeshFilter", "primitive": "Cube"},
                                {"type": "MeshRenderer", "materials": ["materials/TreeTrunk"]},
                                {"type": "BoxCollider", "size": [1, 1, 1]}]},
                {"id": 74003, "name": "PolaroidCamera", "template": "templates/PolaroidCamera",
                 "transform": {"position": [0, 0.76, 0]}},
                # The banner roller lies beside the camera, its brush end towards the street.
                {"id": 74004, "name": "BannerRoller", "template": "templates/BannerRoller",
                 "transform": {"position": [0.18, 0.74, 0]}}]}


def side_camera_point():
    """The side camera's view over the square, with the camera whose culling it borrows (never rendering)."""
    return {"id": 74020, "name": "SideCameraPoint",
            "transform": {"position": [0, 6, -40], "rotation": [20, 0, 0]},
            "components": [{"type": "SideCameraPoint"}],
            "children": [{"id": 74021, "name": "CullingCamera",
                          "components": [{"type": "Camera", "enabled": False, "fieldOfView": 60,
                                          "nearClipPlane": 0.3, "farClipPlane": 200}]}]}


def banner(base, name, position):
    """A banner hung between two poles over the square, its painted face towards the bird's start (-Z). The
    canvas carries the paintable and a mesh collider of its quad, so shots find its texture coordinates."""
    width, height = BANNER_SIZE
    canvas = {"id": base + 1, "name": "Canvas", "layer": LAYER_DEFAULT,
              "transform": {"position": [0, 0, 0], "scale": [width, height, 1]},
              "components": [
                  {"type": "MeshFilter", "primitive": "Quad"},
                  {"type": "MeshRenderer", "materials": ["materials/GraffitiWall"]},
                  {"type": "MeshCollider", "vertices": [[-0.5, -0.5, 0], [-0.5, 0.5, 0], [0.5, 0.5, 0], [0.5, -0.5, 0]],
                   "triangles": [0, 1, 2, 0, 2, 3], "uv": [[0, 0], [0, 1], [1, 1], [1, 0]]},
                  {"type": "GenericPaintable", "_paintableType": "Banner",
                   "_renderers": [ref(base + 1, "MeshRenderer")], "_instantiateMaterial": True,
                   "_defaultColor": [0, 0, 0, 0], "_resolution": BANNER_TARGET_SIZE,
                   "_compareTexture": "textures/BannerTarget", "_continuousTracker": True}]}
    poles = [mesh(base + 2 + i, "Pole_%d" % i, "Cube", "materials/MetalGrey",
                  position=(side * (width / 2 + 0.05), -position[1] / 2 + height / 4, 0.02),
                  scale=(0.08, position[1] + height / 2, 0.08), layer=LAYER_DEFAULT)
             for i, side in enumerate((-1, 1))]
    return {"id": base, "name": name, "layer": LAYER_DEFAULT, "transform": {"position": list(position)},
            "children": [canvas] + poles}


def banner_target():
    """The banners' coverage target, drawn with the graffiti tool's PNG writer."""
    loader = importlib.util.spec_from_file_location(
        "place_graffiti", os.path.join(ROOT, "tools", "place-graffiti", "place-graffiti.py"))
    graffiti = importlib.util.module_from_spec(loader)
    loader.loader.exec_module(graffiti)
    low, high = BANNER_TARGET_BAND
    graffiti.png(os.path.join(ROOT, "content", "textures", "BannerTarget.png"), BANNER_TARGET_SIZE,
                 BANNER_TARGET_SIZE,
                 lambda x, y: 255 if low <= (y + 0.5) / BANNER_TARGET_SIZE <= high else 0)


def write_assets():
    write(os.path.join(TEMPLATES, "PolaroidCamera.json"), camera_template())
    write(os.path.join(TEMPLATES, "BannerRoller.json"), roller_template())
    write(os.path.join(MATERIALS, "BannerBrush.json"), {"shader": "BannerBrush"})
    # The square fades out after each photo, so it blends.
    write(os.path.join(MATERIALS, "PhotoSquare.json"),
               {"shader": "Unlit", "renderQueue": 3000,
                "properties": {"_BaseColor": [1, 1, 1, 0], "_ZWrite": 0, "_SrcBlend": 5, "_DstBlend": 10}})
    write(os.path.join(MATERIALS, "PhotoCard.json"),
               {"shader": "Unlit", "properties": {"_BaseColor": [1, 1, 1, 1]}})
    banner_target()


def place_scene():
    scene = read(TOWN_SCENE)
    objects = strip(scene["objects"], PHOTO_IDS)
    find(objects, POOLS_ID).setdefault("children", []).append(photocard_pool())
    objects.append(camera_stand())
    objects.append(side_camera_point())
    # High over the street, above the line the bird's shots at the drones take from the square.
    objects.append(banner(74200, "Banner_0", (0, 5.5, -18)))
    objects.append(banner(74210, "Banner_1", (5, 5.5, -18)))
    scene["objects"] = objects
    write(TOWN_SCENE, scene)


def main():
    write_assets()
    place_scene()
    return 0


if __name__ == "__main__":
    sys.exit(main())
