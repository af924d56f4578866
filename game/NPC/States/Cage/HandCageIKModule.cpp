/*
 * Pulls an actor's hands towards grips fixed in the space of a held transform, once per animator
 * IK callback. BeginIK and EndIK merely flip a flag; the callback picks a time step and Step moves
 * a shared fade value towards 1 or 0 accordingly. PlaceHand then sets each hand's goal and
 * multiplies that fade by how close the animated hand already is to its grip. The callback arrives
 * only while the component is enabled and was constructed beforehand.
 */
#include "NPC/States/Cage/HandCageIKModule.h"

#include "Actors/Modules/Scripts/AnimatorModule.h"

#include "engine/animation/Animator.h"
#include "engine/animation/HumanBodyBones.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/serialization/Archive.h"

#include <algorithm>
#include <cmath>

namespace Velmora::Zoo::Actors
{

BIRDTOWN_REGISTER_COMPONENT(HandCageIKModule)

void HandCageIKModule::Construct(Velmora::Actors::AnimatorModule& animatorModule)
{
    _animatorModule = &animatorModule;
}

void HandCageIKModule::Serialize(Engine::Archive& archive)
{
    // Only tuning values go through the archive; the fade, the origin and the enabled flag are
    // run-time state.
    archive.Field("_leftOffset", _leftOffset);
    archive.Field("_rightOffset", _rightOffset);
    archive.Field("_leftRotationOffset", _leftRotationOffset);
    archive.Field("_rightRotationOffset", _rightRotationOffset);
    archive.Field("_distanceRange", _distanceRange);
    archive.Field("_weightLerpDuration", _weightLerpDuration);
}

void HandCageIKModule::OnEnable()
{
    // Construct must have run by now, or no subscription is made and the hands are never stepped
    // from the animator.
    if (_animatorModule != nullptr)
        _ikConnection =
            _animatorModule->OnAnimatorIKAction.Subscribe([this](int layerIndex) { OnAnimatorIKAction(layerIndex); });
}

void HandCageIKModule::OnDisable()
{
    // Assigning an empty connection drops the old one, which ends callbacks that capture this
    // object.
    _ikConnection = {};
}

void HandCageIKModule::BeginIK(Engine::Transform* point)
{
    // The fade value is left alone, so a grip that begins again during a fade-out rises from its
    // current strength instead of jumping to 0.
    _origin = point;
    _isEnabled = true;
}

float HandCageIKModule::Falloff(float distance, const Engine::Vector2& distanceRange)
{
    // With the default range of 0.06 to 0.2, a distance of 0.13 lies halfway and gives 0.5.
    return 1.0f - Engine::Mathf::InverseLerp(distanceRange.x, distanceRange.y, distance);
}

float HandCageIKModule::HandWeight(const Engine::Vector3& offset, const Engine::Vector3& hand,
                                   const Engine::Vector2& distanceRange, float weightLerp)
{
    // A grip at z 0.5 with the hand at z 0.37 is 0.13 short and gives 0.5 by the default range; a
    // hand at z 0.6 is past the grip, counts as distance 0 and gives 1.
    const float wz = Falloff(std::max(offset.z - hand.z, 0.0f), distanceRange);
    const float wx = Falloff(std::abs(offset.x - hand.x), distanceRange);
    const float wy = Falloff(std::max(hand.y - offset.y, 0.0f), distanceRange);
    // Being a product, one axis out of range releases the hand whatever the others say, and two
    // axes at 0.5 leave 0.25.
    return wy * wx * wz * weightLerp;
}

void HandCageIKModule::OnAnimatorIKAction(int /*layerIndex*/)
{
    Engine::Animator* animator = _animatorModule != nullptr ? _animatorModule->Animator() : nullptr;
    if (animator == nullptr)
        return;
    const Engine::Time& time = GetWorld().GetTime();
    // The step has to match the clock the animator is updated on, otherwise the fade would run at
    // the wrong speed.
    Step(animator->GetUpdateMode() != Engine::AnimatorUpdateMode::Normal ? time.FixedDeltaTime() : time.DeltaTime());
}

void HandCageIKModule::Step(float dt)
{
    // The floor keeps a zero duration from dividing by zero; the fade then completes in about one
    // pass. With 0.5 s and a dt of 0.02 each pass moves it by 0.04, so a full fade takes about 25
    // passes.
    const float duration = std::max(_weightLerpDuration, 1e-5f);
    if (_isEnabled && _weightLerp < 1.0f)
        _weightLerp += dt / duration;
    else if (!_isEnabled && _weightLerp > 0.0f)
        _weightLerp -= dt / duration;
    if (_weightLerp < 0.0f)
        return;
    // Cuts the overshoot of the last rising step, such as 0.98 + 0.04 = 1.02, so that a hand's
    // weight can't exceed 1.
    _weightLerp = std::min(_weightLerp, 1.0f);
    if (!_origin)
        return;
    PlaceHand(true);
    PlaceHand(false);
}

void HandCageIKModule::PlaceHand(bool left)
{
    Engine::Animator* animator = _animatorModule != nullptr ? _animatorModule->Animator() : nullptr;
    Engine::Transform* origin = _origin.Get();
    if (animator == nullptr || origin == nullptr)
        return;
    const Engine::AvatarIKGoal goal = left ? Engine::AvatarIKGoal::LeftHand : Engine::AvatarIKGoal::RightHand;
    const Engine::Vector3& offset = left ? _leftOffset : _rightOffset;
    const Engine::Vector3& rotationOffset = left ? _leftRotationOffset : _rightRotationOffset;
    animator->SetIKPosition(goal, origin->TransformPoint(offset));
    // Multiplying on the right applies the offset in the point's own axes, so the grip turns with
    // the cage.
    animator->SetIKRotation(goal, origin->GetRotation() * Engine::Euler(rotationOffset));
    Engine::Transform* bone =
        animator->GetBoneTransform(left ? Engine::HumanBodyBones::LeftHand : Engine::HumanBodyBones::RightHand);
    if (bone == nullptr)
        return;
    // The hand is brought into the point's space because the offsets are given there and the
    // weight treats each axis differently.
    const float weight =
        HandWeight(offset, origin->InverseTransformPoint(bone->GetPosition()), _distanceRange, _weightLerp);
    animator->SetIKPositionWeight(goal, weight);
    animator->SetIKRotationWeight(goal, weight);
}

} // namespace Velmora::Zoo::Actors
