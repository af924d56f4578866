#pragma once
// Plays a gun's own shot animation: on every shot the clip player's default clip from its start, then the idle
// clip queued behind it when the gun has one. A component beside the gun; main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <string>

namespace Engine
{
class Animation;
}
class Gun;

class GunAnimator final : public Engine::Behaviour
{
public:
    void Serialize(Engine::Archive& archive) override;
    void Awake() override;
    void OnDestroy() override;

    void AnimateGun();

private:
    Engine::Ref<Gun> _gun;
    Engine::Ref<Engine::Animation> _animation;
    bool _useIdleAnimation = false;
    std::string _idleAnimationName;
    Engine::ScopedConnection _shotConnection;
};
