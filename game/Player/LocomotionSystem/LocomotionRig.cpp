/*
 * Steers the tracked body's legs and wings by writing goals that other components follow.
 * UpdateLegTransforms blends the raw hand, a default target and an interactable target into the
 * pose of one leg's fly target. A leg's SmoothFollower is pointed either at that fly target or
 * straight at the raw hand, so the blended pose matters to it only in the first case. Start has to
 * run before the leg updates, because it derives the angle limit they use. A missing reference
 * skips the write that needs it.
 */
#include "Player/LocomotionSystem/LocomotionRig.h"

#include "GeneralTools/FollowService/SmoothFollower.h"
#include "GeneralTools/Utilities/UtilitiesRotations.h"
#include "Player/LocomotionSystem/LocomotionHand.h"
#include "Player/LocomotionSystem/LocomotionHeadStabilizer.h"
#include "Player/LocomotionSystem/WingRigController.h"
#include "Player/PlayerLocal/HeightChanger.h"
#include "Player/PlayerLocal/PawStatePoser.h"
#include "Player/PlayerLocal/SurfaceDetector.h"
#include "Player/PlayerLocal/VisualHandPID.h"

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/serialization/Archive.h"

#include <algorithm>

using Velmora::VR::Locomotion::LocomotionRig;
BIRDTOWN_REGISTER_COMPONENT(LocomotionRig)

namespace Velmora::VR::Locomotion
{

void LocomotionRig::ControllerInput::Serialize(Engine::Archive& archive)
{
    archive.Field("Head", Head);
    archive.Field("LeftHand", LeftHand);
    archive.Field("RightHand", RightHand);
}

void LocomotionRig::Serialize(Engine::Archive& archive)
{
    archive.Field("controllerInput", controllerInput);
    archive.Field("headTransform", headTransform);
    archive.Field("headStabilizer", headStabilizer);
    archive.Field("heightChanger", heightChanger);
    archive.Field("trackingSpaceTransform", trackingSpaceTransform);
    archive.Field("leftHand", leftHand);
    archive.Field("rightHand", rightHand);
    archive.Field("rightPawPoser", rightPawPoser);
    archive.Field("leftPawPoser", leftPawPoser);
    archive.Field("rightSurfaceDetector", rightSurfaceDetector);
    archive.Field("leftSurfaceDetector", leftSurfaceDetector);
    archive.Field("rightPid", rightPid);
    archive.Field("leftPid", leftPid);
    archive.Field("bodyCollider", bodyCollider);
    archive.Field("bellyCollider", bellyCollider);
    archive.Field("groundPoint", groundPoint);
    // Only the angle is stored; the vector handed to ClampDirection is built from it in Start.
    archive.Field("_inflyLegMaxAngles", _inflyLegMaxAngles);
    archive.Field("_leftLegPIDTarget", _leftLegPIDTarget);
    archive.Field("_rightLegPIDTarget", _rightLegPIDTarget);
    archive.Field("_leftLegFlyTarget", _leftLegFlyTarget);
    archive.Field("_rightLegFlyTarget", _rightLegFlyTarget);
    archive.Field("_leftLegDefaultFlyTarget", _leftLegDefaultFlyTarget);
    archive.Field("_rightLegDefaultFlyTarget", _rightLegDefaultFlyTarget);
    archive.Field("_leftLegInteractableFlyTarget", _leftLegInteractableFlyTarget);
    archive.Field("_rightLegInteractableFlyTarget", _rightLegInteractableFlyTarget);
    archive.Field("_wings", _wings);
}

void LocomotionRig::Start()
{
    // Computed once, so a change to _inflyLegMaxAngles after this point does not reach the leg
    // updates.
    _inflyLegMaxAnglesVector = Engine::Vector2(0.0f, _inflyLegMaxAngles);
}

// Changes speed only. A switch between free movement and flight also needs ChangeLegsTarget, as
// neither call does the other's work.
void LocomotionRig::ChangeFollowersSpeed(bool isFreeMovement)
{
    ChangeLeftLegPidSpeed(isFreeMovement);
    ChangeRightLegPidSpeed(isFreeMovement);
}

void LocomotionRig::ChangeLeftLegPidSpeed(bool isFreeMovement)
{
    if (SmoothFollower* follower = _leftLegPIDTarget.Get())
        follower->speed = isFreeMovement ? FreeMovementFollowSpeed : FlightFollowSpeed;
}

void LocomotionRig::ChangeRightLegPidSpeed(bool isFreeMovement)
{
    if (SmoothFollower* follower = _rightLegPIDTarget.Get())
        follower->speed = isFreeMovement ? FreeMovementFollowSpeed : FlightFollowSpeed;
}

void LocomotionRig::ChangeLegsTarget(bool isFreeMovement)
{
    ChangeLeftLegTarget(isFreeMovement);
    ChangeRightLegTarget(isFreeMovement);
}

// In free movement the follower chases the raw hand itself. In flight it chases the fly target,
// which moves only when UpdateLegTransformsLeft is called.
void LocomotionRig::ChangeLeftLegTarget(bool isFreeMovement)
{
    if (SmoothFollower* follower = _leftLegPIDTarget.Get())
        follower->Target = isFreeMovement ? controllerInput.LeftHand : _leftLegFlyTarget;
}

void LocomotionRig::ChangeRightLegTarget(bool isFreeMovement)
{
    if (SmoothFollower* follower = _rightLegPIDTarget.Get())
        follower->Target = isFreeMovement ? controllerInput.RightHand : _rightLegFlyTarget;
}

namespace
{
// Changes only the local height, keeping x and z. The new height reaches a leg's fly target with
// the next UpdateLegTransforms, which reads the default target as a blend input.
void SetFlyTargetHeight(Engine::Transform* target, bool lower)
{
    if (target == nullptr)
        return;
    Engine::Vector3 local = target->GetLocalPosition();
    local.y = lower ? -1.0f : -0.75f;
    target->SetLocalPosition(local);
}
} // namespace

void LocomotionRig::ChangeLeftLegFlyTargetHeight(bool lower)
{
    SetFlyTargetHeight(_leftLegDefaultFlyTarget.Get(), lower);
}

void LocomotionRig::ChangeRightLegFlyTargetHeight(bool lower)
{
    SetFlyTargetHeight(_rightLegDefaultFlyTarget.Get(), lower);
}

void LocomotionRig::UpdateLegTransformsLeft(float groundDistance, float interactableDistance, bool isGrabbing,
                                            bool isOffsetGrab)
{
    UpdateLegTransforms(controllerInput.LeftHand.Get(), _leftLegFlyTarget.Get(), _leftLegDefaultFlyTarget.Get(),
                        _leftLegInteractableFlyTarget.Get(), groundDistance, interactableDistance, isGrabbing,
                        isOffsetGrab);
}

void LocomotionRig::UpdateLegTransformsRight(float groundDistance, float interactableDistance, bool isGrabbing,
                                             bool isOffsetGrab)
{
    UpdateLegTransforms(controllerInput.RightHand.Get(), _rightLegFlyTarget.Get(), _rightLegDefaultFlyTarget.Get(),
                        _rightLegInteractableFlyTarget.Get(), groundDistance, interactableDistance, isGrabbing,
                        isOffsetGrab);
}

// Shared by both legs. It has two modes: near something to grab (or grabbing), the interactable
// target takes part in the blend; otherwise the ground distance alone decides between raw hand and
// default target.
void LocomotionRig::UpdateLegTransforms(const Engine::Transform* rawHand, Engine::Transform* flyTarget,
                                        const Engine::Transform* defaultFlyTarget,
                                        const Engine::Transform* interactableFlyTarget, float groundDistance,
                                        float interactableDistance, bool isGrabbing, bool isOffsetGrab)
{
    const Engine::Transform* rawHead = controllerInput.Head.Get();
    // All five transforms are required, even those the chosen branch does not read; if one is
    // missing, the fly target keeps its previous pose.
    if (rawHand == nullptr || flyTarget == nullptr || defaultFlyTarget == nullptr || interactableFlyTarget == nullptr ||
        rawHead == nullptr)
        return;
    Engine::Vector3 position;
    Engine::Quaternion rotation;
    // A grab overrides the measured distance with 0.5, which forces the near branch and fixes the
    // leg halfway between the interactable and default targets.
    const float d = isGrabbing ? 0.5f : interactableDistance;
    if (d < 1.0f)
    {
        // The branch already ensures d is below 1, so the clamp matters only for negative
        // distances, which count as 0.
        const float t = Engine::Mathf::Clamp01(d);
        position = Engine::Lerp(interactableFlyTarget->GetPosition(), defaultFlyTarget->GetPosition(), t);
        // The hand keeps a quarter of the say. With d = 0.4 the final weights are 0.45
        // interactable (0.6 * 0.75), 0.30 default (0.4 * 0.75) and 0.25 raw hand.
        position = Engine::Lerp(position, rawHand->GetPosition(), 0.25f);
        // The shift follows the head's axes: right, down and half as far forward. isOffsetGrab has
        // no effect unless isGrabbing is set too.
        if (isGrabbing && isOffsetGrab)
            position += 0.05f * rawHead->Right() - 0.05f * rawHead->Up() + 0.025f * rawHead->Forward();
        rotation = Engine::Slerp(interactableFlyTarget->GetRotation(), defaultFlyTarget->GetRotation(), t);
        // The hand's pointing direction is limited relative to the head's forward before it is
        // blended in.
        const Engine::Vector3 aim =
            VLM::Utilities::ClampDirection(rawHand->Forward(), rawHead->Forward(), _inflyLegMaxAnglesVector);
        // Only the hand's direction is used, with world up as reference, so its roll is dropped.
        // The aim weighs 0.75 during a grab and 0.25 otherwise.
        rotation = Engine::Slerp(rotation, Engine::LookRotation(aim, Engine::Vectors::Up), isGrabbing ? 0.75f : 0.25f);
    }
    else
    {
        // Position stops at 0.8 of the way, so the hand can still move the leg high above ground,
        // while rotation below goes all the way. At groundDistance 1 the position is 80% default
        // and 20% hand, and the rotation is fully default.
        const float t = Engine::Mathf::Clamp01(std::min(groundDistance, 0.8f));
        position = Engine::Lerp(rawHand->GetPosition(), defaultFlyTarget->GetPosition(), t);
        rotation = Engine::Lerp(rawHand->GetRotation(), defaultFlyTarget->GetRotation(),
                                Engine::Mathf::Clamp01(groundDistance));
    }
    flyTarget->SetPositionAndRotation(position, rotation);
}

// The value is handed on unclamped; the same holds for UpdateWingsBoostPos.
void LocomotionRig::LerpWings(float t)
{
    if (WingRigController* wings = _wings.Get())
        wings->GroundFlyLerp = t;
}

void LocomotionRig::UpdateWingsBoostPos(float boostValue)
{
    if (WingRigController* wings = _wings.Get())
        wings->BoostValue = boostValue;
}

} // namespace Velmora::VR::Locomotion
