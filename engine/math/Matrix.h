#pragma once
// Camera matrices in the engine's own clip convention: left-handed view space (+Z forward) and
// clip depth from 0 at the near plane to w at the far plane. The renderer alone converts to GL clip space.

#include "engine/math/Quaternion.h"

namespace Engine
{

// Vertical field of view in degrees; aspect = width / height; near and far in metres.
Matrix4x4 Perspective(float fieldOfViewDegrees, float aspect, float nearPlane, float farPlane);
Matrix4x4 Orthographic(float left, float right, float bottom, float top, float nearPlane, float farPlane);
// World-to-view matrix of an eye at `eye` looking at `target`.
Matrix4x4 LookAt(const Vector3& eye, const Vector3& target, const Vector3& up = Vectors::Up);

} // namespace Engine
