#pragma once
// The beam ray gun: a shot switches a beam on for `duration` seconds, drawn from the muzzle to what it hits,
// and each shot call applies the hit along it (a receiver's hit, a push, a break); held automatic fire calls a
// shot every frame. Ammunition drains with beam time, one round per `ammoLoose` seconds, and the beam goes out
// when the last round is spent. Sits on the weapon's object like the base gun; main thread only.

#include "Weapons/Guns/Gun.h"

#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"

namespace Engine
{
class AudioSource;
class LineRenderer;
} // namespace Engine

class RayGun final : public Gun
{
public:
    void Serialize(Engine::Archive& archive) override;
    void Awake() override;

    bool IsShooting() const { return _isShooting; }
    // Beam seconds left before the beam goes out by itself.
    float LaserTimer() const { return _laserTimer; }

protected:
    void Unregister() override;
    void Tick(float delta) override;
    void Shoot() override;
    void HandleHitting(const Engine::Vector3& shootVector) override;

private:
    void StopShooting();
    Engine::Routine StopWhenDropped();
    Engine::Vector3 Muzzle() const;

    Engine::Ref<Engine::LineRenderer> _rayLine;
    Engine::Ref<Engine::AudioSource> _raySource;
    Engine::Ref<Engine::ParticleSystem> _hitVFX;
    float duration = 1.0f;  // seconds the beam stays on after a shot
    float ammoLoose = 3.0f; // seconds of beam that cost one round

    bool _isShooting = false;
    Engine::Tween _audioTween;
    float _xOffset = 0.0f;
    int _tileHash = 0;
    float _laserTimer = 0.0f;
    float _ammoTimer = 0.0f;
};
