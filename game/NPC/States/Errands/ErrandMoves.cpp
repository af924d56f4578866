/*
 * Holds the mixer change and the awaited walk that errand states share.
 */
#include "NPC/States/Errands/ErrandMoves.h"

#include "Actors/BlendollMixer/BlendollMixer.h"
#include "Actors/Modules/LocomotionAnimator/LocomotionAnimatorModule.h"
#include "Actors/Modules/Ragdoll/RagdollModule.h"

namespace Velmora::Zoo::Actors::ErrandMoves
{

void BeginMixerState(RagdollModule& ragdollModule, const std::string& mixerState)
{
    // A ragdoll without a mixer skips the change.
    if (BlendollMixer* mixer = ragdollModule.GetBlendollMixer())
        mixer->BeginStateTransition(mixerState);
}

Engine::Routine WalkTo(Velmora::Actors::LocomotionAnimatorModule& locomotion, Engine::Transform& point, bool waitForEnd,
                       float distanceError)
{
    locomotion.MoveTo(point, Velmora::Actors::LocomotionType::Default, Velmora::Actors::PathfindingType::OnStart,
                      waitForEnd, distanceError, false, true, true);
    // The walk's end is found by polling the module. The routine keeps references to the module
    // and the point, so both must live until it has finished.
    Engine::WaitWhile moving([&locomotion] { return locomotion.IsMoving(); });
    co_await moving;
}

} // namespace Velmora::Zoo::Actors::ErrandMoves
