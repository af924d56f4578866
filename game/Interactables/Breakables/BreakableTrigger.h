#pragma once
// A trigger volume that breaks the breakables entering it whose kind it accepts (one bit per BreakableType
// value). Placed in scenes; main thread only.

#include "engine/core/Behaviour.h"

class BreakableTrigger final : public Engine::Behaviour
{
public:
    void Serialize(Engine::Archive& archive) override;
    void OnTriggerEnter(Engine::Collider& other) override;

private:
    bool _onlyFromCollision = true;
    int _typesToBreak = 0; // bit n accepts the kind whose Value is n
};
