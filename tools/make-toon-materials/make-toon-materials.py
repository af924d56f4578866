#!/usr/bin/env python3
"""Moves the town's lit materials to the toon shader ("Ultimate Celshadra/Toon"), which reads every property Lit
has (colour, texture and tiling, emission, glow, cull, depth write, blend), so each keeps its values; the fountain
water and the shop glass also turn on the planar reflection they show.

Idempotent: a material already on the toon shader is only brought to the reflection settings again. Materials on
any other shader stay as they are, so Lit remains for what is not moved; re-run after Lit's own materials change.
Run from anywhere; it edits content/materials in place in each file's own format (indent and final newline).
"""

import json
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scenedata"))
from scenedata import CONTENT  # noqa: E402

TOON = "Ultimate Celshadra/Toon"
MATERIALS = os.path.join(CONTENT, "materials")

# How much of the mirror image each reflecting surface shows, 0..1.
REFLECTING = {"Water": 0.45, "Glass": 0.35}


def file_format(text):
    """The indent the file was written with, and whether it ends in a newline."""
    second = text.split("\n", 2)[1] if "\n" in text else ""
    indent = len(second) - len(second.lstrip(" ")) or 1
    return indent, text.endswith("\n")


def convert(name, material):
    if material.get("shader") not in ("Lit", TOON):
        return False
    material["shader"] = TOON
    if name in REFLECTING:
        properties = material.setdefault("properties", {})
        properties["_UseReflections"] = 1
        properties["_Metallic"] = REFLECTING[name]
        keywords = material.setdefault("keywords", [])
        if "CELSHADRA_USE_REFLECTIONS" not in keywords:
            keywords.append("CELSHADRA_USE_REFLECTIONS")
    return True


def main():
    moved = 0
    for file_name in sorted(os.listdir(MATERIALS)):
        if not file_name.endswith(".json"):
            continue
        path = os.path.join(MATERIALS, file_name)
        with open(path, encoding="utf-8") as f:
            text = f.read()
        material = json.loads(text)
        name = file_name[:-len(".json")]
        if not convert(name, material):
            continue
        if name in REFLECTING:
            indent, newline = file_format(text)
            text = json.dumps(material, indent=indent) + ("\n" if newline else "")
        else:
            # Only the shader's name changes: the rest of the file keeps its own layout.
            text = re.sub(r'("shader"\s*:\s*)"Lit"', lambda m: m.group(1) + json.dumps(TOON), text, count=1)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        moved += 1
    print(f"{moved} materials on {TOON}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
