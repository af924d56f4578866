#pragma once
// Errand (id 10): walks a pooled actor to a free observe point of the less busy side, then watches there
// (18); with no free point it leaves (12). The point is released whenever the state ends. Main thread only.

#include "Actors/Modules/StateMachine/Base/ActorStates.h"
#include "Actors/Modules/StateMachine/Base/StateBase.h"

class RagdollModule;

namespace Velmora::Actors
{
class LocomotionAnimatorModule;
}

namespace Velmora::Zoo::Actors
{

class ActorWorldPoints;
class ActorZoo;

class ActorGoToObservePointState final : public Velmora::Actors::StateBase
{
public:
    void Construct(RagdollModule& ragdollModule, Velmora::Actors::LocomotionAnimatorModule& locomotion,
                   ActorWorldPoints& worldPoints, ActorZoo& actorZoo)
    {
        _ragdollModule = &ragdollModule;
        _locomotion = &locomotion;
        _worldPoints = &worldPoints;
        _actorZoo = &actorZoo;
    }
    void Serialize(Engine::Archive& archive) override;

    int StateID() const override { return ActorStates::GoToObservePoint; }
    void OnInitializeState() override {}
    void OnDestroyState() override {}
    void OnStartState() override;
    bool UseStepByStep() const override { return true; }
    Engine::Routine StepByStep() override;
    void OnUpdateState(float) override {}
    void OnEndState(bool byDestroy) override;

private:
    // Metres from the point at which the walk counts as done.
    float _distanceError = 0.01f;
    RagdollModule* _ragdollModule = nullptr;
    Velmora::Actors::LocomotionAnimatorModule* _locomotion = nullptr;
    ActorWorldPoints* _worldPoints = nullptr;
    ActorZoo* _actorZoo = nullptr;
};

} // namespace Velmora::Zoo::Actors
