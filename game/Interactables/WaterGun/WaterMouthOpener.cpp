/*
 * Compares each reported strike's distance from a reference transform with a limit and, when near
 * enough, applies a torque scaled by the strike's force.
 */
#include "Interactables/WaterGun/WaterMouthOpener.h"

#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(WaterMouthOpener)

void WaterMouthOpener::Serialize(Engine::Archive& archive)
{
    archive.Field("_rigidbody", _rigidbody);
    archive.Field("_origin", _origin);
    archive.Field("_torque", _torque);
    archive.Field("_maxDistance", _maxDistance);
}

void WaterMouthOpener::RecieveWater(Engine::Rigidbody* /*rigidbody*/, const Engine::Vector3& point,
                                    const Engine::Vector3& /*direction*/, float force)
{
    Engine::Rigidbody* body = _rigidbody.Get();
    const Engine::Transform* origin = _origin.Get();
    // With either reference unset the strike is ignored.
    if (body == nullptr || origin == nullptr)
        return;
    // The limit is inclusive: at 1 metre, a strike exactly 1.0 away still turns the body.
    if (Engine::Distance(point, origin->GetPosition()) <= _maxDistance)
        body->AddTorque(-_torque * force, Engine::ForceMode::Force);
}
