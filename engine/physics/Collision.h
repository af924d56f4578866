#pragma once
// What a collision callback receives: the other collider and its body, the relative velocity
// and the impulse of the step, and the contact points, all seen from the receiving object.
// Made by the physics world after a step and valid only during the callback (the pointers may
// dangle afterwards: keep Refs, not the record). Main thread only.

#include "engine/physics/PhysicsTypes.h"

#include <vector>

namespace Engine
{

class GameObject;

class Collision
{
public:
    // The other collider; null when it was destroyed before an exit could be reported.
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    ArticulationBody* articulationBody = nullptr;
    // The receiver's own collider of the pair.
    Collider* thisCollider = nullptr;
    // Velocity of the other body minus the receiver's, taken before the step resolved the contact.
    Vector3 relativeVelocity{0.0f};
    // Total normal impulse the contact applied to the receiver in this step (newton seconds).
    Vector3 impulse{0.0f};
    std::vector<ContactPoint> contacts;

    int ContactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int index) const { return contacts.at(static_cast<size_t>(index)); }
    // The other body's object when it has a body, else the other collider's; null when gone.
    GameObject* GetGameObject() const;
    Transform* GetTransform() const;
};

} // namespace Engine
