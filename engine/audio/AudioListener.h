#pragma once
// Where the game hears from: the AudioSystem places every source relative to the pose of the
// most recently enabled listener (the origin, facing +Z, when there is none). The global
// listener volume (0..1, applied after the mixer) belongs to the runtime's AudioSystem and is
// reached through the static helpers here. Owned by its game object; main thread only.

#include "engine/core/Behaviour.h"

namespace Engine
{

class Runtime;

class AudioListener final : public Behaviour
{
public:
    static float GetVolume(Runtime& runtime);
    // Clamped to 0..1.
    static void SetVolume(Runtime& runtime, float volume);

    void OnEnable() override;
    void OnDisable() override;
    ~AudioListener() override;

private:
    bool _registered = false;
};

} // namespace Engine
