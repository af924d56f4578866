/*
 * Does its work inside the entry test, so the timer advances only in steps that make this test.
 * Initialize looks up the scramble state beforehand, and a missing one is accepted.
 */
#include "Player/LocomotionSystem/States/ClimbState.h"

#include "Player/LocomotionSystem/Locomotion.h"
#include "Player/LocomotionSystem/States/ScrambleState.h"

#include "engine/core/World.h"
#include "engine/serialization/Archive.h"

using Velmora::VR::Locomotion::States::ClimbState;
BIRDTOWN_REGISTER_COMPONENT(ClimbState)

namespace Velmora::VR::Locomotion::States
{

void ClimbState::Serialize(Engine::Archive& archive)
{
    archive.Field("climbPastStateMaxWait", _climbPastStateMaxWait);
}

void ClimbState::Initialize(Locomotion& locomotion)
{
    _locomotion = &locomotion;
    _scrambleState = locomotion.GetState<ScrambleState>();
}

bool ClimbState::CanEnterState(const Engine::Vector2& /*input*/)
{
    if (ClimbingWasActive)
    {
        // From zero, with the default wait of 0.4 s and steps of 0.15 s, three tests bring the
        // timer to 0.45 and the fourth clears the flag.
        if (_climbPastStateTimer < _climbPastStateMaxWait)
            _climbPastStateTimer += GetWorld().GetTime().DeltaTime();
        else
            ClimbingWasActive = false;
    }
    if (_scrambleState == nullptr || !_scrambleState->IsCanEnterOrActive)
        _magnitezeClimb = false;
    return false;
}

} // namespace Velmora::VR::Locomotion::States
