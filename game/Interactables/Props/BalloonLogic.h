#pragma once
// A balloon that wobbles for ever while it is enabled: a positional punch looping back and forth. Scene
// component; main thread only.

#include "engine/core/Behaviour.h"
#include "engine/math/Vector.h"
#include "engine/tween/Tween.h"

class BalloonLogic final : public Engine::Behaviour
{
public:
    void Serialize(Engine::Archive& archive) override;
    void OnEnable() override;
    void OnDisable() override;

    bool IsWobbling() const { return _tween.IsActive(); }

private:
    Engine::Vector3 _punch{0.0f};
    // Seconds of one wobble.
    float _duration = 0.0f;
    int _vibrato = 0;
    float _elasticity = 0.0f;
    Engine::Tween _tween;
};
