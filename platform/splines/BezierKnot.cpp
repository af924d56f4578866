#include "platform/splines/BezierKnot.h"

namespace Platform
{

BezierKnot BezierKnot::Transform(const Engine::Matrix4x4& matrix) const
{
    BezierKnot out;
    out.Position = Engine::MultiplyPoint(matrix, Position);
    // The rotation part of the matrix, with scale taken out of each axis.
    const Engine::Matrix3x3 basis(Engine::Normalize(Engine::Vector3(matrix[0])),
                                  Engine::Normalize(Engine::Vector3(matrix[1])),
                                  Engine::Normalize(Engine::Vector3(matrix[2])));
    out.Rotation = Engine::NormalizeQuaternion(glm::quat_cast(basis) * Rotation);
    // Tangents stay in the knot's frame, so map the world-space handles and bring them back into it.
    const Engine::Quaternion toKnot = Engine::Inverse(out.Rotation);
    out.TangentIn = toKnot * Engine::MultiplyVector(matrix, Rotation * TangentIn);
    out.TangentOut = toKnot * Engine::MultiplyVector(matrix, Rotation * TangentOut);
    return out;
}

} // namespace Platform
