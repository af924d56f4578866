#pragma once
// Errand (id 11): walks a pooled actor to the free interactive point nearest to it (once enough actors
// observe) and hands it to the cage hold (17); an actor whose machine has no cage hold leaves instead, as
// does one that finds no point (12). The point is released whenever the state ends. Main thread only.

#include "Actors/Modules/StateMachine/Base/ActorStates.h"
#include "Actors/Modules/StateMachine/Base/StateBase.h"

class RagdollModule;

namespace Velmora::Actors
{
class AnimatorModule;
class LocomotionAnimatorModule;
} // namespace Velmora::Actors

namespace Velmora::Zoo::Actors
{

class ActorWorldPoints;
class ActorZoo;

class ActorGoToInteractivePointState final : public Velmora::Actors::StateBase
{
public:
    void Construct(Velmora::Actors::AnimatorModule& animatorModule, RagdollModule& ragdollModule,
                   Velmora::Actors::LocomotionAnimatorModule& locomotion, ActorWorldPoints& worldPoints,
                   ActorZoo& actorZoo)
    {
        _animatorModule = &animatorModule;
        _ragdollModule = &ragdollModule;
        _locomotion = &locomotion;
        _worldPoints = &worldPoints;
        _actorZoo = &actorZoo;
    }
    void Serialize(Engine::Archive& archive) override;

    int StateID() const override { return ActorStates::GoToInteractPoint; }
    void OnInitializeState() override {}
    void OnDestroyState() override {}
    void OnStartState() override;
    bool UseStepByStep() const override { return true; }
    Engine::Routine StepByStep() override;
    void OnUpdateState(float) override {}
    void OnEndState(bool byDestroy) override;

private:
    float _distanceError = 0.01f;
    Velmora::Actors::AnimatorModule* _animatorModule = nullptr;
    RagdollModule* _ragdollModule = nullptr;
    Velmora::Actors::LocomotionAnimatorModule* _locomotion = nullptr;
    ActorWorldPoints* _worldPoints = nullptr;
    ActorZoo* _actorZoo = nullptr;
};

} // namespace Velmora::Zoo::Actors
