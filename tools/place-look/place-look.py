#!/usr/bin/env python3
"""Places the town's look: the planar reflections of the fountain water, the shop window and the hub's pond, and the animated
billboard that plays an AVIF sequence.

Idempotent: every object it writes carries an id in LOOK_IDS and is removed and written again on each run. Run
from anywhere, after the other placement scripts; it edits the town scene in place in the file's own format.
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scenedata"))
from scenedata import TOWN_SCENE, find, read, ref, strip, walk, write  # noqa: E402

LOOK_IDS = range(107500, 110000)

FOUNTAIN_WATER_ID = 95
SHOP_WINDOW_ID = 44400
SHOP_WINDOW_PANE_ID = 44403

FOUNTAIN_REFLECTION_ID = 107500
WINDOW_REFLECTION_ID = 107510
WINDOW_MIRROR_PLANE_ID = 107511
BILLBOARD_ID = 107600
POND_REFLECTION_ID = 107520
POND_WATER_ID = 100501  # placed by tools/place-hub-props


def fountain_reflection(objects):
    """The water's top is 0.02 above its centre (a cylinder 0.04 high). The town's fountains all stand at one
    height, so one mirror serves every fountain's water; each water takes the mirror's own texture, since the
    global one is left by whichever mirror rendered last, and the mirror renders while any of them is in view."""
    waters = [o["id"] for o in walk(objects) if o.get("name") == "FountainWater" and "id" in o]
    position = world_position(objects, FOUNTAIN_WATER_ID) or [0, 0.82, 0]
    return {"id": FOUNTAIN_REFLECTION_ID, "name": "FountainReflection",
            "transform": {"position": [position[0], position[1] + 0.02, position[2]]},
            "components": [{"type": "PlanarReflectionsCamera", "target": ref(FOUNTAIN_WATER_ID),
                            "m_planeOffset": 0.02,
                            "receivers": [ref(water, "MeshRenderer") for water in waters]}]}


def window_reflection(objects):
    """A vertical mirror on the pane's street side: the plane faces along its object's up axis, so the plane
    object is turned to point that axis out of the shop (+z). The pane takes this reflection's own texture, so
    the fountain's stays on the water."""
    window = find(objects, SHOP_WINDOW_ID)
    if window is None:
        return []
    position = window["transform"]["position"]
    return [{"id": WINDOW_MIRROR_PLANE_ID, "name": "ShopWindowMirrorPlane",
             "transform": {"position": [position[0], position[1], position[2] + 0.011], "rotation": [90, 0, 0]}},
            {"id": WINDOW_REFLECTION_ID, "name": "ShopWindowReflection",
             "transform": {"position": position},
             "components": [{"type": "PlanarReflectionsCamera", "target": ref(WINDOW_MIRROR_PLANE_ID),
                             "receivers": [ref(SHOP_WINDOW_PANE_ID, "MeshRenderer")]}]}]


def world_position(objects, object_id):
    """Where an object stands in the world, from the positions of its parents (they are not rotated)."""
    def search(nodes, offset):
        for node in nodes:
            position = node.get("transform", {}).get("position", [0, 0, 0])
            here = [offset[i] + position[i] for i in range(3)]
            if node.get("id") == object_id:
                return here
            found = search(node.get("children", []), here)
            if found is not None:
                return found
        return None
    return search(objects, [0, 0, 0])


def pond_reflection(objects):
    """The hub's pond reflects into a texture of its own, so the fountain's stays on the fountain. The water is a
    cylinder 0.05 high, its top 0.025 above its centre."""
    position = world_position(objects, POND_WATER_ID)
    if position is None:
        return []
    return [{"id": POND_REFLECTION_ID, "name": "PondReflection", "transform": {"position": position},
             "components": [{"type": "PlanarReflectionsCamera", "target": ref(POND_WATER_ID),
                             "m_planeOffset": 0.025, "receivers": [ref(POND_WATER_ID, "MeshRenderer")]}]}]


def billboard():
    """A board on two posts at the plaza's corner, turned to face the fountain, playing the town's sequence on
    its face. No colliders: it stands above the pavement where the walkers pass."""
    post = {"components": [{"type": "MeshFilter", "primitive": "Cube"},
                           {"type": "MeshRenderer", "materials": ["materials/MetalGrey"]}]}
    return {"id": BILLBOARD_ID, "name": "TownBillboard",
            "transform": {"position": [7.5, 0, 7.5], "rotation": [0, 45, 0]},
            "children": [
                dict(post, id=BILLBOARD_ID + 1, name="PostLeft",
                     transform={"position": [-1.7, 2, 0], "scale": [0.15, 4, 0.15]}),
                dict(post, id=BILLBOARD_ID + 2, name="PostRight",
                     transform={"position": [1.7, 2, 0], "scale": [0.15, 4, 0.15]}),
                {"id": BILLBOARD_ID + 3, "name": "Screen",
                 "transform": {"position": [0, 4.2, 0], "scale": [4, 2, 0.1]},
                 "components": [{"type": "MeshFilter", "primitive": "Cube"},
                                {"type": "MeshRenderer", "materials": ["materials/Billboard"]},
                                {"type": "AvifPlayer", "loadFromStreamingAssets": True,
                                 "streamingAssetsPath": "TownBillboard.avif", "loopPlayback": True,
                                 "playOnStart": True, "targetRenderer": ref(BILLBOARD_ID + 3, "MeshRenderer")}]}]}


def place_scene():
    scene = read(TOWN_SCENE)
    objects = strip(scene["objects"], set(LOOK_IDS))
    objects.append(fountain_reflection(objects))
    objects.extend(window_reflection(objects))
    objects.extend(pond_reflection(objects))
    objects.append(billboard())
    scene["objects"] = objects
    write(TOWN_SCENE, scene)


def main():
    place_scene()
    return 0


if __name__ == "__main__":
    sys.exit(main())
