#!/usr/bin/env python3
"""Writes what the town's rope renderers draw with: content/meshes/ChainLink.json, one chain link (an oval
ring of round wire, long along its -Y axis, which the chain renderer stands on the segment to the next
particle; 0.1 m long for ropes of 10 particles a metre, overlapping its neighbours so they interlock), and the
materials content/materials/ChainLink.json (instanced), RopeTube.json and RopeCable.json. The skinned cable
mesh depends on its rope's particle count and is written by tools/place-ropes. Run from anywhere; standard
library only; the output is the same every run."""
import json
import math
import os

ROOT = os.path.join(os.path.dirname(__file__), "..", "..")

LINK_LENGTH = 0.1    # metres between two particles
HALF_WIDTH = 0.03    # of the oval's centre line
WIRE = 0.008         # wire radius
OVERLAP = 0.012      # past each particle, into the neighbouring links
ALONG = 24           # samples around the oval
AROUND = 6           # sides of the wire


def cross(a, b):
    return [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]]


def centre_line():
    """The oval in the XY plane from y = OVERLAP down to y = -(LINK_LENGTH + OVERLAP): two half circles of
    radius HALF_WIDTH joined by straights. Returns (points, outward normals in the plane)."""
    top = OVERLAP - HALF_WIDTH
    bottom = -(LINK_LENGTH + OVERLAP) + HALF_WIDTH
    straight = top - bottom
    perimeter = 2 * straight + 2 * math.pi * HALF_WIDTH
    points, normals = [], []
    for i in range(ALONG):
        s = perimeter * i / ALONG
        if s < math.pi * HALF_WIDTH:  # top half circle, from +X over to -X
            a = s / HALF_WIDTH
            n = [math.cos(a), math.sin(a), 0.0]
            c = [HALF_WIDTH * n[0], top + HALF_WIDTH * n[1], 0.0]
        elif s < math.pi * HALF_WIDTH + straight:  # down the -X side
            d = s - math.pi * HALF_WIDTH
            n = [-1.0, 0.0, 0.0]
            c = [-HALF_WIDTH, top - d, 0.0]
        elif s < 2 * math.pi * HALF_WIDTH + straight:  # bottom half circle, -X under to +X
            a = math.pi + (s - math.pi * HALF_WIDTH - straight) / HALF_WIDTH
            n = [math.cos(a), math.sin(a), 0.0]
            c = [HALF_WIDTH * n[0], bottom + HALF_WIDTH * n[1], 0.0]
        else:  # up the +X side
            d = s - 2 * math.pi * HALF_WIDTH - straight
            n = [1.0, 0.0, 0.0]
            c = [HALF_WIDTH, bottom + d, 0.0]
        points.append(c)
        normals.append(n)
    return points, normals


def link_mesh():
    centre, outward = centre_line()
    positions, normals, triangles = [], [], []
    for c, n in zip(centre, outward):
        for j in range(AROUND):
            phi = 2 * math.pi * j / AROUND
            v = [math.cos(phi) * n[k] + math.sin(phi) * (1.0 if k == 2 else 0.0) for k in range(3)]
            normals.append([round(x, 6) for x in v])
            positions.append([round(c[k] + WIRE * v[k], 6) for k in range(3)])

    def triangle(a, b, c):
        face = cross([positions[b][k] - positions[a][k] for k in range(3)],
                     [positions[c][k] - positions[a][k] for k in range(3)])
        hint = [normals[a][k] + normals[b][k] + normals[c][k] for k in range(3)]
        if sum(face[k] * hint[k] for k in range(3)) < 0:
            b, c = c, b
        triangles.extend([a, b, c])

    for i in range(ALONG):
        for j in range(AROUND):
            a = i * AROUND + j
            b = i * AROUND + (j + 1) % AROUND
            c = ((i + 1) % ALONG) * AROUND + j
            d = ((i + 1) % ALONG) * AROUND + (j + 1) % AROUND
            triangle(a, b, c)
            triangle(b, d, c)
    return {"positions": positions, "normals": normals, "triangles": triangles}


def material(color, instancing):
    m = {"shader": "Lit", "properties": {"_BaseColor": color}}
    if instancing:
        m["enableInstancing"] = True
    return m


def write(relative, document, compact=False):
    path = os.path.join(ROOT, "content", relative)
    with open(path, "w") as f:
        if compact:
            json.dump(document, f, separators=(",", ":"))
        else:
            json.dump(document, f, indent=2)
        f.write("\n")


def main():
    write("meshes/ChainLink.json", link_mesh(), compact=True)
    write("materials/ChainLink.json", material([0.45, 0.46, 0.48, 1], True))
    write("materials/RopeTube.json", material([0.78, 0.7, 0.52, 1], False))
    write("materials/RopeCable.json", material([0.08, 0.08, 0.09, 1], False))


if __name__ == "__main__":
    main()
