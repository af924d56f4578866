#pragma once
// Falling without flying: twice the default gravity and more drag while in the air, and the flight model's
// momentum keeps ticking. Needs the flight state in the list (it never runs without one) and must come after
// it, since flight resets the gravity in every step it does not fly. Main thread only.

#include "Player/LocomotionSystem/LocomotionState.h"

#include "engine/core/Event.h"
#include "engine/core/Ref.h"

class FlyState;
class FlyingController;

namespace Velmora::VR::Locomotion
{
class PlayerAnimator;
}

namespace Velmora::VR::Locomotion::States
{

class FallState final : public LocomotionState
{
public:
    void Construct(PlayerAnimator* playerAnimator) { _playerAnimator = playerAnimator; }

    void Initialize(Locomotion& locomotion) override;
    bool CanEnterState(const Engine::Vector2& input) override;
    void OnUpdate(const Engine::Vector2& input) override;
    void OnExit() override;
    void OnDestroy() override;
    void Serialize(Engine::Archive& archive) override;

    void OnLanded(const Engine::Collision& collision);

private:
    Engine::Ref<FlyingController> _flyingController;
    float _gravityMultiplier = 2.0f;
    float _drag = 0.2f;
    bool _usePause = false;
    PlayerAnimator* _playerAnimator = nullptr;
    FlyState* _flyState = nullptr;
    Engine::Vector3 _defaultGravity{0.0f};
    Engine::ScopedConnection _landedConnection;
};

} // namespace Velmora::VR::Locomotion::States
