#!/usr/bin/env python3
"""Gives the bird its physical right paw (spring, poser, claw control, surface detector, joint grabber and
pointer ray, following the paw's controller), puts lids the paw can take on the town's bins, surface
markers on the actors' grabbable body parts with the accuracy helper, the lift manager beside the bird, and
a ray zone with a ray button that lights a lamp. Idempotent; writes the files the way the content is
written (json.dumps, indent=1).
Usage: tools/add-surface-paws/add-surface-paws.py   (from the repository root)"""
import glob
import json

TOWN = "content/scenes/NonVrBlocking_04 Logic.json"
BIRD = "content/templates/Bird.json"

PAW, START, WALK_END, FLY_END, PICK, LIFT, RESET_POINT = 90, 91, 92, 93, 94, 95, 96
LIDS = [("BinLid_0", 26357, [3.8, 0.725, -33]), ("BinLid_1", 26358, [3.8, 0.725, -27])]
ZONE, BUTTON, HIGHLIGHT, LAMP = 26359, 26360, 26361, 26362
SCREEN, LABEL = 42130, 42131
HAND_LAYER, PICKUP_LAYER, CHARACTER_LAYER = 8, 9, 10
# The paw touches props, body parts and plain scenery; only props and body parts count as around it.
DETECT_LAYERS = 1 | (1 << PICKUP_LAYER) | (1 << CHARACTER_LAYER)
DYNAMIC_LAYERS = (1 << PICKUP_LAYER) | (1 << CHARACTER_LAYER)
# Body parts a paw can take, by the ragdoll's names, grouped as the accuracy helper sees them.
BODY_PARTS = [["upperArm_L_phys", "lowerArm_L_phys"], ["upperArm_R_phys", "lowerArm_R_phys"], ["head_phys"],
              ["upperLeg_L_phys"], ["upperLeg_R_phys"]]
FABRIC = 1  # clothes cover the body parts


def ref(i, component=None):
    r = {"ref": i}
    if component:
        r["component"] = component
    return r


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


def write(path, text, doc):
    open(path, "w").write(json.dumps(doc, indent=1) + ("\n" if text.endswith("\n") else ""))


def paw():
    return {
        "id": PAW, "name": "PawRight", "layer": HAND_LAYER, "transform": {"position": [0.1, 0.2, 0.55]},
        "components": [
            # A bird's paw: it senses with the flying paw's casts, whose hover reaches what it touches.
            # A trigger sphere: the paw senses by its casts and holds by its joint, so it never shoves the
            # bird or the pickup the hands grabber carries at the same controller.
            {"type": "Rigidbody", "mass": 0.2, "drag": 20, "angularDrag": 0.05, "useGravity": False,
             "inertiaTensor": [0.0001, 0.0001, 0.0001]},
            {"type": "SphereCollider", "radius": 0.03, "isTrigger": True},
            {"type": "ConfigurableJoint"},
            {"type": "Speedometer"},
            {"type": "VisualHandPID", "PlayerRigidbody": ref(1, "Rigidbody"), "HandController": ref(80)},
            {"type": "PawStatePoser", "SurfaceDetector": ref(PAW, "SurfaceDetector")},
            {"type": "PawClawControl", "_poser": ref(PAW, "PawStatePoser")},
            {"type": "SurfaceDetector", "StartDetectPoint": ref(START), "WalkEndDetectPoint": ref(WALK_END),
             "FlyEndDetectPoint": ref(FLY_END), "PawStatePoser": ref(PAW, "PawStatePoser"),
             "_detectSurfaceLayers": DETECT_LAYERS, "_dynamicOnlyLayers": DYNAMIC_LAYERS, "IsFlying": True},
            {"type": "Grabber", "PawStatePoser": ref(PAW, "PawStatePoser"),
             "_pawColliders": [ref(PAW, "SphereCollider")]},
            # A reset of a stuck paw goes up over the bird's head and back to the paw's controller.
            {"type": "PawAntiStuck", "_physColliders": [ref(PAW, "SphereCollider")], "_resetPoint": ref(RESET_POINT),
             "_hand": ref(80), "_handController": ref(80), "_physTarget": ref(PAW)},
            {"type": "LineRenderer", "materials": ["materials/BirdGold"], "useWorldSpace": True,
             "positions": [[0, 0, 0], [0, 0, 0]], "startWidth": 0.01, "endWidth": 0.005},
            {"type": "PawRayCast", "_pickPoint": ref(PICK), "_startLinePoint": ref(START),
             "_endLinePoint": ref(PICK), "_pickPointSpeed": 72, "_layerMask": 1 | (1 << PICKUP_LAYER),
             "_activationZoneType": 7, "_playerCheckAgentType": 1},
            # Presses the paw buttons it pushes into (tools/place-sockets).
            {"type": "UICollider", "Hand": 2},
        ],
        "children": [
            {"id": START, "name": "DetectStart", "layer": HAND_LAYER},
            {"id": WALK_END, "name": "WalkEnd", "layer": HAND_LAYER, "transform": {"position": [0, -0.05, 0.15]}},
            # Forward and well down: from the height the bird hovers at, the paw reaches the top of a bin or a
            # pedestrian's arm below it (on foot it reaches the street).
            {"id": FLY_END, "name": "FlyEnd", "layer": HAND_LAYER, "transform": {"position": [0, -0.5, 0.15]}},
            {"id": PICK, "name": "PickPoint", "layer": HAND_LAYER, "children": [
                {"name": "Marker", "layer": HAND_LAYER, "transform": {"scale": [0.04, 0.04, 0.04]},
                 "components": [{"type": "MeshFilter", "primitive": "Sphere"},
                                {"type": "MeshRenderer", "materials": ["materials/BirdGold"]}]}]},
        ],
    }


def add_to_bird():
    text = open(BIRD).read()
    doc = json.loads(text)
    root = doc["objects"][0]
    root["children"] = [c for c in root["children"] if c.get("id") not in (PAW, LIFT)]
    root["children"].append(paw())
    aim = find(root, lambda o: o.get("name") == "PawAim")
    aim["children"] = [c for c in aim["children"] if c.get("id") != RESET_POINT]
    aim["children"].append({"id": RESET_POINT, "name": "PawResetPoint", "layer": 7,
                            "transform": {"position": [0.1, 0.45, 0.2]}})
    root["children"].append({"id": LIFT, "name": "RagdollLift", "components": [
        {"type": "RagdollLiftManager", "RightGrabber": ref(PAW, "Grabber")}]})
    write(BIRD, text, doc)


def lid(name, oid, position):
    return {
        "id": oid, "name": name, "layer": PICKUP_LAYER, "transform": {"position": position},
        "components": [
            {"type": "Rigidbody", "mass": 0.5, "angularDrag": 0.5},
            {"type": "BoxCollider", "size": [0.47, 0.05, 0.47]},
            {"type": "SurfaceMarker", "SurfaceType": 2, "IsHaveReleaseAcceleration": True, "SurfaceMaterial": 4,
             "UniqName": name},
        ],
        "children": [{"name": "Mesh", "layer": PICKUP_LAYER, "transform": {"scale": [0.47, 0.025, 0.47]},
                      "components": [{"type": "MeshFilter", "primitive": "Cylinder"},
                                     {"type": "MeshRenderer", "materials": ["materials/MetalGrey"]}]}],
    }


def ray_zone():
    # A sign at the end of the bird's first street: walking up to it switches the paw's pointer ray on, its
    # screen glows and shows its label while the ray is on it, and pressing grab on the sign lights the lamp
    # beside it.
    zone = {"id": ZONE, "name": "PawRayZone", "transform": {"position": [0, 0, -24.5], "scale": [5, 5, 5]},
            "components": [{"type": "DistanceCheckArea", "AreaFormType": "Sphere", "AreaFunction": "None",
                            "AreaZoneType": "PawRayActivation"}]}
    button = {
        "id": BUTTON, "name": "LampSign", "transform": {"position": [0, 0.4, -22.5]},
        "components": [{"type": "BoxCollider", "size": [0.8, 0.8, 0.1]},
                       {"type": "RayButton", "_hoverHighlight": ref(HIGHLIGHT), "_pressToggle": ref(LAMP)},
                       {"type": "MonitorGlow", "_renderers": [ref(SCREEN, "MeshRenderer")],
                        "_button": ref(BUTTON, "RayButton"), "_label": ref(LABEL)}],
        "children": [
            {"id": SCREEN, "name": "Face", "transform": {"scale": [0.8, 0.8, 0.1]},
             "components": [{"type": "MeshFilter", "primitive": "Cube"},
                            {"type": "MeshRenderer", "materials": ["materials/MetalGrey"]}]},
            {"id": HIGHLIGHT, "name": "Highlight", "transform": {"position": [0, 0, -0.06],
                                                               "scale": [0.6, 0.6, 0.02]},
             "components": [{"type": "MeshFilter", "primitive": "Cube"},
                            {"type": "MeshRenderer", "materials": ["materials/BirdGold"]}]},
            {"id": LAMP, "name": "Lamp", "active": False, "transform": {"position": [0.7, 0.5, 0]},
             "components": [{"type": "Light", "lightType": 2, "range": 3, "color": [1.0, 0.85, 0.5, 1], "intensity": 1.5},
                            {"type": "MeshFilter", "primitive": "Sphere"},
                            {"type": "MeshRenderer", "materials": ["materials/BirdGold"]}],
             "children": []},
            {"id": LABEL, "name": "Label", "active": False, "transform": {"position": [0, 0.5, 0],
                                                                        "scale": [0.6, 0.12, 0.02]},
             "components": [{"type": "MeshFilter", "primitive": "Cube"},
                            {"type": "MeshRenderer", "materials": ["materials/BirdGold"]}]},
        ],
    }
    return [zone, button]


# Crates and bins knock on what they hit hard: the street, the walls, each other.
PROP_SOUNDS = {"Crate_": "sounds/ImpactWood", "Bin_": "sounds/ImpactMetal"}


def add_feedback(obj):
    sound = next((v for k, v in PROP_SOUNDS.items() if obj.get("name", "").startswith(k)), None)
    if sound is None or "Pickup" not in types(obj):
        return
    obj["components"] = [c for c in obj["components"] if c["type"] != "CollisionFeedbackPickup"]
    obj["components"].append({"type": "CollisionFeedbackPickup", "_layerMask": 1 | (1 << 6) | (1 << PICKUP_LAYER),
                              "_impulseDetectionMin": 2, "_hitSound": sound, "_soundPower": 0.2,
                              "_pickup": ref(obj["id"], "Pickup")})


def add_to_town():
    text = open(TOWN).read()
    doc = json.loads(text)
    for obj in doc["objects"]:
        for prop in [obj] + obj.get("children", []):
            add_feedback(prop)
    ours = {oid for _, oid, _ in LIDS} | {ZONE, BUTTON}
    doc["objects"] = [o for o in doc["objects"] if o.get("id") not in ours]
    doc["objects"] += [lid(*l) for l in LIDS] + ray_zone()
    write(TOWN, text, doc)


def add_to_actor(path):
    text = open(path).read()
    doc = json.loads(text)
    root = doc["objects"][0]
    if "Actor" not in types(root) or find(root, lambda o: o.get("name") == "hips_phys") is None:
        return
    parts = []
    for group in BODY_PARTS:
        bones = []
        for name in group:
            bone = find(root, lambda o, n=name: o.get("name") == n)
            if bone is None:
                continue
            bone["components"] = [c for c in bone["components"] if c["type"] != "SurfaceMarker"]
            bone["components"].append({"type": "SurfaceMarker", "SurfaceType": 2, "SurfaceMaterial": FABRIC,
                                       "UniqName": name, "_keepBodySpeeds": True})
            bones.append(ref(bone["id"], "Rigidbody"))
        if bones:
            parts.append({"Bones": bones})
    root["components"] = [c for c in root["components"] if c["type"] != "RagdollBonesAccuracy"]
    root["components"].append({"type": "RagdollBonesAccuracy", "_targetPositionAccuracy": 0,
                               "_targetRotationAccuracy": 0, "_bodyparts": parts})
    write(path, text, doc)


add_to_bird()
add_to_town()
for template in sorted(glob.glob("content/templates/*.json")):
    add_to_actor(template)
