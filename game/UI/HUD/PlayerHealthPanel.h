#pragma once
// The HUD's health bar: its fill follows the player's health and every survived hit gives it a short punch of
// scale (a running punch completes first, so the bar never drifts from its rest scale). Main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"
#include "engine/tween/Tween.h"

namespace Engine
{
class Transform;
}
class PlayerHealth;
class SlicedFilledImage;

class PlayerHealthPanel final : public Engine::Behaviour
{
public:
    void Construct(PlayerHealth* playerHealth) { _playerHealth = playerHealth; }
    void Serialize(Engine::Archive& archive) override;
    void Start() override;
    void OnDestroy() override;

    void OnHealthChange(float currentHealth);
    void OnDamage();

private:
    Engine::Ref<SlicedFilledImage> healthFill;
    Engine::Ref<Engine::Transform> healthTransform;
    PlayerHealth* _playerHealth = nullptr;
    Engine::Vector3 scale{0.0f};
    float duration = 0.1f;
    int vibrato = 10;
    float elasticity = 1.0f;
    Engine::Tween _tween;
    Engine::ScopedConnection _healthChanged;
    Engine::ScopedConnection _damaged;
};
