/*
 * Filters collision and trigger contacts through one paw test, then reports state 1 on entry and
 * resets on exit through the base control. Both kinds of contact lead to the same two calls, so
 * listeners cannot tell them apart.
 */
#include "Sockets/PhysicController/TouchPanel.h"

#include "Player/PlayerLocal/SurfaceDetector.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

BIRDTOWN_REGISTER_COMPONENT(TouchPanel)

bool TouchPanel::IsPaw(const Engine::Collider* collider, const Engine::Rigidbody* body)
{
    // The detector sits on the paw's body; its collider may be on a child of it.
    if (collider != nullptr && collider->GetComponent<SurfaceDetector>() != nullptr)
        return true;
    // Covers a paw whose collider is on a child object. A collider without a body gives null here
    // and does not count.
    return body != nullptr && body->GetComponent<SurfaceDetector>() != nullptr;
}

void TouchPanel::OnCollisionEnter(const Engine::Collision& collision)
{
    if (IsPaw(collision.collider, collision.rigidbody))
        ChangeStateController(1);
}

void TouchPanel::OnCollisionExit(const Engine::Collision& collision)
{
    if (IsPaw(collision.collider, collision.rigidbody))
        ResetStateController();
}

// A trigger callback brings only the collider, so the body is looked up from it.
void TouchPanel::OnTriggerEnter(Engine::Collider& other)
{
    if (IsPaw(&other, other.GetAttachedRigidbody()))
        ChangeStateController(1);
}

void TouchPanel::OnTriggerExit(Engine::Collider& other)
{
    if (IsPaw(&other, other.GetAttachedRigidbody()))
        ResetStateController();
}
