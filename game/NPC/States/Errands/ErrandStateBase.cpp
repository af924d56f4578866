/*
 * Stores the errands' shared objects as plain pointers, so they must outlive the state's use of
 * them.
 */
#include "NPC/States/Errands/ErrandStateBase.h"

namespace Velmora::Zoo::Actors
{

void ErrandStateBase::ConstructBase(RagdollModule& ragdollModule, ActorWorldPoints& worldPoints, ActorZoo& actorZoo)
{
    _ragdollModule = &ragdollModule;
    _worldPoints = &worldPoints;
    _actorZoo = &actorZoo;
}

} // namespace Velmora::Zoo::Actors
