/*
 * Holds an attached item by a physics joint instead of under its transform. Attach takes it from
 * the right hand and sends its pickup to the attach pose by the respawn animation; OnMoveInEnd
 * makes the joint when that ends. Unattach may come before or after that point and undoes either
 * state. Tick adds a break test to the base query and releases everything on a strong enough pull.
 * `_joints` and `_wasGrabbable` keep data per item that Unattach must clear.
 */
#include "Sockets/Sockets/SocketJoint.h"

#include "GeneralTools/OverlapSphereFactory/OverlapSphereFactory.h"
#include "GeneralTools/PersistentUpdater/PersistentUpdateService.h"
#include "GrabSystem/Grips/GripBase.h"
#include "GrabSystem/Managers/HandsGrabber.h"
#include "GrabSystem/Pickup.h"
#include "Sockets/Sockets/Socketable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serialization/Archive.h"

#include <algorithm>

BIRDTOWN_REGISTER_COMPONENT(SocketJoint)

void SocketJoint::Construct(HandsGrabber* handsGrabber, PersistentUpdateService* persistentUpdateService,
                            OverlapSphereFactory* overlapSphereFactory)
{
    _handsGrabber = handsGrabber;
    SetServices(overlapSphereFactory, persistentUpdateService);
}

void SocketJoint::Serialize(Engine::Archive& archive)
{
    SocketBase::Serialize(archive);
    archive.Field("_rigidbody", _rigidbody);
    archive.Field("_isFixedJoint", _isFixedJoint);
    archive.Field("_breakForward", _breakForward);
    archive.Field("_breakDot", _breakDot);
}

void SocketJoint::OnEnable()
{
    // A body set in the scene data wins; the one on this object is only the fallback.
    if (_rigidbody.Get() == nullptr)
        _rigidbody = GetComponent<Engine::Rigidbody>();
    RegisterTicks();
}

void SocketJoint::OnDisable()
{
    RemoveTicks();
}

// Null also covers an item still moving in, which has no joint yet, so Tick cannot break it loose.
Engine::Joint* SocketJoint::JointOf(const Socketable& socketable) const
{
    for (const Held& held : _joints)
        if (held.Item.Get() == &socketable)
            return held.Joint.Get();
    return nullptr;
}

void SocketJoint::Tick(float delta)
{
    SocketBase::Tick(delta);
    if (!_canUnattach)
        return;
    const Engine::Vector3 forward =
        _breakForward.Get() != nullptr ? _breakForward.Get()->Forward() : GetTransform().Forward();
    for (const Engine::Ref<Socketable>& ref : _socketables)
    {
        Socketable* socketable = ref.Get();
        // A break force of zero or less means the item cannot be pulled out by force.
        if (socketable == nullptr || !socketable->IsAttached || !(socketable->BreakForce() > 0.0f))
            continue;
        Engine::Joint* joint = JointOf(*socketable);
        if (joint == nullptr)
            continue;
        Engine::Vector3 force = joint->GetCurrentForce();
        const float length = Engine::Magnitude(force);
        // Strength is tested first, then direction. With a break force of 100, `_breakDot` 0.5 and
        // forward (0, 0, 1), a force of (0, 0, 150) has a dot of 1 and releases, while (150, 0, 0)
        // has a dot of 0 and holds.
        if (!(socketable->BreakForce() < length))
            continue;
        force = length > 0.00001f ? force / length : Engine::Vector3(0.0f);
        if (_breakDot < Engine::Dot(force, forward))
        {
            // This empties the list being walked, so the loop must be left at once. The release
            // also marks the items, which keeps them from snapping back until grabbed.
            ForceUnattach(false);
            return;
        }
    }
}

void SocketJoint::Unhover(Socketable& socketable)
{
    SocketBase::Unhover(socketable);
    // If another socket has taken the item since, its colliders are that socket's business and are
    // left alone.
    if (socketable.LastSocket.Get() == this)
        socketable.UnmakeCollidersTrigger();
}

void SocketJoint::Attach(Socketable& socketable, bool force)
{
    // Adding first makes a repeated attach do nothing, so no second grabbable record is stored.
    if (!AddSocketable(socketable))
        return;
    if (_changeIsTrigger)
        socketable.MakeCollidersTrigger();
    else
        socketable.UnmakeCollidersTrigger();
    if (_changeLayer)
        socketable.ChangeLayerTo(_changeLayerTo);
    Engine::Transform* pose = CalculateAttachPoint(socketable, _attachPoint.Get());
    Pickup* pickup = socketable.GetPickup();
    const GripBase* held = _handsGrabber != nullptr ? _handsGrabber->GrabbedGripRight() : nullptr;
    // The hand lets go before the move-in starts, so the two do not pull on the item together.
    if (held != nullptr && pickup != nullptr && held->GetPickup() == pickup)
        _handsGrabber->Drop(true, true);
    if (pickup != nullptr)
    {
        // A lock that never lets go leaves nothing to grab, until a forced release gives the pickup back.
        _wasGrabbable.emplace_back(&socketable, pickup->IsGrabbable());
        pickup->SetIsGrabbable(_canUnattach);
        pickup->SetSpawnPoint(pose);
        pickup->SetIsFreezeOnSpawn(false);
    }
    socketable.LastSocket = this;
    if (pickup != nullptr)
    {
        // The callback holds a reference it can test, not a bare `this`, so a socket destroyed
        // during the animation is skipped.
        Engine::Ref<SocketJoint> self(this);
        pickup->RespawnAnimationEnd = [self](Pickup& ended)
        {
            if (SocketJoint* socket = self.Get())
                socket->OnMoveInEnd(ended);
        };
        // A move already under way is not started again; its end callback has just been replaced
        // by this socket's.
        if (!pickup->IsInAnimation())
            pickup->RespawnAnimate(true, force, true);
    }
    socketable.Attach(_changeScaleTo);
    Attached.Invoke(&socketable, force);
}

void SocketJoint::OnMoveInEnd(Pickup& pickup)
{
    // Used once: a later respawn of the same pickup must not come back here.
    pickup.RespawnAnimationEnd = nullptr;
    Socketable* socketable = pickup.GetComponent<Socketable>();
    // Released during its move-in: no joint.
    if (socketable != nullptr && Holds(*socketable) && socketable->IsAttached)
        AddJoint(*socketable);
}

void SocketJoint::AddJoint(Socketable& socketable)
{
    Pickup* pickup = socketable.GetPickup();
    Engine::Rigidbody* own = _rigidbody.Get();
    Engine::Rigidbody* other = pickup != nullptr ? pickup->Rigidbody() : nullptr;
    if (own == nullptr || other == nullptr)
        return;
    pickup->UpdateRespawnTransform();
    // Keeps one joint per item. It also resets the centre of mass, so it has to run before the new
    // one is set below.
    RemoveJoint(socketable);
    Engine::Joint* joint = nullptr;
    if (_isFixedJoint)
    {
        auto* fixed = own->GetGameObject().AddComponent<Engine::FixedJoint>();
        fixed->SetConnectedBody(other);
        joint = fixed;
    }
    else
    {
        Engine::Transform* point = _attachPoint.Get() != nullptr ? _attachPoint.Get() : &GetTransform();
        // The same world point is expressed in both bodies' spaces, so the two anchors coincide
        // when the joint is made and it starts without a pull.
        const Engine::Vector3 local = other->GetTransform().InverseTransformPoint(point->GetPosition());
        other->SetCenterOfMass(local);
        auto* locked = own->GetGameObject().AddComponent<Engine::ConfigurableJoint>();
        locked->SetConnectedBody(other);
        // Switched off so that the connected anchor set below is the one used.
        locked->SetAutoConfigureConnectedAnchor(false);
        locked->SetAnchor(own->GetTransform().InverseTransformPoint(point->GetPosition()));
        locked->SetConnectedAnchor(local);
        for (int axis = 0; axis < 6; ++axis)
            locked->SetMotion(axis, Engine::ConfigurableJointMotion::Locked);
        joint = locked;
    }
    _joints.push_back({&socketable, joint});
}

// The centre of mass is reset even when no joint is found, which is harmless for an item released
// during its move-in.
void SocketJoint::RemoveJoint(Socketable& socketable)
{
    Pickup* pickup = socketable.GetPickup();
    if (pickup != nullptr && pickup->Rigidbody() != nullptr)
        pickup->Rigidbody()->ResetCenterOfMass();
    auto it =
        std::find_if(_joints.begin(), _joints.end(), [&](const Held& held) { return held.Item.Get() == &socketable; });
    if (it == _joints.end())
        return;
    // One destroyed by other means is not destroyed again.
    if (Engine::Joint* joint = it->Joint.Get())
        Engine::Object::Destroy(joint);
    _joints.erase(it);
}

void SocketJoint::Unattach(Socketable& socketable, bool force)
{
    // An unforced release, such as FixedTick's on a grab, leaves such an item fully attached.
    if (socketable.NeedForceToUnattach() && !force)
        return;
    if (!RemoveSocketable(socketable))
        return;
    // It leaves without colliding; the unhover restores the colliders once it is out of the sphere.
    socketable.MakeCollidersTrigger();
    if (_changeLayer)
        socketable.ChangeLayerToDefault();
    RemoveJoint(socketable);
    if (Pickup* pickup = socketable.GetPickup())
    {
        // Without this, a move-in cut short could still call back into the socket after the
        // release.
        if (pickup->RespawnAnimationEnd)
            pickup->RespawnAnimationEnd = nullptr;
        pickup->SetIsInAnimation(false);
        pickup->SetIsFreezeOnSpawn(false);
        // From here the pickup respawns at the item's own place again, not in the socket.
        pickup->SetSpawnPoint(socketable.SpawnPoint());
        auto it = std::find_if(_wasGrabbable.begin(), _wasGrabbable.end(),
                               [&](const auto& entry) { return entry.first.Get() == &socketable; });
        if (it != _wasGrabbable.end())
        {
            // Gives back the value from before the attach, whatever `_canUnattach` is now, and
            // drops the record so the next attach stores a fresh one.
            pickup->SetIsGrabbable(it->second);
            _wasGrabbable.erase(it);
        }
        // A body left kinematic would hang in the air where it was let go.
        if (Engine::Rigidbody* body = pickup->Rigidbody())
            body->SetIsKinematic(false);
    }
    socketable.Unattach();
    Unattached.Invoke(&socketable);
}
