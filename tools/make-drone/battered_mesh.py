"""The battered looks of the drone's hull and the helicopter's cabin: the engine's unit cube with each face cut
into a grid whose inner points are pushed in by dents, faceted so the dents catch the light. Written as mesh
assets under content/meshes; a damage look swaps the body's cube for one of them."""
import json
import math
import os

ROOT = os.path.join(os.path.dirname(__file__), "..", "..")
FACES = [((1, 0, 0), (0, 1, 0)), ((-1, 0, 0), (0, 1, 0)), ((0, 0, 1), (0, 1, 0)), ((0, 0, -1), (0, 1, 0)),
         ((0, 1, 0), (0, 0, 1)), ((0, -1, 0), (0, 0, -1))]


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def sub(a, b):
    return tuple(x - y for x, y in zip(a, b))


def normalised(v):
    length = math.sqrt(sum(x * x for x in v)) or 1.0
    return tuple(x / length for x in v)


def battered_box(depth, cells=4, seed=1):
    """A unit cube whose faces are dented inward by up to `depth` (in the cube's own units)."""
    positions, normals, triangles = [], [], []
    for f, (n, up) in enumerate(FACES):
        right = cross(n, up)
        grid = []
        for i in range(cells + 1):
            row = []
            for j in range(cells + 1):
                u, v = i / cells - 0.5, j / cells - 0.5
                inner = 0 < i < cells and 0 < j < cells
                # A fixed pseudo-random dent per point, so the asset is the same on every run.
                dent = depth * (0.5 + 0.5 * math.sin(seed * 12.9898 + f * 78.233 + i * 37.719 + j * 4.581)) if inner else 0
                row.append(tuple(n[k] * (0.5 - dent) + right[k] * u + up[k] * v for k in range(3)))
            grid.append(row)
        for i in range(cells):
            for j in range(cells):
                bl, tl, tr, br = grid[i][j], grid[i][j + 1], grid[i + 1][j + 1], grid[i + 1][j]
                # The cube's winding: (bl, tl, tr) and (bl, tr, br).
                for tri in ((bl, tl, tr), (bl, tr, br)):
                    normal = normalised(cross(sub(tri[1], tri[0]), sub(tri[2], tri[0])))
                    if sum(a * b for a, b in zip(normal, n)) < 0:
                        normal = tuple(-x for x in normal)
                    for p in tri:
                        triangles.append(len(positions))
                        positions.append([round(x, 5) for x in p])
                        normals.append([round(x, 4) for x in normal])
    return {"positions": positions, "normals": normals, "triangles": triangles}


def write(name, mesh):
    with open(os.path.join(ROOT, "content", "meshes", name + ".json"), "w", encoding="utf-8") as out:
        json.dump(mesh, out, separators=(",", ":"))
        out.write("\n")
