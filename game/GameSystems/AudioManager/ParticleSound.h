#pragma once
// Plays a sound where particles of its particle system strike something fast enough (speed above
// 3 m/s), every such hit, without cooldown. The particle system hands each hit over through
// OnParticleHits. On particle effects; main thread only.

#include "GameSystems/AudioManager/AudioManager.h"

#include "engine/core/Behaviour.h"

#include <span>

class ParticleSound final : public Engine::Behaviour
{
public:
    // One particle's collision as the particle system reports it.
    struct ParticleHit
    {
        Engine::Vector3 Intersection{0.0f}; // world position
        Engine::Vector3 Velocity{0.0f};     // m/s
    };
    static constexpr float MinSpeed = 3.0f;

    void Construct(Velmora::Audio::AudioManager& audioManager) { _audioManager = &audioManager; }

    // Returns how many sounds were asked for.
    int OnParticleHits(std::span<const ParticleHit> hits);

    void Serialize(Engine::Archive& archive) override;

private:
    Velmora::Audio::SoundPtr _onCollisionSound;
    Velmora::Audio::AudioManager* _audioManager = nullptr;
};
