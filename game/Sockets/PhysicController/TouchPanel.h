#pragma once
// A touch pad: state 1 while something carrying a paw's surface detector is in contact with it, back to 0 when
// that contact ends. On the pad's collider object, beside a speed meter; main thread, contact callbacks after the
// physics step.

#include "Sockets/PhysicController/PhysicController.h"

class TouchPanel final : public PhysicController
{
public:
    void OnCollisionEnter(const Engine::Collision& collision) override;
    void OnCollisionExit(const Engine::Collision& collision) override;

private:
    static bool IsPaw(const Engine::Collision& collision);
};
