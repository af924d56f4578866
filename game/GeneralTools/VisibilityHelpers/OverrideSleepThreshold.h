#pragma once
// Gives the rigid body and the articulation body on its object their own physics sleep threshold when the
// component is created, for props that should settle sooner or later than the default. A component; main thread only.

#include "engine/core/Behaviour.h"

class OverrideSleepThreshold final : public Engine::Behaviour
{
public:
    void Serialize(Engine::Archive& archive) override;
    void Awake() override;

private:
    float newThreshold = 0.005f; // the body's sleep threshold, in the engine's units for it
};
