#pragma once
// The HUD panel that shows how the bird moves: take-off, boost and landing each fire a trigger of the panel's
// animator, whose controller (content) owns the look; a fourth trigger marks money for scene data to fire.
// Main thread only.

#include "engine/animation/AnimatorHash.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace Engine
{
class Animator;
}
class FlyState;

class PlayerStatePanel final : public Engine::Behaviour
{
public:
    void Serialize(Engine::Archive& archive) override;
    void Start() override;
    void OnDestroy() override;

    void BoostStarted();
    void Flight();
    void Grounded();
    void Money();

private:
    void Fire(int trigger);

    Engine::Ref<Engine::Animator> animator;
    Engine::Ref<FlyState> flyState;
    const int FLY = Engine::AnimatorHash::StringToHash("Fly");
    const int BOOST = Engine::AnimatorHash::StringToHash("Boost");
    const int MONEY = Engine::AnimatorHash::StringToHash("Money");
    const int GROUNDED = Engine::AnimatorHash::StringToHash("Grounded");
    Engine::ScopedConnection _boostStarted;
    Engine::ScopedConnection _flyStarted;
    Engine::ScopedConnection _flyStopped;
};
