#!/usr/bin/env python3
"""Places the humanoid actors (pedestrians with routes, a bystander without one), their walk points and the ragdoll debug switch in the town scene.

Each actor walks a route of walk points on the streets around a block; the first leg of Pedestrian_0 cuts
across its block, so its path has to go around the buildings. Rerunning replaces what an earlier run placed.
The town's people are the reacting pedestrians of make-pedestrian.py: the walkers start on their route.
Run from the repository root after make-pedestrian.py: tools/make-humanoid/place-town-actors.py
"""

import json
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
SCENE = os.path.join(ROOT, "content", "scenes", "NonVrBlocking_04 Logic.json")

# Routes on the ground plane (x, z); the actor starts at the first point.
ROUTES = [
    [(3, -37), (37, -3), (3, -3)],
    [(-3, 3), (-3, 37), (-37, 37), (-37, 3)],
    [(3, 37), (3, 3), (37, 3), (37, 37)],
    [(43, 43), (77, 43), (77, 77), (43, 77)],
]
# Actors without a route stand idle: far from the player and unseen, they are culled.
IDLERS = [(62, 0, -38)]
FIRST_ID = 9800
PLACED = ("Actors", "WalkPoints", "ActorDebug")


def main():
    with open(SCENE, encoding="utf-8") as f:
        scene = json.load(f)
    objects = [o for o in scene["objects"] if o.get("name") not in PLACED]
    next_id = FIRST_ID
    routes = []
    actors = []
    for index, route in enumerate(ROUTES):
        route_id = next_id
        next_id += 1
        points = []
        for p, (x, z) in enumerate(route):
            points.append({"id": next_id, "name": "Point_%d" % p, "transform": {"position": [x, 0, z]}})
            next_id += 1
        routes.append({"id": route_id, "name": "Route_%d" % index, "children": points})
        x, z = route[0]
        nx, nz = route[1]
        actors.append({
            "id": next_id, "name": "Pedestrian_%d" % index, "template": "templates/WalkingPedestrian",
            "transform": {"position": [x, 0, z]},
            "components": [{"type": "WalkRoute", "points": [{"ref": p["id"], "component": "Transform"} for p in points]}],
        })
        next_id += 1
    for index, (x, y, z) in enumerate(IDLERS):
        actors.append({"id": next_id, "name": "Bystander_%d" % index, "template": "templates/Pedestrian",
                       "transform": {"position": [x, y, z]}})
        next_id += 1
    objects.append({"id": next_id, "name": "WalkPoints", "children": routes})
    objects.append({"id": next_id + 1, "name": "Actors", "children": actors})
    objects.append({"id": next_id + 2, "name": "ActorDebug", "components": [{"type": "RagdollDebugSwitch"}]})
    scene["objects"] = objects
    # The bird carries the player's agent (its template), so the camera carries none.
    for o in objects:
        if o.get("name") == "Main Camera":
            o["components"] = [c for c in o["components"] if c.get("type") != "DistanceCheckAgent"]
    with open(SCENE, "w", encoding="utf-8") as f:
        json.dump(scene, f, indent=1)
        f.write("\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
