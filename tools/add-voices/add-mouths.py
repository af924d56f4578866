#!/usr/bin/env python3
"""Gives every humanoid actor template a mouth: a jaw bone under the head with a chin that opens while
the actor speaks, the MouthOpener and ProximityModule on the actor, and the voice-line installer in the
town's scene. Idempotent; writes the files the way the content is written (json.dumps, indent=1).
Usage: tools/add-voices/add-mouths.py   (from the repository root)"""
import glob
import json

JAW_ID, CHIN_ID = 27000, 27001
CURVE = [[0, 0, 0, 0], [0.08, 1, 0, 0], [0.16, 0.25, 0, 0], [0.27, 0.85, 0, 0], [0.37, 0.1, 0, 0],
         [0.5, 0.7, 0, 0], [0.62, 0, 0, 0]]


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


def add_mouth(path, default_voice):
    text = open(path).read()
    doc = json.loads(text)
    root = doc["objects"][0]
    if "Actor" not in types(root) or "MouthOpener" in types(root):
        return False
    head = find(root, lambda o: o.get("name") == "head")
    culling = find(root, lambda o: "ColorCullingOcclude" in types(o))
    if head is None or culling is None:
        return False
    head.setdefault("children", []).append({
        "id": JAW_ID, "name": "jaw", "transform": {"position": [0, 0.05, 0.09]},
        "children": [{"id": CHIN_ID, "name": "chin", "transform": {"position": [0, -0.015, 0.025],
                                                                   "scale": [0.09, 0.03, 0.05]},
                      "components": [{"type": "MeshFilter", "primitive": "Sphere"},
                                     {"type": "MeshRenderer", "materials": ["materials/ActorSkinA"]}]}]})
    root["components"].append({"type": "MouthOpener", "_jawAngleDefault": 0, "smoothingSpeed": 10,
                               "voice": default_voice,
                               "jawBoneArmature": {"ref": JAW_ID, "component": "Transform"},
                               "jawWobbleCurve": CURVE})
    root["components"].append({"type": "ProximityModule",
                               "colorCullingOcclude": {"ref": culling["id"], "component": "ColorCullingOcclude"}})
    out = json.dumps(doc, indent=1)
    open(path, "w").write(out + ("\n" if text.endswith("\n") else ""))
    return True


def add_installer(path):
    text = open(path).read()
    doc = json.loads(text)
    context = find({"children": doc["objects"]}, lambda o: "SceneContext" in types(o))
    scene_context = next(c for c in context["components"] if c["type"] == "SceneContext")
    if any(r.get("component") == "VoicelineInstaller" for r in scene_context["installers"]):
        return False
    holder_id = scene_context["installers"][0]["ref"]
    holder = find({"children": doc["objects"]}, lambda o: o.get("id") == holder_id)
    holder["components"].append({"type": "VoicelineInstaller",
                                 "_actorVoicelineManager": "templates/ActorVoicelineManager"})
    scene_context["installers"].append({"ref": holder_id, "component": "VoicelineInstaller"})
    out = json.dumps(doc, indent=1)
    open(path, "w").write(out + ("\n" if text.endswith("\n") else ""))
    return True


if __name__ == "__main__":
    for template in sorted(glob.glob("content/templates/*.json")):
        if add_mouth(template, "v-girl-ada"):
            print("mouth:", template)
    if add_installer("content/scenes/NonVrBlocking_04 Logic.json"):
        print("installer: NonVrBlocking_04 Logic")
