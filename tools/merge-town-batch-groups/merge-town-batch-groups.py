#!/usr/bin/env python3
"""Lays the town's batch groups out as one merged group per block and one for everything flat.

Each block's batch area keeps a single group taking every material of the block that casts a shadow
(houses, roofs, trees, the fountain), drawn white with the elements' base colours baked into the
merged vertex colours. The streets' area takes everything flat that casts none (the lawns, streets,
street lines, sidewalks and water of every block) into one group, watching the block areas as well.
Blocks listed together in SHARED share the first one's group, its area watching all of theirs: the
blocks along the middle street (the colour culling hides most of their houses one by one, so each
holds a few) and the first square, whose still props (PROPS: the stair block, the hedge, the stands'
counters, and the display models the stands make from TEMPLATES) join the block beside it. Each prop
becomes a batch element of its own material.
Rerunnable: a town already laid out this way is written back unchanged.

Usage: tools/merge-town-batch-groups/merge-town-batch-groups.py [scene.json]
"""
import glob
import json
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCENE = os.path.join(ROOT, "content", "scenes", "NonVrBlocking_04 Logic.json")
FLAT = ["Ground", "Street", "StreetLine", "Sidewalk", "Water"]
MATERIAL = "materials/SceneryBaked"
SHARED = [["Block_0_2", "Block_1_2", "Block_2_2", "Block_3_2"], ["Block_2_1", "Block_1_1"]]
# Paths of still props from a root object; "*" stands for every child.
PROPS = ["StairBlock/Steps", "Hedge", "WeaponStands/*/Counter"]
# Templates made at run time inside a block, by the block: the weapon stands' display models.
TEMPLATES = {"Block_1_1": os.path.join(ROOT, "content", "templates", "weapons", "*Display.json")}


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


def props(scene):
    """The prop objects PROPS names, with their world positions (their parents turn nothing that moves them)."""
    found = []

    def walk(node, parts, offset):
        pos = node.get("transform", {}).get("position", [0, 0, 0])
        here = [offset[k] + pos[k] for k in range(3)]
        if not parts:
            found.append((node, here))
            return
        for child in node.get("children", []):
            if parts[0] in ("*", child["name"]):
                walk(child, parts[1:], here)

    for path in PROPS:
        first, *rest = path.split("/")
        for root in scene["objects"]:
            if root["name"] == first:
                walk(root, rest, [0, 0, 0])
    return found


def make_element(node):
    """The prop's own material becomes its group material; its agent is on it."""
    renderer = component(node, "MeshRenderer")
    material = renderer["materials"][0].split("/")[-1]
    if component(node, "DefaultBatchElement") is None:
        node["components"].append({"type": "DefaultBatchElement", "GroupMaterial": material})
    if component(node, "DistanceCheckAgent") is None:
        node["components"].append({"type": "DistanceCheckAgent", "agentType": "None"})
    return material


def template_props(block):
    """Makes every renderer of the block's templates a batch element; returns their materials."""
    materials = []
    for path in sorted(glob.glob(TEMPLATES.get(block, ""))):
        with open(path) as f:
            text = f.read()
        template = json.loads(text)

        def walk(node):
            if component(node, "MeshRenderer") is not None:
                material = make_element(node)
                if material not in materials:
                    materials.append(material)
            for child in node.get("children", []):
                walk(child)

        for root in template["objects"]:
            walk(root)
        with open(path, "w") as f:
            f.write(json.dumps(template, indent=1) + ("\n" if text.endswith("\n") else ""))
    return materials


def inside(position, area):
    t = area.get("transform", {})
    centre = t.get("position", [0, 0, 0])
    size = t.get("scale", [1, 1, 1])
    return all(abs(position[k] - centre[k]) <= size[k] / 2 for k in range(3))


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
    blocks = {}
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
        box = next(c for c in area["children"] if c.get("id") == watched["ref"])
        blocks[block] = {"area": area, "watched": watched, "groups": groups, "casting": casting, "box": box}
    for node, position in props(scene):
        material = make_element(node)
        for entry in blocks.values():
            if inside(position, entry["box"]) and material not in entry["casting"]:
                entry["casting"].append(material)
    for block, entry in blocks.items():
        entry["casting"] += [m for m in template_props(block) if m not in entry["casting"]]
    heads = {}
    for shared in SHARED:
        for block in shared[1:]:
            heads[block] = shared[0]
    for block, entry in blocks.items():
        if block in heads:
            continue
        sharing = next((s for s in SHARED if s[0] == block), [block])
        casting = []
        groups = []
        for b in sharing:
            groups += blocks[b]["groups"]
            casting += [m for m in blocks[b]["casting"] if m not in casting]
        if len(sharing) > 1:
            area = component(entry["area"], "BatchArea")
            area["useMultipleAreas"] = True
            area["_distanceCheckAreas"] = [blocks[b]["watched"] for b in sharing]
        for b in sharing:
            node = blocks[b]["area"]
            node["children"] = [c for c in node["children"] if component(c, "DefaultBatchGroup") is None]
        if groups and casting:
            entry["area"]["children"].append(
                group_node(groups[0]["id"], "BatchGroup_" + "_".join(sharing) if len(sharing) > 1 else "BatchGroup_" + block,
                           casting[0], casting[1:], True))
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
