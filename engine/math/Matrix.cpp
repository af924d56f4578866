/*
 * Forwards to glm's LH and ZO builders, which fix left-handed axes and 0..1 depth whatever glm's
 * configuration macros say; the field of view is first converted to the radians glm expects.
 */
#include "engine/math/Matrix.h"

#include <glm/gtc/matrix_transform.hpp>

namespace Engine
{

Matrix4x4 Perspective(float fieldOfViewDegrees, float aspect, float nearPlane, float farPlane)
{
    return glm::perspectiveLH_ZO(fieldOfViewDegrees * Mathf::Deg2Rad, aspect, nearPlane, farPlane);
}

Matrix4x4 Orthographic(float left, float right, float bottom, float top, float nearPlane, float farPlane)
{
    return glm::orthoLH_ZO(left, right, bottom, top, nearPlane, farPlane);
}

Matrix4x4 LookAt(const Vector3& eye, const Vector3& target, const Vector3& up)
{
    return glm::lookAtLH(eye, target, up);
}

} // namespace Engine
