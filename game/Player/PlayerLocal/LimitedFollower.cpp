/*
 * Gives its object the target's world rotation, expressed in the parent's space and optionally
 * held within a cone around the start rotation. Start records the local rest pose, and each Update
 * builds the new pose from that record, not from the previous frame's pose. Without a target the
 * last pose stays.
 */
#include "Player/PlayerLocal/LimitedFollower.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/serialization/Archive.h"

#include <algorithm>
#include <cmath>

BIRDTOWN_REGISTER_COMPONENT(LimitedFollower)

void LimitedFollower::Serialize(Engine::Archive& archive)
{
    archive.Field("Target", Target);
    archive.Field("_maxDistance", _maxDistance);
    archive.Field("_isLeftHand", _isLeftHand);
    archive.Field("_changeMultiplier", _changeMultiplier);
    archive.Field("_changeRate", _changeRate);
    archive.Field("_isLimitRotation", _isLimitRotation);
    archive.Field("_rotationLimit", _rotationLimit);
}

void LimitedFollower::Start()
{
    _initialPosition = GetTransform().GetLocalPosition();
    baseRotation = GetTransform().GetLocalRotation();
}

void LimitedFollower::Update()
{
    const Engine::Transform* target = Target.Get();
    if (target == nullptr)
        return;
    const Engine::Transform* parent = GetTransform().GetParent();
    const Engine::Quaternion parentRotation = parent != nullptr ? parent->GetRotation() : Engine::Quaternions::Identity;
    // Removing the parent's rotation makes the value local, the space in which baseRotation was
    // recorded; the two can be compared only there.
    Engine::Quaternion rotation = Engine::Inverse(parentRotation) * target->GetRotation();
    if (_isLimitRotation)
    {
        // A quaternion and its negative are the same turn, hence the absolute value. Rounding can
        // push the dot product above 1, where acos has no result, so it is capped; differences
        // under about 0.16 degrees count as none.
        const float dot = std::fabs(Engine::Dot(baseRotation, rotation));
        const float angle = dot > 0.999999f ? 0.0f : 2.0f * std::acos(std::min(dot, 1.0f)) * Engine::Mathf::Rad2Deg;
        // The turn starts from the rest rotation each time, so the limit bounds the total angle,
        // not the speed: with a limit of 45, a target 80 degrees away gives 45 and one 30 degrees
        // away is matched fully.
        if (angle > 0.0f)
            rotation = Engine::RotateTowards(baseRotation, rotation, _rotationLimit);
    }
    // The offset is bounded: without an input that drives it, it stays at zero instead of growing by the
    // multiplier every frame and decaying far slower than it grows.
    const float dt = GetWorld().GetTime().DeltaTime();
    _accumulatedChange = Engine::MoveTowards(_accumulatedChange, Engine::Vector3(0.0f), _changeRate * dt);
    GetTransform().SetLocalPositionAndRotation(_initialPosition + _accumulatedChange, rotation);
}
