/*
 * Parents a grabbed pickup to the right paw, and drops or throws it again. Grab requests pass
 * through the three-argument Grab into GrabNow, which refuses them, hands them to SwapGrip when
 * the paw already holds that pickup by another grip, or drops the old pickup and places the new
 * one. _grabbedGripRight is the state the other methods read, and null means an empty paw. A throw
 * is a delayed routine that releases through Drop and then adds its own push. Start creates the
 * joint that the joint methods and Drop use, and they skip it while it is missing.
 */
#include "GrabSystem/Managers/HandsGrabber.h"

#include "GameSystems/AudioManager/AudioManager.h"
#include "GameSystems/AudioManager/Sound.h"
#include "GameSystems/EventSystem/GameplayEventSystem.h"
#include "GrabSystem/Grips/GripBase.h"
#include "GrabSystem/Grips/GripDetector.h"
#include "GrabSystem/HandAttractor.h"
#include "GrabSystem/IPickupWeapon.h"
#include "GrabSystem/Pickup.h"
#include "Player/Input/IPlayerInputFacade.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/components/Camera.h"
#include "engine/serialization/Archive.h"

#include <limits>

BIRDTOWN_REGISTER_COMPONENT(HandsGrabber)

void HandsGrabber::Construct(Velmora::Audio::AudioManager* audioManager, IPlayerInputFacade* inputFacade,
                             GameplayEventSystem* gameplayEventSystem)
{
    _audioManager = audioManager;
    _inputFacade = inputFacade;
    _gameplayEventSystem = gameplayEventSystem;
    // The old subscriptions are let go before new ones are made, so a second Construct does not
    // make one press act twice. With a null facade the grabber is left without input, but Grab,
    // Drop and Throw can still be called directly.
    _grabPressedConnection = {};
    _throwConnections.clear();
    if (inputFacade == nullptr)
        return;
    _grabPressedConnection = inputFacade->GrabPressed().Subscribe([this] { OnGrabPressed(); });
    // The hit button is the attack service's; a throw has its own button.
    _throwConnections.emplace_back(inputFacade->ThrowPressed().Subscribe(
        [this]
        {
            if (IsGrabbedRight())
                Throw(true, true);
        }));
}

void HandsGrabber::Awake()
{
    // The detector's object gets a body if it has none. Kinematic and without gravity, that body
    // stays where its transform puts it instead of falling or being pushed.
    if (GripDetector* detector = _gripDetectorRight.Get())
    {
        Engine::GameObject& object = detector->GetGameObject();
        Engine::Rigidbody* body = object.GetComponent<Engine::Rigidbody>();
        if (body == nullptr)
            body = object.AddComponent<Engine::Rigidbody>();
        body->SetUseGravity(false);
        body->SetIsKinematic(true);
    }
}

void HandsGrabber::Start()
{
    // The attach point is a child of the hand goal and takes the authored attach pose, or the
    // goal's own pose when none is set. Without a goal there is neither a point nor a joint, which
    // is why later users of _gripJointRight test it for null.
    if (Engine::Transform* goal = _handGoalRight.Get())
    {
        Engine::GameObject& point = GetGameObject().GetScene().CreateGameObject("Controller Attach Point Right", goal);
        _controllerAttachPointRight = &point.GetTransform();
        if (const Engine::Transform* pose = _attachPointRight.Get())
            point.GetTransform().SetLocalPositionAndRotation(pose->GetLocalPosition(), pose->GetLocalRotation());
        else
            point.GetTransform().SetLocalPositionAndRotation(Engine::Vector3(0.0f), Engine::Quaternions::Identity);
        auto* body = point.AddComponent<Engine::Rigidbody>();
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
        _gripJointRight = point.AddComponent<Engine::ConfigurableJoint>();
    }
    // Gathered once, for DisableTriggerCollidersRight; colliders added under the paw later are not
    // in the list.
    _collidersRight.clear();
    if (const Engine::Transform* paw = _handColliderRight.Get())
        for (Engine::Collider* collider : paw->GetComponentsInChildren<Engine::Collider>(true))
            _collidersRight.emplace_back(collider);
    _isFlightMode = false;
    SetHandAttractorsTransforms(false);
}

void HandsGrabber::OnDestroy()
{
    // The subscribed callbacks capture this, so they must not outlive the grabber. The attach
    // point hangs under the hand goal rather than under this object, so it has to be destroyed
    // explicitly.
    _grabPressedConnection = {};
    _throwConnections.clear();
    if (Engine::Transform* point = _controllerAttachPointRight.Get())
        Engine::Object::Destroy(&point->GetGameObject());
}

bool HandsGrabber::IsHoverGripRight() const
{
    const GripDetector* detector = _gripDetectorRight.Get();
    return detector != nullptr && detector->IsHover();
}

GripBase* HandsGrabber::HoverGripRight() const
{
    const GripDetector* detector = _gripDetectorRight.Get();
    // Without a detector the held grip stands in for the hovered one, so a result here does not
    // prove a hover; IsHoverGripRight returns false in that case.
    return detector != nullptr ? detector->GripHover() : _grabbedGripRight.Get();
}

void HandsGrabber::ToggleFlightMode(bool flying)
{
    _isFlightMode = flying;
    SetHandAttractorsTransforms(flying);
}

void HandsGrabber::SetHandAttractorsTransforms(bool flying)
{
    HandAttractor* attractor = _handAttractorRight.Get();
    Engine::Transform* target = flying ? _flyHandAttractorTargetRight.Get() : _groundHandAttractorTargetRight.Get();
    if (attractor == nullptr)
        return;
    // The attractor becomes a sibling of the target and copies its local pose; under the same
    // parent those local values give the same place. With no target it stays where it is, but the
    // cast distance below still changes.
    if (target != nullptr)
    {
        Engine::Transform& moved = attractor->GetTransform();
        moved.SetParent(target->GetParent(), false);
        moved.SetLocalPositionAndRotation(target->GetLocalPosition(), target->GetLocalRotation());
    }
    attractor->SphereCastDistance = flying ? _castDistanceRadiusInFly : _castDistanceRadiusOnGround;
}

void HandsGrabber::Grab(GripBase& grip, HandType hand)
{
    // Remembered for ReturnToNormalGrab, and set even if the grab is then queued or refused. The
    // three-argument overload leaves it alone, so regrabs do not change which hand counts as the
    // first.
    _initialHandOnFlight = hand;
    Grab(grip, hand, true);
}

void HandsGrabber::Grab(GripBase& grip, HandType hand, bool playSound)
{
    // There is one pending slot, so if several listeners ask during the same announcement the last
    // request wins.
    if (_announcing)
    {
        // Asked from a listener of the grab being announced: done after it, never inside it.
        _pendingGrip = &grip;
        _pendingHand = hand;
        return;
    }
    GrabNow(grip, hand, playSound);
    // One answer is taken; an answer to the answer would only bounce between grips.
    if (GripBase* pending = _pendingGrip.Get())
    {
        // Cleared before the call, so that what the slot holds afterwards can only come from this
        // second grab; the line at the end discards that. If grabbing A makes a listener ask for
        // B, and B's announcement asks for A, the paw ends on B.
        _pendingGrip = nullptr;
        GrabNow(*pending, _pendingHand, false);
    }
    _pendingGrip = nullptr;
}

void HandsGrabber::RegrabRight()
{
    if (GripBase* held = _grabbedGripRight.Get())
        Grab(*held, HandType::Right, false);
}

void HandsGrabber::RetargetGripForFlight()
{
    if (!IsGrabbedRight())
        return;
    GripBase* held = GrabbedGripRight();
    // The held grip must both opt in and name a grip to move to. When that grip belongs to the
    // same pickup, GrabNow changes over through SwapGrip without dropping it.
    if (held == nullptr || !held->RetargetGripInFly)
        return;
    if (GripBase* retarget = held->RetargetGrip.Get())
        Grab(*retarget, HandType::Right);
}

std::string HandsGrabber::GrabAnimationClip(const GripBase* grip) const
{
    const Pickup* pickup = grip != nullptr ? grip->GetPickup() : nullptr;
    return pickup != nullptr ? pickup->GrabAnimationClip : std::string();
}

void HandsGrabber::GrabNow(GripBase& grip, HandType hand, bool playSound)
{
    // The checks come before any change, so a refused grab leaves the paw and the pickup as they
    // were. The hand is passed on to the OnEndGrab listeners, while the grip is recorded in
    // _grabbedGripRight whichever hand is given.
    if (!grip.GetGameObject().ActiveInHierarchy() || !grip.IsActiveAndEnabled())
        return;
    Pickup* pickup = grip.GetPickup();
    if (pickup == nullptr)
        return;
    GripBase* held = _grabbedGripRight.Get();
    // Must come before the grabbable test: a held pickup was made ungrabbable by its own grab, so
    // a change of grip on it would be refused there.
    if (held != nullptr && held != &grip && held->GetPickup() == pickup)
    {
        SwapGrip(grip, hand);
        return;
    }
    if (!pickup->IsGrabbable() || pickup->Rigidbody() == nullptr)
        return;
    grip.OnBeginGrab(false);
    Engine::Rigidbody* body = pickup->Rigidbody();
    body->SetIsKinematic(true);
    // The old pickup goes before the new one's parent is saved below, because Drop reads the same
    // _previousParent slot to put the old pickup back.
    if (_grabbedGripRight.Get() != &grip)
        Drop(true, true);
    // The local pose has to be read before PlaceInPaw changes the parent. A pickup without a
    // parent saves null, and Drop then leaves it unparented at its world pose.
    if (pickup->Reattach)
    {
        Engine::Transform* parent = pickup->GetTransform().GetParent();
        _previousParent = parent;
        if (parent != nullptr)
        {
            _previousPosition = pickup->GetTransform().GetLocalPosition();
            _previousRotation = pickup->GetTransform().GetLocalRotation();
        }
    }
    PlaceInPaw(*pickup, grip);
    // The pickup is placed by the grip that was asked for, but its main grip may be recorded as
    // the held one. CheckIsGrabbed has to be asked before GrabRight marks a grip as taken.
    GripBase* recorded = &grip;
    if (pickup->GrabMainGrip && !pickup->CheckIsGrabbed() && pickup->MainGrip() != nullptr)
        recorded = pickup->MainGrip();
    _grabbedGripRight = recorded;
    recorded->GrabRight(this);
    if (playSound && _grabSound && _audioManager != nullptr)
        if (Engine::Transform* paw = _handColliderRight.Get())
            _audioManager->PlaySound(_grabSound, paw->GetPosition(), paw);
    // Grabbable is turned off and the grip recorded before anyone is told, so listeners find the
    // paw in its final state. While _announcing is set, a grab they ask for is queued by Grab.
    pickup->SetIsGrabbable(false);
    _announcing = true;
    if (_gameplayEventSystem != nullptr)
        _gameplayEventSystem->PlayerGrabItem(HeldWeapon());
    OnEndGrab.Invoke(recorded, hand);
    recorded->OnEndGrab(false);
    _announcing = false;
}

// GrabNow calls this with a held grip and a new one on the same pickup, so neither needs a null
// check. The saved parent and pose are not touched, so a reattaching pickup still returns to where
// it was first taken from. OnEndGrab is raised, but no item grab is reported to the event system.
void HandsGrabber::SwapGrip(GripBase& grip, HandType hand)
{
    // The pickup stays in the paw; only the grip that holds it changes, so no drop is announced.
    GripBase* held = _grabbedGripRight.Get();
    Pickup* pickup = grip.GetPickup();
    held->DropRight();
    pickup->SetIsGrabbable(true);
    grip.OnBeginGrab(false);
    PlaceInPaw(*pickup, grip);
    _grabbedGripRight = &grip;
    grip.GrabRight(this);
    pickup->SetIsGrabbable(false);
    _announcing = true;
    OnEndGrab.Invoke(&grip, hand);
    grip.OnEndGrab(false);
    _announcing = false;
}

void HandsGrabber::PlaceInPaw(Pickup& pickup, GripBase& grip)
{
    Engine::Transform* controller = _controllerRight.Get();
    if (controller == nullptr)
        controller = &GetTransform();
    Engine::Transform& moved = pickup.GetTransform();
    moved.SetParent(controller, true);
    // The grab scale is taken under the paw, whatever scale the pickup had under its old parent.
    const float scale = pickup.GrabScale();
    moved.SetLocalScale(Engine::Vector3(scale));
    // With no rotation and a grab point at (0, 0.1, 0), the pickup's local position becomes (0,
    // -0.1, 0), which brings the grab point to the controller's origin.
    Engine::Vector3 point;
    Engine::Quaternion rotation;
    grip.GetGrabLocalPointRight(point, rotation, *controller);
    // The point comes at the grab scale set above. The held pose turns the pickup about its grab point, so the
    // point itself lands on the paw.
    moved.SetLocalPositionAndRotation(-(rotation * point), rotation);
}

// Does nothing on an empty paw, so callers need not check first. raiseDropEvent governs the event
// system's notice alone; OnEndUngrab is invoked either way.
void HandsGrabber::Drop(bool raiseDropEvent, bool abletoGrab)
{
    GripBase* grip = _grabbedGripRight.Get();
    if (grip == nullptr)
        return;
    if (Engine::ConfigurableJoint* joint = _gripJointRight.Get())
        joint->SetConnectedBody(nullptr);
    Pickup* pickup = grip->GetPickup();
    if (pickup != nullptr)
    {
        Engine::Transform& moved = pickup->GetTransform();
        if (pickup->Reattach)
        {
            Engine::Transform* parent = _previousParent.Get();
            moved.SetParent(parent, true);
            // Parenting comes first because the saved pose is local to that parent. If the parent
            // is gone, the pickup stays at its present world pose.
            if (parent != nullptr)
            {
                moved.SetLocalPositionAndRotation(_previousPosition, _previousRotation);
                _previousParent = nullptr;
            }
        }
        else
            moved.SetParent(nullptr, true);
        if (Engine::Rigidbody* body = pickup->Rigidbody())
        {
            // The body is made dynamic before its velocity is set and the push is added, as a
            // kinematic body does not respond to forces. Clearing the velocity makes each release
            // start from rest. VelocityChange ignores mass: a drop force of 2 adds a speed of 2 to
            // light and heavy pickups alike. A reattached pickup gets no push.
            body->SetIsKinematic(false);
            body->SetVelocity(Engine::Vector3(0.0f));
            body->SetAngularVelocity(Engine::Vector3(0.0f));
            if (!pickup->Reattach)
            {
                const Engine::Transform* legs = _legsRig.Get();
                const Engine::Vector3 forward = legs != nullptr ? legs->Forward() : GetTransform().Forward();
                body->AddForce(forward * _dropForce, Engine::ForceMode::VelocityChange);
            }
        }
        pickup->SetIsGrabbable(abletoGrab);
    }
    grip->DropRight();
    grip->OnEndUngrab(false);
    if (raiseDropEvent && _gameplayEventSystem != nullptr)
        _gameplayEventSystem->PlayerDropItem();
    // Cleared after the drop event but before OnEndUngrab: listeners of the first still find the
    // grip recorded, while those of the second find an empty paw and can grab again.
    _grabbedGripRight = nullptr;
    OnEndUngrab.Invoke(grip, HandType::Right);
}

void HandsGrabber::OnGrabPressed()
{
    // While the attractor aims at a world button, the press is left to that button and the held
    // pickup stays. Without an attractor each press drops.
    const HandAttractor* attractor = _handAttractorRight.Get();
    if (attractor == nullptr || attractor->WorldButton() == nullptr)
        Drop(true, true);
}

void HandsGrabber::Throw(bool raiseDropEvent, bool abletograb)
{
    // Further throws are ignored while one is waiting out its delay, so a double press starts one
    // routine.
    if (_throwPending)
        return;
    _throwPending = true;
    StartRoutine(ThrowSequence(raiseDropEvent, abletograb));
}

Engine::Routine HandsGrabber::ThrowSequence(bool raiseDropEvent, bool ableToGrab)
{
    // The destructor clears the flag on each way out, including the early co_return. Without that,
    // a throw that found the paw empty would block later ones.
    struct PendingFlag
    {
        bool& Flag;
        ~PendingFlag() { Flag = false; }
    } pending{_throwPending};
    OnThrow.Invoke();
    Engine::WaitForSeconds wait{_throwDelay};
    co_await wait;
    // The grip is read after the wait, since the pickup may have been dropped or exchanged
    // meanwhile; what the paw holds now is what gets thrown. OnThrow has already been raised even
    // if nothing is left to throw.
    GripBase* grip = _grabbedGripRight.Get();
    Pickup* pickup = grip != nullptr ? grip->GetPickup() : nullptr;
    if (pickup == nullptr)
        co_return;
    // The body is fetched first because Drop empties the paw, and the push comes after because
    // Drop clears the velocity. Both pushes add up for a pickup that does not reattach: a drop
    // force of 1 and a throw force of 10 in the same direction give 11.
    Engine::Rigidbody* body = pickup->Rigidbody();
    Drop(raiseDropEvent, ableToGrab);
    if (body != nullptr)
        body->AddForce(ThrowDirection(body->GetPosition()) * _throwForce, Engine::ForceMode::VelocityChange);
}

Engine::Vector3 HandsGrabber::ThrowDirection(const Engine::Vector3& from) const
{
    Engine::Camera* camera = Engine::Camera::Main(GetRuntime());
    if (camera == nullptr)
        return GetTransform().Forward();
    // The ray starts from the middle of the screen, (960, 540) at 1920 by 1080, but the result
    // runs from the pickup to the point hit. A pickup held off to the side therefore still heads
    // for what the player looks at.
    const Engine::Ray ray =
        camera->ScreenPointToRay(Engine::Vector3(camera->PixelWidth() * 0.5f, camera->PixelHeight() * 0.5f, 0.0f));
    Engine::RaycastHit hit;
    Engine::QueryFilter filter;
    filter.layerMask = _throwSurfaceLayer;
    if (Engine::Physics::Raycast(*this, ray.origin, ray.direction, hit, 100.0f, filter))
    {
        const Engine::Vector3 to = hit.point - from;
        // Normalizing a length near zero would give an unusable direction, so a pickup already at
        // the hit point gets a zero vector and no throw push.
        return Engine::Magnitude(to) < 0.00001f ? Engine::Vector3(0.0f) : Engine::Normalize(to);
    }
    return camera->GetTransform().Forward();
}

void HandsGrabber::UpdateGrip(GripBase& grip, HandType hand)
{
    // The left paw has no joint.
    Engine::ConfigurableJoint* joint = hand == HandType::Left ? nullptr : _gripJointRight.Get();
    if (joint != nullptr)
        ConfigureJoint(*joint, grip.DriveLinear(), grip.DriveAngular());
}

void HandsGrabber::ConfigureJoint(Engine::ConfigurableJoint& joint, const GripBase& grip)
{
    // The common drives go in first, as they write all three linear axes; a grip with separate
    // axes then overrides those. The other order would lose the per-axis values. The angular drive
    // stays shared.
    ConfigureJoint(joint, grip.DriveLinear(), grip.DriveAngular());
    if (!grip.SeparateJointAxes())
        return;
    joint.xDrive = grip.DriveLinearX();
    joint.yDrive = grip.DriveLinearY();
    joint.zDrive = grip.DriveLinearZ();
}

void HandsGrabber::ConfigureJoint(Engine::ConfigurableJoint& joint, const Engine::JointDrive& linear,
                                  const Engine::JointDrive& angular)
{
    // In Slerp mode one drive turns the joint about all axes, so slerpDrive is the angular drive
    // that counts.
    joint.rotationDriveMode = Engine::RotationDriveMode::Slerp;
    joint.xDrive = joint.yDrive = joint.zDrive = linear;
    joint.slerpDrive = angular;
}

void HandsGrabber::ConfigureJoint(Engine::ConfigurableJoint& joint, float springLinear, float damperLinear,
                                  float springAngular, float damperAngular)
{
    Engine::JointDrive linear;
    linear.positionSpring = springLinear;
    linear.positionDamper = damperLinear;
    // The largest float leaves the drive's force practically uncapped. The angular drive starts as
    // a copy, so it shares this limit and the acceleration setting and differs in spring and
    // damper.
    linear.maximumForce = std::numeric_limits<float>::max();
    linear.useAcceleration = false;
    Engine::JointDrive angular = linear;
    angular.positionSpring = springAngular;
    angular.positionDamper = damperAngular;
    ConfigureJoint(joint, linear, angular);
}

void HandsGrabber::ChangeHandAngularityState(HandType hand, std::span<const bool> states)
{
    // The loop below reads six entries, so a shorter span is logged and changes nothing; entries
    // past the sixth are ignored. True frees an axis and false locks it, so a single true in front
    // frees axis 0 and locks the other five.
    if (states.size() < 6)
    {
        Engine::Log::Warning("Failed to change angularity of {} hand (states.Length ={}",
                             hand == HandType::Left ? "Left" : (hand == HandType::Right ? "Right" : "None"),
                             states.size());
        return;
    }
    Engine::ConfigurableJoint* joint = hand == HandType::Left ? nullptr : _gripJointRight.Get();
    if (joint == nullptr)
        return;
    for (int axis = 0; axis < 6; ++axis)
        joint->SetMotion(axis, states[static_cast<size_t>(axis)] ? Engine::ConfigurableJointMotion::Free
                                                                 : Engine::ConfigurableJointMotion::Locked);
}

void HandsGrabber::TryGrabWithBothHands()
{
    GripBase* held = _grabbedGripRight.Get();
    if (held == nullptr || IsGrabbedLeft() || !held->TwoHandsGrabInFlight())
        return;
    // Both calls use the overload that keeps _initialHandOnFlight. The held grip is read again in
    // between, because listeners of the first grab may have changed it.
    Grab(*held, HandType::Left, false);
    if (GripBase* still = _grabbedGripRight.Get())
        Grab(*still, HandType::Right, false);
}

void HandsGrabber::ReturnToNormalGrab()
{
    const HandAttractor* attractor = _handAttractorRight.Get();
    const bool aimsAtButton = attractor != nullptr && attractor->WorldButton() != nullptr;
    if (_initialHandOnFlight == HandType::Left && IsGrabbedRight() && !aimsAtButton)
        Drop(true, true);
    if (_initialHandOnFlight == HandType::Right && IsGrabbedLeft() && !aimsAtButton)
        Drop(true, true);
}

Engine::Routine HandsGrabber::DisableTriggerCollidersRight(float delay)
{
    Engine::WaitForSeconds wait{delay};
    co_await wait;
    // The delay gives colliders time to be destroyed, so each reference is tested when it is used.
    for (const Engine::Ref<Engine::Collider>& ref : _collidersRight)
        if (Engine::Collider* collider = ref.Get())
            collider->SetIsTrigger(false);
}

// No colliders are kept for the left paw, so this only waits out the delay.
Engine::Routine HandsGrabber::DisableTriggerCollidersLeft(float delay)
{
    Engine::WaitForSeconds wait{delay};
    co_await wait;
}

void HandsGrabber::Serialize(Engine::Archive& archive)
{
    // Several keys differ from their members, such as "dropForce" and "ThrowDelay". A member can
    // be renamed freely, but values saved under a key are found only while the key stays the same.
    // The held grip and other running state are not stored.
    archive.Field("_legsRig", _legsRig);
    archive.Field("GrabSound", _grabSound);
    archive.Field("_controllerRight", _controllerRight);
    archive.Field("_attachPointRight", _attachPointRight);
    archive.Field("_gripDetectorRight", _gripDetectorRight);
    archive.Field("_handAttractorRight", _handAttractorRight);
    archive.Field("_flyHandAttractorTargetRight", _flyHandAttractorTargetRight);
    archive.Field("_groundHandAttractorTargetRight", _groundHandAttractorTargetRight);
    archive.Field("_handColliderRight", _handColliderRight);
    archive.Field("_handGoalRight", _handGoalRight);
    archive.Field("castDistanceRadiusInFly", _castDistanceRadiusInFly);
    archive.Field("castDistanceRadiusOnGround", _castDistanceRadiusOnGround);
    archive.Field("dropForce", _dropForce);
    archive.Field("throwForce", _throwForce);
    archive.Field("ThrowDelay", _throwDelay);
    archive.Field("throwSurfaceLayer", _throwSurfaceLayer);
}

Weapon* HandsGrabber::HeldWeapon() const
{
    // Goes by the recorded grip, so GrabNow has to set that before it announces. An empty paw and
    // a pickup that is no weapon both give null.
    const GripBase* grip = _grabbedGripRight.Get();
    const Pickup* pickup = grip != nullptr ? grip->GetPickup() : nullptr;
    IPickupWeapon* weapon = pickup != nullptr ? pickup->GetGameObject().GetComponent<IPickupWeapon>() : nullptr;
    return weapon != nullptr ? &weapon->AsWeapon() : nullptr;
}
