/*
 * Reports the shared active flag as its own entry test and, while that flag is set, stamps the
 * game time that PostClimbPulling checks against its half-second window.
 */
#include "Player/LocomotionSystem/States/ScrambleState.h"

#include "Player/LocomotionSystem/Locomotion.h"
#include "Player/LocomotionSystem/States/FlyState.h"

#include "engine/core/World.h"

using Velmora::VR::Locomotion::States::ScrambleState;
BIRDTOWN_REGISTER_COMPONENT(ScrambleState)

namespace Velmora::VR::Locomotion::States
{

void ScrambleState::Initialize(Locomotion& locomotion)
{
    _locomotion = &locomotion;
    _flyState = locomotion.GetState<FlyState>();
}

bool ScrambleState::CanEnterState(const Engine::Vector2& /*input*/)
{
    // Until a test first passes, the stamp stays 0.
    if (IsCanEnterOrActive)
        _lastScramblingUsage = GetWorld().GetTime().GameTime();
    return IsCanEnterOrActive;
}

} // namespace Velmora::VR::Locomotion::States
