/*
 * Replaces the animated feet with IK goals built from a remembered pose per foot. Start stores the
 * bones and the standing sizes, and each IK event then runs LegUpdate, which derives a floor and a
 * follow weight and hands both feet to FootUpdate. Crouch moves no bones itself; it changes the
 * leg length and capsule height, and the next IK pass turns the shorter leg into a higher floor.
 */
#include "Actors/Modules/LocomotionAnimator/LocomotionLegsFixer.h"

#include "Actors/Modules/Scripts/AnimatorModule.h"

#include "engine/animation/Animator.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serialization/Archive.h"

#include <algorithm>
#include <cmath>

namespace Velmora::Actors
{

BIRDTOWN_REGISTER_COMPONENT(LocomotionLegsFixer)

void LocomotionLegsFixer::Serialize(Engine::Archive& archive)
{
    archive.Field("_weightLerpSpeed", _weightLerpSpeed);
    archive.Field("_rotationOffset", _rotationOffset);
    archive.Field("_isForceIgnore", _isForceIgnore);
    archive.Field("_locomotionBone", _locomotionBone);
    archive.Field("_minLegHeight", _minLegHeight);
    archive.Field("_usePlacing", _usePlacing);
    archive.Field("_legLength", _legLength);
    archive.Field("_mainCollider", _mainCollider);
    archive.Field("_fullCrouchLegHeight", _fullCrouchLegHeight);
    archive.Field("_fullCrouchColliderHeight", _fullCrouchColliderHeight);
}

void LocomotionLegsFixer::Start()
{
    // Crouch interpolates from these standing sizes, so repeated calls do not add up. Start has to
    // run before the first Crouch.
    _defaultLegHeight = _legLength;
    if (_mainCollider)
        _defaultColliderHeight = _mainCollider->GetHeight();
    if (Engine::Animator* animator = _animatorModule != nullptr ? _animatorModule->Animator() : nullptr)
    {
        _hips = animator->GetBoneTransform(Engine::HumanBodyBones::Hips);
        _leftFoot = animator->GetBoneTransform(Engine::HumanBodyBones::LeftFoot);
        _rightFoot = animator->GetBoneTransform(Engine::HumanBodyBones::RightFoot);
    }
    // Forcing the update seeds the remembered poses with the current feet; they would otherwise
    // blend away from the world origin.
    LegUpdate(true);
}

void LocomotionLegsFixer::OnEnable()
{
    if (_animatorModule != nullptr)
        _ikConnection = _animatorModule->OnAnimatorIKAction.Subscribe([this](int) { LegUpdate(_isForceIgnore); });
}

void LocomotionLegsFixer::OnDisable()
{
    _ikConnection.Reset();
}

void LocomotionLegsFixer::Crouch(float crouchWeight)
{
    // Exactly 0 means standing and switches placing off. Other weights are clamped to 0 to 1: with
    // the default sizes, 0.5 gives a leg length of 0.75.
    if (crouchWeight != 0.0f)
    {
        _usePlacing = true;
        float w = Engine::Mathf::Clamp01(crouchWeight);
        if (_mainCollider)
            _mainCollider->SetHeight(_defaultColliderHeight + (_fullCrouchColliderHeight - _defaultColliderHeight) * w);
        _legLength = _defaultLegHeight + (_fullCrouchLegHeight - _defaultLegHeight) * w;
        return;
    }
    _legLength = _defaultLegHeight;
    if (_mainCollider)
        _mainCollider->SetHeight(_defaultColliderHeight);
    _usePlacing = false;
}

void LocomotionLegsFixer::LegUpdate(bool forceIgnore)
{
    if (_animatorModule == nullptr || !_leftFoot || !_rightFoot)
        return;
    // Without a locomotion bone both contacts read as 0, so both feet follow the animation.
    Engine::Vector3 c = _locomotionBone ? _locomotionBone->GetLocalPosition() : Engine::Vector3(0.0f);
    float floor = _animatorModule->Root().GetPosition().y;
    if (_usePlacing && _hips)
    {
        // The two lines together set the floor to hip height minus leg length. With hips at 1 and
        // a leg of 0.75 the offset is -0.25 and the floor rises from 0 to 0.25.
        _hipsHeightOffset = floor + _legLength - _hips->GetPosition().y;
        floor -= _hipsHeightOffset;
    }
    FootUpdate(*_leftFoot, 1.0f - std::fabs(c.x), _left, Engine::AvatarIKGoal::LeftFoot, floor, forceIgnore);
    FootUpdate(*_rightFoot, 1.0f - std::fabs(c.y), _right, Engine::AvatarIKGoal::RightFoot, floor, forceIgnore);
}

void LocomotionLegsFixer::FootUpdate(Engine::Transform& foot, float goalWeight, Foot& state, Engine::AvatarIKGoal goal,
                                     float floor, bool forceIgnore)
{
    float step = GetWorld().GetTime().FixedDeltaTime() * _weightLerpSpeed;
    // The weight eases toward its goal, so a released foot starts with a small share of the
    // animated pose and catches up gradually instead of jumping.
    state.weight = Engine::Mathf::Lerp(state.weight, goalWeight, Engine::Mathf::Clamp01(step));
    Engine::Quaternion animated = foot.GetRotation() * Engine::Euler(_rotationOffset);
    if (forceIgnore)
    {
        state.lastPosition = foot.GetPosition();
        state.lastRotation = animated;
    }
    else if (goalWeight > 0.0f)
    {
        state.lastPosition = Engine::Lerp(state.lastPosition, foot.GetPosition(), Engine::Mathf::Clamp01(state.weight));
        state.lastRotation = Engine::Slerp(state.lastRotation, animated, state.weight);
    }
    Engine::Animator* animator = _animatorModule->Animator();
    if (animator == nullptr)
        return;
    float avatarRoot = animator->GetAvatarRoot().GetPosition().y;
    // Height follows the animation, not the memory, so a planted foot is locked only in x and z. A
    // foot at 0.05 over a root at 0, with a minimum of 0.1 and a floor of 0.25, ends at 0.25.
    float height = std::max(std::max(foot.GetPosition().y - avatarRoot, _minLegHeight) + avatarRoot, floor);
    animator->SetIKPosition(goal, Engine::Vector3(state.lastPosition.x, height, state.lastPosition.z));
    // Full IK weight is right because the blending already happened in the remembered pose.
    animator->SetIKPositionWeight(goal, 1.0f);
    Engine::Vector3 animatedEuler = Engine::EulerAngles(animated);
    Engine::Vector3 rememberedEuler = Engine::EulerAngles(state.lastRotation);
    // The x angle stays animated, so a planted foot can still tilt while its other two angles
    // hold.
    animator->SetIKRotation(goal, Engine::Euler(animatedEuler.x, rememberedEuler.y, rememberedEuler.z));
    animator->SetIKRotationWeight(goal, 1.0f);
}

} // namespace Velmora::Actors
