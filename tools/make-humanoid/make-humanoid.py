#!/usr/bin/env python3
"""Builds the humanoid actor template from primitives.

Writes content/templates/Humanoid.json: an actor composed in its own sub-container (Actor, modules, state
machine), an animated skeleton with capsule and box visuals, and a physical skeleton of jointed bodies that
the ragdoll mixer drives after the animation, with its mixer states "walk", "interaction" and "lies_cries".
Also writes the actor skin materials. Run from the repository root: tools/make-humanoid/make-humanoid.py
"""

import json
import zlib
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

# Animated bones: name, parent, world position (feet on y = 0, facing +z), visual (primitive, scale) or None.
# +x is the actor's right.
BONES = [
    ("hips", None, (0.0, 0.95, 0.0), ("Cube", (0.32, 0.2, 0.2))),
    ("spine", "hips", (0.0, 1.1, 0.0), ("Cube", (0.36, 0.42, 0.22))),
    ("head", "spine", (0.0, 1.52, 0.0), ("Sphere", (0.24, 0.28, 0.26))),
    ("upperArm_L", "spine", (-0.22, 1.42, 0.0), ("Capsule", (0.1, 0.15, 0.1))),
    ("lowerArm_L", "upperArm_L", (-0.24, 1.14, 0.0), ("Capsule", (0.09, 0.14, 0.09))),
    ("hand_L", "lowerArm_L", (-0.25, 0.88, 0.0), ("Sphere", (0.08, 0.1, 0.08))),
    ("upperArm_R", "spine", (0.22, 1.42, 0.0), ("Capsule", (0.1, 0.15, 0.1))),
    ("lowerArm_R", "upperArm_R", (0.24, 1.14, 0.0), ("Capsule", (0.09, 0.14, 0.09))),
    ("hand_R", "lowerArm_R", (0.25, 0.88, 0.0), ("Sphere", (0.08, 0.1, 0.08))),
    ("upperLeg_L", "hips", (-0.1, 0.9, 0.0), ("Capsule", (0.14, 0.22, 0.14))),
    ("lowerLeg_L", "upperLeg_L", (-0.1, 0.48, 0.0), ("Capsule", (0.12, 0.21, 0.12))),
    ("foot_L", "lowerLeg_L", (-0.1, 0.05, 0.05), ("Cube", (0.1, 0.08, 0.24))),
    ("upperLeg_R", "hips", (0.1, 0.9, 0.0), ("Capsule", (0.14, 0.22, 0.14))),
    ("lowerLeg_R", "upperLeg_R", (0.1, 0.48, 0.0), ("Capsule", (0.12, 0.21, 0.12))),
    ("foot_R", "lowerLeg_R", (0.1, 0.05, 0.05), ("Cube", (0.1, 0.08, 0.24))),
]

# Physical bones (the mixer's bone list, root first): name, mass in kg, box collider size and centre (local),
# angular limit in degrees, whether the paw may grab it.
PHYSICAL = [
    ("hips", 12.0, (0.32, 0.2, 0.2), (0.0, 0.0, 0.0), 0, False),
    ("spine", 14.0, (0.36, 0.42, 0.22), (0.0, 0.21, 0.0), 30, False),
    ("head", 5.0, (0.24, 0.28, 0.26), (0.0, 0.12, 0.0), 40, True),
    ("upperArm_L", 2.5, (0.1, 0.28, 0.1), (0.0, -0.14, 0.0), 80, True),
    ("lowerArm_L", 1.8, (0.09, 0.26, 0.09), (0.0, -0.13, 0.0), 80, True),
    ("upperArm_R", 2.5, (0.1, 0.28, 0.1), (0.0, -0.14, 0.0), 80, True),
    ("lowerArm_R", 1.8, (0.09, 0.26, 0.09), (0.0, -0.13, 0.0), 80, True),
    ("upperLeg_L", 7.0, (0.14, 0.42, 0.14), (0.0, -0.21, 0.0), 60, True),
    ("lowerLeg_L", 4.0, (0.12, 0.42, 0.12), (0.0, -0.21, 0.0), 60, False),
    ("upperLeg_R", 7.0, (0.14, 0.42, 0.14), (0.0, -0.21, 0.0), 60, True),
    ("lowerLeg_R", 4.0, (0.12, 0.42, 0.12), (0.0, -0.21, 0.0), 60, False),
]

SKINS = {
    "ActorSkinA": [0.93, 0.76, 0.62, 1],
    "ActorSkinB": [0.62, 0.45, 0.33, 1],
    "ActorSkinC": [0.36, 0.25, 0.18, 1],
    "ActorClothes": [0.25, 0.35, 0.6, 1],
    "EyeWhite": [0.95, 0.95, 0.93, 1],
    "EyePupil": [0.08, 0.08, 0.1, 1],
    "EyeIris": [0.35, 0.22, 0.12, 1],
}

# Iris colours an actor draws from when it starts.
EYE_COLORS = [[0.35, 0.22, 0.12, 1], [0.2, 0.4, 0.65, 1], [0.3, 0.5, 0.3, 1], [0.45, 0.4, 0.3, 1]]

# The "Character" physics layer: the path grid does not take actors for obstacles.
CHARACTER_LAYER = 10

# Ids inside the template.
ROOT_ID = 1
MACHINE_ID = 2
IDLE_ID = 3
WALK_ID = 4
STANDUP_ID = 5
AREA_ID = 6
PROXY_ID = 7
KNOCKOUT_ID = 8
EYE_IDS = {"L": 150, "R": 151}
FACE_ID = 26000
IRIS_IDS = {"L": 26001, "R": 26002}
MODEL_ID = 100
PHYS_ROOT_ID = 200


def anim_id(name):
    return MODEL_ID + 1 + [b[0] for b in BONES].index(name)


def phys_id(name):
    return PHYS_ROOT_ID + 1 + [p[0] for p in PHYSICAL].index(name)


def world(name):
    return next(b[2] for b in BONES if b[0] == name)


def parent_of(name):
    return next(b[1] for b in BONES if b[0] == name)


def sub(a, b):
    return [round(a[i] - b[i], 4) for i in range(3)]


def physical_parent(name):
    parent = parent_of(name)
    physical = [p[0] for p in PHYSICAL]
    while parent is not None and parent not in physical:
        parent = parent_of(parent)
    return parent


def ref(object_id, component=None):
    r = {"ref": object_id}
    if component:
        r["component"] = component
    return r


def animated_object(name, skin):
    bone = next(b for b in BONES if b[0] == name)
    _, parent, position, visual = bone
    local = sub(position, world(parent)) if parent else [0.0, position[1], 0.0]
    children = [animated_object(b[0], skin) for b in BONES if b[1] == name]
    if visual:
        primitive, scale = visual
        centre = [0.0, 0.0, 0.0]
        if primitive == "Capsule":
            centre = [0.0, -scale[1], 0.0]
        elif name in ("spine",):
            centre = [0.0, scale[1] / 2, 0.0]
        elif name == "head":
            centre = [0.0, 0.12, 0.0]
        material = skin if name in ("head", "hand_L", "hand_R") else "materials/ActorClothes"
        children.insert(0, {
            "name": name + "_mesh",
            "transform": {"position": centre, "scale": list(scale)},
            "components": [{"type": "MeshFilter", "primitive": primitive},
                           {"type": "MeshRenderer", "materials": [material]}],
        })
    if name == "head":
        children += [eye(side) for side in ("L", "R")]
        children.append({"id": FACE_ID, "name": "face", "components": [
            {"type": "SkinnedMeshRenderer", "mesh": "meshes/HumanoidFace",
             "materials": [skin, "materials/EyePupil"]}]})
    return {"id": anim_id(name), "name": name, "transform": {"position": local}, "children": children}


def eye(side):
    """An eye bone on the front of the head: a white ball with a pupil on its forward axis."""
    x = -0.045 if side == "L" else 0.045
    return {"id": EYE_IDS[side], "name": "eye_" + side, "transform": {"position": [x, 0.15, 0.115]}, "children": [
        {"name": "eye_%s_mesh" % side, "transform": {"scale": [0.04, 0.04, 0.04]},
         "components": [{"type": "MeshFilter", "primitive": "Sphere"},
                        {"type": "MeshRenderer", "materials": ["materials/EyeWhite"]}]},
        {"id": IRIS_IDS[side], "name": "iris_" + side,
         "transform": {"position": [0, 0, 0.0165], "scale": [0.026, 0.026, 0.008]},
         "components": [{"type": "MeshFilter", "primitive": "Sphere"},
                        {"type": "MeshRenderer", "materials": ["materials/EyeIris"]}]},
        {"name": "pupil_" + side, "transform": {"position": [0, 0, 0.018], "scale": [0.013, 0.013, 0.008]},
         "components": [{"type": "MeshFilter", "primitive": "Sphere"},
                        {"type": "MeshRenderer", "materials": ["materials/EyePupil"]}]}]}


def physical_object(name):
    _, mass, size, centre, limit, grabbable = next(p for p in PHYSICAL if p[0] == name)
    parent = physical_parent(name)
    position = world(name)
    local = sub(position, world(parent)) if parent else [0.0, position[1], 0.0]
    components = [
        {"type": "Rigidbody", "mass": mass, "isKinematic": True, "drag": 0.1, "angularDrag": 0.5},
        {"type": "BoxCollider", "size": list(size), "center": list(centre)},
    ]
    if grabbable:
        components.append({"type": "Pickup"})
    if name == "head":
        # Held by the bird, a head draws the other actors' eyes.
        components.append({"type": "EyeTarget", "_maxOffset": 0.05})
    components.append({"type": "ActorBone"})
    if name in ("head", "spine"):
        components.append({"type": "HitReciever", "_impulseTrigger": 1.0, "_hitSourceTag": "HitSource"})
        components.append({"type": "ActorHitSender"})
    if parent is not None:
        anchor = [0.0, 0.0, 0.0]
        components.append({
            "type": "ConfigurableJoint",
            "connectedBody": ref(phys_id(parent), "Rigidbody"),
            "anchor": anchor,
            "axis": [1, 0, 0],
            "secondaryAxis": [0, 1, 0],
            "autoConfigureConnectedAnchor": False,
            "connectedAnchor": sub(position, world(parent)),
            "xMotion": 0, "yMotion": 0, "zMotion": 0,
            "angularXMotion": 1, "angularYMotion": 1, "angularZMotion": 1,
            "lowAngularXLimit": {"limit": -limit},
            "highAngularXLimit": {"limit": limit},
            "angularYLimit": {"limit": limit},
            "angularZLimit": {"limit": limit},
            "rotationDriveMode": 1,
            "slerpDrive": {"positionSpring": 0, "positionDamper": 0, "maximumForce": 100000},
        })
        # The joint's set-up command, for re-capturing its target rotation after the rest pose changes.
        components.append({"type": "CalculateJointTargetRotation"})
    children = [physical_object(p[0]) for p in PHYSICAL if physical_parent(p[0]) == name]
    return {"id": phys_id(name), "name": name + "_phys", "layer": CHARACTER_LAYER, "transform": {"position": local},
            "components": components, "children": children}


def bone_state(kinematic, only_animation, position_accuracy, rotation_accuracy, spring=1000.0, damper=10.0):
    return {"isKinematic": kinematic, "onlyAnimation": only_animation, "selfCollision": False,
            "positionAccuracy": position_accuracy, "rotationAccuracy": rotation_accuracy, "angularLimits": True,
            "positionDriveSpring": spring, "positionDriveDamper": damper,
            "rotationDriveSpring": spring, "rotationDriveDamper": damper}


def mixer_states():
    walk = [bone_state(True, True, 0.0, 1.0)] + [bone_state(False, False, 0.3, 1.0) for _ in PHYSICAL[1:]]
    interaction = [bone_state(True, True, 0.0, 1.0)] + [bone_state(False, False, 0.15, 0.6) for _ in PHYSICAL[1:]]
    lies = [bone_state(False, False, 0.0, 0.0, 200.0, 5.0) for _ in PHYSICAL]
    return [
        {"name": "walk", "transitionSmooth": 0.6, "transitionTimer": 0.6, "changeAccuracyImmediately": False,
         "bonesStates": walk},
        {"name": "interaction", "transitionSmooth": 0.3, "transitionTimer": 0.3, "changeAccuracyImmediately": False,
         "bonesStates": interaction},
        {"name": "lies_cries", "transitionSmooth": 0.0, "transitionTimer": 0.0, "changeAccuracyImmediately": True,
         "bonesStates": lies},
    ]


def mixer_bones():
    names = [p[0] for p in PHYSICAL]
    bones = []
    for name in names:
        parent = physical_parent(name)
        bones.append({
            "name": name,
            "parentID": names.index(parent) if parent else -1,
            "childIDs": [names.index(p) for p in names if physical_parent(p) == name],
            "animTransform": ref(anim_id(name), "Transform"),
            "physTransform": ref(phys_id(name), "Transform"),
            "rigidbody": ref(phys_id(name), "Rigidbody"),
            "joint": ref(phys_id(name), "ConfigurableJoint") if parent else None,
            "collider": ref(phys_id(name), "BoxCollider"),
        })
    return bones


def humanoid(skin):
    bones = [ref(phys_id(p[0]), "ActorBone") for p in PHYSICAL]
    pickups = [ref(phys_id(p[0]), "Pickup") for p in PHYSICAL if p[5]]
    root = {
        "id": ROOT_ID,
        "name": "Humanoid",
        "layer": CHARACTER_LAYER,
        "components": [
            {"type": "GameObjectContext", "installers": [ref(ROOT_ID, "Actor")]},
            {"type": "Actor"},
            {"type": "Rigidbody", "isKinematic": True, "useGravity": False, "mass": 70},
            {"type": "CapsuleCollider", "center": [0, 0.9, 0], "radius": 0.25, "height": 1.8, "isTrigger": True},
            {"type": "BodyReferencesModule", "_rigidbody": ref(ROOT_ID, "Rigidbody"),
             "_colorCullingOcclude": ref(PROXY_ID, "ColorCullingOcclude"),
             "_distanceCheckAgent": ref(ROOT_ID, "DistanceCheckAgent"),
             "_headHitReciever": ref(phys_id("head"), "RagdollHitReciever"),
             "_bodyHitReciever": ref(phys_id("spine"), "RagdollHitReciever"),
             "_leftEyeTransform": ref(EYE_IDS["L"], "Transform"),
             "_rightEyeTransform": ref(EYE_IDS["R"], "Transform"),
             "_skinRenderers": [ref(FACE_ID, "SkinnedMeshRenderer")],
             "_pickups": pickups},
            {"type": "CollisionModule", "_rb": ref(ROOT_ID, "Rigidbody")},
            {"type": "AudioModule"},
            {"type": "Animator", "controller": "animators/Humanoid", "applyRootMotion": True,
             "humanBones": {k: bone_path(v) for k, v in HUMAN_BONES.items()}},
            {"type": "AnimatorModule", "_animator": ref(ROOT_ID, "Animator"), "_layers": layer_records(),
             "_animatorUpdateLODS": [0, 0.1, 0.25, 0.5]},
            {"type": "Seeker"},
            {"type": "RvoController", "radius": 0.35},
            {"type": "PathCalculator", "_seeker": ref(ROOT_ID, "Seeker"), "rvoController": ref(ROOT_ID, "RvoController"),
             "root": ref(ROOT_ID, "Transform")},
            {"type": "LocomotionLegsFixer", "_mainCollider": ref(ROOT_ID, "CapsuleCollider")},
            {"type": "LocomotionAnimatorModule", "_pathCalculator": ref(ROOT_ID, "PathCalculator"),
             "_legsFixer": ref(ROOT_ID, "LocomotionLegsFixer")},
            # The agent's own route to a target: idle until PathfindingModule gives it one.
            {"type": "AIPathModified", "maxSpeed": 1.5},
            {"type": "AIDestinationSetter"},
            {"type": "PathfindingModule", "_aiDestinationSetter": ref(ROOT_ID, "AIDestinationSetter"),
             "_aiPath": ref(ROOT_ID, "AIPathModified")},
            {"type": "ImposterModule", "_imposterArea": ref(AREA_ID, "DistanceCheckArea"), "_playerType": "Player",
             "_cullingGroupElement": ref(PROXY_ID, "ColorCullingOcclude"), "_culledObjects": [ref(MODEL_ID)],
             "_IKModules": [ref(ROOT_ID, "LocomotionLegsFixer")]},
            {"type": "RagdollModule", "_animator": ref(ROOT_ID, "AnimatorModule"), "physicsRoot": ref(PHYS_ROOT_ID),
             "_blendollMixer": ref(ROOT_ID, "BlendollMixer"),
             "colorCullingOcclude": ref(PROXY_ID, "ColorCullingOcclude"), "_bones": bones},
            {"type": "BlendollMixer", "animator": ref(ROOT_ID, "Animator"), "collidersToIgnore": [ref(ROOT_ID, "CapsuleCollider")],
             "bones": mixer_bones(), "states": mixer_states(), "currentState": 0},
            {"type": "DistanceCheckAgent", "agentType": "Pedestrian"},
            {"type": "QESReceiver", "_events": ["ExplosionEventMessage"]},
            {"type": "RagdollPunchCounter"},
            {"type": "RagdollPunchSound"},
            {"type": "AttentionModule"},
            {"type": "FaceBlendshapesModule"},
            {"type": "EmotionsModule"},
            {"type": "TearsController", "_tearPrefab": "templates/TearDrop", "_maxProjectiles": 10},
            {"type": "TearsModule", "_tearsController": ref(ROOT_ID, "TearsController"), "tearsEmotions": 9,
             "_tearPoints": [ref(EYE_IDS["L"], "Transform"), ref(EYE_IDS["R"], "Transform")]},
            {"type": "EyesModule", "_lerpSpeed": 6.0, "_rotationMin": [-20, -35, 0], "_rotationMax": [20, 35, 0]},
            {"type": "EyesColorModule", "eyesColorData": EYE_COLORS, "_irisColorName": "_BaseColor",
             "_irisRenderers": [ref(IRIS_IDS[side], "MeshRenderer") for side in ("L", "R")]},
            {"type": "HandsIKModule"},
            {"type": "HeadIKModule", "_headWeight": 1.0, "_bodyWeight": 0.3, "_clampWeight": 0.5,
             "_positionLerpSpeed": 3.0, "_weightLerpSpeed": 2.0},
            {"type": "HealthModule", "_maxHp": 100, "_eventReceiver": ref(ROOT_ID, "QESReceiver"),
             "_headCenterTransform": ref(anim_id("head"), "Transform")},
            # Knock-outs by the bird score in a combo by this record (the police tools set theirs).
            {"type": "ActorComboModule", "comboRecord": "Pedestrian"},
        ],
        "children": [
            {"id": MACHINE_ID, "name": "StateMachine",
             "components": [{"type": "StateMachineModule", "_firstState": ref(WALK_ID, "WalkPointsState"),
                             "_idleState": ref(IDLE_ID, "ActorIdleState")}],
             "children": [
                 {"id": IDLE_ID, "name": "Idle", "components": [{"type": "ActorIdleState"}]},
                 {"id": WALK_ID, "name": "Walk", "components": [{"type": "WalkPointsState"}]},
                 {"id": KNOCKOUT_ID, "name": "Knockout", "components": [{"type": "ActorKnockoutState"}]},
                 {"id": STANDUP_ID, "name": "Standup", "components": [{"type": "OldActorStandupState"}]},
             ]},
            {"id": AREA_ID, "name": "ImposterArea", "transform": {"scale": [30, 30, 30]},
             "components": [{"type": "DistanceCheckArea", "AreaFormType": "Sphere",
                             "AreaFunction": "ActorImposterArea", "AreaZoneType": "None"}]},
            {"id": PROXY_ID, "name": "CullingProxy", "transform": {"position": [0, 0.9, 0], "scale": [0.6, 1.8, 0.4]},
             "components": [{"type": "ColorCullingOcclude"}]},
            {"id": MODEL_ID, "name": "Model", "children": [animated_object("hips", skin)]},
            {"id": PHYS_ROOT_ID, "name": "PhysicsRoot", "children": [physical_object("hips")]},
        ],
    }
    # Body parts relay the hits of their colliders.
    for part in ("head", "spine"):
        node = find(root, phys_id(part))
        node["components"].append({"type": "RagdollHitReciever", "_hits": [ref(phys_id(part), "HitReciever")]})
    return {"objects": [root]}


def find(node, object_id):
    if node.get("id") == object_id:
        return node
    for child in node.get("children", []):
        found = find(child, object_id)
        if found:
            return found
    return None


def bone_path(name):
    parts = []
    while name is not None:
        parts.insert(0, name)
        name = parent_of(name)
    return "Model/" + "/".join(parts)


def keys(times, values):
    return [{"time": round(t, 4), "value": v} for t, v in zip(times, values)]


def euler_curve(bone, times, xs, ys=None, zs=None):
    ys = ys or [0] * len(xs)
    zs = zs or [0] * len(xs)
    return {"path": bone_path(bone), "property": "euler",
            "keys": keys(times, [[x, y, z] for x, y, z in zip(xs, ys, zs)])}


def gait(name, length, stride, swing, knee, arm, bob, speed):
    """A two-step cycle: legs and arms swing in opposition, the hips bob, the root moves forward."""
    t = [length * f for f in (0, 0.25, 0.5, 0.75, 1.0)]
    hips_y = world("hips")[1]
    curves = [
        {"path": "", "property": "position", "keys": keys([0, length], [[0, 0, 0], [0, 0, speed * length]])},
        {"path": bone_path("hips"), "property": "position",
         "keys": keys(t, [[0, hips_y, 0], [0, hips_y + bob, 0], [0, hips_y, 0], [0, hips_y + bob, 0], [0, hips_y, 0]])},
        euler_curve("upperLeg_L", t, [-swing, 0, swing, 0, -swing]),
        euler_curve("upperLeg_R", t, [swing, 0, -swing, 0, swing]),
        euler_curve("lowerLeg_L", t, [5, knee, 5, 5, 5]),
        euler_curve("lowerLeg_R", t, [5, 5, 5, knee, 5]),
        euler_curve("upperArm_L", t, [arm, 0, -arm, 0, arm]),
        euler_curve("upperArm_R", t, [-arm, 0, arm, 0, -arm]),
        euler_curve("lowerArm_L", t, [-15, -15, -15, -15, -15]),
        euler_curve("lowerArm_R", t, [-15, -15, -15, -15, -15]),
        euler_curve("spine", t, [3, 2, 3, 2, 3], [4, 0, -4, 0, 4]),
    ]
    del stride
    return {"name": name, "length": length, "frameRate": 30, "loop": True, "rootMotion": True, "curves": curves}


def idle_clip():
    t = [0, 1, 2]
    return {"name": "HumanoidIdle", "length": 2, "frameRate": 30, "loop": True, "rootMotion": True, "curves": [
        {"path": "", "property": "position", "keys": keys([0, 2], [[0, 0, 0], [0, 0, 0]])},
        euler_curve("spine", t, [0, 2, 0]),
        euler_curve("head", t, [0, -2, 0]),
        euler_curve("upperArm_L", t, [0, 0, 0], None, [-4, -6, -4]),
        euler_curve("upperArm_R", t, [0, 0, 0], None, [4, 6, 4]),
    ]}


def turn_clip(name, degrees):
    t = [0, 0.5, 1]
    return {"name": name, "length": 1, "frameRate": 30, "loop": False, "rootMotion": True, "curves": [
        {"path": "", "property": "euler", "keys": keys(t, [[0, 0, 0], [0, degrees / 2, 0], [0, degrees, 0]])},
        euler_curve("upperLeg_L", t, [0, -15, 0]),
        euler_curve("upperLeg_R", t, [0, 15, 0]),
    ]}


def standup_clip():
    t = [0, 0.75, 1.5]
    hips_y = world("hips")[1]
    return {"name": "HumanoidStandUp", "length": 1.5, "frameRate": 30, "loop": False, "rootMotion": True, "curves": [
        {"path": "", "property": "position", "keys": keys([0, 1.5], [[0, 0, 0], [0, 0, 0]])},
        {"path": bone_path("hips"), "property": "position",
         "keys": keys(t, [[0, 0.35, -0.2], [0, 0.6, -0.1], [0, hips_y, 0]])},
        euler_curve("spine", t, [70, 35, 0]),
        euler_curve("upperLeg_L", t, [-80, -45, 0]),
        euler_curve("upperLeg_R", t, [-80, -45, 0]),
        euler_curve("lowerLeg_L", t, [100, 50, 0]),
        euler_curve("lowerLeg_R", t, [100, 50, 0]),
    ]}


TURN_TREE = {"type": "1D", "parameter": "TurnDirection", "children": [
    {"clip": "animations/HumanoidTurnLeft", "threshold": -1},
    {"clip": "animations/HumanoidIdle", "threshold": 0},
    {"clip": "animations/HumanoidTurnRight", "threshold": 1}]}


def controller():
    floats = ["Moving", "MovingType", "StrafeDirection", "StrafeForward", "StrafeSpeed", "StrafeFrontPose",
              "TurnDirection", "CycleOffset", "HitDirection"]
    parameters = [{"name": f, "type": "float", "default": 0} for f in floats]
    parameters += [{"name": "TurnToMoveTrigger", "type": "trigger"}, {"name": "TurnToIdleTrigger", "type": "trigger"}]
    back = {"to": "Strafe", "duration": 0.2, "fixedDuration": True, "hasExitTime": True, "exitTime": 0.95}
    return {"name": "Humanoid", "parameters": parameters, "layers": [
        {"name": "Base Layer", "ikPass": True, "defaultState": "Strafe", "states": [
            {"name": "Strafe", "blendTree": {
                "type": "2DFreeformCartesian", "parameter": "Moving", "parameterY": "MovingType", "children": [
                    {"clip": "animations/HumanoidIdle", "position": [0, 0]},
                    {"clip": "animations/HumanoidWalk", "position": [1, 0]},
                    {"clip": "animations/HumanoidIdle", "position": [0, 1]},
                    {"clip": "animations/HumanoidRun", "position": [1, 1]}]}},
            {"name": "TurnToMove", "blendTree": TURN_TREE, "transitions": [dict(back, exitTime=0.5)]},
            {"name": "TurnToIdle", "blendTree": TURN_TREE, "transitions": [back]},
            {"name": "StandUp", "clip": "animations/HumanoidStandUp", "transitions": [back]}],
         "anyStateTransitions": [
            {"to": "TurnToMove", "duration": 0.1, "fixedDuration": True,
             "conditions": [{"parameter": "TurnToMoveTrigger", "mode": "if"}]},
            {"to": "TurnToIdle", "duration": 0.1, "fixedDuration": True,
             "conditions": [{"parameter": "TurnToIdleTrigger", "mode": "if"}]}]},
        {"name": "Damage Layer", "weight": 0, "defaultState": "Flinch", "states": [
            {"name": "Flinch", "clip": "animations/HumanoidIdle"}]}]}


def hash_name(text):
    value = zlib.crc32(text.encode("utf-8")) & 0xFFFFFFFF
    return value - (1 << 32) if value >= (1 << 31) else value


def layer_records():
    durations = {"Strafe": 1.0, "TurnToMove": 1.0, "TurnToIdle": 1.0, "StandUp": 1.5}
    base = [{"_name": n, "_hash": hash_name("Base Layer." + n), "_duration": d} for n, d in durations.items()]
    damage = [{"_name": "Flinch", "_hash": hash_name("Damage Layer.Flinch"), "_duration": 2.0}]
    return [{"_name": "Base Layer", "_id": 0, "_states": base}, {"_name": "Damage Layer", "_id": 1, "_states": damage}]


HUMAN_BONES = {"Hips": "hips", "Spine": "spine", "Head": "head", "LeftUpperArm": "upperArm_L",
               "LeftLowerArm": "lowerArm_L", "LeftHand": "hand_L", "RightUpperArm": "upperArm_R",
               "RightLowerArm": "lowerArm_R", "RightHand": "hand_R", "LeftUpperLeg": "upperLeg_L",
               "LeftLowerLeg": "lowerLeg_L", "LeftFoot": "foot_L", "RightUpperLeg": "upperLeg_R",
               "RightLowerLeg": "lowerLeg_R", "RightFoot": "foot_R"}


# The face: a skinned mesh on the head bone with blend shapes named as the game's face shapes, in that order.
# Lids (skin) lie folded above the eyes and close over them; brows and mouth (dark) move for the emotions.
FACE_SHAPES = ["BlinkLeft", "BlinkRight", "Angry", "Rage", "Smile", "Happy", "Exstase", "ForceEyeClose", "Cry",
               "Sad", "HurtLeftEye", "HurtRightEye", "LeftCheek", "RightCheek", "LipsLeft", "LipsRight", "Fat", "O",
               "U", "EE", "PP", "A", "CH", "FF", "kk", "TongueTease", "BrowsAngry", "BrowsUp"]
HEAD_CENTRE = (0.0, 0.12, 0.0)   # the head sphere in head-bone space
HEAD_RADII = (0.12, 0.14, 0.13)
EYE_CENTRES = {"L": (-0.045, 0.15, 0.115), "R": (0.045, 0.15, 0.115)}
EYE_RADIUS = 0.022
LID_ROWS_OPEN = [0.178, 0.177, 0.176, 0.175]
LID_ROWS_SHUT = [0.178, 0.16, 0.143, 0.126]


def head_z(x, y):
    u = 1 - (x / HEAD_RADII[0]) ** 2 - ((y - HEAD_CENTRE[1]) / HEAD_RADII[1]) ** 2
    return HEAD_CENTRE[2] + HEAD_RADII[2] * max(u, 0.0) ** 0.5


def lid_z(x, y):
    z = head_z(x, y)
    for ex, ey, ez in EYE_CENTRES.values():
        d = EYE_RADIUS ** 2 - (x - ex) ** 2 - (y - ey) ** 2
        if d > 0:
            z = max(z, ez + d ** 0.5)
    return z + 0.006


def face_normal(p):
    """Out of the eyeball where a lid lies on it, else out of the head."""
    for ex, ey, ez in EYE_CENTRES.values():
        d = EYE_RADIUS ** 2 - (p[0] - ex) ** 2 - (p[1] - ey) ** 2
        if d > 0 and ez + d ** 0.5 > head_z(p[0], p[1]):
            n = [p[0] - ex, p[1] - ey, p[2] - ez]
            break
    else:
        n = [(p[k] - HEAD_CENTRE[k]) / HEAD_RADII[k] ** 2 for k in range(3)]
    length = sum(v * v for v in n) ** 0.5
    return [v / length for v in n]


def lid_point(side, column, row, shut):
    """Row y between the open and the shut lid; `shut` 0..1."""
    x = EYE_CENTRES[side][0] + (column / 6.0 - 0.5) * 0.054
    y = LID_ROWS_OPEN[row] + (LID_ROWS_SHUT[row] - LID_ROWS_OPEN[row]) * shut
    return (x, y, lid_z(x, y))


def brow_point(side, column, row, lift):
    """`lift(t)`: how far the brow rises at t, 0 at its inner end to 1 at its outer end."""
    sign = -1 if side == "L" else 1
    t = column / 3.0 if side == "R" else 1.0 - column / 3.0  # columns run along +x
    x = sign * (0.02 + 0.05 * t)
    y = 0.19 + 0.008 * row + lift(t)
    return (x, y, head_z(x, y) + 0.003)


def mouth_point(column, row, move):
    """`move(u, row)` gives (dx, dy); u runs -1..1 from the actor's left corner to its right one."""
    u = column / 4.0 - 1.0
    dx, dy = move(u, row)
    x = 0.035 * u + dx
    y = 0.066 + 0.008 * row + dy
    return (x, y, head_z(x, y) + 0.003)


def zero_move(u, row):
    return (0.0, 0.0)


def flat(amount):
    return lambda t: amount


def tilt(inner, outer):
    return lambda t: inner + (outer - inner) * t


def mouth(width=0.0, corners=0.0, top=0.0, bottom=0.0, shift=0.0, left_corner=0.0, right_corner=0.0):
    """Widen (dx per u), raise the corners, open the top and bottom lips in the middle, shift sideways."""
    def move(u, row):
        middle = 1 - u * u
        dy = corners * u * u + (top if row == 1 else -bottom) * middle
        dy += left_corner * max(-u, 0.0) ** 2 + right_corner * max(u, 0.0) ** 2
        return (width * u + shift, dy)
    return move


# Each shape: (left lid shut, right lid shut, brow lift, mouth move).
NO_BROW = flat(0.0)
FACE_POSES = {
    "BlinkLeft": (1, 0, NO_BROW, zero_move),
    "BlinkRight": (0, 1, NO_BROW, zero_move),
    "Angry": (0.2, 0.2, tilt(-0.01, 0.003), mouth(width=-0.006, corners=-0.006, top=0.002)),
    "Rage": (0.25, 0.25, tilt(-0.016, 0.005), mouth(width=-0.004, corners=-0.008, top=0.004, bottom=0.012)),
    "Smile": (0, 0, flat(0.002), mouth(width=0.004, corners=0.012)),
    "Happy": (0.15, 0.15, flat(0.005), mouth(width=0.004, corners=0.016, bottom=0.01)),
    "Exstase": (0.5, 0.5, flat(0.008), mouth(width=0.006, corners=0.018, bottom=0.016)),
    "ForceEyeClose": (1, 1, NO_BROW, zero_move),
    "Cry": (0.35, 0.35, tilt(0.008, -0.003), mouth(corners=-0.012, top=0.003, bottom=0.006)),
    "Sad": (0.1, 0.1, tilt(0.01, -0.004), mouth(corners=-0.012, top=0.003)),
    "HurtLeftEye": (0.55, 0, NO_BROW, zero_move),
    "HurtRightEye": (0, 0.55, NO_BROW, zero_move),
    "LeftCheek": (0, 0, NO_BROW, mouth(left_corner=0.012)),
    "RightCheek": (0, 0, NO_BROW, mouth(right_corner=0.012)),
    "LipsLeft": (0, 0, NO_BROW, mouth(shift=-0.01)),
    "LipsRight": (0, 0, NO_BROW, mouth(shift=0.01)),
    "Fat": (0, 0, NO_BROW, mouth(width=0.008, corners=-0.003)),
    "O": (0, 0, NO_BROW, mouth(width=-0.014, top=0.006, bottom=0.01)),
    "U": (0, 0, NO_BROW, mouth(width=-0.018, top=0.003, bottom=0.004)),
    "EE": (0, 0, NO_BROW, mouth(width=0.008, top=0.002, bottom=0.004)),
    "PP": (0, 0, NO_BROW, mouth(top=-0.003, bottom=-0.003)),
    "A": (0, 0, NO_BROW, mouth(top=0.004, bottom=0.018)),
    "CH": (0, 0, NO_BROW, mouth(width=-0.004, top=0.003, bottom=0.007)),
    "FF": (0, 0, NO_BROW, mouth(top=0.001, bottom=-0.002)),
    "kk": (0, 0, NO_BROW, mouth(top=0.003, bottom=0.009)),
    "TongueTease": (0, 0, NO_BROW, mouth(width=-0.004, bottom=0.008)),
    "BrowsAngry": (0, 0, tilt(-0.012, 0.004), zero_move),
    "BrowsUp": (0, 0, flat(0.012), zero_move),
}


def grid(columns, rows, first, rows_down=False):
    """Two triangles a quad, facing +z (the actor's front) for columns along +x and rows along +y."""
    triangles = []
    for j in range(rows - 1):
        for i in range(columns - 1):
            a = first + j * columns + i
            b, c, d = a + 1, a + columns + 1, a + columns
            triangles += [a, c, b, a, d, c] if rows_down else [a, b, c, a, c, d]
    return triangles


def face_points(left_shut, right_shut, brow, move):
    points = []
    for side, shut in (("L", left_shut), ("R", right_shut)):
        points += [lid_point(side, i, j, shut) for j in range(4) for i in range(7)]
    for side in ("L", "R"):
        points += [brow_point(side, i, j, brow) for j in range(2) for i in range(4)]
    points += [mouth_point(i, j, move) for j in range(2) for i in range(9)]
    return points


def face_mesh():
    rest = face_points(0, 0, NO_BROW, zero_move)
    skin = grid(7, 4, 0, rows_down=True) + grid(7, 4, 28, rows_down=True)
    dark = grid(4, 2, 56) + grid(4, 2, 64) + grid(9, 2, 72)
    shapes = []
    for name in FACE_SHAPES:
        left, right, brow, move = FACE_POSES[name]
        # Lids sweep over the eyeballs, which straight deltas would cut through: in-between frames keep
        # them in front of the eyes all the way.
        steps = (25, 50, 75, 100) if left or right else (100,)
        frames = []
        for weight in steps:
            f = weight / 100.0
            posed = face_points(left * f, right * f, lambda t, f=f: brow(t) * f,
                                lambda u, row, f=f: tuple(v * f for v in move(u, row)))
            deltas = [[round(p[k] - r[k], 5) for k in range(3)] for p, r in zip(posed, rest)]
            frame = {"weight": weight, "deltaVertices": deltas}
            if left or right:
                frame["deltaNormals"] = [[round(a - b, 4) for a, b in zip(face_normal(p), face_normal(r))]
                                         for p, r in zip(posed, rest)]
            frames.append(frame)
        shapes.append({"name": name, "frames": frames})
    normals = [[round(v, 4) for v in face_normal(p)] for p in rest]
    return {"positions": [[round(v, 5) for v in p] for p in rest], "normals": normals,
            "subMeshes": [{"triangles": skin}, {"triangles": dark}], "blendShapes": shapes}


def write(path, document):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as out:
        json.dump(document, out, indent=1)
        out.write("\n")


def write_compact(path, document):
    with open(os.path.join(ROOT, path), "w", encoding="utf-8") as out:
        json.dump(document, out, separators=(",", ":"))
        out.write("\n")


def main():
    os.makedirs(os.path.join(ROOT, "content", "meshes"), exist_ok=True)
    write_compact("content/meshes/HumanoidFace.json", face_mesh())
    for name, colour in SKINS.items():
        write("content/materials/%s.json" % name, {"shader": "Lit", "properties": {"_BaseColor": colour}})
    write("content/templates/Humanoid.json", humanoid("materials/ActorSkinA"))
    write("content/animations/HumanoidIdle.json", idle_clip())
    write("content/animations/HumanoidWalk.json", gait("HumanoidWalk", 1.0, 0.7, 25, 30, 15, 0.03, 1.4))
    write("content/animations/HumanoidRun.json", gait("HumanoidRun", 0.7, 1.0, 40, 60, 30, 0.06, 3.0))
    write("content/animations/HumanoidTurnLeft.json", turn_clip("HumanoidTurnLeft", -180))
    write("content/animations/HumanoidTurnRight.json", turn_clip("HumanoidTurnRight", 180))
    write("content/animations/HumanoidStandUp.json", standup_clip())
    write("content/animators/Humanoid.json", controller())
    return 0


if __name__ == "__main__":
    sys.exit(main())
