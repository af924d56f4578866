#pragma once
// The climb state of the climbing family. Nothing starts a climb in this game: its test only runs the timer
// that clears ClimbingWasActive and always declines; other parts read its flags. Main thread only.

#include "Player/LocomotionSystem/LocomotionState.h"

namespace Velmora::VR::Locomotion::States
{

class ScrambleState;

class ClimbState final : public LocomotionState
{
public:
    void Initialize(Locomotion& locomotion) override;
    bool CanEnterState(const Engine::Vector2& input) override;
    void OnUpdate(const Engine::Vector2& /*input*/) override {}
    void Serialize(Engine::Archive& archive) override;

    float TimeSinceLastClimb() const { return _climbPastStateTimer; }

    bool ClimbingWasActive = false;
    Engine::Vector3 LastClimbDirection{0.0f};

private:
    float _climbPastStateMaxWait = 0.4f; // seconds
    ScrambleState* _scrambleState = nullptr;
    float _climbPastStateTimer = 0.0f; // seconds
    bool _magnitezeClimb = false;
};

} // namespace Velmora::VR::Locomotion::States
