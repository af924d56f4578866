#pragma once
// The bird's hit points: damage flashes the vignette and darkens the red overlay, health regenerates after a
// quiet spell, and death (a lethal hit or a death area) switches the body off, fades the vignette to black
// and then raises OnDeath. Revive refills health with a short invincibility; hub areas make the bird immune.
// Bound by PlayerHealthInstaller as itself and as the sounds' death source; main thread only.

#include "GameSystems/AudioManager/IPlayerDeathSource.h"
#include "GameSystems/AudioManager/Sound.h"
#include "GeneralTools/DistanceCheckSystem/AreaEventCallback.h"
#include "GeneralTools/PersistentUpdater/UpdateHandle.h"
#include "GeneralTools/ScriptableEnum/AreaZoneType.h"
#include "GeneralTools/ScriptableEnum/CheckAgentType.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/di/Lifecycle.h"
#include "engine/math/AnimationCurve.h"
#include "engine/tween/Tween.h"

#include <memory>

namespace Engine
{
class Material;
class ParticleSystem;
class Renderer;
} // namespace Engine
namespace Velmora::VR::Locomotion
{
class Locomotion;
}
namespace Velmora::Audio
{
class AudioManager;
}
class DistanceCheckAgent;
class DistanceCheckArea;
class DistanceCheckSystem;
class PersistentUpdateService;
namespace Velmora::QES
{
class QESReceiver;
}
class Vignette;

class PlayerHealth final : public Engine::Behaviour, public IPlayerDeathSource
{
public:
    using Interfaces = Engine::TypeList<IPlayerDeathSource>;

    static constexpr float ReviveInvincibility = 5.0f;

    void Construct(Vignette* vignette, Velmora::VR::Locomotion::Locomotion* locomotion,
                   PersistentUpdateService* persistentUpdateService, Velmora::Audio::AudioManager* audioManager,
                   DistanceCheckSystem* distanceCheckSystem);
    void Serialize(Engine::Archive& archive) override;
    void Awake() override;
    void OnDestroy() override;

    // Dropped while dead, inside the hub or invincible.
    void ApplyDamage(float damage);
    void Revive();
    // The frame-pass callback; delta is the game time since its previous run.
    void Tick(float delta);

    float MaxHealth() const { return _maxHealth; }
    float Health() const { return _health; }
    bool IsDead() const { return _isDead; }
    bool IsInsideHub() const { return _isInsideHub; }

    Engine::Event<>& PlayerDied() override { return OnDeath; }
    Engine::Event<>& PlayerRevived() override { return OnRevive; }

    void OnAgentInDeathArea(DistanceCheckAgent& agent, DistanceCheckArea& area);
    void OnAgentInHubArea(DistanceCheckAgent& agent, DistanceCheckArea& area);
    void OnAgentLeaveHubArea(DistanceCheckAgent& agent, DistanceCheckArea& area);

    Engine::Event<> OnRevive;
    Engine::Event<> OnDeath;
    Engine::Event<float> OnHealthValueChange;
    // A survived hit.
    Engine::Event<> OnDamage;

private:
    void Die();
    // Every hit and every revive ask the body's camera shaker to shake.
    void ShakeCamera();
    void UpdateDamageVignette();
    void ClearDamageVignette();

    bool _canApplyDamage = true;
    bool _isInsideHub = false;
    bool _isDead = false;
    float _maxHealth = 100.0f;
    float _health = 100.0f;
    float _cooldownDelay = 3.0f;
    float _healthIncreaseSpeed = 5.0f;
    Engine::Ref<Engine::Renderer> _damageVignette;
    std::shared_ptr<Engine::Material> _damageVignetteMat;
    Engine::Ref<Engine::ParticleSystem> _hitVFX;
    Velmora::Audio::SoundPtr _hitSFX;
    Engine::Ref<Velmora::QES::QESReceiver> _eventReceiver;
    // Without scene curves the overlay darkens and the death screen closes in straight lines.
    Engine::AnimationCurve _damageVignetteCurve = Engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    Engine::AnimationCurve _vignetteVisibilityCurve = Engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    float _deathDuration = 1.0f;
    Engine::Ref<Engine::ParticleSystem> _deathVFX;
    Velmora::Audio::SoundPtr _deathSFX;
    CheckAgentType _playerAgentType;
    AreaZoneType _hubZoneType;
    AreaZoneType _deathZoneType;
    float _cooldownTimer = 0.0f;
    float _invincibleTimer = 0.0f;
    Engine::Tween _fadeTween;
    Engine::Tween _clearTween;

    Engine::Ref<Vignette> _vignette;
    Velmora::VR::Locomotion::Locomotion* _locomotion = nullptr;
    PersistentUpdateService* _persistentUpdateService = nullptr;
    UpdateHandle _updateHandle{this};
    Velmora::Audio::AudioManager* _audioManager = nullptr;
    DistanceCheckSystem* _distanceCheckSystem = nullptr;
    AreaEventCallback _inDeathArea;
    AreaEventCallback _inHubArea;
    AreaEventCallback _leaveHubArea;
    Engine::ScopedConnection _explosionConnection;
};
