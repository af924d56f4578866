#!/usr/bin/env python3
"""Bakes the town's light probes: second-order spherical harmonics on a regular grid around the covered
market, where the probe-lit flower beds stand, written to content/lighting/TownLightProbes.json.

Each probe gathers the light arriving from RAYS directions: the sky's gradient where a ray escapes, the
ground's bounce below the horizon, and the bounce of a lit wall where a ray meets the scene's boxes (cube,
cylinder and sphere primitives of the town scene, placed objects only, with their transforms composed;
templates are left out). The gathered light is projected onto the SH basis, convolved with the cosine lobe
and divided by pi, then folded with the basis constants, so the game evaluates it as the polynomial
c0 + c1 y + c2 z + c3 x + c4 xy + c5 yz + c6 (3z^2 - 1) + c7 xz + c8 (x^2 - y^2) and an open, evenly lit
surface reads the same light as the renderer's flat ambient. Deterministic: the same scene bakes the same
file. Standard library only.

Usage: tools/bake-light-probes/bake-light-probes.py [scene.json]
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scenedata"))
import scenedata  # noqa: E402

OUTPUT = os.path.join(scenedata.CONTENT, "lighting", "TownLightProbes.json")
ORIGIN = (-22.0, 0.5, -44.0)
SPACING = (2.0, 2.0, 2.0)
COUNTS = (12, 4, 9)
RAYS = 128
REACH = 40.0  # metres a ray looks for an occluder
# Linear colours; the open sky's mean over the upper half is close to the renderer's flat ambient.
SKY_HORIZON = (0.50, 0.55, 0.64)
SKY_ZENITH = (0.40, 0.46, 0.58)
GROUND = (0.30, 0.29, 0.27)
WALL = (0.15, 0.145, 0.14)
BASIS = [0.282095, 0.488603, 0.488603, 0.488603, 1.092548, 1.092548, 0.315392, 1.092548, 0.546274]
BAND = [1.0, 2.0 / 3.0, 2.0 / 3.0, 2.0 / 3.0, 0.25, 0.25, 0.25, 0.25, 0.25]


def basis(x, y, z):
    return [1.0, y, z, x, x * y, y * z, 3.0 * z * z - 1.0, x * z, x * x - y * y]


def rotation_matrix(r):
    """Rows of a scene rotation: a quaternion (x, y, z, w) or Euler degrees applied Z, then X, then Y."""
    if len(r) == 4:
        x, y, z, w = r
        n = math.sqrt(x * x + y * y + z * z + w * w) or 1.0
        x, y, z, w = x / n, y / n, z / n, w / n
        return [
            [1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (x * z + y * w)],
            [2 * (x * y + z * w), 1 - 2 * (x * x + z * z), 2 * (y * z - x * w)],
            [2 * (x * z - y * w), 2 * (y * z + x * w), 1 - 2 * (x * x + y * y)],
        ]
    deg = r
    ax, ay, az = (math.radians(a) for a in deg)
    cx, sx, cy, sy, cz, sz = math.cos(ax), math.sin(ax), math.cos(ay), math.sin(ay), math.cos(az), math.sin(az)
    rz = [[cz, -sz, 0], [sz, cz, 0], [0, 0, 1]]
    rx = [[1, 0, 0], [0, cx, -sx], [0, sx, cx]]
    ry = [[cy, 0, sy], [0, 1, 0], [-sy, 0, cy]]
    return mul(ry, mul(rx, rz))


def mul(a, b):
    return [[sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)] for i in range(3)]


def apply(m, v):
    return [sum(m[i][k] * v[k] for k in range(3)) for i in range(3)]


def occluders(scene):
    """(kind, centre, rotation rows, half extents) of every round or boxy primitive, in world space."""
    found = []

    def walk(objects, parent_pos, parent_rot, parent_scale):
        for o in objects:
            if "template" in o or o.get("active", True) is False:
                continue
            t = o.get("transform", {})
            pos = t.get("position", [0, 0, 0])
            rot = rotation_matrix(t.get("rotation", [0, 0, 0]))
            scale = t.get("scale", [1, 1, 1])
            local = [pos[i] * parent_scale[i] for i in range(3)]
            world_pos = [parent_pos[i] + apply(parent_rot, local)[i] for i in range(3)]
            world_rot = mul(parent_rot, rot)
            world_scale = [parent_scale[i] * scale[i] for i in range(3)]  # no shear: parents are axis-scaled
            mf = scenedata.component(o, "MeshFilter")
            if mf is not None and scenedata.component(o, "MeshRenderer") is not None:
                prim = mf.get("primitive")
                half = [abs(s) * 0.5 for s in world_scale]
                if prim == "Cylinder":
                    half[1] *= 2.0
                if prim in ("Cube", "Cylinder"):
                    found.append(("box", world_pos, world_rot, half))
                elif prim == "Sphere":
                    found.append(("sphere", world_pos, world_rot, [max(half)] * 3))
            walk(o.get("children", []), world_pos, world_rot, world_scale)

    walk(scene["objects"], [0.0, 0.0, 0.0], [[1, 0, 0], [0, 1, 0], [0, 0, 1]], [1.0, 1.0, 1.0])
    return found


def hits(shape, origin, direction):
    kind, centre, rot, half = shape
    d = [origin[i] - centre[i] for i in range(3)]
    if kind == "sphere":
        b = sum(d[i] * direction[i] for i in range(3))
        c = sum(v * v for v in d) - half[0] * half[0]
        disc = b * b - c
        return disc >= 0 and -b + math.sqrt(disc) > 0 and c > 0
    # Into the box's own axes (the rows' transpose is the inverse rotation).
    o = [sum(rot[k][i] * d[k] for k in range(3)) for i in range(3)]
    v = [sum(rot[k][i] * direction[k] for k in range(3)) for i in range(3)]
    near, far = -1e30, 1e30
    for i in range(3):
        if abs(v[i]) < 1e-9:
            if abs(o[i]) > half[i]:
                return False
            continue
        t1, t2 = (-half[i] - o[i]) / v[i], (half[i] - o[i]) / v[i]
        near, far = max(near, min(t1, t2)), min(far, max(t1, t2))
        if near > far:
            return False
    # A probe inside a box (the ground slab, a lawn) is not shut in by it.
    return near > 1e-4 and near < REACH


def directions():
    golden = math.pi * (3.0 - math.sqrt(5.0))
    for i in range(RAYS):
        y = 1.0 - 2.0 * (i + 0.5) / RAYS
        r = math.sqrt(max(0.0, 1.0 - y * y))
        yield (math.cos(golden * i) * r, y, math.sin(golden * i) * r)


def radiance(direction, blocked):
    if blocked:
        return WALL
    if direction[1] < 0:
        return GROUND
    t = direction[1]
    return tuple(SKY_HORIZON[c] + (SKY_ZENITH[c] - SKY_HORIZON[c]) * t for c in range(3))


def bake_probe(point, shapes, rays):
    coeff = [[0.0] * 9 for _ in range(3)]
    for direction, ys in rays:
        blocked = direction[1] >= 0 and any(hits(s, point, direction) for s in shapes)
        light = radiance(direction, blocked)
        for c in range(3):
            for k in range(9):
                coeff[c][k] += light[c] * ys[k]
    weight = 4.0 * math.pi / RAYS
    return [round(coeff[c][k] * weight * BAND[k] * BASIS[k], 5) for c in range(3) for k in range(9)]


def main():
    scene = scenedata.read(sys.argv[1] if len(sys.argv) > 1 else scenedata.TOWN_SCENE)
    lo = [ORIGIN[i] - REACH for i in range(3)]
    hi = [ORIGIN[i] + SPACING[i] * (COUNTS[i] - 1) + REACH for i in range(3)]
    shapes = [s for s in occluders(scene) if all(lo[i] - 20 <= s[1][i] <= hi[i] + 20 for i in range(3))]
    rays = [(d, [BASIS[k] * b for k, b in enumerate(basis(*d))]) for d in directions()]
    probes = []
    for z in range(COUNTS[2]):
        for y in range(COUNTS[1]):
            for x in range(COUNTS[0]):
                point = [ORIGIN[0] + x * SPACING[0], ORIGIN[1] + y * SPACING[1], ORIGIN[2] + z * SPACING[2]]
                probes.append(bake_probe(point, shapes, rays))
    document = {"origin": list(ORIGIN), "spacing": list(SPACING), "counts": list(COUNTS), "probes": probes}
    os.makedirs(os.path.dirname(OUTPUT), exist_ok=True)
    with open(OUTPUT, "w", encoding="utf-8") as f:
        f.write(json.dumps(document, separators=(",", ":")) + "\n")
    print(f"{len(probes)} probes from {len(shapes)} occluders -> {os.path.relpath(OUTPUT, scenedata.ROOT)}")


if __name__ == "__main__":
    main()
