/*
 * Turns a body's entry into the trigger into a hit, choosing the impulse by whether the body is
 * kinematic.
 */
#include "Sockets/HitReciever/HitRecieverTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

BIRDTOWN_REGISTER_COMPONENT(HitRecieverTrigger)

void HitRecieverTrigger::OnTriggerEnter(Engine::Collider& other)
{
    Engine::Rigidbody* body = other.GetAttachedRigidbody();
    if (body == nullptr)
        return;
    if (!_hitSourceTag.empty() && !body->GetGameObject().CompareTag(_hitSourceTag) &&
        !other.GetGameObject().CompareTag(_hitSourceTag))
        return;
    Engine::Vector3 impulse;
    // The forward axis stands in for a velocity here, so the speed threshold is not applied.
    if (body->IsKinematic())
        impulse = body->GetTransform().Forward();
    else
    {
        impulse = body->GetVelocity();
        if (Engine::Magnitude(impulse) < _impulseTrigger)
            return;
    }
    // A trigger entry brings no contact points, so the centre of the collider's bounds is used.
    Hit(HitParams(&other.GetGameObject(), ::ImpactType::None, this, other.GetBounds().center, impulse, -1.0f, -1));
}
