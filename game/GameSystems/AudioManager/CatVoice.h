#pragma once
// The cat's voice hooks, wired in the scenes to its triggers; the cat is silent for now, so every
// handler does nothing. Main thread only.

#include "engine/core/Behaviour.h"

class CatVoice final : public Engine::Behaviour
{
public:
    void OnEnable() override {}
    void OnDisable() override {}
    void OnRightTrigger() {}
    void OnLeftTrigger() {}
    void PlayMeow() {}
};
