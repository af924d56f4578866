/*
 * Holds the optional attention module enabled between OnStartState and OnEndState, even when ended
 * by destruction; without the module both do nothing.
 */
#include "Actors/Modules/StateMachine/ActorStates/ActorIdleState.h"

#include "Actors/Modules/Attention/AttentionModule.h"

namespace Velmora::Actors
{
BIRDTOWN_REGISTER_COMPONENT(ActorIdleState)

void ActorIdleState::OnStartState()
{
    if (_attentionModule != nullptr)
        _attentionModule->SetEnabled(true);
}

void ActorIdleState::OnEndState(bool)
{
    if (_attentionModule != nullptr)
        _attentionModule->SetEnabled(false);
}
} // namespace Velmora::Actors
