#pragma once
// The player's raycast bullet: where its ray strikes it hits the nearest hit receiver of the struck object or
// its ancestors (impulse along the visual's forward axis), moves its own hit effect there and plays its hit
// sound; then the flight ends. Banners take its paint once the painting system exists. Main thread only.

#include "GameSystems/AudioManager/Sound.h"
#include "Player/HitReciever/ImpactType.h"
#include "Player/Projectiles/ProjectileRaycast.h"

#include "engine/core/Ref.h"

namespace Engine
{
class ParticleSystem;
}

class PlayerProjectileRaycast final : public ProjectileRaycast
{
public:
    void Serialize(Engine::Archive& archive) override;
    void HandleHit(const Engine::RaycastHit& hit) override;

private:
    ImpactType _impactType = ImpactType::None;
    float _impulseMultiplier = 0.1f;
    int _damage = 1;
    bool _playHitVFX = true;
    Engine::Ref<Engine::ParticleSystem> _hitVFX;
    bool _playHitSound = true;
    Velmora::Audio::SoundPtr _hitSound;
    // Size of the paint splat on banners.
    float _drawSize = 0.1f;
};
