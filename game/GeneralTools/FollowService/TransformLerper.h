#pragma once
// Places its object between InitialTransform and TargetTransform by position and rotation factors. A factor
// set to exactly 0 or 1 takes effect at once; other changes are eased at LerpFactorSpeedChange per second.
// Has no frame callback: its owner calls Tick once per frame. Main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

class TransformLerper final : public Engine::Behaviour
{
public:
    void Start() override;
    void Serialize(Engine::Archive& archive) override;

    void Tick();

    float CurrentPositionLerpFactor() const { return _currentPositionLerpFactor; }
    float CurrentRotationLerpFactor() const { return _currentRotationLerpFactor; }

    Engine::Ref<Engine::Transform> InitialTransform;
    Engine::Ref<Engine::Transform> TargetTransform;
    // 0 places the object on InitialTransform, 1 on TargetTransform.
    float PositionLerpFactor = 1.0f;
    float RotationLerpFactor = 1.0f;
    bool IsFollowPosition = false;
    bool IsFollowRotation = false;
    // Factor units per second.
    float LerpFactorSpeedChange = 2.0f;

private:
    float _currentPositionLerpFactor = 0.0f;
    float _currentRotationLerpFactor = 0.0f;
};
