/*
 * Finds the object or transform behind a contact or ray hit, preferring the body over the
 * collider, since a collider may sit on a child of its body's object.
 */
#include "engine/physics/Collision.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace Engine
{

GameObject* Collision::GetGameObject() const
{
    if (rigidbody != nullptr)
        return &rigidbody->GetGameObject();
    return collider != nullptr ? &collider->GetGameObject() : nullptr;
}

Transform* Collision::GetTransform() const
{
    GameObject* object = GetGameObject();
    return object != nullptr ? &object->GetTransform() : nullptr;
}

Transform* RaycastHit::GetTransform() const
{
    // Get is asked at call time, and null from both references gives null.
    if (Rigidbody* body = rigidbody.Get())
        return &body->GetTransform();
    if (Collider* c = collider.Get())
        return &c->GetTransform();
    return nullptr;
}

} // namespace Engine
