#include "Player/LocomotionSystem/States/PostClimbPulling.h"

#include "Player/LocomotionSystem/Locomotion.h"
#include "Player/LocomotionSystem/States/ClimbState.h"
#include "Player/LocomotionSystem/States/FlyState.h"
#include "Player/LocomotionSystem/States/ScrambleState.h"

#include "engine/core/World.h"

using Velmora::VR::Locomotion::States::PostClimbPulling;
BIRDTOWN_REGISTER_COMPONENT(PostClimbPulling)

namespace Velmora::VR::Locomotion::States
{

void PostClimbPulling::Initialize(Locomotion& locomotion)
{
    _locomotion = &locomotion;
    _climbState = locomotion.GetState<ClimbState>();
    _scrambleState = locomotion.GetState<ScrambleState>();
    _flyState = locomotion.GetState<FlyState>();
}

bool PostClimbPulling::CanEnterState(const Engine::Vector2& /*input*/)
{
    // The ledge probe and the pull arc belong to climbing, which this game does not have; the flags below
    // already decline every step.
    if (_locomotion->IsGrounded() || _climbState == nullptr || _climbState->IsCanEnterOrActive ||
        !_climbState->ClimbingWasActive)
        return false;
    if (_flyState != nullptr && _flyState->IsFlying())
        return false;
    if (_scrambleState != nullptr &&
        (_scrambleState->IsCanEnterOrActive ||
         GetWorld().GetTime().GameTime() - _scrambleState->TimeSinceLastScramblingUsage() <= 0.5f))
        return false;
    return false;
}

} // namespace Velmora::VR::Locomotion::States
