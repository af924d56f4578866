#pragma once
// Errand (id 11): walks a pooled actor to the free interactive point nearest to it (once enough actors
// observe) and hands it to the cage hold (17); an actor whose machine has no cage hold leaves instead, as
// does one that finds no point (12). The point is released whenever the state ends. Main thread only.

#include "Actors/Modules/StateMachine/Base/ActorStates.h"
#include "NPC/States/Errands/ErrandWalkStateBase.h"

namespace Velmora::Actors
{
class AnimatorModule;
}

namespace Velmora::Zoo::Actors
{

class ActorGoToInteractivePointState final : public ErrandWalkStateBase
{
public:
    void Construct(Velmora::Actors::AnimatorModule& animatorModule, RagdollModule& ragdollModule,
                   Velmora::Actors::LocomotionAnimatorModule& locomotion, ActorWorldPoints& worldPoints,
                   ActorZoo& actorZoo)
    {
        ConstructBase(ragdollModule, locomotion, worldPoints, actorZoo);
        _animatorModule = &animatorModule;
    }

    int StateID() const override { return ActorStates::GoToInteractPoint; }
    Engine::Routine StepByStep() override;
    void OnEndState(bool byDestroy) override;

private:
    Velmora::Actors::AnimatorModule* _animatorModule = nullptr;
};

} // namespace Velmora::Zoo::Actors
