/*
 * Switches the hint object from pickup and socket events, which it listens to only between
 * OnEnable and OnDisable. A grab shows it while `CanShow` is set, and an attach clears that flag,
 * which nothing here sets again.
 */
#include "Sockets/Sockets/SocketHint.h"

#include "GrabSystem/Pickup.h"
#include "Sockets/Sockets/SocketBase.h"

#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(SocketHint)

void SocketHint::Serialize(Engine::Archive& archive)
{
    archive.Field("_pickup", _pickup);
    archive.Field("_socket", _socket);
    archive.Field("_hintObject", _hintObject);
    archive.Field("_makePickupUngrabbableAfterAttach", _makePickupUngrabbableAfterAttach);
    // Saved with the scene, so a hint can start switched off.
    archive.Field("CanShow", CanShow);
}

void SocketHint::OnEnable()
{
    if (Pickup* pickup = _pickup.Get())
    {
        _grab = pickup->OnGrab.Subscribe([this](GripBase* grip, bool isRight) { OnGrab(grip, isRight); });
        _ungrab = pickup->OnUngrab.Subscribe([this](GripBase* grip, bool isRight) { OnUngrab(grip, isRight); });
    }
    if (SocketBase* socket = _socket.Get())
        _attached =
            socket->Attached.Subscribe([this](Socketable* socketable, bool forced) { OnAttached(socketable, forced); });
}

void SocketHint::OnDisable()
{
    // The handlers capture `this`, so the connections are dropped as soon as the component is
    // disabled.
    _grab.Reset();
    _ungrab.Reset();
    _attached.Reset();
}

void SocketHint::SetHint(bool shown)
{
    if (Engine::GameObject* hint = _hintObject.Get())
        hint->SetActive(shown);
}

void SocketHint::OnGrab(GripBase*, bool)
{
    if (CanShow)
        SetHint(true);
}

void SocketHint::OnUngrab(GripBase*, bool)
{
    const Pickup* pickup = _pickup.Get();
    // When one of two grips lets go, the pickup is still grabbed and the hint stays.
    if (pickup == nullptr || !pickup->CheckIsGrabbed())
        SetHint(false);
}

void SocketHint::OnAttached(Socketable*, bool)
{
    // The argument is ignored, so whichever item fills the socket ends the hint.
    CanShow = false;
    SetHint(false);
    if (_makePickupUngrabbableAfterAttach)
        if (Pickup* pickup = _pickup.Get())
        {
            pickup->IsAttractable = false;
            pickup->SetIsGrabbable(false);
        }
}
