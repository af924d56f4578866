/*
 * Listens to the pickup's grab event while enabled and, on the first grab, makes the listed bodies
 * non-kinematic. _isTornOut is serialized and nothing here sets it back, so a poster loaded as
 * torn ignores grabs.
 */
#include "Interactables/Props/PosterLogic.h"

#include "GrabSystem/Pickup.h"

#include "engine/physics/Rigidbody.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(PosterLogic)

void PosterLogic::Serialize(Engine::Archive& archive)
{
    archive.Field("_isTornOut", _isTornOut);
    archive.Field("_pickup", _pickup);
    archive.Field("_rigidbodies", _rigidbodies);
}

void PosterLogic::OnEnable()
{
    // Dropping old connections first keeps a repeated enable from subscribing twice.
    _connections.clear();
    if (Pickup* pickup = _pickup.Get())
    {
        _connections.emplace_back(pickup->OnGrab.Subscribe([this](GripBase* grip, bool left) { OnGrab(grip, left); }));
        // Letting go of it changes nothing.
        _connections.emplace_back(pickup->OnUngrab.Subscribe([](GripBase*, bool) {}));
    }
}

void PosterLogic::OnDisable()
{
    _connections.clear();
}

void PosterLogic::OnGrab(GripBase* /*grip*/, bool /*left*/)
{
    if (_isTornOut)
        return;
    _isTornOut = true;
    // The poster's own body may be in the list too; it is skipped because the grab is in charge of
    // it.
    Engine::Rigidbody* own = _pickup ? _pickup->Rigidbody() : nullptr;
    for (const Engine::Ref<Engine::Rigidbody>& body : _rigidbodies)
        if (body && body.Get() != own)
            body->SetIsKinematic(false);
    SetEnabled(false);
}
