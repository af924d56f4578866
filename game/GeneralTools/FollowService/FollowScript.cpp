/*
 * Ties a follower object to FollowService for as long as it is enabled. Construct has to supply
 * the service before OnEnable runs: without it the registration is skipped silently and not tried
 * again until the next enable. BuildParameters packs the current settings into one flag set, so
 * later changes to the fields do not alter flags already built.
 */
#include "GeneralTools/FollowService/FollowScript.h"

#include "GeneralTools/FollowService/FollowService.h"

#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(FollowScript)

void FollowScript::Construct(PersistentUpdateService* /*persistentUpdateService*/, FollowService& followService)
{
    _followService = &followService;
}

void FollowScript::Serialize(Engine::Archive& archive)
{
    archive.Field("FollowTarget", FollowTarget);
    archive.Field("UpdateType", UpdateType);
    archive.Field("IsFollowPosition", IsFollowPosition);
    archive.Field("IsFollowRotation", IsFollowRotation);
    archive.Field("PositionLerpFactor", PositionLerpFactor);
    archive.Field("RotationLerpFactor", RotationLerpFactor);
    archive.Field("_followXRotation", _followXRotation);
    archive.Field("_followYRotation", _followYRotation);
    archive.Field("_followZRotation", _followZRotation);
}

void FollowScript::Awake()
{
    // Keeps the factor as it stands at Awake, so EnableRotationLerp without an earlier
    // DisableRotationLerp puts this value back and not the default 1.
    _rotationLerpFactor = RotationLerpFactor;
    _positionLerpFactor = PositionLerpFactor;
}

void FollowScript::OnEnable()
{
    if (auto* service = _followService.Get())
        service->RegisterFollower(*this);
}

void FollowScript::OnDisable()
{
    // The service picks the machine from UpdateType as it is now, so the field must still hold the
    // value used at registration for the removal to reach the same machine.
    if (auto* service = _followService.Get())
        service->RemoveFollower(*this);
}

void FollowScript::EnableRotationLerp()
{
    RotationLerpFactor = _rotationLerpFactor;
}

void FollowScript::DisableRotationLerp()
{
    // Each call overwrites the saved factor, so calls should alternate with EnableRotationLerp: a
    // second one in a row would save the 1 set below.
    _rotationLerpFactor = RotationLerpFactor;
    RotationLerpFactor = 1.0f;
}

FollowParameters FollowScript::BuildParameters() const
{
    // Position on, rotation on with only the Y axis, position factor 0.5 and rotation factor 1
    // give 1 + 4 + 16 = 21.
    FollowParameters parameters = FollowParameters::Nothing;
    if (IsFollowPosition)
        parameters |= FollowParameters::FollowPosition;
    if (IsFollowRotation)
    {
        if (_followXRotation)
            parameters |= FollowParameters::FollowXRotation;
        if (_followYRotation)
            parameters |= FollowParameters::FollowYRotation;
        if (_followZRotation)
            parameters |= FollowParameters::FollowZRotation;
    }
    if (PositionLerpFactor != 0.0f && PositionLerpFactor != 1.0f)
        parameters |= FollowParameters::UsePositionLerp;
    if (RotationLerpFactor != 0.0f && RotationLerpFactor != 1.0f)
        parameters |= FollowParameters::UseRotationLerp;
    return parameters;
}
