#pragma once
// A touch pad: state 1 while something carrying a paw's surface detector touches it, back to 0 when that touch
// ends. The bird's paw is a trigger, so its overlaps count as touches beside solid contacts. On the pad's collider
// object, beside a speed meter; main thread, contact callbacks after the physics step.

#include "Sockets/PhysicController/PhysicController.h"

namespace Engine
{
class Collider;
class Rigidbody;
} // namespace Engine

class TouchPanel final : public PhysicController
{
public:
    void OnCollisionEnter(const Engine::Collision& collision) override;
    void OnCollisionExit(const Engine::Collision& collision) override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

private:
    static bool IsPaw(const Engine::Collider* collider, const Engine::Rigidbody* body);
};
