/*
 * Blends an object's pose between two transforms using factors that ease towards their configured
 * values. Each Tick first moves the eased factors, then reads both reference poses afresh and
 * writes position and rotation separately, each only if its flag is set. The result does not
 * depend on the object's previous pose, so moving a reference transform shows on the next Tick.
 */
#include "GeneralTools/FollowService/TransformLerper.h"

#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(TransformLerper)

void TransformLerper::Serialize(Engine::Archive& archive)
{
    archive.Field("InitialTransform", InitialTransform);
    archive.Field("TargetTransform", TargetTransform);
    archive.Field("PositionLerpFactor", PositionLerpFactor);
    archive.Field("RotationLerpFactor", RotationLerpFactor);
    archive.Field("IsFollowPosition", IsFollowPosition);
    archive.Field("IsFollowRotation", IsFollowRotation);
    archive.Field("LerpFactorSpeedChange", LerpFactorSpeedChange);
}

void TransformLerper::Start()
{
    // Begins at the configured factors; otherwise the first Ticks would ease up from 0.
    _currentPositionLerpFactor = PositionLerpFactor;
    _currentRotationLerpFactor = RotationLerpFactor;
}

void TransformLerper::Tick()
{
    // At the default speed of 2 and a 0.02 s frame the step is 0.04, so easing from 1 to 0.5 takes
    // 13 Ticks. It goes on even while a reference transform is missing.
    const float step = LerpFactorSpeedChange * GetWorld().GetTime().DeltaTime();
    if (PositionLerpFactor != _currentPositionLerpFactor)
        _currentPositionLerpFactor = Engine::Mathf::MoveTowards(_currentPositionLerpFactor, PositionLerpFactor, step);
    if (RotationLerpFactor != _currentRotationLerpFactor)
        _currentRotationLerpFactor = Engine::Mathf::MoveTowards(_currentRotationLerpFactor, RotationLerpFactor, step);

    Engine::Transform* initial = InitialTransform.Get();
    Engine::Transform* target = TargetTransform.Get();
    if (initial == nullptr || target == nullptr)
        return;
    Engine::Transform& own = GetTransform();
    // The configured factor picks the case, the eased one blends.
    if (IsFollowPosition)
    {
        // The eased factor keeps moving behind a snap. With steps of 0.04 and an eased 0.25,
        // setting 1 puts the object on the target while the eased value becomes 0.29; setting 0.5
        // next blends at 0.33, not back from 1.
        if (PositionLerpFactor == 0.0f)
            own.SetPosition(initial->GetPosition());
        else if (PositionLerpFactor == 1.0f)
            own.SetPosition(target->GetPosition());
        else
            own.SetPosition(initial->GetPosition() + (target->GetPosition() - initial->GetPosition()) *
                                                         Engine::Mathf::Clamp01(_currentPositionLerpFactor));
    }
    if (IsFollowRotation)
    {
        // Unlike the position, the blended rotation is not clamped: a factor of 1.2 turns past the
        // target, while the position stops at it.
        if (RotationLerpFactor == 0.0f)
            own.SetRotation(initial->GetRotation());
        else if (RotationLerpFactor == 1.0f)
            own.SetRotation(target->GetRotation());
        else
            own.SetRotation(
                Engine::SlerpUnclamped(initial->GetRotation(), target->GetRotation(), _currentRotationLerpFactor));
    }
}
