#pragma once
// What the errand states of a pooled actor share: each runs as a step routine, with no per-frame tick and
// nothing to set up or tear down, and works with the pooled actors' points, the actor's pool handle and the
// ragdoll's mixer. Each state gives its own id. Main thread only.

#include "Actors/Modules/StateMachine/Base/StateBase.h"

class RagdollModule;

namespace Velmora::Zoo::Actors
{

class ActorWorldPoints;
class ActorZoo;

class ErrandStateBase : public Velmora::Actors::StateBase
{
public:
    void OnInitializeState() override {}
    void OnDestroyState() override {}
    bool UseStepByStep() const override { return true; }
    void OnUpdateState(float) override {}

protected:
    void ConstructBase(RagdollModule& ragdollModule, ActorWorldPoints& worldPoints, ActorZoo& actorZoo);

    RagdollModule* _ragdollModule = nullptr;
    ActorWorldPoints* _worldPoints = nullptr;
    ActorZoo* _actorZoo = nullptr;
};

} // namespace Velmora::Zoo::Actors
