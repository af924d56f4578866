/*
 * Gives each held socketable an attach point and a pose of its own, and joins its body to the
 * socket's body there. ForceAttach puts the socketable on the pose and calls Attach, which records
 * it in _held, lends the pose to the pickup as its spawn point and starts the move-in. When the
 * move-in ends, the pickup's callback reaches OnMoveInEnd, and AddJoint makes the joint if the
 * entry is still listed. Unattach undoes these steps and frees the point. The _held list is the
 * shared state: free points, joints and late callbacks are all judged by it.
 */
#include "Sockets/Sockets/SocketJointMultiple.h"

#include "GeneralTools/OverlapSphereFactory/OverlapSphereFactory.h"
#include "GeneralTools/PersistentUpdater/PersistentUpdateService.h"
#include "GrabSystem/Pickup.h"
#include "Sockets/Sockets/Socketable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serialization/Archive.h"

#include <algorithm>

BIRDTOWN_REGISTER_COMPONENT(SocketJointMultiple)

void SocketJointMultiple::Serialize(Engine::Archive& archive)
{
    SocketBase::Serialize(archive);
    archive.Field("_rigidbody", _rigidbody);
    archive.Field("_isFixedJoint", _isFixedJoint);
    archive.Field("_breakForward", _breakForward);
    archive.Field("_breakAngle", _breakAngle);
    archive.Field("_attachPoints", _attachPoints);
}

void SocketJointMultiple::Awake()
{
    // The base works out an attach pose in its one pose transform; each point needs a pose of its own, or two
    // socketables moving in at once would both head for the latest one's.
    if (_attachPoint.Get() == nullptr && !_attachPoints.empty())
        _attachPoint = _attachPoints.front();
    SocketBase::Awake();
    if (_rigidbody.Get() == nullptr)
        _rigidbody = GetComponent<Engine::Rigidbody>();
    // _poses runs parallel to _attachPoints, and Attach uses one index for both. A null point
    // therefore still gets a pose, without a parent, so that later indices keep matching. The
    // other poses are made beside their point, under the same parent.
    for (const Engine::Ref<Engine::Transform>& point : _attachPoints)
        _poses.emplace_back(
            &GetGameObject()
                 .GetScene()
                 .CreateGameObject("AttachPose", point.Get() != nullptr ? point.Get()->GetParent() : nullptr)
                 .GetTransform());
}

// The empty override keeps the base version from running, so enabling starts nothing here.
void SocketJointMultiple::OnEnable() {}

void SocketJointMultiple::OnDisable()
{
    // No ticks to remove: it only releases.
    if (_unattachOnDisable)
        ForceUnattach(true);
}

SocketJointMultiple::Held* SocketJointMultiple::Find(const Socketable& socketable)
{
    auto it =
        std::find_if(_held.begin(), _held.end(), [&](const Held& held) { return held.Item.Get() == &socketable; });
    return it != _held.end() ? &*it : nullptr;
}

const SocketJointMultiple::Held* SocketJointMultiple::Find(const Socketable& socketable) const
{
    // The non-const overload just searches, and its result goes out as const again, so nothing is
    // changed through the cast.
    return const_cast<SocketJointMultiple*>(this)->Find(socketable);
}

Engine::Transform* SocketJointMultiple::GetAttachTransform() const
{
    for (const Engine::Ref<Engine::Transform>& point : _attachPoints)
    {
        // Occupancy is judged by transform, not by index: if one transform is listed twice, a
        // single socketable takes both entries.
        const bool taken =
            std::any_of(_held.begin(), _held.end(), [&](const Held& held) { return held.Point.Get() == point.Get(); });
        if (point.Get() != nullptr && !taken)
            return point.Get();
    }
    return nullptr;
}

Engine::Transform* SocketJointMultiple::AttachPointOf(const Socketable& socketable) const
{
    const Held* held = Find(socketable);
    return held != nullptr ? held->Point.Get() : nullptr;
}

// Null for a socketable not held here, and also for one still moving in: Attach stores its entry
// with an empty joint, which AddJoint fills later.
Engine::Joint* SocketJointMultiple::JointOf(const Socketable& socketable) const
{
    const Held* held = Find(socketable);
    return held != nullptr ? held->Joint.Get() : nullptr;
}

void SocketJointMultiple::ForceAttach(Socketable& socketable)
{
    if (Holds(socketable))
        return;
    // Attach looks for a free point again. It finds this same one, because nothing is added to
    // _held in between.
    Engine::Transform* point = GetAttachTransform();
    if (point == nullptr)
    {
        Engine::Log::Warning("[SocketJointMultiple] every attach point is taken");
        return;
    }
    if (Engine::Transform* pose = CalculateAttachPoint(socketable, point))
        socketable.GetTransform().SetPositionAndRotation(pose->GetPosition(), pose->GetRotation());
    Attach(socketable, true);
}

void SocketJointMultiple::Unhover(Socketable& socketable)
{
    SocketBase::Unhover(socketable);
    // Undoes the trigger state set by Attach or Unattach. A socketable that another socket has
    // attached since then keeps the state that socket gave it.
    if (socketable.LastSocket.Get() == this)
        socketable.UnmakeCollidersTrigger();
}

void SocketJointMultiple::Attach(Socketable& socketable, bool force)
{
    // The point must be picked before the entry goes into _held, since from then on it counts as
    // taken. A socketable already held is refused, so it can't occupy two points.
    Engine::Transform* point = GetAttachTransform();
    if (Holds(socketable) || point == nullptr)
        return;
    AddSocketable(socketable);
    if (_changeIsTrigger)
        socketable.MakeCollidersTrigger();
    else
        socketable.UnmakeCollidersTrigger();
    if (_changeLayer)
        socketable.ChangeLayerTo(_changeLayerTo);
    // The point came out of _attachPoints, so the search finds it. With points A, B and C and A
    // taken, point is B, index is 1 and _poses[1] receives the computed pose.
    const size_t index =
        static_cast<size_t>(std::find_if(_attachPoints.begin(), _attachPoints.end(),
                                         [&](const Engine::Ref<Engine::Transform>& p) { return p.Get() == point; }) -
                            _attachPoints.begin());
    Engine::Transform* pose = _poses[index].Get();
    if (Engine::Transform* computed = CalculateAttachPoint(socketable, point); computed != nullptr && pose != nullptr)
        pose->SetPositionAndRotation(computed->GetPosition(), computed->GetRotation());
    // The entry has to be listed before RespawnAnimate: a move-in of zero time calls OnMoveInEnd
    // at once, and that looks the socketable up in _held.
    _held.push_back({&socketable, point, pose, nullptr});
    Pickup* pickup = socketable.GetPickup();
    if (pickup != nullptr)
    {
        pickup->SetSpawnPoint(pose);
        pickup->SetIsFreezeOnSpawn(false);
    }
    // Set before socketable.Attach, which reads LastSocket to find the parent to move under.
    socketable.LastSocket = this;
    if (pickup != nullptr)
    {
        // The callback lives on the pickup and may outlast this socket, so it holds a Ref and does
        // nothing once the socket is gone.
        Engine::Ref<SocketJointMultiple> self(this);
        pickup->RespawnAnimationEnd = [self](Pickup& ended)
        {
            if (SocketJointMultiple* socket = self.Get())
                socket->OnMoveInEnd(ended);
        };
        if (!pickup->IsInAnimation())
            pickup->RespawnAnimate(true, force, true);
    }
    socketable.Attach(_changeScaleTo);
    Attached.Invoke(&socketable, force);
}

void SocketJointMultiple::OnMoveInEnd(Pickup& pickup)
{
    // Cleared first so that a later respawn of the pickup doesn't come back to this socket.
    pickup.RespawnAnimationEnd = nullptr;
    // Still listed: not released during its move-in (a zero-time move-in ends within the attach call).
    Socketable* socketable = pickup.GetComponent<Socketable>();
    if (socketable == nullptr)
        return;
    if (Held* held = Find(*socketable))
        AddJoint(*held);
}

void SocketJointMultiple::AddJoint(Held& held)
{
    // Item isn't checked for null: the caller has just found this entry by its live socketable.
    Socketable& socketable = *held.Item.Get();
    Pickup* pickup = socketable.GetPickup();
    Engine::Rigidbody* own = _rigidbody.Get();
    Engine::Rigidbody* other = pickup != nullptr ? pickup->Rigidbody() : nullptr;
    Engine::Transform* point = held.Point.Get();
    if (own == nullptr || other == nullptr || point == nullptr)
        return;
    pickup->UpdateRespawnTransform();
    // Any earlier joint goes first, so an entry never owns two. This also resets the center of
    // mass, so it has to come before SetCenterOfMass below.
    RemoveJoint(held);
    if (_isFixedJoint)
    {
        auto* fixed = own->GetGameObject().AddComponent<Engine::FixedJoint>();
        fixed->SetConnectedBody(other);
        held.Joint = fixed;
        return;
    }
    // Both anchors are the same world point, each in its own body's space. With the point at (1,
    // 0, 0), the socket's body at the origin and the pickup's at (1, 0.5, 0), neither rotated nor
    // scaled, the anchor is (1, 0, 0) and the connected anchor (0, -0.5, 0).
    const Engine::Vector3 local = other->GetTransform().InverseTransformPoint(point->GetPosition());
    other->SetCenterOfMass(local);
    auto* locked = own->GetGameObject().AddComponent<Engine::ConfigurableJoint>();
    locked->SetConnectedBody(other);
    locked->SetAutoConfigureConnectedAnchor(false);
    locked->SetAnchor(own->GetTransform().InverseTransformPoint(point->GetPosition()));
    locked->SetConnectedAnchor(local);
    // The six axes are the three linear and the three angular ones; locking them all leaves no
    // free movement.
    for (int axis = 0; axis < 6; ++axis)
        locked->SetMotion(axis, Engine::ConfigurableJointMotion::Locked);
    held.Joint = locked;
}

void SocketJointMultiple::RemoveJoint(Held& held)
{
    // The pickup and the joint are handled separately, so the joint is destroyed even when the
    // item is already gone.
    Pickup* pickup = held.Item.Get() != nullptr ? held.Item.Get()->GetPickup() : nullptr;
    if (pickup != nullptr && pickup->Rigidbody() != nullptr)
        pickup->Rigidbody()->ResetCenterOfMass();
    if (Engine::Joint* joint = held.Joint.Get())
        Engine::Object::Destroy(joint);
    held.Joint.Reset();
}

void SocketJointMultiple::Unattach(Socketable& socketable, bool force)
{
    // A socketable marked as needing force ignores a plain release and stays fully attached.
    if (socketable.NeedForceToUnattach() && !force)
        return;
    if (!RemoveSocketable(socketable))
        return;
    socketable.MakeCollidersTrigger();
    if (_changeLayer)
        socketable.ChangeLayerToDefault();
    if (Held* held = Find(socketable))
    {
        // The joint must go before the entry is erased, because the entry holds the socket's one
        // reference to it.
        RemoveJoint(*held);
        // Its point is free again.
        std::erase_if(_held, [&](const Held& h) { return h.Item.Get() == &socketable; });
    }
    if (Pickup* pickup = socketable.GetPickup())
    {
        // A release during the move-in must not end in a joint, so the callback goes. The
        // animation flag is cleared too, as Attach starts no move-in while it is set.
        pickup->RespawnAnimationEnd = nullptr;
        pickup->SetIsInAnimation(false);
        pickup->SetIsFreezeOnSpawn(false);
        pickup->SetSpawnPoint(socketable.SpawnPoint());
        if (Engine::Rigidbody* body = pickup->Rigidbody())
            body->SetIsKinematic(false);
    }
    socketable.Unattach();
    Unattached.Invoke(&socketable);
}
