/*
 * Snaps a socketable onto the attach pose and holds it there by making its body kinematic, with no
 * joint or animation. OnEnable and OnDisable add and remove the ticks; Attach and Unattach change
 * the base's list first and go on only if that succeeds, so repeated calls have no further effect.
 */
#include "Sockets/Sockets/SocketSimple.h"

#include "GeneralTools/OverlapSphereFactory/OverlapSphereFactory.h"
#include "GeneralTools/PersistentUpdater/PersistentUpdateService.h"
#include "GrabSystem/Grips/GripBase.h"
#include "GrabSystem/Managers/HandsGrabber.h"
#include "GrabSystem/Pickup.h"
#include "Sockets/Sockets/Socketable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

BIRDTOWN_REGISTER_COMPONENT(SocketSimple)

void SocketSimple::Construct(HandsGrabber* handsGrabber, PersistentUpdateService* persistentUpdateService,
                             OverlapSphereFactory* overlapSphereFactory)
{
    _handsGrabber = handsGrabber;
    SetServices(overlapSphereFactory, persistentUpdateService);
}

void SocketSimple::OnEnable()
{
    RegisterTicks();
}

void SocketSimple::OnDisable()
{
    RemoveTicks();
}

void SocketSimple::Unhover(Socketable& socketable)
{
    SocketBase::Unhover(socketable);
    // If another socket has attached the socketable since, its colliders are left as that socket
    // set them.
    if (socketable.LastSocket.Get() == this)
        socketable.UnmakeCollidersTrigger();
}

void SocketSimple::Attach(Socketable& socketable, bool force)
{
    if (!AddSocketable(socketable))
        return;
    if (_changeIsTrigger)
        socketable.MakeCollidersTrigger();
    else
        socketable.UnmakeCollidersTrigger();
    Pickup* pickup = socketable.GetPickup();
    const GripBase* held = _handsGrabber != nullptr ? _handsGrabber->GrabbedGripRight() : nullptr;
    // The right hand has to let go before the body is moved, or it would still be holding an
    // object that is now fixed in the socket.
    if (held != nullptr && pickup != nullptr && held->GetPickup() == pickup)
        _handsGrabber->Drop(true, true);
    Engine::Rigidbody* body = pickup != nullptr ? pickup->Rigidbody() : nullptr;
    if (body != nullptr)
        body->SetIsKinematic(true);
    // With no pose the body still turns kinematic, so the socketable stays where it is.
    if (Engine::Transform* pose = CalculateAttachPoint(socketable, _attachPoint.Get());
        pose != nullptr && body != nullptr)
    {
        body->MovePosition(pose->GetPosition());
        body->MoveRotation(pose->GetRotation());
    }
    // Socketable::Attach reads LastSocket to find its new parent, so this comes first.
    socketable.LastSocket = this;
    socketable.Attach(_changeScaleTo);
    Attached.Invoke(&socketable, force);
}

void SocketSimple::Unattach(Socketable& socketable, bool)
{
    if (!RemoveSocketable(socketable))
        return;
    // Done whatever the socketable's own parenting setting is; its Unattach leaves the scene root
    // when that setting is off.
    socketable.GetTransform().SetParent(nullptr, true);
    if (Pickup* pickup = socketable.GetPickup())
        if (Engine::Rigidbody* body = pickup->Rigidbody())
            body->SetIsKinematic(false);
    socketable.Unattach();
    Unattached.Invoke(&socketable);
}
