#pragma once
// The pull over a ledge after a climb. It needs ClimbingWasActive, which nothing sets in this game, so its
// test declines every step. Main thread only.

#include "Player/LocomotionSystem/LocomotionState.h"

class FlyState;

namespace Velmora::VR::Locomotion::States
{

class ClimbState;
class ScrambleState;

class PostClimbPulling final : public LocomotionState
{
public:
    void Initialize(Locomotion& locomotion) override;
    bool CanEnterState(const Engine::Vector2& input) override;
    void OnUpdate(const Engine::Vector2& /*input*/) override {}

private:
    ClimbState* _climbState = nullptr;
    ScrambleState* _scrambleState = nullptr;
    FlyState* _flyState = nullptr;
};

} // namespace Velmora::VR::Locomotion::States
