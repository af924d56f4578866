#pragma once
// A locomotion state that may always be entered and does nothing; whether the body lists it is scene data.

#include "Player/LocomotionSystem/LocomotionState.h"

namespace Velmora::VR::Locomotion::States
{

class AntiStuckState final : public LocomotionState
{
public:
    bool CanEnterState(const Engine::Vector2& /*input*/) override { return true; }
    void OnUpdate(const Engine::Vector2& /*input*/) override {}
    void Serialize(Engine::Archive& archive) override;

private:
    float stuckedMaxSpeed = 0.025f;
    float stuckedMaxDistance = 0.9f;
};

} // namespace Velmora::VR::Locomotion::States
