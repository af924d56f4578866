#include "NPC/States/Errands/ActorIdleState.h"

#include "engine/core/ComponentName.h"

namespace Velmora::Zoo::Actors
{
// The core idle state keeps the short name "ActorIdleState".
BIRDTOWN_REGISTER_COMPONENT_AS(ActorIdleState, "Velmora.Zoo.Actors.ActorIdleState")
} // namespace Velmora::Zoo::Actors
