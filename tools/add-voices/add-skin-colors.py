#!/usr/bin/env python3
"""Puts the skin-colour module on every humanoid actor template, with the town's palette of skin tones;
it tints only the skin material slots of the actor's renderers. Idempotent; writes the files the way the
content is written (json.dumps, indent=1).
Usage: tools/add-voices/add-skin-colors.py   (from the repository root)"""
import glob
import json

PALETTE = [[0.96, 0.82, 0.7, 1], [0.93, 0.76, 0.62, 1], [0.84, 0.64, 0.5, 1], [0.72, 0.52, 0.38, 1],
           [0.55, 0.38, 0.27, 1], [0.4, 0.27, 0.19, 1]]

for path in sorted(glob.glob("content/templates/*.json")):
    text = open(path).read()
    doc = json.loads(text)
    root = doc["objects"][0]
    types = [c["type"] for c in root.get("components", [])]
    if "Actor" not in types or "BodyReferencesModule" not in types or "SkinColorModule" in types:
        continue
    root["components"].append({"type": "SkinColorModule", "_colorFieldName": "_BaseColor", "_colors": PALETTE,
                               "_skinMaterialNames": ["ActorSkinA", "ActorSkinB", "ActorSkinC"]})
    open(path, "w").write(json.dumps(doc, indent=1) + ("\n" if text.endswith("\n") else ""))
    print("skin colours:", path)
