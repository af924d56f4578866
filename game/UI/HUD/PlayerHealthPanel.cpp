/*
 * Mirrors the player's health in a fill bar and punches the scale of a transform on each damage
 * event. Start subscribes to both events, which work independently: one sets the fill, the other
 * restarts the tween.
 */
#include "UI/HUD/PlayerHealthPanel.h"

#include "Player/PlayerDamage/PlayerHealth.h"
#include "UI/Utility/SlicedFilledImage/SlicedFilledImage.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"
#include "engine/tween/TweenManager.h"

BIRDTOWN_REGISTER_COMPONENT(PlayerHealthPanel)

void PlayerHealthPanel::Serialize(Engine::Archive& archive)
{
    archive.Field("healthFill", healthFill);
    archive.Field("healthTransform", healthTransform);
    archive.Field("scale", scale);
    archive.Field("duration", duration);
    archive.Field("vibrato", vibrato);
    archive.Field("elasticity", elasticity);
}

void PlayerHealthPanel::Start()
{
    if (_playerHealth != nullptr)
    {
        _healthChanged = _playerHealth->OnHealthValueChange.Subscribe([this](float health) { OnHealthChange(health); });
        _damaged = _playerHealth->OnDamage.Subscribe([this] { OnDamage(); });
    }
    // The bar shows full until the first health event; no current value is read here.
    if (SlicedFilledImage* fill = healthFill.Get())
        fill->SetFillAmount(1.0f);
}

void PlayerHealthPanel::OnDestroy()
{
    // Subscriptions go first, so no damage event can start another punch after the tween is ended.
    _healthChanged.Reset();
    _damaged.Reset();
    _tween.Kill(true);
}

void PlayerHealthPanel::OnHealthChange(float currentHealth)
{
    if (SlicedFilledImage* fill = healthFill.Get(); fill != nullptr && _playerHealth != nullptr)
        fill->SetFillAmount(currentHealth / _playerHealth->MaxHealth());
}

void PlayerHealthPanel::OnDamage()
{
    // The running punch ends before the next begins, so two tweens never write the same scale.
    _tween.Kill(true);
    // The callbacks hold their own reference and test it each time, because the transform may be
    // destroyed while the tween runs.
    Engine::Ref<Engine::Transform> target = healthTransform;
    if (!target)
        return;
    _tween = GetRuntime().Tweens().Punch([target] { return target ? target->GetLocalScale() : Engine::Vector3(1.0f); },
                                         [target](Engine::Vector3 value)
                                         {
                                             if (target)
                                                 target->SetLocalScale(value);
                                         },
                                         scale, duration, vibrato, elasticity);
}
