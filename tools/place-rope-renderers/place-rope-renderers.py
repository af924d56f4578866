#!/usr/bin/env python3
"""Gives every rope placed in the town (tools/place-ropes) the one renderer that draws it: washing lines a smooth
tube, the chain its links, a cable a skinned mesh whose bones follow it. The skinned cable's mesh depends on its
rope's particle count, so it is written here too, as content/meshes/RopeCable_<rope id>.json: one ring of vertices
per bone, each ring bound wholly to its bone. The link mesh and the materials come from tools/make-rope-parts.

Idempotent: the renderer components are replaced on every run, and the objects it adds (cable bones) carry ids in
RENDERER_IDS and are removed and written again. tools/place-ropes runs it after placing the ropes, which it
replaces whole; run on its own it renews the renderers of the ropes in place. Edits content/ in place in the
scene's own format (json.dumps with indent=1, ending in a newline).

    tools/place-rope-renderers/place-rope-renderers.py [content/scenes/NonVrBlocking_04 Logic.json]
"""
import json
import math
import os
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SCENE = os.path.join(ROOT, "content", "scenes", "NonVrBlocking_04 Logic.json")
RENDERER_TYPES = ("RopeMeshRenderer", "RopeChainRenderer", "RopeSkinnedMeshRenderer", "TubeRenderer",
                  "InstancedMeshRenderer", "SkinnedMeshRenderer")
# Bones of the cables: rope id * 1000 + bone index would collide with other scripts; a block of its own instead,
# 1000 ids per cable in order of the ropes.
RENDERER_IDS = range(88000, 96000)
CABLE_SUBDIVISIONS = 1
CABLE_RING_SIDES = 6


def ref(object_id, component=None):
    r = {"ref": object_id}
    if component:
        r["component"] = component
    return r


def walk(objects):
    for o in objects:
        yield o
        yield from walk(o.get("children", []))


def component(node, type_name):
    return next((c for c in node.get("components", []) if c["type"] == type_name), None)


def strip(objects):
    kept = [o for o in objects if o.get("id") not in RENDERER_IDS]
    for o in kept:
        if "children" in o:
            o["children"] = strip(o["children"])
    return kept


def kind_of(name):
    lowered = name.lower()
    if "chain" in lowered:
        return "chain"
    if "cable" in lowered:
        return "cable"
    return "tube"


def particle_count(rope, scale):
    """As the rope counts them: one segment per 1 / resolution metres of its spawn curve (at least one)."""
    points = rope.get("spawnPoints", [])
    length = sum(math.dist([a[k] * scale[k] for k in range(3)], [b[k] * scale[k] for k in range(3)])
                 for a, b in zip(points, points[1:]))
    resolution = rope.get("simulation", {}).get("resolution", 10.0)
    return max(1, int(math.floor(length * resolution))) + 1


def smoothed_length(points, subdivisions):
    for _ in range(subdivisions):
        points = 2 * points - 1
    return points


def cable_mesh(bones, radius, spacing):
    """A straight cable along +X, one ring per bone. A bone stands with its up axis along the cable (as the
    renderer turns it), so ring j lies in bone j's XZ plane; each bind pose is the inverse of its bone's rest
    pose, column by column."""
    positions, normals, weights, poses, triangles = [], [], [], [], []
    ring = CABLE_RING_SIDES + 1
    # The rest rotation: right = (0, -1, 0), up = (1, 0, 0), forward = (0, 0, 1).
    for j in range(bones):
        x = j * spacing
        for s in range(ring):
            phi = 2 * math.pi * (s % CABLE_RING_SIDES) / CABLE_RING_SIDES
            n = [0.0, -math.cos(phi), math.sin(phi)]
            normals.append([round(v, 6) for v in n])
            positions.append([round(x, 6), round(radius * n[1], 6), round(radius * n[2], 6)])
            weights.append([j, 1.0])
        # Inverse of [R | t] with R's columns right, up, forward: R^T and -R^T t.
        poses.append([0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, round(-x, 6), 0, 1])
    for j in range(bones - 1):
        for s in range(CABLE_RING_SIDES):
            a = j * ring + s
            b, c, d = a + 1, a + ring, a + ring + 1
            for tri in ((a, b, c), (b, d, c)):
                p = [positions[i] for i in tri]
                e1 = [p[1][k] - p[0][k] for k in range(3)]
                e2 = [p[2][k] - p[0][k] for k in range(3)]
                face = [e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]]
                hint = [sum(normals[i][k] for i in tri) for k in range(3)]
                if sum(face[k] * hint[k] for k in range(3)) < 0:
                    tri = (tri[0], tri[2], tri[1])
                triangles.extend(tri)
    return {"positions": positions, "normals": normals, "triangles": triangles, "boneWeights": weights,
            "bindPoses": poses}


def place(scene):
    scene["objects"] = strip(scene["objects"])
    next_block = RENDERER_IDS.start
    placed = []
    for node in walk(scene["objects"]):
        rope = component(node, "Rope")
        if rope is None:
            continue
        node["components"] = [c for c in node["components"] if c["type"] not in RENDERER_TYPES]
        kind = kind_of(node.get("name", ""))
        if kind == "tube":
            node["components"].append({"type": "TubeRenderer", "materials": ["materials/RopeTube"], "sides": 8,
                                       "autoRebuild": False})
            node["components"].append({"type": "RopeMeshRenderer", "subdivisions": 3})
            rope["ropeRenderer"] = ref(node["id"], "RopeMeshRenderer")
        elif kind == "chain":
            node["components"].append({"type": "InstancedMeshRenderer", "materials": ["materials/ChainLink"]})
            node["components"].append({"type": "RopeChainRenderer", "link": "meshes/ChainLink",
                                       "linkMaterial": "materials/ChainLink"})
            rope["ropeRenderer"] = ref(node["id"], "RopeChainRenderer")
        else:
            scale = node.get("transform", {}).get("scale", [1, 1, 1])
            bones = smoothed_length(particle_count(rope, scale), CABLE_SUBDIVISIONS)
            mesh_name = "RopeCable_{}".format(node["id"])
            with open(os.path.join(ROOT, "content", "meshes", mesh_name + ".json"), "w") as f:
                json.dump(cable_mesh(bones, rope.get("radius", 0.05), 0.05), f, separators=(",", ":"))
                f.write("\n")
            first = next_block
            next_block += 1000
            bone_objects = [{"id": first + j, "name": "Bone{}".format(j),
                             "transform": {"rotation": [0, 0, 270] if j == 0 else [0, 0, 0]}} for j in range(bones)]
            node.setdefault("children", []).extend(bone_objects)
            node["components"].append({"type": "SkinnedMeshRenderer", "mesh": "meshes/" + mesh_name,
                                       "materials": ["materials/RopeCable"],
                                       "bones": [ref(first + j, "Transform") for j in range(bones)],
                                       "rootBone": ref(first, "Transform"), "boundsCenter": [0, 0, 0],
                                       "boundsExtents": [6, 6, 6]})
            node["components"].append({"type": "RopeSkinnedMeshRenderer", "subdivisions": CABLE_SUBDIVISIONS,
                                       "skinnedBones": [ref(first + j, "Transform") for j in range(bones)]})
            rope["ropeRenderer"] = ref(node["id"], "RopeSkinnedMeshRenderer")
        placed.append((node.get("name"), kind))
    return placed


def main():
    path = sys.argv[1] if len(sys.argv) > 1 else SCENE
    with open(path) as f:
        scene = json.load(f)
    placed = place(scene)
    with open(path, "w") as f:
        f.write(json.dumps(scene, indent=1) + "\n")
    for name, kind in placed:
        print("{}: {}".format(name, kind))


if __name__ == "__main__":
    main()
