/*
 * Registers the probe module and state so scene JSON can name them.
 */
#include "game/Actors/Support/ActorTestParts.h"

namespace ActorTestParts
{
BIRDTOWN_REGISTER_COMPONENT(ProbeModule)
BIRDTOWN_REGISTER_COMPONENT(ProbeState)
} // namespace ActorTestParts
