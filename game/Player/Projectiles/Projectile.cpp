/*
 * Keeps the services and damage shared by projectiles and computes where to aim a led shot.
 * Construct supplies the player's health, which HitPlayer needs to do anything. PredictTarget is
 * static and reads no projectile state, so a shooter can call it before launching.
 */
#include "Player/Projectiles/Projectile.h"

#include "Player/PlayerDamage/PlayerHealth.h"

#include "engine/core/GameObject.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/serialization/Archive.h"

#include <cmath>

void Projectile::Construct(Velmora::Audio::AudioManager* audioManager, PlayerHealth* playerHealth)
{
    _audioManager = audioManager;
    _playerHealth = playerHealth;
}

void Projectile::Serialize(Engine::Archive& archive)
{
    archive.Field("_disableOnCollision", _disableOnCollision);
    archive.Field("_playerDamage", _playerDamage);
}

void Projectile::Init()
{
    _playerLayer = Engine::LayerMask::NameToLayer(*this, "Player");
}

void Projectile::Setup(Engine::Transform& /*point*/, bool /*parentToPoint*/) {}

void Projectile::HitPlayer()
{
    if (_playerHealth != nullptr)
        _playerHealth->ApplyDamage(_playerDamage);
}

Engine::Vector3 Projectile::PredictTarget(Engine::PhysicsContext context, const Engine::Vector3& shotPoint,
                                          float shotForce, const Engine::Vector3& originTargetPosition,
                                          const Engine::Vector3& targetVelocity, float predictionMultiplier,
                                          float verticalOffsetMultiplier)
{
    Engine::Vector3 target = originTargetPosition;
    if (predictionMultiplier <= 0.0f && verticalOffsetMultiplier <= 0.0f)
        return target;
    if (predictionMultiplier > 0.0f)
    {
        // The flight time is a single estimate to the target's present position, so shotForce must
        // not be zero. At 20 m and speed 10, t is 2 s, and a target moving at 3 m/s is led by 6 m
        // with a multiplier of 1.
        const float t = Engine::Magnitude(target - shotPoint) / shotForce;
        target = target + targetVelocity * (t * predictionMultiplier);
    }
    if (verticalOffsetMultiplier > 0.0f)
    {
        // The time is measured again to the led point, so the drop matches the longer or shorter
        // flight. For t of 2 s and gravity 9.81, the aim rises by 19.62 m with a multiplier of 1.
        const float t = Engine::Magnitude(target - shotPoint) / shotForce;
        const float drop = t * (t * (0.5f * std::fabs(Engine::Physics::GetGravity(context).y)));
        target = target + Engine::Vector3(0.0f, 1.0f, 0.0f) * (drop * verticalOffsetMultiplier);
    }
    return target;
}
