#include "Actors/Modules/StateMachine/ActorStates/ActorIdleState.h"

namespace Velmora::Actors
{
BIRDTOWN_REGISTER_COMPONENT(ActorIdleState)
}
