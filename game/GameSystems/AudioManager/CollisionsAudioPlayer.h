#pragma once
// The impact sound of a pick-up: hears its pick-up's collision event while enabled and plays at
// the first contact point, at most once per cooldown. On pick-up objects; main thread only.

#include "GameSystems/AudioManager/AudioManager.h"
#include "GameSystems/AudioManager/ICollisionEnterSource.h"
#include "GameSystems/AudioManager/ImpactSoundGate.h"

#include "engine/core/Behaviour.h"

class CollisionsAudioPlayer final : public Engine::Behaviour
{
public:
    void Construct(Velmora::Audio::AudioManager& audioManager) { _audioManager = &audioManager; }

    void PlayCollisionSound(const Engine::Collision& collision);
    // The impact rule at `contactPoint`; true when a sound was asked for.
    bool PlayImpact(const Engine::Vector3& impulse, const Engine::Vector3& contactPoint);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Serialize(Engine::Archive& archive) override;

private:
    Velmora::Audio::SoundPtr _collisionSound;
    ImpactSoundGate _gate;
    ICollisionEnterSource* _pickup = nullptr;
    Engine::ScopedConnection _connection;
    Velmora::Audio::AudioManager* _audioManager = nullptr;
};
