/*
 * Measures the object's velocity from its last two positions, smooths it, turns it into animator
 * parameters and then moves the object for the next measurement. Awake finds the animator and
 * records the starting position; OnAnimatorMove does the rest and does nothing without an
 * animator. Because the move comes last, the parameters lag it by one callback.
 */
#include "Actors/Modules/Animator/AnimationSpeedTester.h"

#include "Actors/Modules/Animator/ActorAnimatorFields.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/serialization/Archive.h"
#include "engine/serialization/CurveField.h"

#include <algorithm>
#include <cmath>

BIRDTOWN_REGISTER_COMPONENT(AnimationSpeedTester)

namespace Parameters = Velmora::Actors::ActorAnimatorFields::Parameters;

void AnimationSpeedTester::Serialize(Engine::Archive& archive)
{
    archive.Field("_moveVector", _moveVector);
    archive.Field("_direction", _direction);
    Engine::CurveField(archive, "_forwardCurve", _forwardCurve);
    Engine::CurveField(archive, "_strafeTypeCurve", _strafeTypeCurve);
    archive.Field("_walkSpeed", _walkSpeed);
    archive.Field("_runSpeed", _runSpeed);
    archive.Field("_strafeFrontPose", _strafeFrontPose);
    archive.Field("_velocityLerpSpeed", _velocityLerpSpeed);
    archive.Field("_runFactor", _runFactor);
    archive.Field("_runFactorLerpSpeed", _runFactorLerpSpeed);
}

void AnimationSpeedTester::Awake()
{
    _animator = GetGameObject().GetComponent<Engine::Animator>();
    if (!_animator)
        Engine::Log::Error("[AnimationSpeedTester] '{}' has no Animator to drive", GetGameObject().GetName());
    // Without this the first velocity would be measured from the world origin.
    _lastPosition = GetTransform().GetPosition();
}

void AnimationSpeedTester::OnAnimatorMove()
{
    Engine::Animator* animator = _animator.Get();
    if (animator == nullptr)
        return;
    const Engine::Time& time = GetWorld().GetTime();
    const float dt =
        animator->GetUpdateMode() == Engine::AnimatorUpdateMode::Normal ? time.DeltaTime() : time.FixedDeltaTime();
    // A zero step, as when time is paused, would divide by zero below.
    if (dt <= 0.0f)
        return;
    Engine::Transform& transform = GetTransform();
    const Engine::Vector3 position = transform.GetPosition();
    _velocity = (position - _lastPosition) / dt;
    _lastPosition = position;
    // The factor is the share of the gap closed in this step: speed 10 at 0.02 s closes 0.2 of it,
    // and from 0.1 s on the clamp makes it snap.
    _velocityLerp = Engine::Lerp(_velocityLerp, _velocity, Engine::Mathf::Clamp01(_velocityLerpSpeed * dt));
    _runFactorLerp = Engine::Mathf::Lerp(_runFactorLerp, _runFactor, Engine::Mathf::Clamp01(_runFactorLerpSpeed * dt));

    // SignedAngle reads 0 when either direction is too short to have one.
    float angle = Engine::SignedAngle(transform.Forward(), _velocityLerp, Engine::Vectors::Up);
    // Moves the signed angle into 0..360: -90 becomes 270, while 90 goes through 450 back to 90.
    angle = std::fmod(angle + 360.0f, 360.0f);
    _strafeDirection = std::clamp(angle, 0.0f, 360.0f);
    const float speed = Engine::Magnitude(_velocityLerp);

    // Maps 0..360 to -1..1 with straight back in the middle: 0 gives -1, 180 gives 0 and 270 gives
    // 0.5.
    const float strafeDirection = (_strafeDirection - 180.0f) / 180.0f;
    // Speed is split at 1: at 0.4 the curve is read at 0.4 and STRAFE_SPEED stays 1; at 2.5 the
    // curve is read at 1 and STRAFE_SPEED is 2.5.
    animator->SetFloat(Parameters::MOVING, _strafeTypeCurve.Evaluate(std::min(speed, 1.0f)));
    animator->SetFloat(Parameters::MOVING_TYPE, _runFactorLerp);
    animator->SetFloat(Parameters::STRAFE_DIRECTION, strafeDirection);
    animator->SetFloat(Parameters::STRAFE_FORWARD, std::fabs(_forwardCurve.Evaluate(strafeDirection)));
    animator->SetFloat(Parameters::STRAFE_SPEED, std::max(speed, 1.0f));
    animator->SetFloat(Parameters::STRAFE_FRONT_POSE, _strafeFrontPose);

    // With the default speeds a smoothed factor of 0.5 gives 1.5 + 1.5 × 0.5 = 2.25. The length of
    // _moveVector, which is not normalised here, scales it further.
    const float moveSpeed = _walkSpeed + (_runSpeed - _walkSpeed) * Engine::Mathf::Clamp01(_runFactorLerp);
    transform.SetPosition(position + _moveVector * dt * moveSpeed);
    transform.SetRotation(Engine::AngleAxis(-180.0f * _direction, Engine::Vectors::Up));
}
