#!/usr/bin/env python3
"""Places the body rig's town objects in the open ground west of the square (-20, 0): a force volume that
pushes the bodies inside it out, with a crate beside it to shove in, and a level-design grid laid around
it, whose points inside the volume are dropped and whose points on the street are marked; the grid's nodes
are laid by tools/populate-grid. Idempotent: strips the town ids 125000-129999 first.
Usage: tools/place-body-rig/place-body-rig.py   (from anywhere; runs after the other placement scripts)"""
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "scenedata"))
import scenedata  # noqa: E402

OWN_IDS = set(range(125000, 130000))
VOLUME, CRATE, GRID = 125000, 125001, 125200  # the grid's nodes take the ids after its own
LAYER_GROUND = 6
CENTRE = [-20.0, 0.0, 0.0]


def volume():
    return {"id": VOLUME, "name": "BodyForceVolume", "transform": {"position": [CENTRE[0], 0.75, CENTRE[2]]},
            "components": [{"type": "BoxCollider", "size": [3, 1.5, 3], "isTrigger": True},
                           {"type": "BodyForceTrigger"}],
            "children": [{"name": "Floor", "transform": {"position": [0, -0.74, 0], "scale": [3, 0.02, 3]},
                          "components": [{"type": "MeshFilter", "primitive": "Cube"},
                                         {"type": "MeshRenderer", "materials": ["materials/BirdGold"]}]}]}


def crate():
    return {"id": CRATE, "name": "ForceVolumeCrate", "layer": 9,
            "transform": {"position": [CENTRE[0] + 2.5, 0.3, CENTRE[2]]},
            "components": [{"type": "Rigidbody", "mass": 2, "angularDrag": 0.5},
                           {"type": "BoxCollider", "size": [0.6, 0.6, 0.6]}],
            "children": [{"name": "Mesh", "layer": 9, "transform": {"scale": [0.6, 0.6, 0.6]},
                          "components": [{"type": "MeshFilter", "primitive": "Cube"},
                                         {"type": "MeshRenderer", "materials": ["materials/MetalGrey"]}]}]}


def grid():
    # 4 x 2 x 4 points 2 m apart from 3 m west and south of the volume: the lower layer touches the street,
    # one point falls inside the volume.
    return {"id": GRID, "name": "NodeGrid", "transform": {"position": [CENTRE[0] - 3, 0.5, CENTRE[2] - 3]},
            "components": [{"type": "PopulateTransforms", "xResolution": 4, "yResolution": 2, "zResolution": 4,
                            "gridSize": 2, "_voxelSize": 1, "_layerMask": 1 << LAYER_GROUND,
                            "_blockers": [scenedata.ref(VOLUME, "BoxCollider")]}]}


def main():
    doc = scenedata.read(scenedata.TOWN_SCENE)
    doc["objects"] = scenedata.strip(doc["objects"], OWN_IDS) + [volume(), crate(), grid()]
    scenedata.write(scenedata.TOWN_SCENE, doc)
    subprocess.run([sys.executable, os.path.join(HERE, "..", "populate-grid", "populate-grid.py"),
                    scenedata.TOWN_SCENE], check=True)


if __name__ == "__main__":
    main()
