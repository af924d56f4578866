/*
 * Swaps a body's inertia tensor on grab and resets it on release. Start fills unset references
 * from its own object and subscribes to the pickup; if none is found, the body is never touched.
 */
#include "GrabSystem/CollisionFeedback/PickupTensor.h"

#include "GrabSystem/Pickup.h"

#include "engine/math/Quaternion.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(PickupTensor)

void PickupTensor::Start()
{
    if (_pickup.Get() == nullptr)
        _pickup = GetComponent<Pickup>();
    if (_rigidbody.Get() == nullptr)
        _rigidbody = GetComponent<Engine::Rigidbody>();
    if (Pickup* pickup = _pickup.Get())
    {
        _grabConnection = pickup->OnGrab.Subscribe([this](GripBase*, bool) { OnGrab(); });
        _ungrabConnection = pickup->OnUngrab.Subscribe([this](GripBase*, bool) { OnUngrab(); });
    }
}

void PickupTensor::OnDestroy()
{
    _grabConnection = {};
    _ungrabConnection = {};
}

void PickupTensor::OnGrab()
{
    Engine::Rigidbody* body = _rigidbody.Get();
    if (body == nullptr)
        return;
    // The two belong together: the rotation sets the axes that the three values refer to. Both are
    // written anew on each grab because the release resets them.
    body->SetInertiaTensor(_tensor);
    body->SetInertiaTensorRotation(Engine::Euler(_rotationTensor));
}

void PickupTensor::OnUngrab()
{
    // No tensor is saved at the grab, so one set by other code beforehand does not come back.
    if (Engine::Rigidbody* body = _rigidbody.Get())
        body->ResetInertiaTensor();
}

void PickupTensor::Serialize(Engine::Archive& archive)
{
    archive.Field("_pickup", _pickup);
    archive.Field("_rigidbody", _rigidbody);
    archive.Field("_tensor", _tensor);
    archive.Field("_rotationTensor", _rotationTensor);
}
