#!/usr/bin/env python3
"""Places the town's socket props: a kiosk behind the bird's start with a cage lock on its front, and the key
for it lying on the street between them; a paw button low on the kiosk's front that switches the two street
lights beside it, and the marker on the bird's paw that presses such buttons; east of the kiosk, along the
street, a pair of floor plates, a turnstile and a floor lever that switches a yard light, worked with the body; west of
it a control desk with a touch pad, a push button and a hinged knob that switch its sign and lamps. Idempotent: objects it placed
before (ids 42000-42499) are replaced, everything else in the scene is left as it stands.

    tools/place-sockets/place-sockets.py [content/scenes/NonVrBlocking_04 Logic.json]
"""

import json
import math
import sys
from pathlib import Path

FIRST_ID, LAST_ID = 42000, 42499
ROOT = Path(__file__).resolve().parents[2]
SCENE = ROOT / "content" / "scenes" / "NonVrBlocking_04 Logic.json"
BIRD = ROOT / "content" / "templates" / "Bird.json"
PAW = 90  # the bird's right paw
UI_LAYER = 5  # out of the masks of the paw's casts and rays
GROUND_LAYER = 6
GROUND = 0.04  # the top of the town's walkable ground


def ref(object_id, component=None):
    value = {"ref": object_id}
    if component:
        value["component"] = component
    return value


def mesh(name, scale, material, position=(0, 0, 0), layer=None):
    obj = {"name": name, "transform": {"position": list(position), "scale": list(scale)},
           "components": [{"type": "MeshFilter", "primitive": "Cube"},
                          {"type": "MeshRenderer", "materials": [material]}]}
    if layer is not None:
        obj["layer"] = layer
    return obj


def kiosk():
    # The counter faces the bird's start (+z); the lock sits on its front at paw height.
    return {
        "id": 42000, "name": "KeyKiosk", "transform": {"position": [0, 0, -37.5]},
        "components": [{"type": "BoxCollider", "size": [1.6, 1.1, 0.8], "center": [0, 0.55, 0]}],
        "children": [
            mesh("Mesh", (1.6, 1.1, 0.8), "materials/BuildingTeal", (0, 0.55, 0)),
            {"id": 42001, "name": "CageLock", "transform": {"position": [0, 0.95, 0.45]},
             "components": [
                 {"type": "Rigidbody", "isKinematic": True, "useGravity": False},
                 {"type": "SocketJoint", "_socketType": "CageLock", "_supportedSocketables": ["CageKey"],
                  "_detectorArea": ref(42002, "SphereCollider"), "_pickupLayerMask": 512,
                  "_attachPoint": ref(42003), "_rigidbody": ref(42001, "Rigidbody"), "_breakForward": ref(42001)},
                 {"type": "SocketPreview", "_socket": ref(42001, "SocketJoint"), "_outline": ref(42004),
                  "_fill": ref(42005)},
                 {"type": "SocketHint", "_pickup": ref(42010, "Pickup"), "_socket": ref(42001, "SocketJoint"),
                  "_hintObject": ref(42006)}],
             "children": [
                 {"id": 42002, "name": "Detector", "components": [
                     {"type": "SphereCollider", "radius": 0.7, "isTrigger": True}]},
                 {"id": 42003, "name": "AttachPoint", "transform": {"position": [0, 0, 0.02]}},
                 mesh("Plate", (0.25, 0.3, 0.04), "materials/MetalGrey"),
                 # Where the key goes, shown while the paw holds it, and filled while it hovers.
                 dict(mesh("Outline", (0.12, 0.08, 0.32), "materials/Outline Default Tint", (0, 0, 0.17)), id=42004),
                 dict(mesh("Fill", (0.1, 0.06, 0.3), "materials/Outline Default Fill", (0, 0, 0.17)), id=42005),
                 # Over the lock until the key has first gone in.
                 dict(mesh("Hint", (0.06, 0.06, 0.06), "materials/BirdGold", (0, 0.3, 0.05)), id=42006,
                      active=False)]},
            light_button()] + side_sockets() + sign_buttons()}


def light_button():
    # Low on the front, where the paw of a bird walking straight up to the counter meets it; pushed in, the
    # cap switches both street lights.
    return {"id": 42100, "name": "LightButton", "layer": UI_LAYER, "transform": {"position": [-0.1, 0.3, 0.42]},
            "components": [{"type": "BoxCollider", "size": [0.3, 0.3, 0.04], "isTrigger": True},
                           {"type": "UIButton", "touchDirection": [0, 0, -1], "_travelDistance": 0.02,
                            "_pressToggles": [ref(42111), ref(42121)]}],
            "children": [mesh("Cap", (0.3, 0.3, 0.04), "materials/BirdGold", layer=UI_LAYER)]}


def street_light(first_id, x):
    # A pole by the kiosk; its lamp (light and bulb) starts dark and is switched by the button.
    return {"id": first_id, "name": "StreetLight", "transform": {"position": [x, 0, -36.8]},
            "components": [{"type": "BoxCollider", "size": [0.12, 3, 0.12], "center": [0, 1.5, 0]}],
            "children": [
                mesh("Pole", (0.12, 3, 0.12), "materials/MetalGrey", (0, 1.5, 0)),
                {"id": first_id + 1, "name": "Lamp", "active": False, "transform": {"position": [0, 3.1, 0]},
                 "components": [{"type": "Light", "lightType": 2, "range": 8, "color": [1.0, 0.85, 0.5, 1],
                                 "intensity": 2},
                                {"type": "MeshFilter", "primitive": "Sphere"},
                                {"type": "MeshRenderer", "materials": ["materials/BirdGold"]}]}]}


def stand():
    # A post that holds the key up where the paw's aim finds it.
    return {"id": 42020, "name": "KeyStand", "transform": {"position": [-0.9, 0.25, -33]},
            "components": [{"type": "BoxCollider", "size": [0.3, 0.5, 0.3]}],
            "children": [mesh("Mesh", (0.3, 0.5, 0.3), "materials/MetalGrey")]}


def key():
    return {
        "id": 42010, "name": "CageKey", "layer": 9, "tag": "HitSource",
        "transform": {"position": [-0.9, 0.55, -33]},
        "components": [
            {"type": "Rigidbody", "mass": 0.3, "angularDrag": 0.5},
            {"type": "BoxCollider", "size": [0.1, 0.06, 0.3]},
            {"type": "Pickup", "IsAttractable": True, "AttachTime": 0.3},
            {"type": "GripCollider"},
            {"type": "Socketable", "_type": "CageKey", "_socketAttachPoint": ref(42011), "_breakForce": 60}],
        "children": [
            {"id": 42011, "name": "Tip", "transform": {"position": [0, 0, -0.15]}},
            mesh("Mesh", (0.1, 0.06, 0.3), "materials/BirdGold", layer=9)]}


def flag():
    # A pennant on the moving platform's corner that sways against the platform's travel.
    return {"id": 42030, "name": "SwayFlag", "transform": {"position": [1.3, 1.2, 1.3]},
            "components": [{"type": "FakePhysics", "parentTransform": ref(9520), "inertiaStrength": 8}],
            "children": [mesh("Pole", (0.04, 1.8, 0.04), "materials/MetalGrey"),
                         mesh("Cloth", (0.02, 0.3, 0.45), "materials/BirdGold", (0, 0.75, 0.24))]}


def lamp(object_id, position, active=False, light=True):
    # A bulb (with its light) shown and hidden by a control.
    components = [{"type": "MeshFilter", "primitive": "Sphere"},
                  {"type": "MeshRenderer", "materials": ["materials/BirdGold"]}]
    if light:
        components.insert(0, {"type": "Light", "lightType": 2, "range": 6, "color": [1.0, 0.85, 0.5, 1],
                              "intensity": 2})
    return {"id": object_id, "name": "Lamp", "active": active,
            "transform": {"position": list(position), "scale": [0.15, 0.15, 0.15]}, "components": components}


def floor_plate(first_id, x, other_id):
    # A plate on a low plinth the bird steps on: its cap slides down 12 mm, and the activator's ray under the cap
    # meets the plinth once it is 3 mm in. Two of them form a pair: the last one stepped on stays down and shows
    # its bulb.
    return {
        "id": first_id, "name": "FloorPlate", "transform": {"position": [x, GROUND + 0.02, -34.65]},
        "components": [{"type": "ArticulationBody", "immovable": True}],
        "children": [
            {"name": "Plinth", "layer": GROUND_LAYER, "transform": {"position": [0, -0.008, 0]},
             "components": [{"type": "BoxCollider", "size": [0.5, 0.024, 0.5]}]},
            mesh("PlinthMesh", (0.5, 0.024, 0.5), "materials/MetalGrey", (0, -0.008, 0)),
            {"id": first_id + 1, "name": "Cap", "transform": {"position": [0, 0.027, 0]},
             "components": [
                 {"type": "BoxCollider", "size": [0.4, 0.016, 0.4]},
                 {"type": "ArticulationBody", "mass": 0.5, "useGravity": False, "jointType": 1, "linearLockY": 1,
                  "yDrive": {"lowerLimit": -0.012, "upperLimit": 0, "stiffness": 300, "damping": 10}},
                 {"type": "PhysicButtonArticulationBody",
                  "_buttonsChain": [ref(other_id + 1, "PhysicButtonArticulationBody")],
                  "_pressedShows": [ref(first_id + 3)]}],
             "children": [
                 mesh("Mesh", (0.4, 0.016, 0.4), "materials/BirdGold"),
                 {"name": "Activator", "transform": {"position": [0, -0.008, 0]},
                  "components": [{"type": "ButtonActivator", "_chordLayerMask": 1 << GROUND_LAYER}]}]},
            lamp(first_id + 3, (0, 0.5, -0.45), light=False),
            mesh("Post", (0.04, 0.45, 0.04), "materials/MetalGrey", (0, 0.225, -0.45))]}


def turnstile():
    # A knob the bird turns with its body: an arm across the street on an upright axis, with detents every 30
    # degrees up to a quarter turn, where the arm lies along the street and lets the bird by.
    return {
        "id": 42300, "name": "Turnstile", "transform": {"position": [3.4, 0.45, -35.4], "rotation": [0, 0, 90]},
        "components": [{"type": "ArticulationBody", "immovable": True}, {"type": "BoxCollider", "size": [0.9, 0.1, 0.1]}],
        "children": [
            mesh("Axis", (0.9, 0.1, 0.1), "materials/MetalGrey"),
            {"id": 42301, "name": "Arm", "transform": {"position": [0, 0, 0.45]},
             "components": [
                 {"type": "BoxCollider", "size": [0.08, 0.08, 0.9]},
                 {"type": "ArticulationBody", "mass": 0.5},
                 {"type": "Speedometer"},
                 {"type": "RotationController", "_lowerLimit": 0, "_upperLimit": 90, "_numOfStates": 4,
                  "_stateOnStart": -1, "_stiffness": 1, "_damping": 0.2, "_lenghtButtonOffset": -0.45}],
             "children": [mesh("Mesh", (0.08, 0.08, 0.9), "materials/BirdGold")]}]}


def lever():
    # A floor lever the bird pushes over with its body; pushed past half its travel it switches the yard light.
    return {
        "id": 42200, "name": "Lever", "transform": {"position": [4.4, GROUND, -34.65], "rotation": [0, 90, 0]},
        "components": [{"type": "ArticulationBody", "immovable": True},
                       {"type": "BoxCollider", "size": [0.3, 0.05, 0.3], "center": [0, 0.025, 0]}],
        "children": [
            mesh("BaseMesh", (0.3, 0.05, 0.3), "materials/MetalGrey", (0, 0.025, 0)),
            {"id": 42201, "name": "Handle", "transform": {"position": [0, 0.35, 0]},
             "components": [
                 {"type": "BoxCollider", "size": [0.08, 0.6, 0.08]},
                 {"type": "ArticulationBody", "mass": 0.5, "useGravity": False, "jointType": 2, "twistLock": 1,
                  "swingYLock": 0, "swingZLock": 0, "anchorPosition": [0, -0.3, 0],
                  "xDrive": {"lowerLimit": 0, "upperLimit": 60, "driveType": 2}},
                 {"type": "ArticulateActivator", "_articulateType": 1, "rotationStiffness": 0.8,
                  "rotationDamping": 0.2, "_pressToggles": [ref(42211)]}],
             "children": [mesh("Mesh", (0.08, 0.6, 0.08), "materials/BirdGold")]},
            {"id": 42210, "name": "YardLight", "transform": {"position": [0, 0, 0.6]},
             "components": [],
             "children": [mesh("Pole", (0.08, 2.2, 0.08), "materials/MetalGrey", (0, 1.1, 0)),
                          lamp(42211, (0, 2.3, 0))]}]}


def quaternion(x_axis, y_axis, z_axis):
    # [x, y, z, w] of the rotation whose local axes point along the three given unit vectors.
    m = [[x_axis[i], y_axis[i], z_axis[i]] for i in range(3)]
    w = math.sqrt(max(0.0, 1 + m[0][0] + m[1][1] + m[2][2])) / 2
    if w > 1e-6:
        q = [(m[2][1] - m[1][2]) / (4 * w), (m[0][2] - m[2][0]) / (4 * w), (m[1][0] - m[0][1]) / (4 * w), w]
    else:
        q = [math.sqrt(max(0.0, 1 + m[0][0] - m[1][1] - m[2][2])) / 2, 0, 0, 0]
        q[1] = (m[0][1] + m[1][0]) / (4 * q[0])
        q[2] = (m[0][2] + m[2][0]) / (4 * q[0])
        q[3] = (m[2][1] - m[1][2]) / (4 * q[0])
    return [round(v, 6) for v in q]


def control_desk():
    # West of the kiosk, facing the street the bird comes along, three controls a bird leaning on the desk works at
    # once: a touch pad where its paw reaches the front, which switches the sign over the desk; a push button at
    # the height of its belly, which switches a lamp; and above it a knob on a hinge that its chest lays flat on the
    # front, which switches a second lamp. A rail along the front stops the bird where the button is fully in.
    face = 0.3  # the desk's front, from its centre
    lane = -0.09  # where the middle of a bird walking along the street meets the front
    tilt = math.radians(35)  # the knob's free end stands out this far from the front
    return {
        "id": 42320, "name": "ControlDesk", "transform": {"position": [-2.9, 0, -34.6]},
        "components": [{"type": "BoxCollider", "size": [0.6, 0.7, 1.4], "center": [0, 0.35, 0]}],
        "children": [
            mesh("Mesh", (0.6, 0.7, 1.4), "materials/BuildingTeal", (0, 0.35, 0)),
            {"name": "Rail", "transform": {"position": [face + 0.02, 0.45, 0]},
             "components": [{"type": "BoxCollider", "size": [0.04, 0.06, 1.3]}],
             "children": [mesh("Mesh", (0.04, 0.06, 1.3), "materials/MetalGrey")]},
            # The paw is a trigger and passes into the desk; the pad reaches deep enough to hold it while it leans.
            {"id": 42330, "name": "TouchPad", "transform": {"position": [face - 0.195, 0.22, 0.03]},
             "components": [{"type": "BoxCollider", "size": [0.4, 0.1, 0.12]},
                            {"type": "TouchPanel", "_pressToggles": [ref(42331)]}]},
            mesh("TouchPadMesh", (0.01, 0.1, 0.12), "materials/MetalGrey", (face + 0.005, 0.22, 0.03)),
            dict(mesh("Sign", (0.04, 0.3, 0.9), "materials/BirdGold", (0, 1.1, 0)), id=42331, active=False),
            # The button slides along its local y, turned to point out of the front; fully in, it is level with the
            # rail.
            {"id": 42321, "name": "PushButton", "transform": {"position": [face, 0.35, lane], "rotation": [0, 0, -90]},
             "components": [{"type": "ArticulationBody", "immovable": True}],
             "children": [
                 {"id": 42322, "name": "Cap", "transform": {"position": [0, 0.045, 0]},
                  "components": [
                      {"type": "BoxCollider", "size": [0.14, 0.04, 0.14]},
                      {"type": "ArticulationBody", "mass": 0.1, "yDrive": {"damping": 1}},
                      {"type": "Speedometer"},
                      {"type": "ButtonLinear", "_fullPressDepth": 0.025, "_pressSpringForce": 20,
                       "_releaseSpringForce": 30, "_pressToggles": [ref(42325)]}],
                  "children": [mesh("Mesh", (0.14, 0.04, 0.14), "materials/BirdGold")]}]},
            lamp(42325, (0.2, 0.95, 0.35)),
            mesh("LampPost", (0.04, 0.25, 0.04), "materials/MetalGrey", (0.2, 0.8, 0.35)),
            # The knob hangs from a hinge along the front and turns about its local x (along -z here); at rest its
            # free end stands out toward the street, and turned to its stop it lies flat against the bird's chest.
            {"id": 42340, "name": "KnobMount", "transform": {"position": [face + 0.025, 0.72, lane]},
             "components": [{"type": "ArticulationBody", "immovable": True}],
             "children": [
                 {"id": 42341, "name": "Knob",
                  "transform": {"position": [round(0.08 * math.sin(tilt), 6), round(-0.08 * math.cos(tilt), 6), 0],
                                "rotation": quaternion((0, 0, -1), (-math.cos(tilt), -math.sin(tilt), 0),
                                                       (-math.sin(tilt), math.cos(tilt), 0))},
                  "components": [
                      {"type": "BoxCollider", "size": [0.12, 0.02, 0.16]},
                      {"type": "ArticulationBody", "mass": 0.1, "xDrive": {"damping": 0.1}},
                      {"type": "Speedometer"},
                      {"type": "ButtonAngular", "_fullPressAngle": 35, "_stepPressAngle": 20,
                       "_pressSpringForce": 2, "_releaseSpringForce": 3, "_lenghtButtonOffset": 0.08,
                       "_pressToggles": [ref(42345)]}],
                  "children": [mesh("Mesh", (0.12, 0.02, 0.16), "materials/BirdGold")]}]},
            mesh("Hinge", (0.03, 0.03, 0.14), "materials/MetalGrey", (face + 0.015, 0.72, lane)),
            lamp(42345, (0.2, 0.95, -0.35)),
            mesh("LampPost", (0.04, 0.25, 0.04), "materials/MetalGrey", (0.2, 0.8, -0.35))]}


def prop(object_id, name, kind, position, size, material):
    # A small pickup that sockets hold: a body, its grip, and the socketable kind; its tip is the attach point.
    return {
        "id": object_id, "name": name, "layer": 9, "transform": {"position": list(position)},
        "components": [
            {"type": "Rigidbody", "mass": 0.2, "angularDrag": 0.5},
            {"type": "BoxCollider", "size": list(size)},
            {"type": "Pickup", "IsAttractable": True, "AttachTime": 0.3},
            {"type": "GripCollider"},
            {"type": "Socketable", "_type": kind, "_socketAttachPoint": ref(object_id + 1)}],
        "children": [
            {"id": object_id + 1, "name": "Tip", "transform": {"position": [0, -size[1] / 2, 0]}},
            mesh("Mesh", size, material, layer=9)]}


def starter(object_id, socket, socketable, follow=False):
    return {"id": object_id, "name": "AttachOnStart", "components": [
        {"type": "SocketAttachOnStart", "_socket": socket, "_socketable": ref(socketable, "Socketable"),
         "_followSocket": follow}]}


def side_sockets():
    # On the kiosk's west side a rack holding two ice creams, each jointed at its own peg; on its east side a
    # hook with a phone hanging on it. Both are filled when the town starts. The rack and hook are the kiosk's.
    rack = {"id": 42450, "name": "IceCreamRack", "transform": {"position": [-0.9, 0.8, 0]},
            "components": [
                {"type": "Rigidbody", "isKinematic": True, "useGravity": False},
                {"type": "SocketJointMultiple", "_socketType": "Default", "_supportedSocketables": ["IceCream"],
                 "_rigidbody": ref(42450, "Rigidbody"), "_attachPoints": [ref(42451), ref(42452)]}],
            "children": [mesh("Bar", (0.06, 0.04, 0.6), "materials/MetalGrey"),
                         {"id": 42451, "name": "Peg", "transform": {"position": [-0.04, 0, -0.18]}},
                         {"id": 42452, "name": "Peg", "transform": {"position": [-0.04, 0, 0.18]}}]}
    hook = {"id": 42460, "name": "PhoneHook", "transform": {"position": [0.9, 0.8, 0]},
            "components": [{"type": "SocketSimple", "_socketType": "Default", "_supportedSocketables": ["Phone"],
                            "_attachPoint": ref(42461)}],
            "children": [mesh("Hook", (0.06, 0.04, 0.12), "materials/MetalGrey"),
                         {"id": 42461, "name": "HookPoint", "transform": {"position": [0.04, 0, 0]}}]}
    return [rack, hook]


def side_props():
    return [prop(42470, "IceCream", "IceCream", (-0.95, 0.7, -37.7), (0.06, 0.16, 0.06), "materials/BirdGold"),
            prop(42472, "IceCream", "IceCream", (-0.95, 0.7, -37.3), (0.06, 0.16, 0.06), "materials/BirdGold"),
            prop(42474, "Phone", "Phone", (0.95, 0.7, -37.5), (0.02, 0.14, 0.07), "materials/MetalGrey"),
            starter(42480, ref(42450, "SocketJointMultiple"), 42470),
            starter(42481, ref(42450, "SocketJointMultiple"), 42472),
            starter(42482, ref(42460, "SocketSimple"), 42474, follow=True)]


def sign_buttons():
    # Two paw buttons high on the kiosk's front pick which of its two signs shows; the first is picked at start.
    buttons, containers, signs = [], [], []
    for i, (x, material) in enumerate([(0.35, "materials/BirdGold"), (0.6, "materials/BuildingTeal")]):
        button_id, sign_id = 42150 + i * 2, 42151 + i * 2
        buttons.append({"id": button_id, "name": "SignButton", "layer": UI_LAYER,
                        "transform": {"position": [x, 0.85, 0.42]},
                        "components": [{"type": "BoxCollider", "size": [0.18, 0.18, 0.04], "isTrigger": True},
                                       {"type": "UIButton", "touchDirection": [0, 0, -1], "_travelDistance": 0.02},
                                       {"type": "MeshFilter", "primitive": "Cube"},
                                       {"type": "MeshRenderer", "materials": ["materials/MetalGrey"]}]})
        signs.append(dict(mesh("Sign", (0.7, 0.25, 0.04), material, (0, 1.4, 0.1)), id=sign_id))
        containers.append({"Button": ref(button_id, "UIButton"), "Renderer": ref(button_id, "MeshRenderer"),
                           "CategoryRoot": ref(sign_id)})
    group = {"id": 42160, "name": "SignButtons", "components": [
        {"type": "UIButtonGroup", "_defaultButtonID": 0, "_materialID": 0, "_buttons": containers,
         "_activeMaterial": "materials/BirdGold", "_inactiveMaterial": "materials/MetalGrey"}]}
    return buttons + signs + [group]


def ours(obj):
    return FIRST_ID <= obj.get("id", 0) <= LAST_ID


def check_clear(objects, stand, margin=0.6):
    # A stand needs its own patch of floor: nothing placed by others may stand on its footprint or right by it.
    x, _, z = stand["transform"]["position"]
    size = stand["components"][0]["size"]
    for o in objects:
        p = o.get("transform", {}).get("position")
        if ours(o) or not p:
            continue
        if abs(p[0] - x) < size[0] / 2 + margin and abs(p[2] - z) < size[2] / 2 + margin:
            raise SystemExit("%s at x = %s, z = %s would stand on %s" % (stand["name"], x, z, o.get("name")))


def place(scene_path):
    scene = json.loads(scene_path.read_text())
    # Ours stay where they stand in the list, so a rerun changes only what changed.
    fresh = {o["id"]: o for o in [kiosk(), stand(), key(), street_light(42110, -1.6), street_light(42120, 1.6),
                                 floor_plate(42400, 1.8, 42410), floor_plate(42410, 2.4, 42400), turnstile(), lever(), control_desk()]
                                + side_props()}
    check_clear(scene["objects"], fresh[42320])
    kept = [fresh.pop(o["id"], None) if ours(o) else o for o in scene["objects"]]
    scene["objects"] = [o for o in kept if o is not None] + list(fresh.values())
    for obj in scene["objects"]:
        if obj.get("id") == 9520:  # the moving platform
            obj["children"] = [c for c in obj.get("children", []) if not ours(c)] + [flag()]
    scene_path.write_text(json.dumps(scene, indent=1) + "\n")


def mark_paw(bird_path):
    text = bird_path.read_text()
    bird = json.loads(text)
    stack = [bird["objects"][0]]
    while stack:
        obj = stack.pop()
        stack += obj.get("children", [])
        if obj.get("id") == PAW:
            obj["components"] = [c for c in obj["components"] if c["type"] != "UICollider"]
            obj["components"].append({"type": "UICollider", "Hand": 2})
    bird_path.write_text(json.dumps(bird, indent=1) + ("\n" if text.endswith("\n") else ""))


if __name__ == "__main__":
    place(Path(sys.argv[1]) if len(sys.argv) > 1 else SCENE)
    mark_paw(BIRD)
