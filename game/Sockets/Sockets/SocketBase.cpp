/*
 * Detects socketables around a sphere and moves them through hovered, attached and released,
 * raising an event at each change. Tick schedules an overlap query and FixedTick reads the last
 * finished one, hovers the nearest hit, drops those that left, releases grabbed items and then
 * attaches candidates. The forced calls skip those candidate checks but end in the same virtual
 * Attach and Unattach, so a derived socket can change how an item is held and keep the cycle. What
 * is held is recorded twice, in `_socketables` and in the item's own `_socket`, which
 * AddSocketable and RemoveSocketable change together. SetServices must run before RegisterTicks,
 * and Awake before a pose is computed.
 */
#include "Sockets/Sockets/SocketBase.h"

#include "GeneralTools/OverlapSphereFactory/OverlapSphereFactory.h"
#include "GeneralTools/PersistentUpdater/PersistentUpdateService.h"
#include "GrabSystem/Pickup.h"
#include "Sockets/Sockets/Socketable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/serialization/Archive.h"

#include <algorithm>
#include <limits>

BIRDTOWN_REGISTER_COMPONENT(SocketBase)

namespace
{
// Compares by address, so an entry that reads null matches no item.
bool Lists(const std::vector<Engine::Ref<Socketable>>& list, const Socketable& socketable)
{
    return std::any_of(list.begin(), list.end(),
                       [&](const Engine::Ref<Socketable>& held) { return held.Get() == &socketable; });
}

// Drops each matching entry and keeps the order of the rest; an item that is not listed changes
// nothing.
void Remove(std::vector<Engine::Ref<Socketable>>& list, const Socketable& socketable)
{
    std::erase_if(list, [&](const Engine::Ref<Socketable>& held) { return held.Get() == &socketable; });
}
} // namespace

void SocketBase::Serialize(Engine::Archive& archive)
{
    archive.Field("_socketType", _socketType);
    archive.Field("_supportedSocketables", _supportedSocketables);
    archive.Field("_detectorArea", _detectorArea);
    archive.Field("_instantAttach", _instantAttach);
    archive.Field("_pickupLayerMask", _pickupLayerMask);
    archive.Field("_attachPoint", _attachPoint);
    archive.Field("_canUnattach", _canUnattach);
    archive.Field("_canAttach", _canAttach);
    archive.Field("_unattachOnDisable", _unattachOnDisable);
    archive.Field("_changeIsTrigger", _changeIsTrigger);
    archive.Field("_changeLayer", _changeLayer);
    archive.Field("_changeLayerTo", _changeLayerTo);
    archive.Field("_changeScaleTo", _changeScaleTo);
    archive.Field("_attachOnStart", _attachOnStart);
}

void SocketBase::Awake()
{
    // The sphere only gives the query's centre and radius; enabled it would cost contacts.
    if (Engine::SphereCollider* area = _detectorArea.Get())
        area->SetEnabled(false);
    // With no attach point the pose objects stay null, CalculateAttachPoint returns null and
    // ForceAttach leaves the item where it is.
    Engine::Transform* point = _attachPoint.Get();
    if (point == nullptr)
        return;
    Engine::Scene& scene = GetGameObject().GetScene();
    if (_attachPointReal.Get() == nullptr)
    {
        // A sibling of the authored point, so the copied local scale means the same size. This one
        // is moved for each item while the authored point stays as the target.
        Engine::Transform& real = scene.CreateGameObject("AttachPointReal", point->GetParent()).GetTransform();
        real.SetPositionAndRotation(point->GetPosition(), point->GetRotation());
        real.SetLocalScale(point->GetLocalScale());
        _attachPointReal = &real;
    }
    if (_attachChildReal.Get() == nullptr)
    {
        Engine::Transform& real = *_attachPointReal.Get();
        // Stands in for the item's own attach point, so the pose can be worked out without moving
        // the item.
        Engine::Transform& child = scene.CreateGameObject("AttachChildReal", &real).GetTransform();
        child.SetPositionAndRotation(real.GetPosition(), real.GetRotation());
        child.SetLocalScale(real.GetLocalScale());
        _attachChildReal = &child;
    }
}

// The list is not cut to MaxAttachedCount here, so each item named in the scene data is attached.
void SocketBase::Start()
{
    for (const Engine::Ref<Socketable>& socketable : _attachOnStart)
        if (socketable)
            ForceAttach(*socketable);
}

void SocketBase::SetServices(OverlapSphereFactory* overlapSphereFactory,
                             PersistentUpdateService* persistentUpdateService)
{
    _overlapSphereFactory = overlapSphereFactory;
    _persistentUpdateService = persistentUpdateService;
    // The handle is made once and kept on later calls, because both registrations are added and
    // removed through it.
    if (!_updateHandle)
        _updateHandle = std::make_unique<UpdateHandle>(this);
}

// Does nothing until SetServices has supplied a service. The callbacks go through the virtual Tick
// and FixedTick, so a derived override is what runs.
void SocketBase::RegisterTicks()
{
    if (_persistentUpdateService == nullptr || !_updateHandle)
        return;
    _persistentUpdateService->RegisterUpdate(
        PersistentUpdateType::Regular, [this](float delta) { Tick(delta); }, *_updateHandle, false);
    _persistentUpdateService->RegisterUpdate(
        PersistentUpdateType::Fixed, [this](float delta) { FixedTick(delta); }, *_updateHandle, false);
}

void SocketBase::RemoveTicks()
{
    // Comes before the service check, so held items are let go even when no ticks were ever
    // registered.
    if (_unattachOnDisable)
        ForceUnattach(true);
    if (_persistentUpdateService == nullptr || !_updateHandle)
        return;
    _persistentUpdateService->RemoveUpdate(PersistentUpdateType::Regular, *_updateHandle);
    _persistentUpdateService->RemoveUpdate(PersistentUpdateType::Fixed, *_updateHandle);
}

bool SocketBase::Holds(const Socketable& socketable) const
{
    return Lists(_socketables, socketable);
}

bool SocketBase::Supports(const Velmora::VR::SocketableType& type) const
{
    return std::find(_supportedSocketables.begin(), _supportedSocketables.end(), type) != _supportedSocketables.end();
}

// Changes only the list and the back pointer. IsAttached, LastSocket and the events are left to
// the Attach that calls it.
bool SocketBase::AddSocketable(Socketable& socketable)
{
    if (Holds(socketable))
        return false;
    _socketables.emplace_back(&socketable);
    socketable._socket = this;
    return true;
}

bool SocketBase::RemoveSocketable(Socketable& socketable)
{
    if (!Holds(socketable))
        return false;
    Remove(_socketables, socketable);
    // If another socket has claimed the item in the meantime, its pointer is left alone.
    if (socketable._socket.Get() == this)
        socketable._socket.Reset();
    return true;
}

void SocketBase::Tick(float)
{
    Engine::SphereCollider* area = _detectorArea.Get();
    if (_overlapSphereFactory == nullptr || area == nullptr)
        return;
    // Must come before the new query is scheduled, since that overwrites `_overlapOrderIndex` and
    // the finished hits could no longer be found.
    TakeCompletedQuery();
    // Replacing a query still in flight would lose it, and with it every hit when the batches take longer
    // than a frame; one that never completed within the factory's buffers is given up.
    const bool inFlight = _overlapOrderIndex.isValid &&
                          (_readableOverlap.bufferIndex != _overlapOrderIndex.bufferIndex ||
                           _readableOverlap.orderIndex != _overlapOrderIndex.orderIndex || !_readableOverlap.isValid);
    // The count rises before the test. With four buffers, for example, the passes that count 1 and
    // 2 wait and the one that reaches 3 gives the query up.
    if (inFlight && ++_framesInFlight < OverlapSphereFactory::FrameBufferCount - 1)
        return;
    _framesInFlight = 0;
    // The radius as authored: neither the transform's scale nor the collider's centre apply.
    _overlapOrderIndex =
        _overlapSphereFactory->ScheduleOverlap(area->GetTransform().GetPosition(), area->GetRadius(), _pickupLayerMask);
}

void SocketBase::FixedTick(float)
{
    // The order matters: the first call fills `_hoveringsNew`, the second measures distances and
    // hovers from it, and the third unhovers whatever it lacks.
    FindSocketables();
    CalculateNearest();
    CheckUnhover();
    for (const Engine::Ref<Socketable>& ref : _hoverings)
        if (Socketable* socketable = ref.Get())
        {
            Pickup* pickup = socketable->GetPickup();
            // A force-released item stays barred from attaching until somebody grabs it; otherwise
            // it would snap back in on the next step.
            if (pickup != nullptr && pickup->CheckIsGrabbed())
                socketable->IsForceUnattached = false;
            // Re-arms auto-attach once the item is farther out than its limit. Both sides are
            // squared: with a limit of 0.04, a distance of 0.3 gives 0.09 and clears the flag.
            if (socketable->DistanceSqr > socketable->AutoAttachDistanceSqr)
                socketable->IsAutoAttached = false;
        }
    if (_canUnattach)
        for (size_t i = _socketables.size(); i-- > 0;)
        {
            // Releasing raises events whose handlers may shorten the list further, so the index is
            // checked again on each pass.
            if (i >= _socketables.size())
                continue;
            Socketable* socketable = _socketables[i].Get();
            if (socketable == nullptr)
                continue;
            Pickup* pickup = socketable->GetPickup();
            // The release is not forced, so an override may refuse it and keep the item.
            if (pickup != nullptr && pickup->CheckIsGrabbedOrAttracted() && socketable->IsAttached)
                Unattach(*socketable, false);
        }
    if (!_canAttach)
        return;
    // Attaching may change the hovered list through events; walk a copy.
    const std::vector<Engine::Ref<Socketable>> hoverings = _hoverings;
    for (const Engine::Ref<Socketable>& ref : hoverings)
    {
        Socketable* socketable = ref.Get();
        // The count is read again for each candidate: with a maximum of 1, the first attach makes
        // the rest of the loop skip.
        if (socketable == nullptr || SocketablesCount() >= MaxAttachedCount() || Holds(*socketable) ||
            socketable->IsAttached || socketable->IsForceUnattached)
            continue;
        Pickup* pickup = socketable->GetPickup();
        const bool grabbed = pickup != nullptr && pickup->CheckIsGrabbed();
        const bool held = pickup != nullptr && pickup->CheckIsGrabbedOrAttracted();
        // A free item with no auto-attach distance falls through and attaches at once. With a
        // squared limit of 0.04, held or free, it attaches at 0.01 but not at 0.09. For a held
        // item with limit 0 the test can never pass.
        if (held || socketable->AutoAttachDistanceSqr > 0.0f)
        {
            // A held one with no auto-attach distance waits for the release.
            if (!(socketable->DistanceSqr < socketable->AutoAttachDistanceSqr) || socketable->IsAutoAttached)
                continue;
        }
        // Marks an item that snapped in out of the hand, so pulling it out again does not snap it
        // straight back while it is still within the limit.
        if (grabbed)
            socketable->IsAutoAttached = true;
        Attach(*socketable, _instantAttach);
    }
}

// The hits themselves are thrown away here; only whether they can be read counts. On failure the
// earlier readable query stays in use.
void SocketBase::TakeCompletedQuery()
{
    std::span<const ColliderHit> hits;
    if (_overlapSphereFactory != nullptr && _overlapOrderIndex.isValid &&
        _overlapSphereFactory->GetHits(_overlapOrderIndex, hits))
        _readableOverlap = _overlapOrderIndex;
}

void SocketBase::FindSocketables()
{
    // Cleared before the early return, so a query that cannot be read counts as an empty sphere
    // and CheckUnhover drops the items that are not held.
    _hoveringsNew.clear();
    TakeCompletedQuery();
    std::span<const ColliderHit> hits;
    if (_overlapSphereFactory == nullptr || !_overlapSphereFactory->GetHits(_readableOverlap, hits))
        return;
    for (const ColliderHit& hit : hits)
    {
        // The first zero id ends the results; entries behind it are not looked at.
        if (hit.instanceID == 0)
            break;
        Engine::Collider* collider = Engine::Physics::FindColliderByInstanceId(*this, hit.instanceID);
        if (collider == nullptr)
            continue;
        // One candidate per body, however many of its colliders the sphere touches.
        Engine::Rigidbody* body = collider->GetAttachedRigidbody();
        // A collider without a body skips this test, and the Lists check below then keeps its
        // socketable from being added twice.
        const bool bodyFound =
            body != nullptr && std::any_of(_hoveringsNew.begin(), _hoveringsNew.end(),
                                           [body](const Engine::Ref<Socketable>& found)
                                           {
                                               Pickup* pickup = found.Get()->GetPickup();
                                               return pickup != nullptr && pickup->Rigidbody() == body;
                                           });
        if (bodyFound)
            continue;
        // Looks up the hierarchy, so a collider on a child object still leads to its socketable.
        Socketable* socketable = collider->GetComponentInParent<Socketable>();
        if (socketable == nullptr || !socketable->IsActiveAndEnabled() || Lists(_hoveringsNew, *socketable) ||
            !Supports(socketable->GetSocketableType()))
            continue;
        _hoveringsNew.emplace_back(socketable);
    }
}

// Measures from the detector's position, or the socket's own without a detector, to the item's
// root rather than to its surface. On a tie the first one found wins.
void SocketBase::CalculateNearest()
{
    Socketable* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    const Engine::Vector3 centre = _detectorArea.Get() != nullptr ? _detectorArea.Get()->GetTransform().GetPosition()
                                                                  : GetTransform().GetPosition();
    for (const Engine::Ref<Socketable>& ref : _hoveringsNew)
    {
        Socketable* socketable = ref.Get();
        const Engine::Vector3 offset = socketable->GetTransform().GetPosition() - centre;
        // Kept on the item because FixedTick compares it with the auto-attach limit later in the
        // same step.
        socketable->DistanceSqr = Engine::Dot(offset, offset);
        if (socketable->DistanceSqr < best)
        {
            best = socketable->DistanceSqr;
            nearest = socketable;
        }
    }
    if (nearest == _hovering.Get())
        return;
    // The former nearest stays in `_hoverings` until it leaves the sphere. If B comes closer than
    // A, both are hovered and `_hovering` is B; when A is nearest again, no second hover event is
    // raised.
    _hovering = nearest;
    if (nearest != nullptr && !Lists(_hoverings, *nearest))
    {
        _hoverings.emplace_back(nearest);
        Hover(*nearest);
    }
}

// Held items stay hovered even when the sphere misses them. The entry is erased before the event,
// so handlers see a list without it.
void SocketBase::CheckUnhover()
{
    for (size_t i = _hoverings.size(); i-- > 0;)
    {
        if (i >= _hoverings.size())
            continue;
        Socketable* socketable = _hoverings[i].Get();
        if (socketable == nullptr || Holds(*socketable) || Lists(_hoveringsNew, *socketable))
            continue;
        _hoverings.erase(_hoverings.begin() + static_cast<std::ptrdiff_t>(i));
        Unhover(*socketable);
    }
}

Engine::Transform* SocketBase::CalculateAttachPoint(Socketable& socketable, Engine::Transform* attachPoint)
{
    Engine::Transform* real = _attachPointReal.Get();
    Engine::Transform* child = _attachChildReal.Get();
    // When something is missing the pose object is returned unmoved, and it may be null.
    if (attachPoint == nullptr || real == nullptr || child == nullptr)
        return real;
    Engine::Vector3 localPosition(0.0f);
    Engine::Quaternion localRotation = Engine::Quaternions::Identity;
    if (Engine::Transform* own = socketable.SocketAttachPoint())
    {
        localPosition = own->GetLocalPosition();
        localRotation = own->GetLocalRotation();
    }
    child->SetLocalPosition(localPosition);
    child->SetLocalRotation(localRotation);
    // Turned so that the child, which adds `localRotation`, ends up with exactly the attach
    // point's rotation. This must precede the position step, because turning the parent moves the
    // child.
    real->SetRotation(attachPoint->GetRotation() * Engine::Inverse(localRotation));
    real->SetPosition(attachPoint->GetPosition());
    // Shifts the root by the child's remaining error. With no rotation, unit scale, the target at
    // (1, 0, 0) and the item's point at (0, 0, 0.2), the child sits at (1, 0, 0.2), so the root
    // moves to (1, 0, -0.2) and the child lands on the target.
    real->SetPosition(real->GetPosition() + (attachPoint->GetPosition() - child->GetPosition()));
    return real;
}

// Placed first, then attached. The base Attach replaces this pose with the socket's own, so the
// placement only shows where an override does not.
void SocketBase::ForceAttach(Socketable& socketable)
{
    if (Engine::Transform* pose = CalculateAttachPoint(socketable, _attachPoint.Get()))
        socketable.GetTransform().SetPositionAndRotation(pose->GetPosition(), pose->GetRotation());
    Attach(socketable, true);
}

void SocketBase::ForceUnattach(bool dueToDisabling)
{
    for (size_t i = _socketables.size(); i-- > 0;)
    {
        if (i >= _socketables.size())
            continue;
        // Each release shortens the list by way of Unattach; an entry whose item is gone has
        // nothing to release and is simply erased.
        if (Socketable* socketable = _socketables[i].Get())
            ForceUnattach(*socketable, dueToDisabling);
        else
            _socketables.erase(_socketables.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void SocketBase::ForceUnattach(Socketable& socketable, bool dueToDisabling)
{
    // Set before the release, so handlers of the event already see it. It keeps FixedTick from
    // attaching the item again until it is grabbed.
    socketable.IsForceUnattached = true;
    Unattach(socketable, true);
    // Otherwise the item stays hovered and CheckUnhover drops it once it has left the sphere. A
    // socket being disabled may get no further step to do that.
    if (!dueToDisabling)
        return;
    // Taken off the hovered list too, so the next physics step does not unhover it a second time.
    const bool wasHovered = Lists(_hoverings, socketable);
    Remove(_hoverings, socketable);
    if (_hovering.Get() == &socketable)
        _hovering.Reset();
    if (wasHovered)
        Unhover(socketable);
}

void SocketBase::Hover(Socketable& socketable)
{
    Hovered.Invoke(&socketable);
}

void SocketBase::Unhover(Socketable& socketable)
{
    Unhovered.Invoke(&socketable);
}

void SocketBase::Attach(Socketable& socketable, bool force)
{
    // Carried under the socket's transform: the hand props of actors.
    if (Holds(socketable))
        return;
    // Has to happen before the item is parented and marked here, because the old socket's release
    // clears IsAttached and the parent.
    if (SocketBase* previous = socketable.Socket())
        previous->Unattach(socketable, true);
    Engine::Transform& transform = socketable.GetTransform();
    transform.SetParent(&GetTransform(), false);
    transform.SetLocalPosition(Engine::Vector3(0.0f));
    transform.SetLocalRotation(Engine::Quaternions::Identity);
    AddSocketable(socketable);
    // Unlike `_socket`, this is not cleared on release, so it still tells which socket had the
    // item last.
    socketable.LastSocket = this;
    socketable.IsAttached = true;
    Attached.Invoke(&socketable, force);
}

// The force flag makes no difference here. An item this socket does not hold returns early and
// raises no event.
void SocketBase::Unattach(Socketable& socketable, bool)
{
    if (!RemoveSocketable(socketable))
        return;
    socketable.IsAttached = false;
    // The prop stays where it was in the world, no longer carried.
    socketable.GetTransform().SetParent(nullptr, true);
    Unattached.Invoke(&socketable);
}

// Raises no events and clears the hovered pointer along with the lists, so no later step works on
// an item that is going away.
void SocketBase::Forget(const Socketable& socketable)
{
    Remove(_socketables, socketable);
    Remove(_hoverings, socketable);
    Remove(_hoveringsNew, socketable);
    if (_hovering.Get() == &socketable)
        _hovering.Reset();
}
