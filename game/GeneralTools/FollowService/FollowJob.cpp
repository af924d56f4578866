/*
 * Computes a follower's new pose from its command and its target's pose. Position and rotation are
 * handled independently, each switched on by its own flag and optionally eased by its own factor.
 * Rotation is chosen per Euler axis and then, if asked, blended as a quaternion.
 */
#include "GeneralTools/FollowService/FollowJob.h"

#include "engine/math/Mathf.h"

#include <cmath>

namespace
{
using Engine::Quaternion;

// Spherical interpolation by an unclamped factor, along the shorter arc, falling back to a normalised
// linear blend when the two rotations are almost the same.
Quaternion SlerpUnclampedShortest(const Quaternion& from, Quaternion to, float t)
{
    float d = Engine::Dot(from, to);
    // A quaternion and its negative are the same rotation, so flipping one when the dot product is
    // negative selects the shorter arc: -0.8 becomes 0.8.
    if (d < 0.0f)
    {
        to = -to;
        d = -d;
    }
    // Close to 1 the sine below approaches zero and the division loses precision. Rounding can
    // even push d above 1, where acos returns NaN, so those cases take the linear branch.
    if (d < 0.9995f)
    {
        const float angle = std::acos(d);
        const float s = std::sin(angle);
        // The weights follow the arc: at t = 0 they are 1 and 0, at t = 1 they are 0 and 1. For d
        // = 0 and t = 0.5 both are about 0.707.
        const float a = std::sin((1.0f - t) * angle) / s;
        const float b = std::sin(t * angle) / s;
        return Quaternion(a * from.w + b * to.w, a * from.x + b * to.x, a * from.y + b * to.y, a * from.z + b * to.z);
    }
    // A component-wise blend of unit quaternions is slightly shorter than 1, hence the
    // normalisation.
    return Engine::NormalizeQuaternion(Quaternion(from.w + (to.w - from.w) * t, from.x + (to.x - from.x) * t,
                                                  from.y + (to.y - from.y) * t, from.z + (to.z - from.z) * t));
}
} // namespace

void FollowJob::Execute(int index, Engine::TransformAccess& follower) const
{
    const FollowCommand& command = commands[index];
    if (command.targetId < 0 || command.targetId >= targets.Length())
        return;
    const Engine::TransformAccess& target = targets[command.targetId];
    // A follower whose target is missing or destroyed stays where it is.
    if (!target.IsValid() || !follower.IsValid())
        return;

    if (HasAny(command.parameters, FollowParameters::FollowPosition))
    {
        const Engine::Vector3 own = follower.GetPosition();
        if (HasAny(command.parameters, FollowParameters::UsePositionLerp))
            follower.SetPosition(own +
                                 (target.GetPosition() - own) * Engine::Mathf::Clamp01(command.positionLerpFactor));
        else
            follower.SetPosition(target.GetPosition());
    }

    if (HasAny(command.parameters, FollowParameters::FollowRotation))
    {
        // Euler angles allow single axes to be followed. With only the Y flag, own angles (10, 20,
        // 30) and goal (40, 50, 60) give (10, 50, 30).
        const Engine::Vector3 own = Engine::EulerAngles(follower.GetRotation());
        const Engine::Vector3 goal = Engine::EulerAngles(target.GetRotation());
        const Engine::Vector3 angles(HasAny(command.parameters, FollowParameters::FollowXRotation) ? goal.x : own.x,
                                     HasAny(command.parameters, FollowParameters::FollowYRotation) ? goal.y : own.y,
                                     HasAny(command.parameters, FollowParameters::FollowZRotation) ? goal.z : own.z);
        Quaternion rotation = Engine::Euler(angles);
        // The blend starts from the follower's actual rotation. Unlike the position factor, this
        // one is not clamped, so 1.5 turns past the goal by half the arc.
        if (HasAny(command.parameters, FollowParameters::UseRotationLerp))
            rotation = SlerpUnclampedShortest(follower.GetRotation(), rotation, command.rotationLerpFactor);
        follower.SetRotation(rotation);
    }
}
