/*
 * Puts a socketable under the socket's rules on attach and takes them back on detach. Attach
 * registers it, applies triggers, layer and ignored collisions, frees it from the right paw and
 * sends its pickup to the attach pose. While it stays attached, the normal or the late tick
 * refreshes that pose. Unattach gives the pickup back its own spawn point and physics, and Unhover
 * ends the trigger state.
 */
#include "Sockets/Sockets/Socket.h"

#include "GeneralTools/OverlapSphereFactory/OverlapSphereFactory.h"
#include "GeneralTools/PersistentUpdater/PersistentUpdateService.h"
#include "GrabSystem/Grips/GripBase.h"
#include "GrabSystem/Managers/HandsGrabber.h"
#include "GrabSystem/Pickup.h"
#include "Sockets/Sockets/Socketable.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(Socket)

namespace
{
bool HeldByRightPaw(const HandsGrabber* grabber, const Pickup* pickup)
{
    const GripBase* grip = grabber != nullptr ? grabber->GrabbedGripRight() : nullptr;
    return grip != nullptr && pickup != nullptr && grip->GetPickup() == pickup;
}
} // namespace

void Socket::Construct(HandsGrabber* handsGrabber, PersistentUpdateService* persistentUpdateService,
                       OverlapSphereFactory* overlapSphereFactory)
{
    _handsGrabber = handsGrabber;
    SetServices(overlapSphereFactory, persistentUpdateService);
}

void Socket::Serialize(Engine::Archive& archive)
{
    SocketBase::Serialize(archive);
    archive.Field("_freezeOnAttach", _freezeOnAttach);
    archive.Field("_inLateUpdate", _inLateUpdate);
    archive.Field("_ignoreCollidersOnAttach", _ignoreCollidersOnAttach);
    archive.Field("_socketColliders", _socketColliders);
}

void Socket::OnEnable()
{
    RegisterTicks();
    // OnDisable tests the same flag, so _inLateUpdate must not change while the socket is enabled,
    // or the late update stays registered.
    if (_inLateUpdate && _persistentUpdateService != nullptr && _updateHandle)
        _persistentUpdateService->RegisterUpdate(
            PersistentUpdateType::Late, [this](float delta) { LateTick(delta); }, *_updateHandle, false);
}

void Socket::OnDisable()
{
    RemoveTicks();
    if (_inLateUpdate && _persistentUpdateService != nullptr && _updateHandle)
        _persistentUpdateService->RemoveUpdate(PersistentUpdateType::Late, *_updateHandle);
}

void Socket::Tick(float delta)
{
    // The base tick runs in both modes; only the pose refresh moves to the late tick.
    SocketBase::Tick(delta);
    if (!_inLateUpdate)
        UpdateTransforms();
}

void Socket::LateTick(float)
{
    if (_inLateUpdate)
        UpdateTransforms();
}

void Socket::UpdateTransforms()
{
    if (!_freezeOnAttach)
        return;
    for (const Engine::Ref<Socketable>& ref : _socketables)
    {
        Socketable* socketable = ref.Get();
        Pickup* pickup = socketable != nullptr ? socketable->GetPickup() : nullptr;
        // A pickup still on its animated way in is left to that animation.
        if (pickup == nullptr || !socketable->IsAttached || pickup->IsInAnimation())
            continue;
        CalculateAttachPoint(*socketable, _attachPoint.Get());
        pickup->UpdateRespawnTransform();
    }
}

void Socket::Unhover(Socketable& socketable)
{
    SocketBase::Unhover(socketable);
    // With two overlapping sockets, leaving the one that did not take the socketable last must not
    // make its colliders solid while the other holds it.
    if (socketable.LastSocket.Get() == this)
        socketable.UnmakeCollidersTrigger();
}

void Socket::Attach(Socketable& socketable, bool force)
{
    // A refused socketable leaves here before anything on it has changed.
    if (!AddSocketable(socketable))
        return;
    if (_changeIsTrigger)
        socketable.MakeCollidersTrigger();
    else
        socketable.UnmakeCollidersTrigger();
    if (_changeLayer)
        socketable.ChangeLayerTo(_changeLayerTo);
    if (_ignoreCollidersOnAttach)
        for (const Engine::Ref<Engine::Collider>& own : _socketColliders)
            for (const Engine::Ref<Engine::Collider>& other : socketable.Colliders())
                if (own.Get() != nullptr && other.Get() != nullptr)
                    Engine::Physics::IgnoreCollision(*own.Get(), *other.Get(), true);
    Engine::Transform* pose = CalculateAttachPoint(socketable, _attachPoint.Get());
    Pickup* pickup = socketable.GetPickup();
    // Dropped before the pickup gets its new spawn point, so the paw and the move-in do not both
    // pull at it. A null grabber makes the test false, so the call below needs no check.
    if (HeldByRightPaw(_handsGrabber, pickup))
        _handsGrabber->Drop(true, true);
    if (pickup != nullptr)
    {
        // Freeze flag and spawn point come first because the respawn started below uses them. A
        // pickup already in an animation gets both but no second start.
        pickup->SetIsFreezeOnSpawn(_freezeOnAttach);
        pickup->SetSpawnPoint(pose);
        if (!pickup->IsInAnimation())
            pickup->RespawnAnimate(true, force, true);
    }
    // Set before the event, so listeners of Attached already find this socket as the last one.
    socketable.LastSocket = this;
    socketable.Attach(_changeScaleTo);
    Attached.Invoke(&socketable, force);
}

void Socket::Unattach(Socketable& socketable, bool)
{
    if (!RemoveSocketable(socketable))
        return;
    // The flags are read again here, so changing them while something is attached would leave its
    // layer or ignored collisions behind.
    if (_changeLayer)
        socketable.ChangeLayerToDefault();
    if (_ignoreCollidersOnAttach)
        for (const Engine::Ref<Engine::Collider>& own : _socketColliders)
            for (const Engine::Ref<Engine::Collider>& other : socketable.Colliders())
                if (own.Get() != nullptr && other.Get() != nullptr)
                    Engine::Physics::IgnoreCollision(*own.Get(), *other.Get(), false);
    if (Pickup* pickup = socketable.GetPickup())
    {
        pickup->SetIsFreezeOnSpawn(false);
        pickup->SetSpawnPoint(socketable.SpawnPoint());
        // Clears the mark of a move-in that was cut short; UpdateTransforms skips pickups that
        // carry it.
        pickup->SetIsInAnimation(false);
        if (Engine::Rigidbody* body = pickup->Rigidbody())
            body->SetIsKinematic(false);
    }
    socketable.Unattach();
    Unattached.Invoke(&socketable);
}
