/*
 * Moves the object a fraction of the remaining way to its target each frame, so it slows down as
 * it gets near. Update first brings the current speeds closer to the configured ones, then turns
 * them into this frame's fractions.
 */
#include "GeneralTools/FollowService/SmoothFollower.h"

#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(SmoothFollower)

namespace
{
// A lowered goal is taken at once; a raised one is approached by at most `ramp`.
float Approach(float current, float goal, float ramp)
{
    // With a ramp of 0.5, going from 2 to 10 gives 2.5 this frame, while going from 10 to 2 gives
    // 2 at once.
    return current > goal ? goal : Engine::Mathf::MoveTowards(current, goal, ramp);
}
} // namespace

void SmoothFollower::Serialize(Engine::Archive& archive)
{
    archive.Field("Target", Target);
    archive.Field("speed", speed);
    archive.Field("UseSeparateSpeedForRotation", UseSeparateSpeedForRotation);
    archive.Field("rotationSpeed", rotationSpeed);
}

void SmoothFollower::Start()
{
    // Starts at the configured speed, so the ramp applies only to later raises.
    _currentSpeed = speed;
    _currentRotationSpeed = rotationSpeed;
}

void SmoothFollower::Update()
{
    const float dt = GetWorld().GetTime().DeltaTime();
    // Runs before the target check, so the speed keeps ramping while there is no target.
    _currentSpeed = Approach(_currentSpeed, speed, SpeedRamp * dt);
    if (UseSeparateSpeedForRotation)
        _currentRotationSpeed = Approach(_currentRotationSpeed, rotationSpeed, SpeedRamp * dt);
    Engine::Transform* target = Target.Get();
    if (target == nullptr)
        return;
    Engine::Transform& own = GetTransform();
    Engine::Vector3 position;
    Engine::Quaternion rotation;
    own.GetPositionAndRotation(position, rotation);
    // At speed 5 and a 0.02 s frame this is 0.1, a tenth of the remaining way. The clamp keeps a
    // long frame from carrying the object past the target.
    const float positionFactor = Engine::Mathf::Clamp01(dt * _currentSpeed);
    const float rotationFactor = dt * (UseSeparateSpeedForRotation ? _currentRotationSpeed : _currentSpeed);
    own.SetPositionAndRotation(position + (target->GetPosition() - position) * positionFactor,
                               Engine::Slerp(rotation, target->GetRotation(), rotationFactor));
}
