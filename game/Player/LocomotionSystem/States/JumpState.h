#pragma once
// The single jump: one upward impulse per jump press, at the next physics step, until a contact on a landing
// layer re-arms it. Touch controls raise no jump press, so it acts only when an input source raises one.
// Main thread only.

#include "Player/LocomotionSystem/LocomotionState.h"

#include "engine/core/Event.h"
#include "engine/core/Ref.h"

class FlyState;
class IPlayerInputFacade;

namespace Velmora::VR::Locomotion::States
{

class JumpState final : public LocomotionState
{
public:
    void Construct(IPlayerInputFacade* playerInputFacade) { _playerInputFacade = playerInputFacade; }

    void Initialize(Locomotion& locomotion) override;
    bool CanEnterState(const Engine::Vector2& input) override;
    void OnUpdate(const Engine::Vector2& input) override;
    void OnDestroy() override;
    void Serialize(Engine::Archive& archive) override;

    void OnJump() { _hasJumped = true; }
    void OnLanded(const Engine::Collision& collision);

    bool IsJumped = false;
    bool CanJump = true;

private:
    Engine::Ref<FlyState> _flyState;
    int _landStopLayerMask = 0;
    float _jumpPower = 1.0f;
    IPlayerInputFacade* _playerInputFacade = nullptr;
    bool _hasJumped = false;
    Engine::ScopedConnection _landedConnection;
    Engine::ScopedConnection _jumpConnection;
};

} // namespace Velmora::VR::Locomotion::States
