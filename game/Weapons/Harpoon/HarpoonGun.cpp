/*
 * Alternates between tying and releasing: HandleHitting lets go of whatever is tied, or else casts
 * a ray and hands the first hit outside the gun's own pickup to TryAttach. A successful tie
 * registers Attract for the fixed pass, which changes the joint limit step by step, while
 * LateUpdate keeps the head and the drawn rope in place for the frame. Detach undoes the tie and
 * tweens the head home; a shot that ties nothing plays PlayEmptyShot instead. _connectedRigidbody
 * and _attractRegistered are read together to tell an untied gun from one whose body has gone.
 */
#include "Weapons/Harpoon/HarpoonGun.h"

#include "Actors/Modules/Ragdoll/RagdollModule.h"
#include "Actors/Modules/Scripts/Base/Actor.h"
#include "GrabSystem/Pickup.h"
#include "Player/HitReciever/HitParams.h"
#include "Player/HitReciever/HitRecieverBase.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/components/Camera.h"
#include "engine/render/components/LineRenderer.h"
#include "engine/serialization/Archive.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>

BIRDTOWN_REGISTER_COMPONENT(HarpoonGun)

namespace
{
constexpr float MaxShotDistance = 100.0f;
constexpr float MissDistance = 5.0f;
constexpr float ReelInSeconds = 0.25f;
// Slack below the attraction distance in which the rope length is left alone: with a distance of
// 1.0 that is 0.9 to 1.0.
constexpr float AttractionBand = 0.1f;
constexpr float TiedDamper = 100.0f;
} // namespace

void HarpoonGun::Serialize(Engine::Archive& archive)
{
    Gun::Serialize(archive);
    archive.Field("_joint", _joint);
    archive.Field("_attractionDistance", _attractionDistance);
    archive.Field("_attractionSpeed", _attractionSpeed);
    archive.Field("_harpoonHead", _harpoonHead);
    archive.Field("_harpoonHeadInitialPos", _harpoonHeadInitialPos);
    archive.Field("_lineHeadPoint", _lineHeadPoint);
    archive.Field("_lineShootPoint", _lineShootPoint);
    archive.Field("_lineRenderer", _lineRenderer);
    archive.Field("_harpoonAudio", _harpoonAudio);
}

void HarpoonGun::Init()
{
    ToggleJointMotionLimit(false);
    // RefreshRope writes indices 0 to 2, so the line needs its three points before a rope is first
    // drawn.
    if (Engine::LineRenderer* line = _lineRenderer.Get())
        line->SetPositionCount(3);
    SetRopeShown(false);
}

void HarpoonGun::OnDestroy()
{
    // The tied body outlives the gun: it gets its own mass back.
    if (Engine::Rigidbody* body = _connectedRigidbody.Get())
        body->SetMass(_connectedBodyInitialMass);
    // The tween callbacks capture this gun, so they must not run once it is gone.
    _headTween.Kill();
    _headTurnTween.Kill();
}

void HarpoonGun::Unregister()
{
    // A gun that is unregistered while still held keeps its tie; only the drop below releases it.
    Gun::Unregister();
    // Dropped: a body left tied to a gun on the ground would keep the weight it had when tied away from
    // itself and drag the gun along, so the drop lets it go.
    if (!IsHeld() && _connectedRigidbody.Get() != nullptr)
        Detach(false);
}

float HarpoonGun::RopeLength() const
{
    const Engine::ConfigurableJoint* joint = _joint.Get();
    return joint != nullptr ? joint->GetLinearLimit().limit : 0.0f;
}

void HarpoonGun::SetRopeLength(float length)
{
    Engine::ConfigurableJoint* joint = _joint.Get();
    if (joint == nullptr)
        return;
    // The limit is read, changed and written back, so its other settings stay as they were.
    Engine::SoftJointLimit limit = joint->GetLinearLimit();
    limit.limit = length;
    joint->SetLinearLimit(limit);
}

void HarpoonGun::ToggleJointMotionLimit(bool limited)
{
    Engine::ConfigurableJoint* joint = _joint.Get();
    if (joint == nullptr)
        return;
    const auto motion = limited ? Engine::ConfigurableJointMotion::Limited : Engine::ConfigurableJointMotion::Free;
    // All six axes switch together, so the rope limit set by SetRopeLength binds only while a body
    // is tied.
    for (int axis = 0; axis < 6; ++axis)
        joint->SetMotion(axis, motion);
    // Damping goes with the limit: without a tie the drives must not resist the gun's movement.
    const float damper = limited ? TiedDamper : 0.0f;
    joint->xDrive.positionDamper = damper;
    joint->yDrive.positionDamper = damper;
    joint->zDrive.positionDamper = damper;
    joint->slerpDrive.positionDamper = damper;
}

void HarpoonGun::SetRopeShown(bool shown)
{
    if (Engine::LineRenderer* line = _lineRenderer.Get())
        line->SetEnabled(shown);
}

void HarpoonGun::PlayAudio(bool play)
{
    if (Engine::AudioSource* audio = _harpoonAudio.Get())
    {
        if (play)
            audio->Play();
        else
            audio->Stop();
    }
}

void HarpoonGun::RefreshRope()
{
    Engine::LineRenderer* line = _lineRenderer.Get();
    Engine::Transform* head = _lineHeadPoint.Get();
    Engine::Transform* shoot = _lineShootPoint.Get();
    if (line == nullptr || head == nullptr || shoot == nullptr)
        return;
    const Engine::Vector3 headPos = head->GetPosition();
    const Engine::Vector3 shootPos = shoot->GetPosition();
    const Engine::Vector3 toHead = headPos - shootPos;
    const float length = Engine::Magnitude(toHead);
    // A head sitting on the shoot point has no direction; the zero vector avoids a division by
    // zero.
    const Engine::Vector3 direction = length < 0.00001f ? Engine::Vector3(0.0f) : toHead / length;
    line->SetPosition(0, headPos);
    // With the head straight ahead, both offsets add up and the bend lies 0.02 in front of the
    // shoot point; with the head off to the side, the bend leans towards it.
    line->SetPosition(1, shootPos + shoot->Forward() * 0.01f + direction * 0.01f);
    line->SetPosition(2, shootPos);
}

void HarpoonGun::HandleHitting(const Engine::Vector3& shootVector)
{
    // A shot with something tied only releases it and casts no ray, so changing targets takes two
    // shots.
    if (_connectedRigidbody.Get() != nullptr)
    {
        Detach();
        return;
    }
    Engine::Camera* camera = ShotCamera();
    const Engine::Vector3 from =
        camera != nullptr ? camera->GetTransform().GetPosition() : GetTransform().GetPosition();
    const Engine::QueryFilter filter{_hitLayerMask, Engine::QueryTriggerInteraction::Collide,
                                     Engine::QueryBackfaceInteraction::Hit};
    // The ray starts behind the paw, so the gun's own colliders are passed over.
    const ::Pickup* own = Pickup();
    // The buffer holds eight hits, and the gun's own colliders use up places in it too.
    const int count = Engine::Physics::RaycastNonAlloc(*this, from, shootVector, _rayHits, MaxShotDistance, filter);
    const Engine::RaycastHit* found = nullptr;
    for (int i = 0; i < count && found == nullptr; ++i)
    {
        const Engine::Collider* c = _rayHits[static_cast<size_t>(i)].collider.Get();
        // A collider with no pickup above it yields null, which differs from the gun's own pickup
        // and so counts as a target. If the gun has no pickup itself, the first collider is taken.
        if (c != nullptr && (own == nullptr || c->GetGameObject().GetComponentInParent<::Pickup>() != own))
            found = &_rayHits[static_cast<size_t>(i)];
    }
    if (found == nullptr)
    {
        PlayEmptyShot(MissDistance);
        return;
    }
    // Copied out of the member buffer, so the code below does not depend on _rayHits staying
    // unchanged while the receiver reacts.
    const Engine::RaycastHit hit = *found;
    Engine::Collider& collider = *hit.collider.Get();
    Engine::Rigidbody* body = collider.GetAttachedRigidbody();
    // A body may carry its colliders on child objects, so the receiver is looked for on the body's
    // object first of all.
    Engine::GameObject& hitObject = body != nullptr ? body->GetGameObject() : collider.GetGameObject();
    HitRecieverBase* receiver = hitObject.GetComponent<HitRecieverBase>();
    if (receiver != nullptr)
        receiver->Hit(
            HitParams(&GetGameObject(), _impactType, receiver, hit.point, shootVector * _hitImpulse, -1.0f, _damage));
    // The receiver is struck whether or not the tie succeeds. On failure the head flies no further
    // than the obstacle: a hit at 2 gives 2, a hit at 30 gives 5.
    if (!TryAttach(hit, receiver))
        PlayEmptyShot(std::min(hit.distance, MissDistance));
}

// Chooses the body, anchor, head direction and starting rope length by layer, then checks the
// body, and only then touches the joint and the head. A refusal therefore leaves both as they
// were.
bool HarpoonGun::TryAttach(const Engine::RaycastHit& hit, HitRecieverBase* hitReciever)
{
    Engine::Collider* collider = hit.collider.Get();
    if (collider == nullptr)
        return false;
    Engine::Rigidbody* body = collider->GetAttachedRigidbody();
    Engine::Vector3 anchor = hit.point;
    Engine::Vector3 headDirection = -hit.normal;
    // Stays 0 unless a ragdoll or a car is found below; from 0, Attract lengthens the limit
    // towards the attraction distance instead of winding it in.
    float ropeLength = 0.0f;
    const int layer = collider->GetGameObject().GetLayer();
    // The masks hold one bit per layer: layer 8 is tested with 1 << 8, which is 256.
    if ((_characterLayerMask & (1 << layer)) != 0)
    {
        // A humanoid is tied by its ragdoll's root; an actor without a ragdoll (a drone) by the body it was hit on.
        ::RagdollModule* ragdoll = nullptr;
        auto* actor = collider->GetGameObject().GetComponentInParent<Velmora::Actors::Actor>(true);
        if (actor != nullptr && actor->TryGetModule(ragdoll))
        {
            // This replaces the body that was hit even when it is null, and a null root bone makes
            // the check further down refuse the tie.
            body = ragdoll->RootBone();
            if (body != nullptr)
            {
                const Engine::Transform* origin = _shotOrigin.Get();
                const Engine::Vector3 from = origin != nullptr ? origin->GetPosition() : GetTransform().GetPosition();
                // The rope starts as long as the present gap, so the limit does not pull at once:
                // a target 12 away starts with a limit of 12.
                ropeLength = Engine::Distance(body->GetPosition(), from);
                anchor = body->GetPosition();
                headDirection = -body->GetTransform().Forward();
            }
        }
    }
    else if ((_vehicleLayerMask & (1 << layer)) != 0 && body != nullptr)
    {
        if (auto* vehicle = body->GetGameObject().GetComponent<IHarpoonVehicle>())
        {
            // Wrecked first: the crash frees the driving car's body, and a light car can be reeled in.
            vehicle->Crash(false, true);
            vehicle->MakeLighterWeight();
            const Engine::Transform& car = vehicle->VehicleTransform();
            const Engine::Transform* origin = _shotOrigin.Get();
            const Engine::Vector3 from = origin != nullptr ? origin->GetPosition() : GetTransform().GetPosition();
            ropeLength = Engine::Distance(car.GetPosition(), from);
            anchor = car.GetPosition();
            headDirection = -car.Forward();
            // Stored before the body is checked, because the refusal below uses it to give the
            // weight back.
            _attachedVehicle = vehicle;
        }
    }
    // A kinematic body does not respond to joint forces, so the rope could not pull it in.
    if (body == nullptr || body->IsKinematic() || _joint.Get() == nullptr)
    {
        // A car that could not be tied after all gets its weight back at once.
        if (IHarpoonVehicle* vehicle = _attachedVehicle.Get())
            vehicle->RestoreWeight();
        _attachedVehicle = nullptr;
        return false;
    }

    // The length goes in while the joint is still free, so the new body is never held to the
    // previous tie's limit.
    SetRopeLength(ropeLength);
    // For a car this is read after MakeLighterWeight, so it holds the lightened mass; Detach
    // relies on RestoreWeight for the real one.
    _connectedBodyInitialMass = body->GetMass();
    _joint->SetConnectedBody(body);
    ToggleJointMotionLimit(true);
    _connectedRigidbody = body;
    _connectedReciever = hitReciever;

    // A reel-in or an empty shot may still be running and would go on moving the head away from
    // the anchor.
    _headTween.Kill();
    _headTurnTween.Kill();
    if (Engine::Transform* head = _harpoonHead.Get())
    {
        head->SetParent(nullptr, true);
        head->SetPositionAndRotation(anchor, Engine::LookRotation(headDirection));
        // Brings world values into the body's frame, so that FollowBody can rebuild the head's
        // pose after the body moves or turns.
        const Engine::Quaternion inverse = Engine::Inverse(body->GetTransform().GetRotation());
        // For an unrotated body at (0, 0, 5) and an anchor at (0, 1, 5) the offset is (0, 1, 0);
        // if the body moves to (0, 0, 3), FollowBody puts the head at (0, 1, 3).
        _headOffset = inverse * (anchor - body->GetTransform().GetPosition());
        _headRotation = inverse * head->GetRotation();
    }
    RefreshRope();
    SetRopeShown(true);
    // The flag keeps Attract from being registered twice, and LateUpdate also reads it as the sign
    // that a tie was made.
    if (!_attractRegistered && _persistentUpdateService != nullptr)
    {
        _persistentUpdateService->RegisterUpdate(
            PersistentUpdateType::Fixed, [this](float delta) { Attract(delta); }, _updateHandle, true);
        _attractRegistered = true;
    }
    if (_audioManager != nullptr && _hitWoodSound)
        _audioManager->PlaySound(_hitWoodSound, hit.point, 0.1f);
    // Plays while the rope is wound; Attract stops it once the length is within the band.
    PlayAudio(true);
    return true;
}

void HarpoonGun::FollowBody()
{
    Engine::Rigidbody* body = _connectedRigidbody.Get();
    Engine::Transform* head = _harpoonHead.Get();
    if (body == nullptr || head == nullptr)
        return;
    const Engine::Transform& target = body->GetTransform();
    const Engine::Quaternion rotation = target.GetRotation();
    // The offset is turned by the body's rotation before it is added, so the head stays at the
    // same spot on a tumbling body.
    head->SetPositionAndRotation(target.GetPosition() + rotation * _headOffset, rotation * _headRotation);
}

void HarpoonGun::Attract(float delta)
{
    Engine::Rigidbody* body = _connectedRigidbody.Get();
    // The body can vanish between passes, and then the tie is ended without striking the receiver.
    if (body == nullptr || body->GetGameObject().IsPendingDestroy())
    {
        Detach(false);
        return;
    }
    const float length = RopeLength();
    // With the default distance of 1 and speed of 10, a delta of 0.02 takes a limit of 12 to 11.8,
    // so winding in to 1 takes about 1.1 seconds. The joint does the pulling; this only moves its
    // limit.
    if (length > _attractionDistance)
        SetRopeLength(length - _attractionSpeed * delta);
    else if (length < _attractionDistance - AttractionBand)
        SetRopeLength(length + _attractionSpeed * delta);
    else
        PlayAudio(false);
    // The head moves first, because RefreshRope draws the line to the head point's current
    // position.
    FollowBody();
    RefreshRope();
}

void HarpoonGun::LateUpdate()
{
    Engine::Rigidbody* body = _connectedRigidbody.Get();
    // A null body with no registration means nothing is tied. A null body while Attract is still
    // registered means the tied one has gone, which the next check handles.
    if (_connectedRigidbody.Get() == nullptr && !_attractRegistered)
        return;
    if (body == nullptr || body->GetGameObject().IsPendingDestroy())
    {
        // What the head was in is going away: the head comes home before it could be taken along.
        Detach(false);
        return;
    }
    // Repeated here after the fixed pass, since a frame may be drawn without one and the head must
    // match the body's current pose.
    FollowBody();
    RefreshRope();
}

void HarpoonGun::Detach(bool strike)
{
    // Needs the receiver stored by TryAttach, which is null when the struck object had none; the
    // release then goes on without a strike.
    if (HitRecieverBase* receiver = _connectedReciever.Get(); strike && receiver != nullptr)
    {
        const Engine::Transform& t = receiver->GetTransform();
        receiver->Hit(HitParams(&GetGameObject(), _impactType, receiver, t.GetPosition(), t.Forward() * _hitImpulse,
                                -1.0f, _damage));
    }
    if (Engine::ConfigurableJoint* joint = _joint.Get())
        joint->SetConnectedBody(nullptr);
    // Comes before RestoreWeight: the stored mass of a car is the light one, and the reverse order
    // would leave the car light.
    if (Engine::Rigidbody* body = _connectedRigidbody.Get())
        body->SetMass(_connectedBodyInitialMass);
    _connectedRigidbody = nullptr;
    if (IHarpoonVehicle* vehicle = _attachedVehicle.Get())
        vehicle->RestoreWeight();
    _attachedVehicle = nullptr;
    ToggleJointMotionLimit(false);
    if (_attractRegistered && _persistentUpdateService != nullptr)
        _persistentUpdateService->RemoveUpdate(PersistentUpdateType::Fixed, _updateHandle);
    // Cleared even without the service, so that LateUpdate sees the gun as untied and does not
    // detach again.
    _attractRegistered = false;

    // The same sound covers the reel-in and is stopped when the head tween completes.
    PlayAudio(true);
    Engine::Transform* head = _harpoonHead.Get();
    Engine::Transform* rest = _harpoonHeadInitialPos.Get();
    if (head == nullptr)
    {
        SetRopeShown(false);
        return;
    }
    // Re-parented before its local pose is read below, so that the tween starts from the head's
    // pose in the gun's frame and follows the gun as it moves.
    head->SetParent(&GetTransform(), true);
    if (rest == nullptr)
    {
        SetRopeShown(false);
        PlayAudio(false);
        return;
    }
    Engine::Ref<Engine::Transform> headRef = head;
    const Engine::Vector3 startPos = head->GetLocalPosition();
    // Used directly as the head's local target, which requires the rest point to share the gun's
    // frame as its parent.
    const Engine::Vector3 endPos = rest->GetLocalPosition();
    const Engine::Quaternion startTurn = head->GetLocalRotation();
    const Engine::Quaternion endTurn = rest->GetLocalRotation();
    Engine::TweenManager& tweens = GetRuntime().Tweens();
    _headTween.Kill();
    _headTurnTween.Kill();
    // Moves the head in a straight line, halfway at t = 0.5, and redraws the rope at each step.
    // Only this tween hides the rope and stops the sound; the turn tween beside it just rotates
    // the head.
    _headTween = tweens
                     .Value(0.0f, 1.0f, ReelInSeconds,
                            [this, headRef, startPos, endPos](float t)
                            {
                                if (headRef)
                                    headRef->SetLocalPosition(startPos + (endPos - startPos) * t);
                                RefreshRope();
                            })
                     .OnComplete(
                         [this]
                         {
                             SetRopeShown(false);
                             PlayAudio(false);
                         });
    _headTurnTween = tweens.Value(0.0f, 1.0f, ReelInSeconds,
                                  [headRef, startTurn, endTurn](float t)
                                  {
                                      if (headRef)
                                          headRef->SetLocalRotation(Engine::Slerp(startTurn, endTurn, t));
                                  });
}

void HarpoonGun::PlayEmptyShot(float distance)
{
    Engine::Transform* head = _harpoonHead.Get();
    Engine::Transform* rest = _harpoonHeadInitialPos.Get();
    Engine::Camera* camera = ShotCamera();
    // Checked before the rope is shown, since without a flight no completion would hide it again.
    if (head == nullptr || rest == nullptr || camera == nullptr)
        return;
    SetRopeShown(true);
    PlayAudio(true);
    // Starts from the rest point even when an earlier flight was cut short with the head still
    // out.
    head->SetLocalPosition(rest->GetLocalPosition());
    const Engine::Vector3 start = head->GetPosition();
    // Both ends are fixed in world space at the moment of firing, so the flight does not bend when
    // the player turns.
    const Engine::Vector3 end = camera->GetTransform().GetPosition() + camera->GetTransform().Forward() * distance;
    // Time for one way: a distance of 5 gives 0.25 seconds, or the cooldown if that is shorter,
    // and a distance of 1 gives 0.05, raised to 0.1. The two yoyo loops double it.
    const float seconds = std::max(0.1f, std::min(distance * 0.05f, _shotCooldown));
    Engine::Ref<Engine::Transform> headRef = head;
    Engine::Ref<Engine::Transform> restRef = rest;
    _headTween.Kill();
    _headTurnTween.Kill();
    _headTween = GetRuntime()
                     .Tweens()
                     .Value(0.0f, 1.0f, seconds,
                            [this, headRef, start, end](float t)
                            {
                                if (headRef)
                                    headRef->SetPosition(start + (end - start) * t);
                                RefreshRope();
                            })
                     .SetLoops(2, Engine::LoopType::Yoyo)
                     .OnComplete(
                         [this, headRef, restRef]
                         {
                             SetRopeShown(false);
                             PlayAudio(false);
                             // The way back ends at the world position of the start, which a
                             // moving gun has left by then, so the head is put back on its rest
                             // point.
                             if (headRef && restRef)
                                 headRef->SetLocalPosition(restRef->GetLocalPosition());
                         });
}
