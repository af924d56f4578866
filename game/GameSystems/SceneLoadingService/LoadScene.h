#pragma once
// Scene component for buttons and animation events: Load() waits `delay` seconds of game time, then loads the
// scene with build index _sceneID asynchronously in place of the current one. Main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

#include <cstdint>

class LoadScene final : public Engine::Behaviour
{
public:
    void Serialize(Engine::Archive& archive) override;

    void Load();

private:
    Engine::Routine LoadAfterDelay();

    // Index in the build order (content/scenes/BuildSettings.json).
    int32_t _sceneID = 0;
    // Seconds of game time.
    float delay = 2.0f;
};
