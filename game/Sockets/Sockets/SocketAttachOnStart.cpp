/*
 * Attaches a socketable to a socket at start and, if asked, carries the pickup's body along with
 * the attach point in the fixed update. Start fills in missing references before the forced
 * attach. The follow reads the same two references each tick, so Attach and Unattach redirect or
 * pause it just by changing the socket.
 */
#include "Sockets/Sockets/SocketAttachOnStart.h"

#include "GeneralTools/PersistentUpdater/PersistentUpdateService.h"
#include "GrabSystem/Pickup.h"
#include "Sockets/Sockets/SocketBase.h"
#include "Sockets/Sockets/Socketable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serialization/Archive.h"

namespace Velmora::VR
{

BIRDTOWN_REGISTER_COMPONENT(SocketAttachOnStart)

void SocketAttachOnStart::Construct(PersistentUpdateService* persistentUpdateService)
{
    _persistentUpdateService = persistentUpdateService;
    // Has to exist before OnEnable, which registers no follow without a handle.
    _updateHandle = std::make_unique<UpdateHandle>(this);
}

void SocketAttachOnStart::Serialize(Engine::Archive& archive)
{
    archive.Field("_socket", _socket);
    archive.Field("_socketable", _socketable);
    archive.Field("_followSocket", _followSocket);
    archive.Field("_highPriority", _highPriority);
}

void SocketAttachOnStart::Start()
{
    // Filled from its own object when the scene leaves them empty.
    if (_socketable.Get() == nullptr)
        _socketable = GetComponent<Socketable>();
    if (_socket.Get() == nullptr)
        _socket = GetComponent<SocketBase>();
    if (SocketBase* socket = _socket.Get(); socket != nullptr && _socketable.Get() != nullptr)
        socket->ForceAttach(*_socketable.Get());
}

void SocketAttachOnStart::OnEnable()
{
    if (_followSocket && _persistentUpdateService != nullptr && _updateHandle)
        _persistentUpdateService->RegisterUpdate(
            PersistentUpdateType::Fixed, [this](float) { UpdateSocketPos(); }, *_updateHandle, _highPriority);
}

void SocketAttachOnStart::OnDisable()
{
    // Mirrors the test in OnEnable, so _followSocket must keep its value while the component is
    // enabled.
    if (_followSocket && _persistentUpdateService != nullptr && _updateHandle)
        _persistentUpdateService->RemoveUpdate(PersistentUpdateType::Fixed, *_updateHandle);
}

void SocketAttachOnStart::Attach(SocketBase& socket)
{
    // The follow takes up the new socket from its next tick. A component that has switched itself
    // off is not enabled again here.
    _socket = &socket;
    if (Socketable* socketable = _socketable.Get())
        socket.ForceAttach(*socketable);
}

void SocketAttachOnStart::Unattach()
{
    if (SocketBase* socket = _socket.Get())
        socket->ForceUnattach(true);
    // With no socket the follow returns at its null check, before the test that would disable the
    // component, so a later Attach can resume it.
    _socket.Reset();
}

void SocketAttachOnStart::UpdateSocketPos()
{
    SocketBase* socket = _socket.Get();
    Socketable* socketable = _socketable.Get();
    if (socket == nullptr || socketable == nullptr)
        return;
    Pickup* pickup = socketable->GetPickup();
    // Once a paw takes the pickup, the follow has to stop, or both would move the same body.
    if (pickup == nullptr || pickup->CheckIsGrabbedOrAttracted() || !socketable->IsAttached)
    {
        // Taken or let go: the follow ends for good, until the component is enabled again.
        SetEnabled(false);
        return;
    }
    Engine::Rigidbody* body = pickup->Rigidbody();
    Engine::Transform* pose = socket->AttachPoint();
    if (body == nullptr || pose == nullptr)
        return;
    // Leftover velocity would carry a non-kinematic body away from the pose between ticks.
    if (!body->IsKinematic())
    {
        body->SetVelocity(Engine::Vector3(0.0f));
        body->SetAngularVelocity(Engine::Vector3(0.0f));
    }
    // These moves belong to the physics step, which is why the follow is registered as a fixed
    // update.
    body->MovePosition(pose->GetPosition());
    body->MoveRotation(pose->GetRotation());
}

} // namespace Velmora::VR
