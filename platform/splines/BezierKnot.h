#pragma once
// One control point of a spline: a position, in and out tangents given in the knot's own frame, and that
// frame's rotation, so a curve leaves along rotation * tangent out. A plain value; any thread.

#include "engine/core/Archive.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace Platform
{

struct BezierKnot
{
    Engine::Vector3 Position{0.0f};
    Engine::Vector3 TangentIn{0.0f};
    Engine::Vector3 TangentOut{0.0f};
    Engine::Quaternion Rotation{1.0f, 0.0f, 0.0f, 0.0f};

    // The same knot carried through a local-to-world matrix: the curves it shapes are mapped exactly,
    // scale and shear included, and the rotation keeps only the matrix's rotation.
    BezierKnot Transform(const Engine::Matrix4x4& matrix) const;

    void Serialize(Engine::Archive& archive)
    {
        archive.Field("Position", Position);
        archive.Field("TangentIn", TangentIn);
        archive.Field("TangentOut", TangentOut);
        archive.Field("Rotation", Rotation);
    }
};

} // namespace Platform
