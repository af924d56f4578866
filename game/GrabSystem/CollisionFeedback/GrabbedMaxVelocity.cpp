/*
 * Switches a body between two sets of speed caps. Grab and release both lead to UpdateMaxSpeed,
 * which reads the grip's present state and not the event's arguments, so the grip must have
 * updated that state before it raises either event.
 */
#include "GrabSystem/CollisionFeedback/GrabbedMaxVelocity.h"

#include "GrabSystem/Grips/GripBase.h"

#include "engine/physics/Rigidbody.h"
#include "engine/serialization/Archive.h"

#include <limits>

BIRDTOWN_REGISTER_COMPONENT(GrabbedMaxVelocity)

namespace
{
// The physics' own default cap of angular speed, in radians per second.
constexpr float DefaultMaxAngularVelocity = 7.0f;
} // namespace

void GrabbedMaxVelocity::Start()
{
    if (GripBase* grip = _grip.Get())
    {
        _grabConnection = grip->OnGrab.Subscribe([this](GripBase*, bool) { UpdateMaxSpeed(); });
        _releaseConnection = grip->OnUngrab.Subscribe([this](GripBase*, bool) { UpdateMaxSpeed(); });
    }
    // Run once without an event, so a grip already held at start gets its caps too.
    UpdateMaxSpeed();
}

void GrabbedMaxVelocity::OnDestroy()
{
    _grabConnection = {};
    _releaseConnection = {};
}

void GrabbedMaxVelocity::UpdateMaxSpeed()
{
    Engine::Rigidbody* body = _rigidbody.Get();
    const GripBase* grip = _grip.Get();
    if (body == nullptr || grip == nullptr)
        return;
    if (grip->IsGrabbed())
    {
        body->SetMaxLinearVelocity(HeldMaxSpeed);
        body->SetMaxAngularVelocity(HeldMaxSpeed);
        return;
    }
    // Release writes fixed values, not the ones the body had before the grab.
    body->SetMaxLinearVelocity(std::numeric_limits<float>::max());
    body->SetMaxAngularVelocity(DefaultMaxAngularVelocity);
}

void GrabbedMaxVelocity::Serialize(Engine::Archive& archive)
{
    archive.Field("_rigidbody", _rigidbody);
    archive.Field("_grip", _grip);
}
