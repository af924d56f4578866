#pragma once
// The flight and the burst that rockets and disco balls share: a raycast projectile whose speed is capped and
// whose visual always turns along the flight; when the segment it covered meets something it bursts where it
// struck, sending its own spatial message to everything within the radius with the burst sound and effect.
// Derived kinds say only what the message is. Pooled scene components; main thread only.

#include "GameSystems/AudioManager/Sound.h"
#include "Player/Projectiles/ProjectileRaycast.h"

#include <memory>

namespace Velmora::QES
{
class QueriedEventSystem;
class QESEventMessage;
} // namespace Velmora::QES

class ExplodingProjectile : public ProjectileRaycast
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

    float ExplosionRadius() const { return _explosionRadius; }

protected:
    // The message the burst at `at` (world) sends to everyone within the radius.
    virtual std::unique_ptr<Velmora::QES::QESEventMessage> BurstMessage(const Engine::Vector3& at) const = 0;

    float _maxSpeed = 10.0f;
    float _explosionRadius = 4.0f;
    Engine::Ref<Engine::GameObject> _explosionFx;
    Velmora::Audio::SoundPtr _explosionSfx;
    // Brush size of the splat a burst leaves on a banner it strikes (world units).
    float _drawSize = 0.5f;

private:
    void Explode(const Engine::Vector3& at);

    Velmora::QES::QueriedEventSystem* _queriedEventSystem = nullptr;
};
