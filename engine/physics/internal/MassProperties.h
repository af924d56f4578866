#pragma once
// Centre of mass and principal inertia of a body from its collider shapes, at uniform density
// scaled to the body's mass. Pure computation; any thread.

#include "engine/physics/Collider.h"
#include "engine/physics/CollisionMesh.h"

#include <vector>

namespace Engine::Detail
{

struct MassPart
{
    ColliderShape shape;
    Vector3 scale{1.0f};
    // Shape frame in the body's frame (centre offset applied).
    Vector3 position{0.0f};
    Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

struct MassProperties
{
    Vector3 centerOfMass{0.0f};
    Vector3 inertia{1.0f};
    Quaternion inertiaRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// With no parts: centre at the origin and the inertia of a 1 m sphere of that mass. With
// `center` the tensor is taken about that point instead of the computed centre.
MassProperties ComputeMassProperties(const std::vector<MassPart>& parts, float mass, const Vector3* center = nullptr);

// Eigen decomposition of a symmetric 3x3 matrix: principal values and the rotation whose
// columns are the principal axes (a proper rotation).
void Diagonalize(const Matrix3x3& tensor, Vector3& values, Quaternion& rotation);

} // namespace Engine::Detail
