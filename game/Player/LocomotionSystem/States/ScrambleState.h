#pragma once
// The scramble state of the climbing family: its test only keeps a running scramble running, and nothing
// starts one, so it never runs; its presence changes the paw collider rules. Main thread only.

#include "Player/LocomotionSystem/LocomotionState.h"

class FlyState;

namespace Velmora::VR::Locomotion::States
{

class ScrambleState final : public LocomotionState
{
public:
    void Initialize(Locomotion& locomotion) override;
    bool CanEnterState(const Engine::Vector2& input) override;
    void OnUpdate(const Engine::Vector2& /*input*/) override {}

    bool IsActiveForHand() const { return IsCanEnterOrActive; }
    float TimeSinceLastScramblingUsage() const { return _lastScramblingUsage; }

private:
    float _lastScramblingUsage = 0.0f; // game time, seconds
    FlyState* _flyState = nullptr;
};

} // namespace Velmora::VR::Locomotion::States
