#!/usr/bin/env python3
"""Lays the town's batch groups out as one merged group per block and one for everything flat.

Each block's batch area keeps a single group taking every material of the block that casts a shadow
(houses, roofs, trees, the fountain), drawn white with the elements' base colours baked into the
merged vertex colours. The streets' area takes everything flat that casts none (the lawns, streets,
street lines, sidewalks and water of every block) into one group, watching the block areas as well.
Rerunnable: a town already laid out this way is written back unchanged.

Usage: tools/merge-town-batch-groups/merge-town-batch-groups.py [scene.json]
"""
import json
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCENE = os.path.join(ROOT, "content", "scenes", "NonVrBlocking_04 Logic.json")
FLAT = ["Ground", "Street", "StreetLine", "Sidewalk", "Water"]
MATERIAL = "materials/SceneryBaked"


def find(node, name):
    if node.get("name") == name:
        return node
    for child in node.get("children", []):
        found = find(child, name)
        if found is not None:
            return found
    return None


def component(node, kind):
    for c in node.get("components", []):
        if c["type"] == kind:
            return c
    return None


def group_node(node_id, name, material, accepted, casts):
    renderer = {"type": "MeshRenderer", "materials": [MATERIAL]}
    if not casts:
        renderer["shadowCastingMode"] = 0
        renderer["receiveShadows"] = True
    return {
        "id": node_id,
        "name": name,
        "components": [
            {"type": "MeshFilter"},
            renderer,
            {"type": "DefaultBatchGroup", "GroupMaterial": material, "acceptedMaterials": accepted,
             "bakeBaseColor": True},
        ],
    }


def merge(scene):
    batching = None
    for root in scene["objects"]:
        batching = find(root, "TownBatching")
        if batching is not None:
            break
    if batching is None:
        raise SystemExit("no TownBatching object in the scene")
    streets = find(batching, "StreetsBatching")
    block_areas = []
    for area in batching["children"]:
        name = area["name"]
        if not (name.startswith("Block_") and name.endswith("Batching")):
            continue
        block = name[: -len("Batching")]
        watched = component(area, "BatchArea")["_distanceCheckArea"]
        block_areas.append(watched)
        groups = [c for c in area["children"] if component(c, "DefaultBatchGroup") is not None]
        casting = []
        for g in groups:
            material = component(g, "DefaultBatchGroup")["GroupMaterial"]
            accepted = component(g, "DefaultBatchGroup").get("acceptedMaterials", [])
            for m in [material] + accepted:
                if m not in FLAT and m not in casting:
                    casting.append(m)
        if not groups:
            continue
        keep = [c for c in area["children"] if component(c, "DefaultBatchGroup") is None]
        if casting:
            first = groups[0]["id"]
            keep.append(group_node(first, "BatchGroup_" + block, casting[0], casting[1:], True))
        area["children"] = keep
    # The flat group: the streets' own groups folded into one that also takes every block's flat parts.
    groups = [c for c in streets["children"] if component(c, "DefaultBatchGroup") is not None]
    keep = [c for c in streets["children"] if component(c, "DefaultBatchGroup") is None]
    keep.append(group_node(groups[0]["id"], "BatchGroup_Flat", FLAT[0], FLAT[1:], False))
    streets["children"] = keep
    area = component(streets, "BatchArea")
    watched = area["_distanceCheckAreas"]
    for ref in block_areas:
        if ref not in watched:
            watched.append(ref)


def main():
    path = sys.argv[1] if len(sys.argv) > 1 else SCENE
    with open(path) as f:
        scene = json.load(f)
    merge(scene)
    with open(path, "w") as f:
        f.write(json.dumps(scene, indent=1) + "\n")


if __name__ == "__main__":
    main()
