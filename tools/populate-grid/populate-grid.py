#!/usr/bin/env python3
"""Lays the grids of a scene's PopulateTransforms components over the scene's data, as a level designer's
edit-time step: for each such object it samples xResolution x yResolution x zResolution points gridSize x
_voxelSize apart in the object's local space, drops the points inside any of its blocker boxes, marks each
kept point whose cube (edge _voxelSize) touches a collider of _layerMask (triggers included, as the physics
queries take them), and writes the voxels, one child object "Node(i)" per unmarked voxel i and the list of
those children into the scene. Node i of a grid takes the id (grid object's id + 1 + i), so a grid's object id
must leave room for its nodes. Colliders are taken by their world bounds (boxes, spheres and capsules of the
scene's own objects; template instances and mesh colliders are not read). Rerunning it gives the same file.
Usage: tools/populate-grid/populate-grid.py [SCENE.json]   (default: the town scene)"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scenedata"))
import scenedata  # noqa: E402

MAX_POINTS = 65536


def quaternion(rotation):
    """A scene rotation ([x, y, z] Euler degrees applied Z, X, Y, or [x, y, z, w]) as (w, x, y, z)."""
    if rotation is None:
        return (1.0, 0.0, 0.0, 0.0)
    if len(rotation) == 4:
        x, y, z, w = rotation
        return (w, x, y, z)

    def axis(v, degrees):
        h = math.radians(degrees) / 2
        s = math.sin(h)
        return (math.cos(h), v[0] * s, v[1] * s, v[2] * s)

    ex, ey, ez = rotation
    return multiply(multiply(axis((0, 1, 0), ey), axis((1, 0, 0), ex)), axis((0, 0, 1), ez))


def multiply(a, b):
    aw, ax, ay, az = a
    bw, bx, by, bz = b
    return (aw * bw - ax * bx - ay * by - az * bz, aw * bx + ax * bw + ay * bz - az * by,
            aw * by - ax * bz + ay * bw + az * bx, aw * bz + ax * by - ay * bx + az * bw)


def rotate(q, v):
    w, x, y, z = q
    p = multiply(multiply(q, (0.0, v[0], v[1], v[2])), (w, -x, -y, -z))
    return (p[1], p[2], p[3])


class Pose:
    """A world transform: a point maps by scale, then rotation, then translation, parent after child."""

    def __init__(self, parent=None, transform=None):
        transform = transform or {}
        self.parent = parent
        self.position = transform.get("position", [0, 0, 0])
        self.rotation = quaternion(transform.get("rotation"))
        self.scale = transform.get("scale", [1, 1, 1])

    def point(self, p):
        p = rotate(self.rotation, [p[i] * self.scale[i] for i in range(3)])
        p = [p[i] + self.position[i] for i in range(3)]
        return self.parent.point(p) if self.parent else p


def corners(centre, half):
    return [[centre[0] + sx * half[0], centre[1] + sy * half[1], centre[2] + sz * half[2]]
            for sx in (-1, 1) for sy in (-1, 1) for sz in (-1, 1)]


def world_bounds(pose, local_points):
    points = [pose.point(p) for p in local_points]
    return ([min(p[i] for p in points) for i in range(3)], [max(p[i] for p in points) for i in range(3)])


def collider_bounds(pose, c):
    centre = c.get("center", [0, 0, 0])
    if c["type"] == "BoxCollider":
        size = c.get("size", [1, 1, 1])
        return world_bounds(pose, corners(centre, [s / 2 for s in size]))
    if c["type"] == "SphereCollider":
        r = c.get("radius", 0.5)
        return world_bounds(pose, corners(centre, [r, r, r]))
    if c["type"] == "CapsuleCollider":
        r = c.get("radius", 0.5)
        half = [r, r, r]
        half[c.get("direction", 1)] = max(r, c.get("height", 2) / 2)
        return world_bounds(pose, corners(centre, half))
    return None


def colliders(objects, parent=None, active=True):
    """(layer, world bounds, object id, component) of every enabled collider on an active inline object."""
    for o in objects:
        if "template" in o:
            continue
        pose = Pose(parent, o.get("transform"))
        on = active and o.get("active", True)
        for c in o.get("components", []):
            if on and c.get("enabled", True):
                bounds = collider_bounds(pose, c)
                if bounds is not None:
                    yield o.get("layer", 0), bounds, o.get("id"), c
        yield from colliders(o.get("children", []), pose, on)


def poses(objects, parent=None):
    for o in objects:
        pose = Pose(parent, o.get("transform"))
        if o.get("id") is not None:
            yield o["id"], pose
        yield from poses(o.get("children", []), pose)


def contains(bounds, p):
    lo, hi = bounds
    return all(lo[i] <= p[i] <= hi[i] for i in range(3))


def overlaps(a, b):
    return all(a[0][i] <= b[1][i] and b[0][i] <= a[1][i] for i in range(3))


def r6(v):
    return [round(x, 6) + 0.0 for x in v]


def populate(doc):
    everything = list(colliders(doc["objects"]))
    world = dict(poses(doc["objects"]))
    count = 0
    for grid in scenedata.walk(doc["objects"]):
        component = scenedata.component(grid, "PopulateTransforms")
        if component is None:
            continue
        resolution = [component.get(k, 4) for k in ("xResolution", "yResolution", "zResolution")]
        size = component.get("_voxelSize", 1)
        spacing = size * component.get("gridSize", 10)
        mask = component.get("_layerMask", 0)
        blocker_ids = {b["ref"] for b in component.get("_blockers", [])}
        blockers = [bounds for _, bounds, oid, c in everything if oid in blocker_ids and c["type"] == "BoxCollider"]
        points = resolution[0] * resolution[1] * resolution[2] if min(resolution) > 0 else 0
        if points > MAX_POINTS:
            sys.exit(f"populate-grid: the grid of object {grid['id']} asks for {points} points (at most {MAX_POINTS})")
        pose = world[grid["id"]]
        voxels = []
        for x in range(resolution[0]) if points else []:
            for y in range(resolution[1]):
                for z in range(resolution[2]):
                    local = [x * spacing, y * spacing, z * spacing]
                    point = pose.point(local)
                    if any(contains(b, point) for b in blockers):
                        continue
                    cube = ([p - size / 2 for p in point], [p + size / 2 for p in point])
                    marked = any((mask >> layer) & 1 and overlaps(cube, bounds)
                                 for layer, bounds, _, _ in everything)
                    voxels.append((point, local, marked))
        old = {t["ref"] for t in component.get("_transforms", [])}
        grid["children"] = [c for c in grid.get("children", []) if c.get("id") not in old]
        nodes = []
        for i, (point, local, marked) in enumerate(voxels):
            if marked:
                continue
            nodes.append({"id": grid["id"] + 1 + i, "name": f"Node({i})", "layer": grid.get("layer", 0),
                          "transform": {"position": r6(local)}})
        grid["children"] += nodes
        if not grid["children"]:
            del grid["children"]
        component["_voxels"] = [{"position": r6(p), "size": size, "marked": m} for p, _, m in voxels]
        component["_transforms"] = [scenedata.ref(n["id"]) for n in nodes]
        count += 1
    return count


def main():
    path = sys.argv[1] if len(sys.argv) > 1 else scenedata.TOWN_SCENE
    doc = scenedata.read(path)
    populate(doc)
    scenedata.write(path, doc)


if __name__ == "__main__":
    main()
