/*
 * Holds an actor still by disabling its locomotion and attention and forcing its eyes shut, then
 * reverses all three when the state ends normally. It has no timer or update of its own, so
 * leaving the state is up to other code. Each module is optional and skipped when null.
 */
#include "NPC/States/Effects/FrozenState.h"

#include "Actors/Modules/Attention/AttentionModule.h"
#include "Actors/Modules/Attention/EyesModule.h"
#include "Actors/Modules/LocomotionAnimator/LocomotionAnimatorModule.h"
#include "Actors/Modules/StateMachine/Base/ActorStates.h"

namespace Velmora::Zoo::Actors
{

BIRDTOWN_REGISTER_COMPONENT(FrozenState)

void FrozenState::Construct(Velmora::Actors::LocomotionAnimatorModule* locomotionAnimator,
                            Velmora::Actors::AttentionModule* attentionModule, Velmora::Actors::EyesModule* eyesModule)
{
    _locomotionAnimator = locomotionAnimator;
    _attentionModule = attentionModule;
    _eyesModule = eyesModule;
}

int FrozenState::StateID() const
{
    return ActorStates::Frozen;
}

void FrozenState::OnStartState()
{
    if (_locomotionAnimator != nullptr)
        _locomotionAnimator->SetEnabled(false);
    if (_eyesModule != nullptr)
        _eyesModule->ToggleForceEyesClose(true);
    if (_attentionModule != nullptr)
        _attentionModule->SetEnabled(false);
}

void FrozenState::OnEndState(bool byDestroy)
{
    // Not while the actor is going: enabling would register ticks of components being destroyed.
    if (byDestroy)
        return;
    // No earlier setting is remembered: locomotion and attention end up enabled even if one of
    // them was off before the freeze.
    if (_locomotionAnimator != nullptr)
        _locomotionAnimator->SetEnabled(true);
    if (_eyesModule != nullptr)
        _eyesModule->ToggleForceEyesClose(false);
    if (_attentionModule != nullptr)
        _attentionModule->SetEnabled(true);
}

} // namespace Velmora::Zoo::Actors
