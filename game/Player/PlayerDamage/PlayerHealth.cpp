/*
 * Damage comes in through ApplyDamage, called directly or by the explosion subscription, and
 * through the death area callback; both lead to Die once health is gone. Tick, registered in
 * Awake, runs down the invincibility and the regeneration delay and then refills health. The
 * _isDead flag stops damage, regeneration and a second death until Revive clears it. Construct has
 * to come before Awake, which registers with the services stored there, and OnDestroy undoes those
 * registrations.
 */
#include "Player/PlayerDamage/PlayerHealth.h"

#include "GameSystems/AudioManager/AudioManager.h"
#include "GameSystems/QueriedEventSystem/ExplosionEventMessage.h"
#include "GameSystems/QueriedEventSystem/QESReceiver.h"
#include "GeneralTools/DistanceCheckSystem/AreaFunction.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckSystem.h"
#include "GeneralTools/PersistentUpdater/PersistentUpdateService.h"
#include "Player/LocomotionSystem/Locomotion.h"
#include "Player/PlayerLocal/CameraShaker.h"
#include "Vignette/Vignette.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/assets/Material.h"
#include "engine/render/components/ParticleSystem.h"
#include "engine/render/components/Renderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"
#include "engine/serialization/CurveField.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

BIRDTOWN_REGISTER_COMPONENT(PlayerHealth)

namespace
{
// The tolerance is relative, about 0.0001 for values near 100. Compared with 0 it shrinks along
// with the other value, so only an alpha of practically nothing counts as zero.
bool Approximately(float a, float b)
{
    return std::fabs(b - a) <
           std::max(0.000001f * std::max(std::fabs(a), std::fabs(b)), std::numeric_limits<float>::min() * 8.0f);
}
} // namespace

void PlayerHealth::Construct(Vignette* vignette, Velmora::VR::Locomotion::Locomotion* locomotion,
                             PersistentUpdateService* persistentUpdateService,
                             Velmora::Audio::AudioManager* audioManager, DistanceCheckSystem* distanceCheckSystem)
{
    _vignette = vignette;
    _locomotion = locomotion;
    _persistentUpdateService = persistentUpdateService;
    _audioManager = audioManager;
    _distanceCheckSystem = distanceCheckSystem;
    _updateHandle = UpdateHandle(this);
}

void PlayerHealth::Serialize(Engine::Archive& archive)
{
    archive.Field("_canApplyDamage", _canApplyDamage);
    // The hub flag is loaded too, so a bird can start out immune before any area event arrives.
    archive.Field("_isInsideHub", _isInsideHub);
    archive.Field("_maxHealth", _maxHealth);
    archive.Field("_health", _health);
    archive.Field("_cooldownDelay", _cooldownDelay);
    archive.Field("_healthIncreaseSpeed", _healthIncreaseSpeed);
    archive.Field("_damageVignette", _damageVignette);
    archive.Field("_hitVFX", _hitVFX);
    archive.Field("_hitSFX", _hitSFX);
    archive.Field("_eventReceiver", _eventReceiver);
    Engine::CurveField(archive, "_damageVignetteCurve", _damageVignetteCurve);
    Engine::CurveField(archive, "_vignetteVisibilityCurve", _vignetteVisibilityCurve);
    archive.Field("_deathDuration", _deathDuration);
    archive.Field("_deathVFX", _deathVFX);
    archive.Field("_deathSFX", _deathSFX);
    archive.Field("_playerAgentType", _playerAgentType);
    archive.Field("_hubZoneType", _hubZoneType);
    archive.Field("_deathZoneType", _deathZoneType);
}

void PlayerHealth::Awake()
{
    if (_persistentUpdateService != nullptr)
        _persistentUpdateService->RegisterUpdate(
            PersistentUpdateType::Regular, [this](float delta) { Tick(delta); }, _updateHandle, false);
    // With no overlay the material stays null, and both overlay methods then return early.
    if (Engine::Renderer* overlay = _damageVignette.Get())
        _damageVignetteMat = overlay->GetMaterial();
    if (_distanceCheckSystem != nullptr)
    {
        // The callbacks are kept in members because OnDestroy has to hand the same ones back to
        // remove them.
        _inDeathArea = AreaEventCallback::Bind<&PlayerHealth::OnAgentInDeathArea>(*this);
        _inHubArea = AreaEventCallback::Bind<&PlayerHealth::OnAgentInHubArea>(*this);
        _leaveHubArea = AreaEventCallback::Bind<&PlayerHealth::OnAgentLeaveHubArea>(*this);
        _distanceCheckSystem->RegisterEventOnInArea(_playerAgentType, _deathZoneType, AreaFunction::Any, _inDeathArea);
        _distanceCheckSystem->RegisterEventOnInArea(_playerAgentType, _hubZoneType, AreaFunction::Any, _inHubArea);
        _distanceCheckSystem->RegisterEventOnLeaveArea(_playerAgentType, _hubZoneType, AreaFunction::Any,
                                                       _leaveHubArea);
    }
    if (Velmora::QES::QESReceiver* receiver = _eventReceiver.Get())
        _explosionConnection = receiver->Subscribe<Velmora::QES::ExplosionEventMessage>(
            [this](Velmora::QES::QESEventMessage& message)
            {
                // The cast is unchecked and relies on the subscription delivering only explosion
                // messages.
                auto& explosion = static_cast<Velmora::QES::ExplosionEventMessage&>(message);
                // A zero amount would still flash, shake and restart the regeneration delay, and a
                // negative one would raise health, since ApplyDamage subtracts it.
                if (explosion.PlayerDamage > 0.0f)
                    ApplyDamage(explosion.PlayerDamage);
            });
}

void PlayerHealth::OnDestroy()
{
    if (_persistentUpdateService != nullptr)
        _persistentUpdateService->RemoveUpdate(PersistentUpdateType::Regular, _updateHandle);
    // The three area callbacks are bound together in Awake, so testing one tells whether any of
    // them was registered.
    if (_distanceCheckSystem != nullptr && _inDeathArea)
    {
        _distanceCheckSystem->RemoveEventOnInArea(_playerAgentType, _deathZoneType, AreaFunction::Any, _inDeathArea);
        _distanceCheckSystem->RemoveEventOnInArea(_playerAgentType, _hubZoneType, AreaFunction::Any, _inHubArea);
        _distanceCheckSystem->RemoveEventOnLeaveArea(_playerAgentType, _hubZoneType, AreaFunction::Any, _leaveHubArea);
    }
    _explosionConnection.Reset();
    // The fade tween's callbacks capture this, so it must not run on after the component is gone.
    _fadeTween.Kill();
    _clearTween.Kill();
}

void PlayerHealth::ApplyDamage(float damage)
{
    if (_isDead || _isInsideHub || _invincibleTimer > 0.0f)
        return;
    if (Vignette* vignette = _vignette.Get())
    {
        vignette->SetColor(Engine::Color(0.0f, 0.0f, 0.0f, 1.0f));
        vignette->SetVisibility(0.25f);
    }
    ShakeCamera();
    // With damage switched off the hit is still seen and felt through the flash and the shake, but
    // health, events and timers stay untouched.
    if (!_canApplyDamage)
        return;
    // Listeners such as the health bar never see a value outside 0..max.
    _health = std::max(_health - damage, 0.0f);
    OnHealthValueChange.Invoke(_health);
    // Each hit restarts the full delay, so steady hits hold regeneration off.
    _cooldownTimer = _cooldownDelay;
    if (_health > 0.0f)
    {
        OnDamage.Invoke();
        if (Engine::ParticleSystem* vfx = _hitVFX.Get())
            vfx->Play(true);
        if (_audioManager != nullptr && _hitSFX && _locomotion != nullptr)
            _audioManager->PlaySound(_hitSFX, _locomotion->GetTransform().GetPosition());
    }
    else
        Die();
    // After a lethal hit _isDead is already set, so this fades the overlay out instead of
    // darkening it.
    UpdateDamageVignette();
}

void PlayerHealth::ShakeCamera()
{
    if (_locomotion != nullptr)
        if (CameraShaker* shaker = _locomotion->CameraShaker())
            shaker->Shake();
}

void PlayerHealth::Tick(float delta)
{
    if (_isDead)
        return;
    // This runs ahead of the _canApplyDamage check, so the invincibility expires even while damage
    // is switched off.
    if (_invincibleTimer > 0.0f)
        _invincibleTimer -= delta;
    if (!_canApplyDamage)
        return;
    // At full health the delay does not count down; it only runs while health is missing.
    if (Approximately(_maxHealth, _health))
        return;
    _cooldownTimer -= delta;
    if (_cooldownTimer > 0.0f)
        return;
    if (_health > _maxHealth)
        _health = _maxHealth;
    else
    {
        // With the defaults, a hit from 100 to 70 waits 3 seconds and then heals 5 per second,
        // full again after 6 more. The cap lands exactly on the maximum, which ends regeneration
        // at the check above.
        _health = std::min(_health + _healthIncreaseSpeed * delta, _maxHealth);
        OnHealthValueChange.Invoke(_health);
    }
    UpdateDamageVignette();
}

void PlayerHealth::UpdateDamageVignette()
{
    if (_isDead)
    {
        ClearDamageVignette();
        return;
    }
    if (_damageVignetteMat == nullptr)
        return;
    Engine::Color color = _damageVignetteMat->GetColor("_Color");
    // The curve's input is the lost share of health: 70 of 100 gives 0.3, and the default straight
    // line makes that an alpha of 0.3.
    color.a = _damageVignetteCurve.Evaluate(1.0f - _health / _maxHealth);
    _damageVignetteMat->SetColor("_Color", color);
    if (Engine::Renderer* overlay = _damageVignette.Get())
    {
        // The renderer is on only while there is something to see, and is toggled only when its
        // state has to change.
        if (color.a > 0.0f && !overlay->IsEnabled())
            overlay->SetEnabled(true);
        else if (Approximately(color.a, 0.0f) && overlay->IsEnabled())
            overlay->SetEnabled(false);
    }
}

void PlayerHealth::ClearDamageVignette()
{
    if (_damageVignetteMat == nullptr)
        return;
    // The tween's callbacks hold their own shared pointer and not this, so the material lives as
    // long as they do. The fade takes half the death duration, 0.5 seconds by default, so the red
    // is gone before the death screen has closed.
    std::shared_ptr<Engine::Material> material = _damageVignetteMat;
    Engine::Color clear = material->GetColor("_Color");
    clear.a = 0.0f;
    _clearTween.Kill();
    _clearTween = GetRuntime().Tweens().To([material] { return material->GetColor("_Color"); },
                                           [material](Engine::Color color) { material->SetColor("_Color", color); },
                                           clear, _deathDuration * 0.5f);
}

// Both callers check _isDead first, so this runs once per life. The flag is set before anything
// else, so a hit caused by the steps below would be dropped.
void PlayerHealth::Die()
{
    _isDead = true;
    _health = 0.0f;
    if (Vignette* vignette = _vignette.Get())
        vignette->SetCanFadeOut(false);
    if (_locomotion != nullptr)
        _locomotion->SetLocomotionActivity(false, false);
    if (_audioManager != nullptr && _deathSFX && _locomotion != nullptr)
        _audioManager->PlaySound(_deathSFX, _locomotion->GetTransform().GetPosition());
    if (Engine::ParticleSystem* vfx = _deathVFX.Get())
        vfx->Play(true);
    _fadeTween.Kill();
    // The tween runs from 0 to 1 and the curve turns that into visibility. OnDeath waits for its
    // end, so listeners hear of the death _deathDuration seconds after IsDead turned true. The
    // vignette is fetched anew at each step because it may disappear during the fade.
    _fadeTween = GetRuntime()
                     .Tweens()
                     .FromTo([] { return 0.0f; },
                             [this](float value)
                             {
                                 if (Vignette* vignette = _vignette.Get())
                                     vignette->SetVisibility(_vignetteVisibilityCurve.Evaluate(value));
                             },
                             0.0f, 1.0f, _deathDuration)
                     .OnComplete([this] { OnDeath.Invoke(); });
}

void PlayerHealth::Revive()
{
    // Nothing here requires the bird to be dead: a call on a living one also refills health and
    // grants the 5 seconds.
    _invincibleTimer = ReviveInvincibility;
    _isDead = false;
    _health = _maxHealth;
    if (Vignette* vignette = _vignette.Get())
        vignette->SetCanFadeOut(true);
    if (Engine::ParticleSystem* vfx = _deathVFX.Get())
        vfx->Stop(true);
    // The flag and health are reset before this event, so its listeners find a living bird at full
    // health.
    OnRevive.Invoke();
    ShakeCamera();
    if (_locomotion != nullptr)
        _locomotion->SetLocomotionActivity(true, true);
    // A revive during the fade must stop it, or it would go on closing the view of a living bird.
    _fadeTween.Kill();
    OnHealthValueChange.Invoke(_health);
}

void PlayerHealth::OnAgentInDeathArea(DistanceCheckAgent& /*agent*/, DistanceCheckArea& /*area*/)
{
    // Without this check, a call during the death fade would run Die again and start the fade
    // over. The hub flag and _canApplyDamage are not consulted, so neither protects against a
    // death area.
    if (_isDead)
        return;
    // A death area kills through the invincibility window; the bar and the red overlay follow like a lethal hit.
    Die();
    // Die has already run here, so listeners see IsDead as true; on a lethal hit the same event
    // comes before Die.
    OnHealthValueChange.Invoke(_health);
    UpdateDamageVignette();
}

void PlayerHealth::OnAgentInHubArea(DistanceCheckAgent& /*agent*/, DistanceCheckArea& /*area*/)
{
    _isInsideHub = true;
}

void PlayerHealth::OnAgentLeaveHubArea(DistanceCheckAgent& /*agent*/, DistanceCheckArea& /*area*/)
{
    _isInsideHub = false;
}
