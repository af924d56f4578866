#!/usr/bin/env python3
"""Merges each person's parts into one skinned mesh per distance band: puts a SkinsBatcher on every actor
template with a skin (ActorSkinModule), and under its Model one object per band ("Merged_LOD0".."3") with
an empty SkinnedMeshRenderer wearing materials/PeopleMerged and a FlexmeshRenderer that the batcher
initialises after the merge. Band n's level lists skin_LODn, the rigid parts shown at every band and, for
band 0 only, the face and the parts far people drop (the imposter's hidden renderers: eyes, teeth). Parts
whose material a vertex colour cannot carry (the hair's Hair shader with its mask, the x-ray skeleton)
stay out and keep their own renderers, as does what a person holds (guns, hand sockets and their props). Also writes materials/PeopleMerged (white: the parts' colours are
baked into the merged vertices).

Idempotent: the batcher and the merged objects are removed and written again; rigid parts without an id
get one from 31710 up, kept on later runs. Run after tools/make-humanoid/make-humanoid.py and the scripts
that dress the templates (tools/add-voices/add-skins.py, tools/add-actor-effects):
    tools/make-humanoid/add-skins-batcher.py   (from the repository root)
"""

import glob
import json
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
MERGED_IDS = [31700, 31701, 31702, 31703]
FIRST_PART_ID = 31710
CARRIED_SHADERS = {"Lit", "Ultimate Celshadra/Toon"}
# Parts of the model that are not the person's own: what it holds (guns, sockets and what sits in them),
# which can leave the hand, fire or move on their own.
RENDER_TYPES = {"MeshFilter", "MeshRenderer", "SkinnedMeshRenderer", "ActorPaintable"}
MERGED_MATERIAL = "materials/PeopleMerged"


def types(obj):
    return [c["type"] for c in obj.get("components", [])]


def component(obj, kind):
    return next((c for c in obj.get("components", []) if c["type"] == kind), None)


def walk(obj):
    yield obj
    for child in obj.get("children", []):
        yield from walk(child)


def carried(material_path):
    """Whether a vertex colour can carry the look of the material (its base colour, no texture)."""
    path = os.path.join(ROOT, "content", material_path + ".json")
    if not os.path.exists(path):
        return False
    material = json.load(open(path))
    return material.get("shader") in CARRIED_SHADERS and "_BaseMap" not in material.get("properties", {})


def held(obj, bones):
    """A subtree the person holds rather than is: it carries behaviour of its own somewhere below."""
    if obj.get("name") in bones:
        return False
    return any(c["type"] not in RENDER_TYPES for o in walk(obj) for c in o.get("components", []))


def own_parts(obj, bones):
    """The model's objects, leaving out what the person holds."""
    yield obj
    for child in obj.get("children", []):
        if not held(child, bones):
            yield from own_parts(child, bones)


def ref(object_id, kind):
    return {"ref": object_id, "component": kind}


def place(doc):
    root = doc["objects"][0]
    skin = component(root, "ActorSkinModule")
    if skin is None or "Actor" not in types(root):
        return False
    # Earlier runs.
    root["components"] = [c for c in root["components"] if c["type"] != "SkinsBatcher"]
    model = next((o for o in root.get("children", []) if o.get("name") == "Model"), None)
    if model is None:
        return False
    model["children"] = [c for c in model.get("children", []) if c.get("id") not in MERGED_IDS]
    hips = next((o for o in walk(model) if o.get("name") == "hips"), None)
    bands = [r["ref"] for r in skin.get("_lodRenderers", [])]
    if hips is None or len(bands) != 4:
        return False
    refs = component(root, "BodyReferencesModule") or {}
    faces = [r["ref"] for r in refs.get("_skinRenderers", [])]
    imposter = component(root, "ImposterModule") or {}
    near_only = {r["ref"] for r in imposter.get("_farHiddenRenderers", [])} | set(faces)

    animator = component(root, "Animator") or {}
    bones = {path.split("/")[-1] for path in animator.get("humanBones", {}).values()}
    used = {o["id"] for o in walk(root) if "id" in o}
    next_id = FIRST_PART_ID
    rigid, near = [], []
    for obj in own_parts(model, bones):
        renderer = component(obj, "MeshRenderer")
        if renderer is None or obj.get("active") is False:
            continue
        if not all(carried(m) for m in renderer.get("materials", [])):
            continue
        if "id" not in obj:
            while next_id in used:
                next_id += 1
            obj["id"] = next_id
            used.add(next_id)
        (near if obj["id"] in near_only else rigid).append(ref(obj["id"], "MeshRenderer"))
    face_refs = [ref(f, "SkinnedMeshRenderer") for f in faces]

    levels = []
    for band, body in enumerate(bands):
        parts = [ref(body, "SkinnedMeshRenderer")] + (face_refs + near if band == 0 else []) + rigid
        levels.append({"renderers": parts})
    for band, merged_id in enumerate(MERGED_IDS):
        model["children"].append({
            "id": merged_id, "name": "Merged_LOD%d" % band,
            "components": [
                {"type": "SkinnedMeshRenderer", "enabled": False, "materials": [MERGED_MATERIAL]},
                {"type": "FlexmeshRenderer", "enabled": False, "autoInitialize": False}]})
    root["components"].append({
        "type": "SkinsBatcher", "levels": levels, "rootBone": ref(hips["id"], "Transform"),
        "batchedSkinnedMeshes": [ref(i, "SkinnedMeshRenderer") for i in MERGED_IDS],
        "delay": 2.0, "delayBetweenBatching": 1.0})
    return True


def main():
    material = {"shader": "Ultimate Celshadra/Toon", "properties": {"_BaseColor": [1, 1, 1, 1]},
                "enableInstancing": True}
    with open(os.path.join(ROOT, "content", MERGED_MATERIAL + ".json"), "w") as out:
        out.write(json.dumps(material, indent=1) + "\n")
    for path in sorted(glob.glob(os.path.join(ROOT, "content", "templates", "*.json"))):
        text = open(path).read()
        doc = json.loads(text)
        if not doc.get("objects") or not place(doc):
            continue
        with open(path, "w") as out:
            out.write(json.dumps(doc, indent=1) + ("\n" if text.endswith("\n") else ""))
        print("skins batcher:", os.path.relpath(path, ROOT))
    return 0


if __name__ == "__main__":
    sys.exit(main())
