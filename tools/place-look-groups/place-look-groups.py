#!/usr/bin/env python3
"""Places the town's probe-lit and breakable batch groups, its light probes and its performance configurator.

- TownLightProbes: the scene's probe set (content/lighting/TownLightProbes.json, from tools/bake-light-probes).
- A row of flower beds along the covered market, half under its awning: illuminated batch elements merged by one
  illuminated group in their own batch area, each bed lit by the probe sample at its place.
- The intact breakable props (the benches, the crate and the shop window): every renderer of their "Whole" part
  becomes a breakable batch element, merged by one breakable group per material; a break drops the prop from it.
- The runtime performance configurator with its height and wanted markers.
Every object of this script has an id in 105000-107499, and the script strips that range (and the breakable
elements it added) first, so rerunning it leaves the scene as one run does.

Usage: tools/place-look-groups/place-look-groups.py [scene.json]
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scenedata"))
import scenedata  # noqa: E402

IDS = range(105000, 107500)
BREAKABLES_ROOT = 44001
BED_X = [-17.0, -15.0, -13.0, -11.0, -9.0, -7.0]
BED_Z = -38.2
LOW, MEDIUM, HIGH, ANY = 1, 2, 4, 7
LOW_RENDER_SCALE, HIGH_GPU_LOAD = 1, 2


def configurator():
    # Weaker devices draw fewer pixels high over the town (where the whole of it is in view), and the weakest
    # also draw lighter shadows there and while the wanted level stays calm.
    return {
        "id": 105002,
        "name": "RuntimePerformanceConfigurator",
        "components": [
            {
                "type": "RuntimePerformanceConfigurator",
                "restrictionsApplyCooldown": 5,
                "maxHeight": 10,
                "useAggressiveGPUSettingsByDefault": True,
                "minimalRenderScale": 0.8,
                "markers": [
                    {
                        "kind": "Height",
                        "restrictionPairs": [
                            {"PowerLevel": LOW | MEDIUM, "Restrictions": LOW_RENDER_SCALE},
                            {"PowerLevel": LOW, "Restrictions": HIGH_GPU_LOAD},
                        ],
                    },
                    {"kind": "Wanted", "restrictionPairs": [{"PowerLevel": LOW, "Restrictions": HIGH_GPU_LOAD}]},
                ],
            }
        ],
    }


def probe_lit():
    beds = []
    for i, x in enumerate(BED_X):
        beds.append(
            {
                "id": 105100 + i,
                "name": f"FlowerBed_{i}",
                "layer": 0,
                "transform": {"position": [x, 0.15, BED_Z], "scale": [1.4, 0.3, 0.7]},
                "components": [
                    {"type": "MeshFilter", "primitive": "Cube"},
                    {"type": "MeshRenderer", "materials": ["materials/FlowerBed"]},
                    {"type": "IlluminatedBatchElement", "GroupMaterial": "ProbeLit"},
                    {"type": "DistanceCheckAgent", "agentType": "None"},
                ],
            }
        )
    return {
        "id": 105010,
        "name": "ProbeLitBatching",
        "components": [
            {"type": "BatchArea", "_distanceCheckArea": scenedata.ref(105011, "DistanceCheckArea")}
        ],
        "children": [
            {
                "id": 105011,
                "name": "ProbeLitArea",
                "transform": {"position": [-12.0, 1.0, BED_Z], "scale": [14.0, 4.0, 3.0]},
                "components": [{"type": "DistanceCheckArea", "AreaFormType": "Box"}],
            },
            {
                "id": 105012,
                "name": "BatchGroup_ProbeLit",
                "components": [
                    {"type": "MeshFilter"},
                    {"type": "MeshRenderer", "materials": ["materials/FlowerBed"]},
                    {"type": "IlluminatedBatchGroup", "GroupMaterial": "ProbeLit"},
                ],
            },
            {"id": 105013, "name": "FlowerBeds", "children": beds},
        ],
    }


def breakable_groups(objects):
    """Adds an element to every renderer of each breakable's Whole and returns the groups listing them."""
    root = scenedata.find(objects, BREAKABLES_ROOT)
    by_material = {}
    for prop in root.get("children", []):
        if scenedata.component(prop, "Breakable") is None:
            continue
        whole = next((c for c in prop.get("children", []) if c.get("name") == "Whole"), None)
        if whole is None:
            continue
        for node in scenedata.walk([whole]):
            renderer = scenedata.component(node, "MeshRenderer")
            if renderer is None:
                continue
            node["components"].append({"type": "BreakableBatchElement", "GroupMaterial": "Props"})
            by_material.setdefault(renderer["materials"][0], []).append(node["id"])
    groups = []
    for i, (material, ids) in enumerate(sorted(by_material.items())):
        groups.append(
            {
                "id": 105201 + i,
                "name": "BreakableGroup_" + material.split("/")[-1],
                "components": [
                    {"type": "MeshFilter"},
                    {"type": "MeshRenderer", "materials": [material]},
                    {
                        "type": "BreakableBatchGroup",
                        "BatchElements": [scenedata.ref(n, "BreakableBatchElement") for n in ids],
                        "GroupMaterial": "Props",
                    },
                ],
            }
        )
    return {"id": 105200, "name": "BreakablesBatching", "children": groups}


def main():
    path = sys.argv[1] if len(sys.argv) > 1 else scenedata.TOWN_SCENE
    scene = scenedata.read(path)
    objects = scenedata.strip(scene["objects"], set(IDS))
    for node in scenedata.walk(objects):
        if "components" in node:
            node["components"] = [c for c in node["components"] if c["type"] != "BreakableBatchElement"]
    look = {
        "id": 105000,
        "name": "TownLook",
        "children": [
            {
                "id": 105001,
                "name": "TownLightProbes",
                "components": [{"type": "LightProbeVolume", "probes": "lighting/TownLightProbes"}],
            },
            configurator(),
            probe_lit(),
            breakable_groups(objects),
        ],
    }
    objects.append(look)
    scene["objects"] = objects
    scenedata.write(path, scene)


if __name__ == "__main__":
    main()
