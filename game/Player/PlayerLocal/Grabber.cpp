/*
 * Turns the detector's touch events and the poser's claw events into a joint grab, and undoes it
 * in a routine. Either event may come first: a touch is remembered, so claws that open later still
 * reach Grab, whose own checks decide. Grab saves what it overrides, connects and locks the joint,
 * then tells subscribers; ReleaseCoroutine tells them first, waits one physics step and then
 * disconnects. IsGrabbing keeps a second grab out, while IsCanGrab gates only the two event
 * reactions. Each grabber reads its opposite's state to share the saved bounciness and to learn
 * whether the body is still held.
 */
#include "Player/PlayerLocal/Grabber.h"

#include "GeneralTools/SpeedometerSystem/Speedometer.h"
#include "Player/PlayerLocal/PawStatePoser.h"
#include "Player/PlayerLocal/SurfaceDetector.h"
#include "Player/PlayerLocal/SurfaceMarker.h"
#include "Player/PlayerLocal/UngrabableMarker.h"
#include "Player/PlayerLocal/VisualHandPID.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/ArticulationBody.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"

#include <algorithm>

BIRDTOWN_REGISTER_COMPONENT(Grabber)

namespace
{
void SetAllMotions(Engine::ConfigurableJoint& joint, Engine::ConfigurableJointMotion motion)
{
    // The six axes are the joint's three linear and three angular motions.
    for (int axis = 0; axis < 6; ++axis)
        joint.SetMotion(axis, motion);
}
} // namespace

void Grabber::Awake()
{
    _joint = GetComponent<Engine::ConfigurableJoint>();
    _surfaceDetector = GetComponent<SurfaceDetector>();
    _pawRigidbody = GetComponent<Engine::Rigidbody>();
}

void Grabber::Start()
{
    // IsCanGrab starts false, so touches before this point are remembered but take nothing.
    IsCanGrab = true;
    // OnEnable subscribes to the clamp event only once this is set, so an enable that comes before
    // Start does not add a second subscription beside the one below.
    _started = true;
    if (VisualHandPID* pid = GetComponent<VisualHandPID>())
        _connections.emplace_back(pid->OnRotationClampExceeded.Subscribe([this] { Release(); }));
}

void Grabber::OnEnable()
{
    if (SurfaceDetector* detector = GetComponent<SurfaceDetector>())
    {
        _connections.emplace_back(detector->OnTouch.Subscribe(
            [this](SurfaceType type, Engine::GameObject* object, float, Engine::Collider* collider)
            { ReactionOnTouch(type, object, collider); }));
        _connections.emplace_back(
            detector->OnDetouch.Subscribe([this](SurfaceMaterial, Engine::Vector3) { ClearTouchedObject(); }));
    }
    if (PawStatePoser* poser = PawStatePoserLink.Get())
    {
        _connections.emplace_back(poser->OnClawsOpen.Subscribe([this] { ReactionOnGrip(); }));
        _connections.emplace_back(poser->OnClawsHided.Subscribe([this] { Release(); }));
    }
    // Enabled again after Start: the spring's clamp event joins the others once more.
    if (_started)
        if (VisualHandPID* pid = GetComponent<VisualHandPID>())
            _connections.emplace_back(pid->OnRotationClampExceeded.Subscribe([this] { Release(); }));
}

void Grabber::OnDisable()
{
    // A held body stays held: disabling only stops listening.
    _connections.clear();
}

void Grabber::Update()
{
    const Engine::ConfigurableJoint* joint = _joint.Get();
    // Clears the flag when the joint has lost its body, for example because the body was
    // destroyed. Otherwise Grab would keep refusing, since it returns while IsGrabbing is true.
    if (IsGrabbing && (joint == nullptr || joint->GetConnectedBody() == nullptr))
        IsGrabbing = false;
}

void Grabber::ReactionOnTouch(SurfaceType type, Engine::GameObject* object, Engine::Collider* collider)
{
    // The touch is stored even when grabbing is blocked or Grab refuses it, because ReactionOnGrip
    // tries the same surface again once the claws open.
    _touchedSurfaceType = type;
    _touchedObject = object;
    _touchedCollider = collider;
    if (IsCanGrab)
        Grab(type, object, collider);
}

void Grabber::ReactionOnGrip()
{
    if (IsCanGrab && _touchedObject.Get() != nullptr)
        Grab(_touchedSurfaceType, _touchedObject.Get(), _touchedCollider.Get());
}

void Grabber::ClearTouchedObject()
{
    // Only the remembered touch is forgotten; a held body is tracked in GrabbedObject and stays
    // held.
    _touchedObject = nullptr;
    _touchedCollider = nullptr;
    _touchedSurfaceType = SurfaceType::None;
}

void Grabber::IgnorePawCollisions(Engine::Collider& collider, bool ignore)
{
    // Grab calls this with true and ReleaseCoroutine with false for the same collider. The pairs
    // are ignored while held so the locked body and the paw's own colliders do not push each other
    // apart.
    for (const Engine::Ref<Engine::Collider>& paw : _pawColliders)
        if (Engine::Collider* own = paw.Get())
            Engine::Physics::IgnoreCollision(*own, collider, ignore);
}

// Saved values are matched to colliders by index, so the marker's collider order must not change
// during a hold. With {0.2, 0.6} saved, a third collider added meanwhile falls back to
// PhysicsMaterialBounciness, which is 0.2.
void Grabber::SetBounciness(SurfaceMarker& marker, bool restore)
{
    // Each collider's own material is changed, never one that other objects share.
    for (size_t i = 0; i < marker.SurfaceColliders.size(); ++i)
        if (Engine::Collider* collider = marker.SurfaceColliders[i].Get())
            collider->GetMaterial().bounciness =
                restore ? (i < _savedBounciness.size() ? _savedBounciness[i] : PhysicsMaterialBounciness) : 0.0f;
}

void Grabber::Grab(SurfaceType type, Engine::GameObject* object, Engine::Collider* collider)
{
    // These checks all come before the first write, so a refused grab leaves joint, paw and
    // surface untouched. A null collider is accepted and merely skips the UngrabableMarker check;
    // IsCanGrab is left to the callers.
    PawStatePoser* poser = PawStatePoserLink.Get();
    if ((collider != nullptr && collider->GetComponent<UngrabableMarker>() != nullptr) ||
        type != SurfaceType::Dynamic || poser == nullptr || poser->CurrentClawState != ClawState::Open || IsGrabbing ||
        object == nullptr)
        return;
    SurfaceMarker* marker = object->GetComponent<SurfaceMarker>();
    Engine::ConfigurableJoint* joint = _joint.Get();
    SurfaceDetector* detector = _surfaceDetector.Get();
    if (marker == nullptr || joint == nullptr || detector == nullptr)
        return;

    GrabbedObject = object;
    _grabbedCollider = collider;
    _grabbedSurfaceMarker = marker;

    // The bounciness from before the first paw's grab: the other paw already zeroed it when it holds this too.
    const Grabber* opposite = _oppositeGrabber.Get();
    if (opposite != nullptr && opposite->GrabbedObject.Get() == object)
    {
        PhysicsMaterialBounciness = opposite->PhysicsMaterialBounciness;
        _savedBounciness = opposite->_savedBounciness;
    }
    else
    {
        _savedBounciness.clear();
        // A missing collider still gets an entry, which keeps the saved list in step with the
        // marker's indices.
        for (const Engine::Ref<Engine::Collider>& held : marker->SurfaceColliders)
            _savedBounciness.push_back(held.Get() != nullptr ? held.Get()->GetMaterial().bounciness : 0.0f);
        PhysicsMaterialBounciness = _savedBounciness.empty() ? 0.0f : _savedBounciness.front();
    }
    // Must follow the saving above, or zeros would be stored as the original bounciness.
    SetBounciness(*marker, false);

    Engine::Rigidbody* body = object->GetComponent<Engine::Rigidbody>();
    _grabbedBody = body;
    if (body != nullptr)
    {
        // A kinematic body does not yield to joint forces, so it has to become dynamic before the
        // paw can carry it.
        if (body->IsKinematic())
            body->SetIsKinematic(false);
        joint->SetAutoConfigureConnectedAnchor(true);
        joint->SetConnectedBody(body);
        _mass = body->GetMass();
        _drag = body->GetDrag();
        _angularDrag = body->GetAngularDrag();
        if (marker->IsHaveReleaseAcceleration)
            body->SetAngularDrag(1.0f);
        // Without a body nothing is connected; locking then would pin the paw to the world.
        SetAllMotions(*joint, Engine::ConfigurableJointMotion::Locked);
    }

    if (Engine::Collider* grabbed = _grabbedCollider.Get())
        IgnorePawCollisions(*grabbed, true);

    // The slide begins at the anchor the joint holds after connecting. Automatic configuration is
    // then switched off so that the anchors written by the slide are the ones that count.
    const Engine::Vector3 anchor = joint->GetConnectedAnchor();
    joint->SetAutoConfigureConnectedAnchor(false);
    // The connected anchor is expressed in the held object's local space. For an unrotated,
    // unscaled object at (1, 0, 0), a hit at (1.5, 0, 0) gives (0.5, 0, 0).
    const Engine::Vector3 target = object->GetTransform().InverseTransformPoint(detector->DetectHitPoint);
    // An earlier slide may still be running; two of them would write the same anchor in turn.
    if (_anchorSlide)
        StopRoutine(_anchorSlide);
    if (body != nullptr)
        _anchorSlide = StartRoutine(SlideAnchorCoroutine(anchor, target));

    if (Engine::Rigidbody* paw = _pawRigidbody.Get())
    {
        paw->SetAngularDrag(HeldAngularDamping);
        paw->SetDrag(HeldLinearDamping);
        // The limits are read before they are overwritten because the release puts them back.
        // Damping is not saved: the release sets fixed values instead.
        _maxLinearVelocity = paw->GetMaxLinearVelocity();
        _maxAngularVelocity = paw->GetMaxAngularVelocity();
        paw->SetMaxLinearVelocity(HeldMaxLinearVelocity);
        paw->SetMaxAngularVelocity(HeldMaxAngularVelocity);
    }
    if (VisualHandPID* pid = GetComponent<VisualHandPID>())
    {
        // While the clamp is on, the spring can raise OnRotationClampExceeded, to which this class
        // answers with Release.
        pid->IsRotationClamped = true;
        pid->GrabbedObjectMass = marker->SummaryWeight;
    }
    // Subscribers run while IsGrabbing is still false, so a handler that calls Release from here
    // has no effect.
    OnGrab.Invoke(*marker);
    marker->OnSurfaceGrab.Invoke(*detector, *marker);
    IsGrabbing = true;
}

Engine::Routine Grabber::SlideAnchorCoroutine(Engine::Vector3 from, Engine::Vector3 to)
{
    // Advanced in physics steps, so the held point reaches the paw over 0.1 s of simulation.
    float elapsed = 0.0f;
    while (elapsed < AnchorSlideSeconds)
    {
        // The wait comes before the IsGrabbing check because Grab starts this routine ahead of
        // raising that flag; checking first would end the slide at once.
        Engine::WaitForFixedUpdate step;
        co_await step;
        elapsed += GetRuntime().GetTime().FixedDeltaTime();
        Engine::ConfigurableJoint* joint = _joint.Get();
        if (joint == nullptr || !IsGrabbing)
            co_return;
        // With 0.02 s steps the first write lies a fifth of the way along. The clamp stops a last
        // step from overshooting: at 0.03 s steps the fourth reaches 0.12 s and is held at 1.
        joint->SetConnectedAnchor(Engine::Lerp(from, to, std::clamp(elapsed / AnchorSlideSeconds, 0.0f, 1.0f)));
    }
}

void Grabber::Release()
{
    if (IsGrabbing)
        StartRoutine(ReleaseCoroutine());
}

Engine::Routine Grabber::ReleaseCoroutine()
{
    // Local references outlast the wait below even if the members change meanwhile, and each is
    // checked again before use because its target may be gone by then.
    Engine::Ref<SurfaceMarker> markerRef = _grabbedSurfaceMarker;
    Engine::Ref<Engine::Rigidbody> bodyRef = _grabbedBody;
    Engine::Ref<Engine::GameObject> objectRef = GrabbedObject;
    if (Engine::Rigidbody* paw = _pawRigidbody.Get())
    {
        paw->SetAngularDrag(ReleasedAngularDamping);
        paw->SetDrag(ReleasedLinearDamping);
        // The paw's motion before it stops is what a throw follows.
        paw->SetAngularVelocity(Engine::Vector3(0.0f));
        paw->SetVelocity(Engine::Vector3(0.0f));
        paw->SetMaxLinearVelocity(_maxLinearVelocity);
        paw->SetMaxAngularVelocity(_maxAngularVelocity);
    }
    if (VisualHandPID* pid = GetComponent<VisualHandPID>())
    {
        pid->IsRotationClamped = false;
        pid->GrabbedObjectMass = 1.0f;
    }
    SurfaceDetector* detector = _surfaceDetector.Get();
    if (SurfaceMarker* marker = markerRef.Get())
    {
        // Subscribers hear of the release while the joint is still connected and IsGrabbing is
        // still true.
        OnRelease.Invoke(*marker);
        if (detector != nullptr)
            marker->OnSurfaceRelease.Invoke(*detector, *marker);
    }
    Engine::WaitForFixedUpdate step;
    co_await step;

    // The slide is stopped before disconnecting so it cannot write an anchor for the old body onto
    // the freed joint.
    if (_anchorSlide)
        StopRoutine(_anchorSlide);
    _anchorSlide = {};
    if (Engine::ConfigurableJoint* joint = _joint.Get())
    {
        // Connection and locks go in the same step: a joint left locked with no body would pin the
        // paw to the world.
        joint->SetConnectedBody(nullptr);
        SetAllMotions(*joint, Engine::ConfigurableJointMotion::Free);
        joint->SetAutoConfigureConnectedAnchor(true);
    }
    if (Engine::Collider* grabbed = _grabbedCollider.Get())
        IgnorePawCollisions(*grabbed, false);

    // The null test keeps two empty references from counting as the same held object. If the other
    // paw does hold it, bounciness, drag and throw are all left to that paw's release.
    const Grabber* opposite = _oppositeGrabber.Get();
    const bool otherHolds = opposite != nullptr && opposite->IsGrabbing && objectRef.Get() != nullptr &&
                            opposite->GrabbedObject.Get() == objectRef.Get();
    SurfaceMarker* marker = markerRef.Get();
    if (marker != nullptr && !otherHolds)
    {
        // The last paw to let go gives the colliders back their bounciness, with or without a throw.
        SetBounciness(*marker, true);
        Engine::Rigidbody* body = bodyRef.Get();
        if (marker->IsHaveReleaseAcceleration && body != nullptr)
        {
            body->SetAngularDrag(_angularDrag);
            // Speed stays 0 when the detector has no speedometer, so the body is let go without a
            // throw.
            float speed = 0.0f;
            Engine::Vector3 direction(0.0f);
            if (const Speedometer* meter = detector != nullptr ? detector->SpeedometerLink.Get() : nullptr)
            {
                speed = meter->WorldLinearSpeed();
                direction = meter->DirectionGlobal();
            }
            // Mass is a factor so that heavy and light bodies leave equally fast. At speed 2 and
            // mass 3 the impulse is 2 * 3 * 1.5 = 9, which adds 3 to the velocity along a unit
            // direction.
            if (speed > ThrowMinSpeed)
                body->AddForce(direction * (speed * body->GetMass() * ThrowFactor), Engine::ForceMode::Impulse);
        }
    }
    GrabbedObject = nullptr;
    _grabbedSurfaceMarker = nullptr;
    _grabbedBody = nullptr;
    IsGrabbing = false;
    // The block keeps the paw, which is still next to the body, from taking it again on the next
    // touch.
    if (IsCanGrab)
        TemporarilyBlockGrabOpportunity(GrabBlockSeconds);
}

void Grabber::Regrab()
{
    if (IsGrabbing)
        StartRoutine(RegrabCoroutine());
}

Engine::Routine Grabber::RegrabCoroutine()
{
    // Copied first because the release clears GrabbedObject and the marker, while Grab needs them
    // afterwards.
    Engine::Ref<Engine::GameObject> object = GrabbedObject;
    Engine::Ref<SurfaceMarker> marker = _grabbedSurfaceMarker;
    Engine::Ref<Engine::Collider> collider = _grabbedCollider;
    Engine::ConfigurableJoint* joint = _joint.Get();
    const Engine::Vector3 anchor = joint != nullptr ? joint->GetConnectedAnchor() : Engine::Vector3(0.0f);
    if (joint != nullptr)
        joint->SetAutoConfigureConnectedAnchor(false);
    if (IsGrabbing)
        StartRoutine(ReleaseCoroutine());
    Engine::WaitForNextFrame frame;
    co_await frame;
    // Calling Grab directly bypasses IsCanGrab, but Grab's own checks, IsGrabbing among them,
    // still apply. A marker destroyed during the wait means no new grab.
    if (SurfaceMarker* held = marker.Get())
        Grab(held->Type, object.Get(), collider.Get());
    if (Engine::ConfigurableJoint* still = _joint.Get())
        still->SetConnectedAnchor(anchor);
    Engine::WaitForNextFrame next;
    co_await next;
    if (Engine::ConfigurableJoint* still = _joint.Get())
        still->SetAutoConfigureConnectedAnchor(true);
}

Engine::Routine Grabber::PullInObjectContinuous(Engine::Ref<SurfaceMarker> marker)
{
    SurfaceMarker* target = marker.Get();
    if (target == nullptr)
        co_return;
    // The impulse grows with weight and distance. A weight of 4 gives a factor of 1, so a surface
    // 2 m away receives 2 in total per step, or 1 for each of two bodies.
    const float impulse = target->SummaryWeight * 0.25f;
    float elapsed = 0.0f;
    // Checked again before every step, so hiding the claws, grabbing something or losing the
    // marker ends the pull early.
    const auto canPull = [this, &marker]
    {
        const PawStatePoser* poser = PawStatePoserLink.Get();
        const SurfaceMarker* m = marker.Get();
        return poser != nullptr && poser->CurrentClawState == ClawState::Open && !IsGrabbing && m != nullptr &&
               m->Type == SurfaceType::Dynamic;
    };
    SurfaceDetector* detector = _surfaceDetector.Get();
    if (!canPull() || detector == nullptr)
        co_return;
    target->OnSurfacePullingStarted.Invoke(*detector, *target);
    OnPullIn.Invoke(*target);
    while (elapsed < 1.0f && canPull() && _surfaceDetector.Get() != nullptr)
    {
        const Engine::Transform* start = _surfaceDetector.Get()->StartDetectPoint.Get();
        // The loop condition has just confirmed through canPull that the marker exists, and
        // nothing suspends in between.
        SurfaceMarker& m = *marker.Get();
        if (start != nullptr)
        {
            const Engine::Vector3 pull = (start->GetPosition() - m.GetCenterOfMass()) * impulse;
            // The share is based on the list's size, so a missing body's part is not passed on to
            // the others. An empty list never reaches the division, which sits inside the loop.
            const size_t bodies = m.SurfaceRigidbodies.size();
            for (const Engine::Ref<Engine::Rigidbody>& body : m.SurfaceRigidbodies)
                if (Engine::Rigidbody* b = body.Get())
                    b->AddForce(pull / static_cast<float>(bodies), Engine::ForceMode::Impulse);
            const size_t links = m.SurfaceArticulationbodies.size();
            // Dividing by the step turns an impulse into the force that delivers it in one step: 1
            // per link at 0.02 s becomes a force of 50.
            const float step = GetRuntime().GetTime().FixedDeltaTime();
            for (const Engine::Ref<Engine::ArticulationBody>& link : m.SurfaceArticulationbodies)
                if (Engine::ArticulationBody* a = link.Get())
                    // Articulation links take forces only: the impulse spread over one step.
                    a->AddForce(pull / static_cast<float>(links) / step);
        }
        elapsed += GetRuntime().GetTime().FixedDeltaTime();
        Engine::WaitForFixedUpdate step;
        co_await step;
    }
    // The end is reported after an early stop as well, so listeners can undo what they began,
    // unless the marker or detector no longer exists.
    if (SurfaceMarker* m = marker.Get(); m != nullptr && _surfaceDetector.Get() != nullptr)
        m->OnSurfacePullingEnded.Invoke(*_surfaceDetector.Get(), *m);
}

void Grabber::TemporarilyBlockGrabOpportunity(float time)
{
    // A request during a running block is dropped, so it neither extends the block nor lets an
    // earlier timer cut a newer one short.
    if (IsCanGrab)
        StartRoutine(TemporarilyBlockGrabOpportunityCoroutine(time));
}

Engine::Routine Grabber::TemporarilyBlockGrabOpportunityCoroutine(float time)
{
    IsCanGrab = false;
    Engine::WaitForSeconds wait{time};
    co_await wait;
    IsCanGrab = true;
}

void Grabber::Serialize(Engine::Archive& archive)
{
    // Only links set in the scene are archived; the joint, detector and paw body are found again
    // in Awake.
    archive.Field("PawStatePoser", PawStatePoserLink);
    archive.Field("_pawColliders", _pawColliders);
    archive.Field("_oppositeGrabber", _oppositeGrabber);
}
