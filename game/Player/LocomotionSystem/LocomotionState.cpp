/*
 * Runs one state's step: entry test first, then OnUpdate, which may itself clear the returned
 * flag.
 */
#include "Player/LocomotionSystem/LocomotionState.h"

namespace Velmora::VR::Locomotion
{

bool LocomotionState::UpdateLocomotionState(const Engine::Vector2& input)
{
    IsCanEnterOrActive = CanEnterState(input);
    if (!IsCanEnterOrActive)
        return false;
    OnUpdate(input);
    return IsCanEnterOrActive;
}

} // namespace Velmora::VR::Locomotion
