#pragma once
// Plays an impact sound where its body hits something hard enough, at most once per cooldown.
// On props with a rigid body; called in the physics step's collision callbacks; main thread only.

#include "GameSystems/AudioManager/AudioManager.h"
#include "GameSystems/AudioManager/ImpactSoundGate.h"

#include "engine/core/Behaviour.h"

class CollisionSoundPlayer final : public Engine::Behaviour
{
public:
    void Construct(Velmora::Audio::AudioManager& audioManager) { _audioManager = &audioManager; }

    void OnCollisionEnter(const Engine::Collision& collision) override;
    // The impact rule, at this object's position; true when a sound was asked for.
    bool PlayImpact(const Engine::Vector3& impulse);

    void Serialize(Engine::Archive& archive) override;

private:
    Velmora::Audio::SoundPtr _collisionSound;
    ImpactSoundGate _gate;
    Velmora::Audio::AudioManager* _audioManager = nullptr;
};
