#pragma once
// One dropping: a raycast projectile that, where its ray strikes, vanishes, plays a splash effect and a sound,
// sticks a decal to the surface (a splat on the ground, a blob elsewhere, none on characters), gives the
// struck body's hit receiver a poop hit (or, landing beside someone, that person's) and sends the pooped event
// to the receivers within 10 m.
// Taken in turn from PoopObjectPool. Main thread only.

#include "GameSystems/AudioManager/Sound.h"
#include "Player/Projectiles/ProjectileRaycast.h"

#include "engine/core/Ref.h"

namespace Velmora::QES
{
class QueriedEventSystem;
}
class PoopObjectPool;
class HitRecieverBase;

class PoopLogic final : public ProjectileRaycast
{
public:
    static constexpr float EventRadius = 10.0f;
    // How far from where it lands a dropping splashes a character: a hand cannot aim from ten metres up to
    // the width of a shoulder.
    static constexpr float SplashRadius = 0.75f;

    PoopLogic()
    {
        _lifeTime = 10.0f;
        _gravityMultiplier = 1.0f;
    }

    void Construct(Velmora::Audio::AudioManager* audioManager, PlayerHealth* playerHealth,
                   PersistentUpdateService* persistentUpdate, RaycastFactory* raycastFactory,
                   Velmora::QES::QueriedEventSystem* queriedEventSystem);
    void Serialize(Engine::Archive& archive) override;

    void Init() override;
    void HandleHit(const Engine::RaycastHit& hit) override;
    // Launches with force as the velocity and turns the visual along it.
    void SetForce(const Engine::Vector3& force);

private:
    // The hit receiver of the character nearest to `point` within the splash radius, and where it is struck.
    HitRecieverBase* SplashedReceiver(const Engine::Vector3& point, Engine::Vector3& struckAt) const;

    Engine::Ref<PoopObjectPool> _objectPool;
    Velmora::Audio::SoundPtr _hitSound;
    int _characterLayerMask = 0;
    int _groundLayer = -1;
    Velmora::QES::QueriedEventSystem* _queriedEventSystem = nullptr;
};
