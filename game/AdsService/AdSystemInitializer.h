#pragma once
// Runs the ad policy's cross-promotion gate a few seconds (game time) after its scene starts, so a house ad
// never covers the town's first moments. Main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class AdSystemInitializer final : public Engine::Behaviour
{
public:
    void Serialize(Engine::Archive& archive) override;
    void Start() override;
    // The same delayed gate again, for a binding in the scene.
    void ShowAdOnDeath();

private:
    Engine::Routine DelayedGate();

    Engine::Ref<Engine::GameObject> adService;
    float delayInSeconds = 5.0f;
};
