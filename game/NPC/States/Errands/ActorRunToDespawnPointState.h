#pragma once
// The running way out (id 16), entered only by a change requested from elsewhere: waits for a spawn point
// off its cool-down (asking once a second), runs there and returns the actor to the pool. Attention is off
// and the gait is a run while it lasts. Main thread only.

#include "Actors/Modules/StateMachine/Base/ActorStates.h"
#include "NPC/States/Errands/ErrandWalkStateBase.h"

namespace Velmora::Actors
{
class AttentionModule;
}

namespace Velmora::Zoo::Actors
{

class ActorRunToDespawnPointState final : public ErrandWalkStateBase
{
public:
    void Construct(Velmora::Actors::AttentionModule& attentionModule, RagdollModule& ragdollModule,
                   Velmora::Actors::LocomotionAnimatorModule& locomotion, ActorWorldPoints& worldPoints,
                   ActorZoo& actorZoo)
    {
        ConstructBase(ragdollModule, locomotion, worldPoints, actorZoo);
        _attentionModule = &attentionModule;
    }

    int StateID() const override { return ActorStates::RunToDespawnPoint; }
    void OnStartState() override;
    Engine::Routine StepByStep() override;
    void OnEndState(bool byDestroy) override;

    // Times it asked for a spawn point since the state started.
    int PointRequests() const { return _pointRequests; }

private:
    int _pointRequests = 0;
    Velmora::Actors::AttentionModule* _attentionModule = nullptr;
};

} // namespace Velmora::Zoo::Actors
