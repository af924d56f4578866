#!/usr/bin/env python3
"""Dresses the humanoid actor templates in generated skins: four skin renderers under the head, one per
distance band, and the ActorSkinModule that shows the band's one; the police templates draw from the
police set. Puts the ActorSkinSetuper with the town's palettes in the town's scene. Idempotent; writes the
files the way the content is written (json.dumps, indent=1).
Usage: tools/add-voices/add-skins.py   (from the repository root)"""
import glob
import json

RENDERER_IDS = [28100, 28101, 28102, 28103]
SETUPER_ID = 29500
SKIN_COLORS = [[0.96, 0.82, 0.7, 1], [0.93, 0.76, 0.62, 1], [0.84, 0.64, 0.5, 1], [0.72, 0.52, 0.38, 1],
               [0.55, 0.38, 0.27, 1], [0.4, 0.27, 0.19, 1]]
HAIR_COLORS = [[0.1, 0.07, 0.05, 1], [0.3, 0.18, 0.09, 1], [0.55, 0.36, 0.18, 1], [0.85, 0.7, 0.42, 1],
               [0.62, 0.22, 0.1, 1], [0.6, 0.6, 0.6, 1]]
EYE_COLORS = [[0.35, 0.22, 0.12, 1], [0.2, 0.4, 0.65, 1], [0.3, 0.5, 0.3, 1], [0.45, 0.4, 0.3, 1]]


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


def add_skin(path):
    text = open(path).read()
    doc = json.loads(text)
    root = doc["objects"][0]
    if "Actor" not in types(root) or "BodyReferencesModule" not in types(root) or "ActorSkinModule" in types(root):
        return False
    head = find(root, lambda o: o.get("name") == "head")
    culling = find(root, lambda o: "ColorCullingOcclude" in types(o))
    if head is None or culling is None:
        return False
    for band, rid in enumerate(RENDERER_IDS):
        head.setdefault("children", []).append({
            "id": rid, "name": "skin_LOD%d" % band,
            "components": [{"type": "SkinnedMeshRenderer", "enabled": False, "materials": ["materials/ActorHair"],
                            "shadowCastingMode": 0}]})
    police = "Police" in path or "Cop" in path
    root["components"].append({
        "type": "ActorSkinModule", "_skinType": 1 if police else 0,
        "_cullingGroupElement": {"ref": culling["id"], "component": "ColorCullingOcclude"},
        "_lodRenderers": [{"ref": rid, "component": "SkinnedMeshRenderer"} for rid in RENDERER_IDS]})
    write(path, text, doc)
    return True


def add_setuper(path):
    text = open(path).read()
    doc = json.loads(text)
    if find({"children": doc["objects"]}, lambda o: "ActorSkinSetuper" in types(o)) is not None:
        return False
    doc["objects"].append({"id": SETUPER_ID, "name": "ActorSkinSetuper", "components": [{
        "type": "ActorSkinSetuper", "_uniqueRegularSkins": 20, "_uniquePoliceSkins": 5,
        "_regularSkins": "skins/Regular", "_policeSkins": "skins/Police",
        "_skinColors": SKIN_COLORS, "_hairColors": HAIR_COLORS, "_eyeColors": EYE_COLORS}]})
    write(path, text, doc)
    return True


if __name__ == "__main__":
    for template in sorted(glob.glob("content/templates/*.json")):
        if add_skin(template):
            print("skin:", template)
    if add_setuper("content/scenes/NonVrBlocking_04 Logic.json"):
        print("setuper: NonVrBlocking_04 Logic")
