#pragma once
// A synthetic load for testing slow devices: every frame it keeps the main thread busy until _targetMS
// milliseconds of real time have passed. Placed on a scene object by developers; runs in the frame update.

#include "engine/core/Behaviour.h"

class PerformanceDecreaser final : public Engine::Behaviour
{
public:
    void Serialize(Engine::Archive& archive) override;
    void Update() override;

private:
    // Busy time added to each frame, milliseconds; 0 or less adds none.
    float _targetMS = 0.0f;
    // Busy time spent so far in this frame, milliseconds.
    float _elapsedMS = 0.0f;
};
