#pragma once
// Copies CameraTarget's position (all of it while SmoothFactor is 1, else that fraction of the remaining
// way per frame) and rotation every frame. Lives on the moved object; main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

class FollowCamera final : public Engine::Behaviour
{
public:
    void Start() override;
    void Update() override;
    void Serialize(Engine::Archive& archive) override;

    Engine::Ref<Engine::Transform> CameraTarget;
    // Fraction of the remaining way per frame; set to 1 at start.
    float SmoothFactor = 1.0f;
};
