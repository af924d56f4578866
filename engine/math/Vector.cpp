/*
 * Holds one vector operation, a critically damped spring step that the caller repeats each frame,
 * passing the same velocity variable back in.
 */
#include "engine/math/Vector.h"

namespace Engine
{

Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity, float smoothTime,
                   float maxSpeed, float deltaTime)
{
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vector3 change = current - target;
    Vector3 originalTo = target;
    change = ClampMagnitude(change, maxSpeed * smoothTime);
    Vector3 goal = current - change;
    Vector3 temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * exp;
    Vector3 output = goal + (change + temp) * exp;
    // A positive dot product means the step went past the target, so the result lands on the
    // target with zero velocity.
    if (Dot(originalTo - current, output - originalTo) > 0.0f)
    {
        output = originalTo;
        currentVelocity = (output - originalTo) / deltaTime;
    }
    return output;
}

} // namespace Engine
