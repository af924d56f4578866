/*
 * Turns a hand's contact with solid surfaces into hit and move events that carry the data for
 * moving the body. The tracked transform and its velocities are handed in from outside. A contact
 * must first be accepted in OnTriggerEnter; OnTriggerStay then casts a ray to find the surface,
 * builds the move data and raises the events. Leaving a solid collider ends the touch, and
 * LateUpdate releases the lock that ties the hand to one object per frame.
 */
#include "Player/LocomotionSystem/LocomotionHand.h"

#include "GeneralTools/SpeedometerSystem/Speedometer.h"
#include "Player/LocomotionSystem/HandAntiStuckHelper.h"
#include "Player/LocomotionSystem/LocomotionRig.h"
#include "Player/PlayerLocal/PawStatePoser.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serialization/Archive.h"

using Velmora::VR::Locomotion::LocomotionHand;
BIRDTOWN_REGISTER_COMPONENT(LocomotionHand)

namespace Velmora::VR::Locomotion
{

void LocomotionHand::Serialize(Engine::Archive& archive)
{
    archive.Field("offset", offset);
    archive.Field("handRaycastMask", handRaycastMask);
    archive.Field("slipping", slipping);
    archive.Field("locomotionRig", locomotionRig);
    archive.Field("visualHand", visualHand);
    archive.Field("visualHandTarget", visualHandTarget);
    archive.Field("rigidbody", rigidbody);
    archive.Field("_pawStatePoser", _pawStatePoser);
    archive.Field("speedometer", speedometer);
    archive.Field("IsDisabled", IsDisabled);
}

void LocomotionHand::Awake()
{
    _colliders.clear();
    // Inactive children are included, so IgnoreCollider also covers colliders that are switched on
    // later.
    for (Engine::Collider* collider : GetComponentsInChildren<Engine::Collider>(true))
        _colliders.emplace_back(collider);
    _antiStuckHelper = GetComponent<HandAntiStuckHelper>();
    // Kept so that ResetHand can undo later changes to slipping.
    _defaultSlipping = slipping;
}

void LocomotionHand::SetRawHandTransform(Engine::Transform* raw)
{
    _rawHandTransform = raw;
}

void LocomotionHand::SetVelocities(const Engine::Vector3& local, const Engine::Vector3& world)
{
    _velocityLocal = local;
    _velocityWorld = world;
}

bool LocomotionHand::CanReadInput() const
{
    const HandAntiStuckHelper* helper = _antiStuckHelper.Get();
    // A hand without the helper can always read input and never counts as ghosted.
    return helper == nullptr || helper->CanReadInput();
}

bool LocomotionHand::IsVisualHandGhosted() const
{
    const HandAntiStuckHelper* helper = _antiStuckHelper.Get();
    return helper != nullptr && helper->VisualHandGhosted();
}

RealHandTransform LocomotionHand::GetTargetPosition() const
{
    RealHandTransform pose;
    const Engine::Transform* raw = _rawHandTransform.Get();
    if (raw == nullptr)
        return pose;
    const LocomotionRig* rig = locomotionRig.Get();
    const Engine::Transform* space = rig != nullptr ? rig->TrackingSpace() : nullptr;
    const Engine::Vector3 p = raw->GetLocalPosition();
    const Engine::Quaternion r = raw->GetLocalRotation();
    pose.localPosition = p;
    pose.localRotation = r;
    // Tracking-space rotation comes first, then the local one. The offset below is turned by the
    // result, so it stays fixed relative to the hand. Without a tracking space the local pose
    // serves as the world pose.
    pose.rotation = (space != nullptr ? space->GetRotation() : Engine::Quaternions::Identity) * r;
    pose.position = (space != nullptr ? space->TransformPoint(p) : p) + pose.rotation * offset;
    // A local position of exactly zero is taken as a controller that is not tracked.
    pose.controllerActive = Engine::Magnitude(p) > 0.0f;
    return pose;
}

bool LocomotionHand::CalculateNormal(Engine::Vector3& normal, Engine::Vector3& point)
{
    normal = Engine::Vector3(0.0f);
    point = Engine::Vector3(0.0f);
    const Engine::Vector3 origin = GetTransform().GetPosition();
    // The ray runs from this hand towards the tracked one, which may already be inside the
    // obstacle that holds this hand back.
    Engine::Vector3 direction = _realHandTransform.position - origin;
    // This is a squared length, so hands closer than 0.01 units give no dependable direction and
    // the last good one is used. If there has never been one, the method fails before normalising
    // a zero vector.
    if (Engine::SqrMagnitude(direction) < 0.0001f)
    {
        direction = _lastRaycastDirection;
        if (direction == Engine::Vector3(0.0f))
            return false;
    }
    _lastRaycastDirection = direction;
    Engine::RaycastHit hit;
    if (!Engine::Physics::Raycast(*this, origin, Engine::Normalize(direction), hit, RaycastDistance, {handRaycastMask}))
        return false;
    normal = hit.normal;
    point = hit.point;
    return true;
}

MoveData LocomotionHand::CalculateMoveData(const Engine::Vector3& surfaceNormal, Engine::Collider& collider)
{
    _realHandTransform = GetTargetPosition();
    MoveData data;
    data.handPosition = GetTransform().GetPosition();
    // Negated because the body moves against the hand: a hand pulling back at (0, 0, -2) drives
    // the body at (0, 0, 2).
    data.rawWorldVelocity = -_velocityWorld;
    const LocomotionRig* rig = locomotionRig.Get();
    const Engine::Transform* space = rig != nullptr ? rig->TrackingSpace() : nullptr;
    data.rawLocalVelocity = space != nullptr ? space->TransformDirection(-_velocityLocal) : -_velocityLocal;
    // Slipping 0 takes the world velocity and 1 the local one. At 0.25, speeds of 2 and 4 along
    // one axis mix to 2.5.
    data.mixedVelocity = Engine::Lerp(data.rawWorldVelocity, data.rawLocalVelocity, Engine::Mathf::Clamp01(slipping));
    data.normal = surfaceNormal;
    data.realHandTransform = _realHandTransform;
    data.speed = HandSpeed;
    data.collidedObject = &collider.GetTransform();
    return data;
}

void LocomotionHand::OnTriggerEnter(Engine::Collider& other)
{
    // A contact that begins while input is paused, the hand is ghosted or the controller is
    // inactive is not accepted, and staying in it does not change that. It takes a new entry.
    if (CanReadInput() && !_triggerHittedLastFrame && _realHandTransform.controllerActive && !other.IsTrigger() &&
        !IsVisualHandGhosted())
        _wasNormallyEntered = true;
}

void LocomotionHand::OnTriggerStay(Engine::Collider& other)
{
    if (!_wasNormallyEntered || !CanReadInput())
        return;
    // The first object to move the body in a frame keeps the hand until LateUpdate, so two
    // overlapping obstacles do not both push. Objects are compared by name, so those sharing a
    // name count as one.
    if (_triggerHittedLastFrame && other.GetGameObject().GetName() != _lastHittedObject)
        return;
    if (!_realHandTransform.controllerActive || other.IsTrigger() || IsVisualHandGhosted())
        return;
    Engine::Vector3 normal;
    Engine::Vector3 point;
    // Contacts above the hand are dropped: a hand at height 0.9 with a hit point at 1.0 does not
    // push the body.
    if (!CalculateNormal(normal, point) || GetTransform().GetPosition().y < point.y)
        return;
    const MoveData data = CalculateMoveData(normal, other);
    // Raised once per touch, before the first move, and also while the hand is disabled.
    // IsDisabled holds back only the move event and the paw pose.
    if (!_touch)
        OnHandHit.Invoke(data);
    _touch = true;
    if (!IsDisabled)
    {
        OnHandMove.Invoke(data);
        if (PawStatePoser* poser = _pawStatePoser.Get())
            poser->SetPawPoseTouch();
    }
    _triggerHittedLastFrame = true;
    _lastHittedObject = other.GetGameObject().GetName();
}

void LocomotionHand::OnTriggerExit(Engine::Collider& other)
{
    if (other.IsTrigger())
        return;
    // The next contact needs an accepted entry again and then raises a new hit event.
    _wasNormallyEntered = false;
    _touch = false;
    if (PawStatePoser* poser = _pawStatePoser.Get())
        poser->SetPawPoseIdle();
}

void LocomotionHand::LateUpdate()
{
    // Runs after the frame's physics steps, so the lock spans all of them when a frame contains
    // several.
    _triggerHittedLastFrame = false;
}

void LocomotionHand::ResetHand()
{
    if (Engine::Rigidbody* body = rigidbody.Get())
    {
        body->ResetInertiaTensor();
        body->ResetCenterOfMass();
    }
    _touch = false;
    slipping = _defaultSlipping;
    ResetVelocities();
    // Uses the last stored tracked pose and does not sample a new one.
    GetTransform().SetPosition(_realHandTransform.position);
}

void LocomotionHand::ResetVelocities()
{
    // A kinematic body takes no velocity, so it is skipped. The stored velocities are cleared in
    // either case, or the next move data would carry the old motion.
    if (Engine::Rigidbody* body = rigidbody.Get(); body != nullptr && !body->IsKinematic())
        body->SetVelocity(Engine::Vector3(0.0f));
    _velocityLocal = Engine::Vector3(0.0f);
    _velocityWorld = Engine::Vector3(0.0f);
}

void LocomotionHand::IgnoreCollider(Engine::Collider& colliderToIgnore)
{
    // Works on the list gathered in Awake, so a call before that has no effect.
    for (const Engine::Ref<Engine::Collider>& collider : _colliders)
        if (Engine::Collider* c = collider.Get())
            Engine::Physics::IgnoreCollision(*c, colliderToIgnore);
}

} // namespace Velmora::VR::Locomotion
