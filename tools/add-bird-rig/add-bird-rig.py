#!/usr/bin/env python3
"""Gives the bird template the rest of its rig after tools/make-bird and tools/add-surface-paws: the
tracked-controller rig (raw head and paws, the rig's head, two locomotion hands with their anti-stuck helpers
and collider controllers, the closest-surface follower, the height changer and the repeaters), the wing rig on
bones of its own, the limb targets, the body probes with the rigid-body handler and the body transformation,
the camera shaker the body's health shakes, ghost mode, and the paw's push movement and gesture detectors.
None of it changes how the bird walks, flies, boosts or lands by touch (see the notes at each part).
Idempotent: strips the template ids 300-399 and the component types it adds first, then adds them again.
Usage: tools/add-bird-rig/add-bird-rig.py   (from anywhere)"""
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scenedata"))
import scenedata  # noqa: E402

BIRD = os.path.join(scenedata.CONTENT, "templates", "Bird.json")
ref = scenedata.ref

# Template ids of tools/make-bird and tools/add-surface-paws this rig refers to.
BIRD_ID, GROUND_POINT, HEAD, CAMERA_PIVOT, MODEL, PAW, PAW_START = 1, 2, 4, 5, 6, 90, 91
# This script's own template ids.
RIG, TRACKING, RAW_HEAD, RAW_LEFT, RAW_RIGHT, RIG_HEAD, HAND_L, HAND_R, PHYS_RIG, SURFACE_POINT = range(300, 310)
BODY_SHAPE, BODY_PROBE, DOWN_POINT, HEAD_REPEATER, IN_FRONT, JUMP_DIRECTION = range(310, 316)
HAND_L_SOLID, HAND_R_SOLID = 316, 317
WING_RIG, LEVEL_COPY = 320, 321
LEG_TARGETS, LEG_SHOULDER, LEG_FOREARM, LEG_HAND, LIMITED = range(322, 327)
WING_BONES = 330  # 330-349: the two wings' bones and targets
OWN_IDS = set(range(300, 400))

LAYER_DEFAULT, LAYER_GROUND, LAYER_PLAYER, LAYER_HAND, LAYER_DECORATIONS = 0, 6, 7, 8, 12
GROUND_MASK = 1 << LAYER_GROUND
OBSTACLE_MASK = (1 << LAYER_DEFAULT) | GROUND_MASK | (1 << LAYER_DECORATIONS)

# Components this script puts on objects the other scripts made; removed before they are added again.
ROOT_TYPES = ["AntiStuckController", "AntiStuckState", "PlayerBody", "PlayerRigidBodyHandler", "BodyTransformation",
              "PlayerMovementStateMachine", "PlayerMarker", "AreaChecker", "PullUp", "CameraShaker",
              "GhostModeController"]
PAW_TYPES = ["OppositePawLink", "MovementLikeIceCube", "HandControllerEventDetector", "PresensMarksGenerator",
             "Climb", "StepClimb"]
# The rig's raw head stands at half the body capsule's height, so the height changer's head-driven height is
# the capsule's own (0.7 m) and it never resizes it.
BODY_HEIGHT = 0.7


def node(obj_id, name, position=(0, 0, 0), components=(), children=(), layer=LAYER_PLAYER, rotation=None):
    transform = {"position": list(position)}
    if rotation:
        transform["rotation"] = list(rotation)
    o = {"id": obj_id, "name": name, "layer": layer, "transform": transform, "components": list(components)}
    if children:
        o["children"] = list(children)
    return o


def locomotion_hand(obj_id, solid_id, name, raw, side):
    right = side == "R"
    s = 1 if right else -1
    helper = {"type": "HandAntiStuckHelper", "locomotion": ref(BIRD_ID, "Locomotion")}
    if right:
        helper.update({"pidController": ref(PAW, "VisualHandPID"), "pawAntiStuck": ref(PAW, "PawAntiStuck")})
    # Beside the body at wing height, on the Hand layer, which ignores the bird: out of the line the droppings
    # fall along from under the tail.
    return node(obj_id, name, (0.3 * s, 0.3, 0.0), layer=LAYER_HAND, components=[
        # Kinematic and carried by the rig: its trigger only senses.
        {"type": "Rigidbody", "mass": 0.1, "useGravity": False, "isKinematic": True},
        {"type": "SphereCollider", "radius": 0.03, "isTrigger": True},
        {"type": "LocomotionHand", "locomotionRig": ref(RIG, "LocomotionRig"), "handRaycastMask": GROUND_MASK,
         "rigidbody": ref(obj_id, "Rigidbody"), "visualHandTarget": ref(raw)},
        helper,
        {"type": "HandColliderController", "localHandPositionYRange": [0, 0.3], "localHandRadiusRange": [0.03, 0.03],
         "rawHandSpeedRange": [0, 1], "defaultCollider": ref(solid_id, "SphereCollider"),
         "triggerCollider": ref(obj_id, "SphereCollider"), "locomotion": ref(BIRD_ID, "Locomotion")},
        # The hand's spheres never meet the rest of the bird.
        {"type": "CollisionExcluder", "_isAutoSelfSeparation": True, "_parentDepth": 2},
    ], children=[
        # The body switches every collider under it on, so the "solid" sphere is a trigger as well: a solid
        # kinematic sphere beside the bird would shove crates and people.
        node(solid_id, "Solid", layer=LAYER_HAND,
             components=[{"type": "SphereCollider", "radius": 0.03, "isTrigger": True}]),
    ])


def wing_side(side, base):
    """One wing of the rig: container, shoulder, forearm and hand bones, and the pose targets, at ids base.."""
    s = -1 if side == "L" else 1
    ids = {k: base + i for i, k in enumerate(["container", "shoulder", "forearm", "hand", "fly", "ground",
                                              "armGround", "boost"])}
    bones = node(ids["container"], "ArmContainer" + side, (0.17 * s, 0.32, 0.0), children=[
        node(ids["shoulder"], "Shoulder" + side, children=[
            node(ids["forearm"], "Forearm" + side, children=[
                node(ids["hand"], "Hand" + side, (0.0, 0.2, 0.0)),
            ]),
        ]),
    ])
    targets = [
        node(ids["fly"], "FlyTarget" + side, (0.6 * s, 0.35, 0.0), rotation=(0, 0, -20 * s)),
        node(ids["ground"], "HandGroundTarget" + side, (0.2 * s, 0.2, -0.15)),
        node(ids["armGround"], "ArmGroundTarget" + side, (0.15 * s, 0.3, -0.02)),
        node(ids["boost"], "HandBoostTarget" + side, rotation=(0, 0, 30 * s)),
    ]
    return ids, [bones] + targets


def wing_rig():
    left, left_nodes = wing_side("L", WING_BONES)
    right, right_nodes = wing_side("R", WING_BONES + 10)
    fields = {}
    for side, ids in (("left", left), ("right", right)):
        fields.update({
            f"_{side}Forearm": ref(ids["forearm"]), f"_{side}Shoulder": ref(ids["shoulder"]),
            f"_{side}Hand": ref(ids["hand"]), f"_{side}FlyTarget": ref(ids["fly"]),
            f"_{side}HandGroundTarget": ref(ids["ground"]), f"_{side}ArmContainer": ref(ids["container"]),
            f"_{side}ArmGroundTarget": ref(ids["armGround"]), f"_{side}HandBoostTarget": ref(ids["boost"]),
        })
    # Bones of its own, with nothing drawn on them: the animated wings keep their look, while the rig
    # poses its chain every frame from its steering values (ground pose, no boost, as the scene sets them).
    controller = {"type": "WingRigController", "CameraTarget": ref(MODEL), "GroundFlyLerp": 0, "BoostValue": 0,
                  "_boostResampleCurve": [[0, 0, 1, 1], [1, 1, 1, 1]], **fields}
    return node(WING_RIG, "WingRig", components=[controller], children=left_nodes + right_nodes + [
        node(LEVEL_COPY, "LevelHeading", components=[{"type": "RotationCopier", "target": ref(CAMERA_PIVOT)}]),
    ])


def rig():
    return node(RIG, "LocomotionRig", components=[
        {"type": "LocomotionRig",
         "controllerInput": {"Head": ref(RAW_HEAD), "LeftHand": ref(RAW_LEFT), "RightHand": ref(RAW_RIGHT)},
         "headTransform": ref(RIG_HEAD), "headStabilizer": ref(RIG, "LocomotionHeadStabilizer"),
         "heightChanger": ref(RIG, "HeightChanger"), "trackingSpaceTransform": ref(TRACKING),
         "leftHand": ref(HAND_L, "LocomotionHand"), "rightHand": ref(HAND_R, "LocomotionHand"),
         "rightPawPoser": ref(PAW, "PawStatePoser"), "rightSurfaceDetector": ref(PAW, "SurfaceDetector"),
         "rightPid": ref(PAW, "VisualHandPID"),
         # The belly capsule is left out: the walk and stairs states own its shape.
         "bodyCollider": ref(BIRD_ID, "CapsuleCollider"), "groundPoint": ref(GROUND_POINT),
         "_wings": ref(WING_RIG, "WingRigController")},
        {"type": "LocomotionHeadStabilizer", "locomotionRig": ref(RIG, "LocomotionRig")},
        {"type": "LocomotionControllersTracker", "locomotionRig": ref(RIG, "LocomotionRig")},
        {"type": "HeightChanger", "_locomotionRig": ref(RIG, "LocomotionRig"), "_moveRig": ref(PHYS_RIG),
         "_rawRig": ref(TRACKING), "_speedometer": ref(BIRD_ID, "Speedometer"),
         "_locomotion": ref(BIRD_ID, "Locomotion")},
        {"type": "WalkInteractSelector", "_locomotionRig": ref(RIG, "LocomotionRig")},
        {"type": "LimbTargetController"},
    ], children=[
        node(TRACKING, "TrackingSpace", children=[
            node(RAW_HEAD, "RawHead", (0, BODY_HEIGHT / 2, 0)),
            # At the tracking space's origin: no tracked paw is active, so the hands sense nothing.
            node(RAW_LEFT, "RawPawLeft"),
            node(RAW_RIGHT, "RawPawRight"),
        ]),
        node(RIG_HEAD, "RigHead", (0, BODY_HEIGHT / 2, 0)),
        node(HEAD_REPEATER, "HeadRepeater", components=[
            {"type": "TransformRepeater", "Target": ref(RIG_HEAD), "UseLocalSpace": True, "UseLateUpdate": True}]),
        node(PHYS_RIG, "PhysRig", components=[{"type": "RawRigRepeater", "_rawRig": ref(TRACKING)}]),
        locomotion_hand(HAND_L, HAND_L_SOLID, "LocomotionHandLeft", RAW_LEFT, "L"),
        locomotion_hand(HAND_R, HAND_R_SOLID, "LocomotionHandRight", RAW_RIGHT, "R"),
        node(SURFACE_POINT, "ClosestSurfacePoint", components=[
            {"type": "ClosestSurfacePointController", "layersToCheck": GROUND_MASK, "raycastRadius": 0.02,
             "offset": 0.01, "handTransform": ref(HAND_R), "rawInputTransform": ref(RAW_RIGHT)}]),
    ])


def limb_targets():
    return [
        node(LEG_TARGETS, "LegTargets", (0.08, 0.17, 0), components=[
            {"type": "LegIKLenghtCorrector", "HandTarget": ref(LEG_HAND), "_shoulderTarget": ref(LEG_SHOULDER),
             "_forearmTarget": ref(LEG_FOREARM)}], children=[
            node(LEG_SHOULDER, "ShoulderTarget"),
            node(LEG_FOREARM, "ForearmTarget", (0, -0.08, 0)),
            node(LEG_HAND, "HandTarget", (0, -0.16, 0.04)),
        ]),
        node(LIMITED, "PawAimLimit", components=[
            {"type": "LimitedFollower", "Target": ref(CAMERA_PIVOT), "_isLimitRotation": True}]),
    ]


def root_components():
    return [
        {"type": "AntiStuckController", "locomotion": ref(BIRD_ID, "Locomotion"), "collisionMask": OBSTACLE_MASK},
        # Not in the body's state list: it would run every step and do nothing.
        {"type": "AntiStuckState"},
        # The air-brake probe looks at no layer: a brake over marked surfaces would stop a flying bird.
        {"type": "PlayerBody", "_sphereCastPoint": ref(BODY_PROBE), "DownPoint": ref(DOWN_POINT),
         "_softLandingMask": GROUND_MASK, "_triggerDetectMask": 1 << LAYER_DEFAULT, "_airBrakeMask": 0,
         "_decorationsMask": 1 << LAYER_DECORATIONS},
        {"type": "PlayerRigidBodyHandler", "_playerBody": ref(BIRD_ID, "PlayerBody")},
        # Its capsule is one of its own; the bird's body capsule is the locomotion's.
        {"type": "BodyTransformation", "_capsuleCollider": ref(BODY_SHAPE, "CapsuleCollider"),
         "_camera": ref(CAMERA_PIVOT), "_cameraRotationY": ref(HEAD)},
        {"type": "PlayerMovementStateMachine"},
        {"type": "PlayerMarker"},
        {"type": "AreaChecker"},
        {"type": "PullUp"},
        {"type": "CameraShaker", "_head": ref(CAMERA_PIVOT)},
        # N on the keyboard or a gamepad's select; the gamepad's sticks move the ghost.
        {"type": "GhostModeController", "locomotion": ref(BIRD_ID, "Locomotion"),
         "_inputActions": "input/GhostControls", "leftThumbstickInput": "Ghost/LeftThumbstick",
         "rightThumbstickInput": "Ghost/RightThumbstick", "ghostModeButtonInput": "Ghost/GhostMode",
         "boostButtonInput": "Ghost/Boost"},
    ]


def paw_components():
    return [
        {"type": "OppositePawLink"},
        # Off: its push and move drag would change how the bird walks whenever the paw touches the street.
        {"type": "MovementLikeIceCube", "enabled": False, "_cameraSpeedometer": ref(BIRD_ID, "Speedometer"),
         "_cameraController": ref(CAMERA_PIVOT), "_pawStatePoser": ref(PAW, "PawStatePoser"),
         "_playerBody": ref(BIRD_ID, "PlayerBody")},
        {"type": "HandControllerEventDetector", "_sphereCastPoint": ref(PAW_START),
         "PawAntiStuck": ref(PAW, "PawAntiStuck"), "_playerBody": ref(BIRD_ID, "PlayerBody"),
         "_eventCollidersDetectMask": 1 << LAYER_DEFAULT},
        {"type": "PresensMarksGenerator", "_surfaceDetector": ref(PAW, "SurfaceDetector"),
         "_pawStatePoser": ref(PAW, "PawStatePoser")},
        {"type": "Climb"},
        {"type": "StepClimb"},
    ]


def children():
    return [
        rig(),
        wing_rig(),
        *limb_targets(),
        # The body transformation's capsule keeps its shape on an inactive object: the body switches every
        # collider under it on, and any capsule reaching below the feet, solid or sensing, would hold the bird
        # in the street or catch the droppings.
        {**node(BODY_SHAPE, "BodyShape", components=[
            {"type": "CapsuleCollider", "isTrigger": True, "radius": 0.2, "height": 0.48, "center": [0, -0.24, 0]}]),
         "active": False},
        node(BODY_PROBE, "BodyProbe", (0, 0.1, 0)),
        node(DOWN_POINT, "DownPoint", components=[{"type": "DownPointFixRotation", "_playerRig": ref(HEAD)}]),
        node(IN_FRONT, "InFrontZone", (0, 0.3, 0.3), components=[
            {"type": "InFrontHandChecker", "_rightPawAntiStuck": ref(PAW, "PawAntiStuck"),
             "_handPhysicsMask": 1 << LAYER_HAND, "_sphereCastPoint": ref(IN_FRONT)}]),
        node(JUMP_DIRECTION, "JumpDirection", components=[
            {"type": "JumpDirectionFollower", "_camera": ref(CAMERA_PIVOT)}]),
    ]


def main():
    doc = scenedata.read(BIRD)
    root = doc["objects"][0]
    root["children"] = scenedata.strip(root["children"], OWN_IDS)
    root["components"] = [c for c in root["components"] if c["type"] not in ROOT_TYPES]
    root["components"] += root_components()
    scenedata.component(root, "Locomotion")["CameraShaker"] = ref(BIRD_ID, "CameraShaker")
    paw = scenedata.find(root["children"], PAW)
    if paw is None:
        sys.exit("add-bird-rig: the bird has no paw; run tools/add-surface-paws first")
    paw["components"] = [c for c in paw["components"] if c["type"] not in PAW_TYPES] + paw_components()
    root["children"] += children()
    scenedata.write(BIRD, doc)


if __name__ == "__main__":
    main()
