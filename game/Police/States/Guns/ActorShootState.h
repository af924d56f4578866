#pragma once
// The rifle fight (id 21): the gun fight of GunFightState with the rifle shown at once, one projectile a shot
// (a rocket or a grenade-launcher shell for those kinds, else a bullet), an aim the upper body reaches only
// to its left, and an optional sphere-cast test of the line of fire. A knock-out leaves no weapon behind. A
// state of the actor's machine, main thread only.

#include "Police/States/Guns/GunFightState.h"

namespace Velmora::Zoo::Actors
{

class ActorShootState final : public GunFightState
{
public:
    ActorShootState();
    void Serialize(Engine::Archive& archive) override;

protected:
    void Fire(const Engine::Vector3& aim, const Engine::Vector3& direction) override;
    Engine::Vector3 ClampAim(const Engine::Vector3& aim, const Engine::Vector3& reference) const override;
    bool IsLineOfFireClear() const override;

private:
    bool _raycastCheck = false;
    float _raycastDistance = 0.0f;
    float _raycastRadius = 0.0f;
    int _raycastLayerMask = 0;
};

} // namespace Velmora::Zoo::Actors
