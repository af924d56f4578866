#pragma once
// The moves every errand state makes: the mixer's state change and the walk to a point with the errands'
// move settings, awaited until the move routine has ended.

#include "engine/core/Routine.h"

#include <string>

class RagdollModule;

namespace Engine
{
class Transform;
}
namespace Velmora::Actors
{
class LocomotionAnimatorModule;
}

namespace Velmora::Zoo::Actors::ErrandMoves
{

void BeginMixerState(RagdollModule& ragdollModule, const std::string& mixerState);
// Default locomotion, a path computed at the start, distance error `distanceError`, turning at both ends.
Engine::Routine WalkTo(Velmora::Actors::LocomotionAnimatorModule& locomotion, Engine::Transform& point, bool waitForEnd,
                       float distanceError);

} // namespace Velmora::Zoo::Actors::ErrandMoves
