#pragma once
// Builds a round tube of a radius through a list of points: a ring of `sides` vertices around each
// point (the seam doubled for texture coordinates), turned along the curve by rotation-minimising
// frames so the surface does not twist where the curve bends. Normals point straight out of the
// tube; u runs around it, v along it in metres. The geometry of tube renderers (ropes, cables, hoses).
// Stateless; main thread (it fills a Mesh).

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

#include <span>
#include <vector>

namespace Engine
{

class Mesh;

class TubeMesh
{
public:
    TubeMesh() = delete;

    // Ring frames along `points`: rotation i turns +Z onto the curve's direction at point i and +X and
    // +Y onto the two directions across it. Coincident points keep the frame of the point before.
    static void Frames(std::span<const Vector3> points, std::vector<Quaternion>& rotations);

    // Vertices a tube of `points` points and `sides` sides has.
    static int VertexCount(int points, int sides) { return points < 2 || sides < 3 ? 0 : points * (sides + 1); }

    // Replaces every stream and the triangles. False (mesh emptied) for fewer than two points, fewer
    // than 3 sides or a radius that is not positive.
    static bool Build(Mesh& mesh, std::span<const Vector3> points, float radius, int sides);
    // Moves the vertices of a tube built with as many points and sides to new points, keeping its
    // triangles and texture coordinates; builds it whole when the counts differ.
    static bool Redraw(Mesh& mesh, std::span<const Vector3> points, float radius, int sides);

private:
    static void Rings(std::span<const Vector3> points, float radius, int sides, std::vector<Vector3>& positions,
                      std::vector<Vector3>& normals);
};

} // namespace Engine
