#pragma once
// Scales its own object (and so whatever sits on it, a distance-check area included) with the squared speed
// of a rigid body: minScale at or below minVelocity, maxScale at or above maxVelocity, linear in the squared
// speed between. Changes under 0.01 are not applied. A component; per-frame update on the main thread.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine
{
class Rigidbody;
}

class VelocityBasedAreaChanger final : public Engine::Behaviour
{
public:
    static constexpr float MinScaleChange = 0.01f;

    void Serialize(Engine::Archive& archive) override;
    void Start() override;
    void Update() override;

    float CurrentScale() const { return _currentScale; }

private:
    Engine::Ref<Engine::Rigidbody> rigidbody;
    float minScale = 1.0f;
    float maxScale = 1.0f;
    float minVelocity = 0.0f; // metres per second
    float maxVelocity = 1.0f; // metres per second
    float _minVelSq = 0.0f;
    float _maxVelSq = 1.0f;
    float _currentScale = 0.0f;
};
