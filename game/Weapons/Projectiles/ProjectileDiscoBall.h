#pragma once
// A disco ball: flies like a rocket (its speed capped, its visual always turned along the flight) and, when the
// segment it covered meets something, bursts where it struck into a disco explosion: a disco message to everyone
// within the radius (dancers and drones hear it), the burst sound and effect. Launched from the projectile pool's
// disco balls by the disco gun; main thread only.

#include "GameSystems/AudioManager/Sound.h"
#include "Weapons/Projectiles/ProjectileRaycast.h"

namespace Velmora::QES
{
class QueriedEventSystem;
}

class ProjectileDiscoBall final : public ProjectileRaycast
{
public:
    void Construct(Velmora::Audio::AudioManager* audioManager, PlayerHealth* playerHealth,
                   PersistentUpdateService* persistentUpdate, RaycastFactory* raycastFactory,
                   Velmora::QES::QueriedEventSystem* queriedEventSystem);
    void Serialize(Engine::Archive& archive) override;

    void Activate(const Engine::Vector3& force) override;
    void HandleHit(const Engine::RaycastHit& hit) override;
    void Tick(float delta) override;

    float ExplosionRadius() const { return _explosionRadius; }

private:
    void Explode(const Engine::Vector3& at);

    float _maxSpeed = 10.0f;
    float _explosionRadius = 4.0f;
    // What the disco message carries; none hurts unless the scene gives it some.
    int damage = 0;
    Engine::Ref<Engine::GameObject> _explosionFx;
    Velmora::Audio::SoundPtr _explosionSfx;
    Velmora::QES::QueriedEventSystem* _queriedEventSystem = nullptr;
};
