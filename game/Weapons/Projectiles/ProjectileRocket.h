#pragma once
// A rocket: flies like a raycast projectile (its speed capped, its visual always turned along the flight) and,
// when the segment it covered meets something, explodes at the point it struck: an explosion message to
// everything within the radius, the explosion sound and effect. Launched from the projectile pool by the rocket
// launcher and other shooters; main thread only.

#include "GameSystems/AudioManager/Sound.h"
#include "Weapons/Projectiles/ProjectileRaycast.h"

namespace Engine
{
class ParticleSystem;
}
namespace Velmora::QES
{
class QueriedEventSystem;
}

class ProjectileRocket final : public ProjectileRaycast
{
public:
    void Construct(Velmora::Audio::AudioManager* audioManager, PlayerHealth* playerHealth,
                   PersistentUpdateService* persistentUpdate, RaycastFactory* raycastFactory,
                   Velmora::QES::QueriedEventSystem* queriedEventSystem);
    void Serialize(Engine::Archive& archive) override;

    void Setup(Engine::Transform& point, bool parentToPoint) override;
    void Activate(const Engine::Vector3& force) override;
    void HandleHit(const Engine::RaycastHit& hit) override;
    void Tick(float delta) override;

    float GravityMultiplier() const { return _gravityMultiplier; }
    float ExplosionRadius() const { return _explosionRadius; }

private:
    void Explode(const Engine::Vector3& at);

    float _maxSpeed = 10.0f;
    Engine::Ref<Engine::ParticleSystem> _trailFx;
    float _explosionRadius = 4.0f;
    float _explosionForce = 4.0f;
    Engine::Ref<Engine::GameObject> _explosionFx;
    Velmora::Audio::SoundPtr _explosionSfx;
    Velmora::QES::QueriedEventSystem* _queriedEventSystem = nullptr;
};
