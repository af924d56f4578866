#include "engine/math/GeometryUtility.h"

namespace Engine
{

namespace
{
// Plane from the clip-space half-space a.x*x + a.y*y + a.z*z + a.w >= 0, normalised.
Plane FromCoefficients(const Vector4& a)
{
    float length = Magnitude(Vector3(a));
    Plane plane;
    if (length <= NormalizeEpsilon)
    {
        plane.normal = Vectors::Zero;
        plane.distance = 0.0f;
        return plane;
    }
    plane.normal = Vector3(a) / length;
    plane.distance = a.w / length;
    return plane;
}
} // namespace

std::array<Plane, 6> GeometryUtility::CalculateFrustumPlanes(const Matrix4x4& viewProjection)
{
    // glm is column-major: row i of the matrix is (m[0][i], m[1][i], m[2][i], m[3][i]).
    auto row = [&](int i)
    { return Vector4(viewProjection[0][i], viewProjection[1][i], viewProjection[2][i], viewProjection[3][i]); };
    Vector4 r0 = row(0);
    Vector4 r1 = row(1);
    Vector4 r2 = row(2);
    Vector4 r3 = row(3);
    return {FromCoefficients(r3 + r0), FromCoefficients(r3 - r0), FromCoefficients(r3 + r1),
            FromCoefficients(r3 - r1), FromCoefficients(r2),      FromCoefficients(r3 - r2)};
}

bool GeometryUtility::TestPlanesAABB(std::span<const Plane> planes, const Bounds& bounds)
{
    for (const Plane& plane : planes)
    {
        // Distance of the box corner furthest along the normal.
        float reach = Dot(glm::abs(plane.normal), bounds.extents);
        if (plane.GetDistanceToPoint(bounds.center) + reach < 0.0f)
            return false;
    }
    return true;
}

} // namespace Engine
