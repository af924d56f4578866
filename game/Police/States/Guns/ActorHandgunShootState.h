#pragma once
// The handgun fight (id 29): the gun fight of GunFightState drawn from the holster, firing a fan of bullets
// (one main, pairs to its sides) that cost the bird health; a knock-out drops the gun as a real weapon. A
// state of the actor's machine, main thread only.

#include "Police/States/Guns/GunFightState.h"

namespace Velmora::Zoo::Actors
{

class ActorHandgunShootState final : public GunFightState
{
public:
    ActorHandgunShootState();
    void Serialize(Engine::Archive& archive) override;

protected:
    void Fire(const Engine::Vector3& aim, const Engine::Vector3& direction) override;
    Engine::Vector3 ClampAim(const Engine::Vector3& aim, const Engine::Vector3& reference) const override;

private:
    int _additionalBulletsAtEachSide = 1;
    float _additionalBulletsOffset = 0.2f;
};

} // namespace Velmora::Zoo::Actors
