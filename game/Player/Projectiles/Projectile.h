#pragma once
// The contract of everything a shooter launches from a pool: placed at a muzzle (Setup), launched with a
// velocity (Activate), it flies by itself and may hurt the player. Also computes the lead of an aimed shot.
// Main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"
#include "engine/physics/PhysicsContext.h"

namespace Engine
{
class Transform;
}
namespace Velmora::Audio
{
class AudioManager;
}
class PlayerHealth;

class Projectile : public Engine::Behaviour
{
public:
    void Construct(Velmora::Audio::AudioManager* audioManager, PlayerHealth* playerHealth);
    void Serialize(Engine::Archive& archive) override;
    void Awake() override { Init(); }

    virtual void Init();
    virtual void Setup(Engine::Transform& point, bool parentToPoint);
    virtual void Activate(const Engine::Vector3& /*force*/) { _isActive = true; }
    virtual void HitPlayer();

    void SetPlayerDamage(float damage) { _playerDamage = damage; }
    // Who fired this launch (the player's launcher); none for shooters that do not say. Cleared by each Setup of
    // a projectile that passes it on, so a pooled projectile never carries an earlier shooter's credit.
    void SetInvoker(Engine::GameObject* invoker) { _invoker = invoker; }
    Engine::GameObject* Invoker() const { return _invoker.Get(); }
    bool IsActive() const { return _isActive; }

    // The point to aim at so that a shot of speed shotForce meets a target moving with targetVelocity,
    // under the gravity of the context's runtime.
    static Engine::Vector3 PredictTarget(Engine::PhysicsContext context, const Engine::Vector3& shotPoint,
                                         float shotForce, const Engine::Vector3& originTargetPosition,
                                         const Engine::Vector3& targetVelocity, float predictionMultiplier,
                                         float verticalOffsetMultiplier);

protected:
    bool _disableOnCollision = false;
    float _playerDamage = 10.0f;
    bool _isActive = false;
    int _playerLayer = -1;
    Engine::Ref<Engine::GameObject> _invoker;
    Velmora::Audio::AudioManager* _audioManager = nullptr;
    PlayerHealth* _playerHealth = nullptr;
};
