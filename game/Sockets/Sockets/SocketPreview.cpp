/*
 * Switches two scene objects, an outline and a fill, in answer to events from a socket and from
 * the grabber. Start hides both and subscribes; hover events drive the fill, while grabs and
 * releases pass through ProcessVisibility to drive the outline. A grab made while the socket is
 * occupied starts a routine that waits for it to empty. _socketables lists the supported objects
 * that have been grabbed, so that releasing one doesn't hide the outline while another still needs
 * it.
 */
#include "Sockets/Sockets/SocketPreview.h"

#include "GrabSystem/Grips/GripBase.h"
#include "GrabSystem/HandType.h"
#include "GrabSystem/Managers/HandsGrabber.h"
#include "GrabSystem/Pickup.h"
#include "Sockets/Sockets/SocketBase.h"
#include "Sockets/Sockets/Socketable.h"

#include "engine/core/GameObject.h"
#include "engine/serialization/Archive.h"

#include <algorithm>

BIRDTOWN_REGISTER_COMPONENT(SocketPreview)

void SocketPreview::Serialize(Engine::Archive& archive)
{
    archive.Field("_socket", _socket);
    archive.Field("_outline", _outline);
    archive.Field("_fill", _fill);
    archive.Field("_disableOnLeftHandGrab", _disableOnLeftHandGrab);
    archive.Field("_disableOnRightHandGrab", _disableOnRightHandGrab);
}

void SocketPreview::Start()
{
    if (_socket.Get() == nullptr)
        _socket = GetComponentInParent<SocketBase>();
    SetActive(_outline, false);
    SetActive(_fill, false);
    SocketBase* socket = _socket.Get();
    // Without a socket both objects stay hidden and nothing is subscribed.
    if (socket == nullptr)
        return;
    _connections.push_back(socket->Hovered.Subscribe([this](Socketable*) { SetActive(_fill, true); }));
    _connections.push_back(socket->Unhovered.Subscribe([this](Socketable*) { SetActive(_fill, false); }));
    _connections.push_back(socket->Attached.Subscribe(
        [this](Socketable*, bool)
        {
            // A show still waiting is cancelled, or it would switch the outline on as soon as this
            // new occupant left.
            ResetDelayedGrab();
            SetActive(_fill, false);
            SetActive(_outline, false);
        }));
    _connections.push_back(socket->Unattached.Subscribe(
        [this](Socketable* socketable)
        {
            // A show waiting for the socket to empty is left running: it shows the outline for the key still
            // held once the occupant is out, however it was taken out.
            Pickup* pickup = socketable != nullptr ? socketable->GetPickup() : nullptr;
            // The outline returns at once just for an object that was last in this socket and is
            // still in a hand, as when it is pulled out.
            if (socketable != nullptr && socketable->LastSocket.Get() == _socket.Get() && pickup != nullptr &&
                pickup->CheckIsGrabbed())
                SetVisibility(true, socketable);
            SetActive(_fill, true);
        }));
    if (_handsGrabber != nullptr)
    {
        _connections.push_back(
            _handsGrabber->OnEndGrab.Subscribe([this](GripBase* grip, HandType) { ProcessVisibility(grip, true); }));
        _connections.push_back(
            _handsGrabber->OnEndUngrab.Subscribe([this](GripBase* grip, HandType) { ProcessVisibility(grip, false); }));
    }
}

void SocketPreview::OnDestroy()
{
    // The handlers capture this, so they must be disconnected before the component goes away.
    _connections.clear();
}

void SocketPreview::SetActive(const Engine::Ref<Engine::GameObject>& object, bool active)
{
    if (Engine::GameObject* target = object.Get())
        target->SetActive(active);
}

void SocketPreview::SetVisibility(bool value, Socketable* socketable)
{
    const GripBase* main =
        socketable != nullptr && socketable->GetPickup() != nullptr ? socketable->GetPickup()->MainGrip() : nullptr;
    // Each flag looks at its own hand on the main grip; a hand on another grip doesn't suppress
    // the outline.
    const bool hiddenForPaw = main != nullptr && ((_disableOnLeftHandGrab && main->IsGrabbedLeft()) ||
                                                  (_disableOnRightHandGrab && main->IsGrabbedRight()));
    // A suppressed show leaves the outline as it was and doesn't switch it off. With the left flag
    // set and the main grip in the left hand, a call with true changes nothing, while a call with
    // false still hides it.
    if (!value || socketable == nullptr || !hiddenForPaw)
        SetActive(_outline, value);
}

void SocketPreview::ResetDelayedGrab()
{
    if (_delayedGrab)
        StopRoutine(*_delayedGrab);
    _delayedGrab.reset();
}

Engine::Routine SocketPreview::OnDelayedGrab(Engine::Ref<Socketable> socketable)
{
    // The socket is read anew on every pass because it may be destroyed while the routine is
    // suspended; the wait then ends as well.
    while (_socket.Get() != nullptr && _socket.Get()->IsAttached())
    {
        Engine::WaitForNextFrame nextFrame;
        co_await nextFrame;
    }
    SetVisibility(true, socketable.Get());
    // The handle is dropped here so that ResetDelayedGrab doesn't try to stop a routine that has
    // finished.
    _delayedGrab.reset();
}

bool SocketPreview::HeldByEveryFlaggedPaw(const Socketable& socketable) const
{
    const GripBase* main = socketable.GetPickup() != nullptr ? socketable.GetPickup()->MainGrip() : nullptr;
    if (main == nullptr)
        return false;
    // A hand without its flag counts as satisfied. With both flags set, both hands must hold the
    // main grip; with neither set the result is true, which is why the caller tests for flags
    // first.
    return (!_disableOnLeftHandGrab || main->IsGrabbedLeft()) && (!_disableOnRightHandGrab || main->IsGrabbedRight());
}

void SocketPreview::ProcessVisibility(GripBase* grip, bool isGrab)
{
    Pickup* pickup = grip != nullptr ? grip->GetPickup() : nullptr;
    Socketable* socketable = pickup != nullptr ? pickup->GetComponent<Socketable>() : nullptr;
    SocketBase* socket = _socket.Get();
    // This also covers a null grip, which leaves socketable null, so grip can be used freely
    // below.
    if (socketable == nullptr || socket == nullptr || !socket->Supports(socketable->GetSocketableType()))
        return;
    auto listed = [&](const Engine::Ref<Socketable>& entry) { return entry.Get() == socketable; };
    if (isGrab)
    {
        // Taking the same object with a second hand must not list it twice.
        if (std::none_of(_socketables.begin(), _socketables.end(), listed))
            _socketables.emplace_back(socketable);
        ResetDelayedGrab();
        if (!socket->IsAttached())
            SetVisibility(true, socketable);
        else
        {
            // The socket is occupied here, so the routine waits at least one frame and can't clear
            // _delayedGrab before the handle is stored.
            Engine::Routine routine = OnDelayedGrab(socketable);
            _delayedGrab = StartRoutine(std::move(routine));
        }
        return;
    }
    // The object is still held in a way that calls for the outline. With the left flag set,
    // letting go with the left hand while the right still holds this grip shows it again. With no
    // flags, a hold on any part of the pickup is enough. The object stays listed.
    if ((_disableOnLeftHandGrab && grip->IsGrabbedRight()) ||
        (!_disableOnLeftHandGrab && !_disableOnRightHandGrab && pickup->CheckIsGrabbed()) ||
        (_disableOnRightHandGrab && grip->IsGrabbedLeft()))
    {
        SetVisibility(true, socketable);
        return;
    }
    std::erase_if(_socketables, listed);
    const bool flagged = _disableOnLeftHandGrab || _disableOnRightHandGrab;
    // Another listed object keeps the outline as it is, unless flags are set and every flagged
    // hand holds it. Entries whose object is gone are passed over.
    for (const Engine::Ref<Socketable>& entry : _socketables)
        if (Socketable* other = entry.Get(); other != nullptr && (!flagged || !HeldByEveryFlaggedPaw(*other)))
            return;
    SetActive(_outline, false);
}
