/*
 * Filters a beginning collision by body, tag and speed, reduces its contacts to one point and
 * passes the result on as a hit.
 */
#include "Sockets/HitReciever/HitReciever.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

BIRDTOWN_REGISTER_COMPONENT(HitReciever)

void HitReciever::OnCollisionEnter(const Engine::Collision& collision)
{
    if (collision.rigidbody == nullptr || collision.collider == nullptr)
        return;
    // The tag is compared on the collider's own object, while the hit names the rigid body's
    // object as its source; the two can differ on a compound body.
    if (!_hitSourceTag.empty() && !collision.collider->GetGameObject().CompareTag(_hitSourceTag))
        return;
    Engine::Vector3 velocity = collision.relativeVelocity;
    if (Engine::Magnitude(velocity) < _impulseTrigger)
        return;
    // A contact without points would divide by zero: it lands on this object instead.
    Engine::Vector3 point = GetTransform().GetPosition();
    if (collision.ContactCount() > 0)
    {
        Engine::Vector3 sum(0.0f);
        for (const Engine::ContactPoint& contact : collision.contacts)
            sum += contact.point;
        // Contacts at x = 0 and x = 2 give a hit at x = 1.
        point = sum / static_cast<float>(collision.ContactCount());
    }
    Hit(HitParams(&collision.rigidbody->GetGameObject(), ::ImpactType::None, this, point, velocity, -1.0f, -1));
}
