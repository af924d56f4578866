#pragma once
// The running way out (id 16), entered only by a change requested from elsewhere: waits for a spawn point
// off its cool-down (asking once a second), runs there and returns the actor to the pool. Attention is off
// and the gait is a run while it lasts. Main thread only.

#include "Actors/Modules/StateMachine/Base/ActorStates.h"
#include "Actors/Modules/StateMachine/Base/StateBase.h"

class RagdollModule;

namespace Velmora::Actors
{
class AttentionModule;
class LocomotionAnimatorModule;
} // namespace Velmora::Actors

namespace Velmora::Zoo::Actors
{

class ActorWorldPoints;
class ActorZoo;

class ActorRunToDespawnPointState final : public Velmora::Actors::StateBase
{
public:
    void Construct(Velmora::Actors::AttentionModule& attentionModule, RagdollModule& ragdollModule,
                   Velmora::Actors::LocomotionAnimatorModule& locomotion, ActorWorldPoints& worldPoints,
                   ActorZoo& actorZoo)
    {
        _attentionModule = &attentionModule;
        _ragdollModule = &ragdollModule;
        _locomotion = &locomotion;
        _worldPoints = &worldPoints;
        _actorZoo = &actorZoo;
    }
    void Serialize(Engine::Archive& archive) override;

    int StateID() const override { return ActorStates::RunToDespawnPoint; }
    void OnInitializeState() override {}
    void OnDestroyState() override {}
    void OnStartState() override;
    bool UseStepByStep() const override { return true; }
    Engine::Routine StepByStep() override;
    void OnUpdateState(float) override {}
    void OnEndState(bool byDestroy) override;

    // Times it asked for a spawn point since the state started.
    int PointRequests() const { return _pointRequests; }

private:
    float _distanceError = 0.01f;
    int _pointRequests = 0;
    Velmora::Actors::AttentionModule* _attentionModule = nullptr;
    RagdollModule* _ragdollModule = nullptr;
    Velmora::Actors::LocomotionAnimatorModule* _locomotion = nullptr;
    ActorWorldPoints* _worldPoints = nullptr;
    ActorZoo* _actorZoo = nullptr;
};

} // namespace Velmora::Zoo::Actors
