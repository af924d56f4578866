#pragma once
// Glides its object towards Target every frame at a speed that drops at once when lowered but rises only
// at 25 units of speed per second. The owner may switch Target at any time; no target, no movement.
// Lives on the moved object; main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

class SmoothFollower final : public Engine::Behaviour
{
public:
    // Units of speed per second at which a raised speed is approached.
    static constexpr float SpeedRamp = 25.0f;

    void Start() override;
    void Update() override;
    void Serialize(Engine::Archive& archive) override;

    float CurrentSpeed() const { return _currentSpeed; }
    float CurrentRotationSpeed() const { return _currentRotationSpeed; }

    Engine::Ref<Engine::Transform> Target;
    // Fraction of the remaining way per second.
    float speed = 0.5f;
    bool UseSeparateSpeedForRotation = false;
    float rotationSpeed = 5.0f;

private:
    float _currentSpeed = 0.0f;
    float _currentRotationSpeed = 0.0f;
};
