#pragma once
// A trigger that reports the bird (a collider whose object has the bird's Locomotion) entering it, for scene
// wiring; nothing in code subscribes. Scene component with a trigger collider; main thread only.

#include "engine/core/Behaviour.h"

#include <functional>

class TriggerArea final : public Engine::Behaviour
{
public:
    void OnTriggerEnter(Engine::Collider& other) override;

    std::function<void()> OnPlayerInArea;
};
