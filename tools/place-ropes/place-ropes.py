#!/usr/bin/env python3
"""Places the town's ropes by the bird's start: a washing line across the street ahead of the bird, from a hook
on the corner house's west wall to a pole on the far pavement; two washing lines and a power cable across the
gap between that house and the one north of it; and a chain hanging from a bracket on the same wall with a crate
on its end, which swings and pulls on it. Each rope pins its ends to hooks with connections (child objects of the
rope, listed as its pre-processors) and leaves its `ropeRenderer` empty for the renderer placed later.
Idempotent: objects it placed before (ids 75000-75499) are replaced, everything else in the scene is left as it
stands.

    tools/place-ropes/place-ropes.py [content/scenes/NonVrBlocking_04 Logic.json]
"""

import json
import subprocess
import sys
from pathlib import Path

FIRST_ID, LAST_ID = 75000, 75499
ROOT = Path(__file__).resolve().parents[2]
SCENE = ROOT / "content" / "scenes" / "NonVrBlocking_04 Logic.json"
PLAYER_LAYER = 7  # the bird's body
# Washing lines and cables meet nothing but the bird: walls they are hung from would only fight their pins.
# As a signed 32-bit mask: every layer but the bird's.
ONLY_THE_BIRD = ~(1 << PLAYER_LAYER)
HOUSE_WEST_WALL = 7.06  # Block_2_1 House_0 (x 7.06..17.94, z -33.66..-21.34, 16 m tall)
GAP_SOUTH, GAP_NORTH = -21.3, -18.1  # between House_0 and House_2 (x 6.33.., z -18.05..-6.95, 12 m tall)


def ours(obj):
    return FIRST_ID <= obj.get("id", -1) <= LAST_ID


def ref(object_id, component=None):
    value = {"ref": object_id}
    if component:
        value["component"] = component
    return value


def mesh(name, scale, material, position=(0, 0, 0), primitive="Cube"):
    return {"name": name, "transform": {"position": list(position), "scale": list(scale)},
            "components": [{"type": "MeshFilter", "primitive": primitive},
                           {"type": "MeshRenderer", "materials": [material]}]}


def hook(object_id, name, position):
    return dict(mesh(name, (0.08, 0.08, 0.08), "materials/MetalGrey", position), id=object_id)


def sag(a, b, depth, points=5):
    # A shallow parabola from a to b, `depth` metres low in the middle: the rope's rest length with some slack.
    out = []
    for i in range(points):
        t = i / (points - 1)
        p = [a[k] + (b[k] - a[k]) * t for k in range(3)]
        p[1] -= depth * 4 * t * (1 - t)
        out.append([round(v, 4) for v in p])
    return out


def rope(object_id, name, start, end, depth, radius, settings, collisions, pins, extra_children=()):
    # The rope's object stands at its first point; spawn points are in its space.
    curve = sag(start, end, depth)
    local = [[round(p[k] - start[k], 4) for k in range(3)] for p in curve]
    children = []
    processors = []
    for i, (pin_id, connection) in enumerate(pins):
        children.append({"id": pin_id, "name": "Connection_%d" % i, "components": [connection]})
        processors.append(ref(pin_id, "RopeConnection"))
    return {
        "id": object_id, "name": name, "transform": {"position": list(start)},
        "components": [{
            "type": "Rope",
            # Filled by the rope renderers: until then the rope simulates and is not drawn.
            "ropeRenderer": None,
            "radius": radius,
            "spawnPoints": local,
            "ropePreProcessors": processors,
            "simulation": settings,
            "collisions": collisions}],
        "children": children + list(extra_children)}


def pin(location, hook_id):
    return {"type": "RopeConnection", "ropeLocation": location, "transformSettings": {"transform": ref(hook_id)}}


def line_collisions(margin):
    # Every particle looks for the bird; the margin keeps the line a little off it, so a bird at flying speed
    # meets the line before it has passed through.
    return {"enabled": True, "stride": 1, "collisionMargin": margin, "ignoreLayers": ONLY_THE_BIRD,
            "selfCollision": False, "friction": 0.5}


def washing_line(object_id, name, start, end, depth):
    return [hook(object_id + 1, name + "_HookA", start), hook(object_id + 2, name + "_HookB", end),
            # A few solver passes more than the default, or a line of many particles hangs like a rubber band.
            rope(object_id, name, start, end, depth, 0.015,
                 {"resolution": 4, "energyLoss": 0.01, "massPerMeter": 0.1, "solverIterations": 6},
                 line_collisions(0.2),
                 [(object_id + 3, pin(0.0, object_id + 1)), (object_id + 4, pin(1.0, object_id + 2))])]


def street_line():
    # Across the street 7 m ahead of the bird's start, from the corner house to a pole on the west pavement.
    base = 75000
    start = [HOUSE_WEST_WALL - 0.04, 3.8, -23.0]
    end = [-4.6, 3.8, -23.0]
    pole = {"id": base + 5, "name": "WashingLinePole", "transform": {"position": [-4.6, 0, -23.0]},
            "components": [{"type": "BoxCollider", "size": [0.12, 3.9, 0.12], "center": [0, 1.95, 0]}],
            "children": [mesh("Mesh", (0.12, 3.9, 0.12), "materials/Wood", (0, 1.95, 0))]}
    return [pole] + washing_line(base, "WashingLine_Street", start, end, 0.35)


def gap_lines():
    out = []
    out += washing_line(75020, "WashingLine_Yard_0", [8.6, 3.0, GAP_SOUTH], [8.6, 3.0, GAP_NORTH], 0.2)
    out += washing_line(75040, "WashingLine_Yard_1", [10.4, 4.6, GAP_SOUTH], [10.4, 4.6, GAP_NORTH], 0.2)
    # A heavier cable up by the roof of the lower house.
    base = 75060
    start = [12.0, 10.5, GAP_SOUTH]
    end = [12.0, 10.5, GAP_NORTH]
    out += [hook(base + 1, "PowerCable_HookA", start), hook(base + 2, "PowerCable_HookB", end),
            rope(base, "PowerCable", start, end, 0.3, 0.025,
                 {"resolution": 5, "energyLoss": 0.005, "massPerMeter": 0.6},
                 line_collisions(0.15),
                 [(base + 3, pin(0.0, base + 1)), (base + 4, pin(1.0, base + 2))])]
    return out


def crate_chain():
    # A bracket out of the corner house's west wall; the chain hangs 2.4 m from it with a crate coupled both ways
    # to its end, so the crate swings on the chain and its weight pulls the chain taut.
    base = 75100
    top = [6.1, 6.2, -26.5]
    bottom = [6.1, 3.8, -26.5]
    bracket = {"id": base + 1, "name": "ChainBracket", "transform": {"position": [6.58, 6.25, -26.5]},
               "components": [{"type": "BoxCollider", "size": [0.96, 0.1, 0.1]}],
               "children": [mesh("Mesh", (0.96, 0.1, 0.1), "materials/MetalGrey")]}
    anchor = {"id": base + 2, "name": "ChainBracket_Hook", "transform": {"position": top}}
    crate = {"id": base + 3, "name": "HangingCrate", "transform": {"position": [bottom[0], bottom[1] - 0.2, bottom[2]]},
             "components": [{"type": "Rigidbody", "mass": 3, "angularDrag": 0.5},
                            {"type": "BoxCollider", "size": [0.4, 0.4, 0.4]}],
             "children": [mesh("Mesh", (0.4, 0.4, 0.4), "materials/Wood")]}
    hang = {"type": "RopeConnection", "ropeLocation": 0.0, "transformSettings": {"transform": ref(base + 2)}}
    # The connection's kind is stored as "connectionType": "type" names the component in scene data.
    couple = {"type": "RopeConnection", "connectionType": "TwoWayCouplingBetweenRigidbodyAndRope", "ropeLocation": 1.0,
              "rigidbodySettings": {"body": ref(base + 3, "Rigidbody"), "stiffness": 0.5, "damping": 0.1},
              "localConnectionPoint": [0, 0.2, 0]}
    chain = rope(base, "CrateChain", top, bottom, 0.0, 0.03,
                 # More passes than a line: the crate's weight would stretch a chain solved twice a sub-step.
                 {"resolution": 10, "energyLoss": 0.004, "massPerMeter": 1.5, "substeps": 6, "solverIterations": 8},
                 {"enabled": True, "stride": 2, "collisionMargin": 0.05, "ignoreLayers": ONLY_THE_BIRD,
                  "selfCollision": False},
                 [(base + 4, hang), (base + 5, couple)])
    return [bracket, anchor, crate, chain]


def group():
    return {"id": 75499, "name": "Ropes", "children": street_line() + gap_lines() + crate_chain()}


def check_ids(obj):
    stack = [obj]
    while stack:
        o = stack.pop()
        stack += o.get("children", [])
        if "id" in o and not ours(o):
            raise SystemExit("%s has id %s outside %s-%s" % (o.get("name"), o["id"], FIRST_ID, LAST_ID))


def place(scene_path):
    scene = json.loads(scene_path.read_text())
    fresh = group()
    check_ids(fresh)
    # Ours stays where it stands in the list, so a rerun changes only what changed.
    replaced = False
    objects = []
    for o in scene["objects"]:
        if ours(o):
            if not replaced:
                objects.append(fresh)
                replaced = True
            continue
        objects.append(o)
    if not replaced:
        objects.append(fresh)
    scene["objects"] = objects
    scene_path.write_text(json.dumps(scene, indent=1) + "\n")
    # The ropes were written anew without their renderers: give each its renderer again.
    renderers = ROOT / "tools" / "place-rope-renderers" / "place-rope-renderers.py"
    subprocess.run([sys.executable, str(renderers), str(scene_path)], check=True)


if __name__ == "__main__":
    place(Path(sys.argv[1]) if len(sys.argv) > 1 else SCENE)
