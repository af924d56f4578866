/*
 * Each physics step sets the radius of the trigger sphere and then the centres of the trigger and
 * solid spheres. The radius eases towards a goal picked from the hand's smoothed speed, the body's
 * multiplier and the paws' grabs. When Start has found a scramble state on the body, a fixed
 * radius and a fixed downward offset replace the goals based on speed and height. Missing
 * references are tolerated: without its sphere a step does nothing, and without a speedometer the
 * speed eases to zero.
 */
#include "Player/LocomotionSystem/HandColliderController.h"

#include "GeneralTools/SpeedometerSystem/Speedometer.h"
#include "Player/LocomotionSystem/IPlayerGrabber.h"
#include "Player/LocomotionSystem/Locomotion.h"
#include "Player/LocomotionSystem/LocomotionHand.h"
#include "Player/LocomotionSystem/States/ScrambleState.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/SphereCollider.h"
#include "engine/serialization/Archive.h"

using Velmora::VR::Locomotion::HandColliderController;
BIRDTOWN_REGISTER_COMPONENT(HandColliderController)

namespace Velmora::VR::Locomotion
{

namespace
{
// Where `value` lies between the range's ends, 0..1; 0 when both ends are equal.
float RangeFactor(const Engine::Vector2& range, float value)
{
    // A range of 0 to 2 gives 0.25 for 0.5, and values outside the range stick to 0 or 1. The
    // equality test comes first because the inverse lerp divides by the width of the range.
    return range.x == range.y ? 0.0f : Engine::Mathf::Clamp01(Engine::Mathf::InverseLerp(range.x, range.y, value));
}

void SetCenterIfChanged(Engine::SphereCollider& sphere, const Engine::Vector3& center)
{
    if (sphere.GetCenter() != center)
        sphere.SetCenter(center);
}
} // namespace

void HandColliderController::Serialize(Engine::Archive& archive)
{
    archive.Field("maxYCollisionOffset", maxYCollisionOffset);
    archive.Field("scrambleColliderRadius", scrambleColliderRadius);
    archive.Field("localHandPositionYRange", localHandPositionYRange);
    archive.Field("localHandRadiusRange", localHandRadiusRange);
    archive.Field("rawHandSpeedRange", rawHandSpeedRange);
    archive.Field("defaultCollider", defaultCollider);
    archive.Field("triggerCollider", triggerCollider);
    archive.Field("interactionCollider", interactionCollider);
    archive.Field("rawHandSpeedometer", rawHandSpeedometer);
    archive.Field("locomotion", locomotion);
}

void HandColliderController::Start()
{
    _hand = GetComponent<LocomotionHand>();
    // Looked up in Start because the body fills its state table in Awake.
    if (Locomotion* body = locomotion.Get())
        _scrambleState = body->GetState<States::ScrambleState>();
}

void HandColliderController::FixedUpdate()
{
    CalculateTriggerCollisionRadius();
    CalculateCollisionOffset();
}

void HandColliderController::CalculateTriggerCollisionRadius()
{
    Engine::SphereCollider* trigger = triggerCollider.Get();
    if (trigger == nullptr)
        return;
    const float step = GetWorld().GetTime().FixedDeltaTime();
    const Speedometer* meter = rawHandSpeedometer.Get();
    const float raw = meter != nullptr ? meter->LocalLinearSpeed() : 0.0f;
    // Smoothing keeps a single fast sample from making the sphere jump. With a step of 0.02 s the
    // factor is 0.06, so a hand going from rest to 2 reads 0.12 after one step. The clamp stops
    // long steps from overshooting.
    _speed = Engine::Mathf::Lerp(_speed, raw, Engine::Mathf::Clamp01(3.0f * step));
    const float t = RangeFactor(rawHandSpeedRange, _speed);
    const Locomotion* body = locomotion.Get();
    const float multiplier = body != nullptr ? body->HandsRadiusMultiplier : 1.0f;
    float radius = _scrambleState.Get() != nullptr
                       ? scrambleColliderRadius * multiplier
                       : Engine::Mathf::Lerp(localHandRadiusRange.x, localHandRadiusRange.y, t) * multiplier;
    // Either paw's grab widens this hand's sphere. The factor applies to the goal, not the current
    // radius, so it does not compound: 0.06 becomes 0.09 and stays there.
    if (_handsGrabber != nullptr && (_handsGrabber->IsGrabbedLeft() || _handsGrabber->IsGrabbedRight()))
        radius *= 1.5f;
    // Only real changes are written: each write rebuilds the sphere's shape.
    const float next = Engine::Mathf::Lerp(trigger->GetRadius(), radius, Engine::Mathf::Clamp01(2.0f * step));
    if (next != trigger->GetRadius())
        trigger->SetRadius(next);
}

void HandColliderController::CalculateCollisionOffset()
{
    Engine::SphereCollider* solid = defaultCollider.Get();
    Engine::SphereCollider* trigger = triggerCollider.Get();
    if (solid == nullptr || trigger == nullptr)
        return;
    if (_scrambleState.Get() != nullptr)
    {
        const float t = Engine::Mathf::Clamp01(5.0f * GetWorld().GetTime().FixedDeltaTime());
        // Eases the whole centre, x and z included, a tenth of the remaining way per step of 0.02
        // s.
        const Engine::Vector3 goal(0.0f, -maxYCollisionOffset, 0.0f);
        SetCenterIfChanged(*solid, Engine::Lerp(solid->GetCenter(), goal, t));
        SetCenterIfChanged(*trigger, Engine::Lerp(trigger->GetCenter(), goal, t));
        return;
    }
    const float h = RangeFactor(localHandPositionYRange, GetTransform().GetLocalPosition().y);
    const Engine::Vector3 centre = solid->GetCenter();
    // Height scales the offset without smoothing: with an offset of -0.015 and a height halfway
    // through its range, y becomes -0.0075. The trigger also takes the solid sphere's x and z, so
    // the two stay concentric.
    const Engine::Vector3 placed(centre.x, maxYCollisionOffset * h, centre.z);
    SetCenterIfChanged(*solid, placed);
    SetCenterIfChanged(*trigger, placed);
}

} // namespace Velmora::VR::Locomotion
