#pragma once
// Walks (or runs) the actor to a picket point, a fixed one or a free one of the picket's pool, and then
// enters its target state (the picket idle). A point taken from the pool goes back whenever the state
// ends, on arrival as on interruption, so it is free again at once. A knock-out on the way ends the picket
// in a fight when the scene asks for it. Main thread only.

#include "Actors/Modules/StateMachine/Base/ActorStates.h"
#include "Actors/Modules/StateMachine/Base/StateBase.h"

#include "engine/core/Ref.h"

class PicketSystem;

namespace Engine
{
class Transform;
}

namespace Velmora::Actors
{
class Actor;
class LocomotionAnimatorModule;
} // namespace Velmora::Actors

namespace Velmora::Zoo::Actors
{

class GoToPicketState final : public Velmora::Actors::StateBase
{
public:
    // Without the picket system the actor has only its fixed point to go to.
    void Construct(PicketSystem* picketSystem, Velmora::Actors::Actor& actor,
                   Velmora::Actors::LocomotionAnimatorModule& locomotionAnimator)
    {
        _picketSystem = picketSystem;
        _actor = &actor;
        _locomotionAnimator = &locomotionAnimator;
    }
    void Serialize(Engine::Archive& archive) override;

    int StateID() const override { return ActorStates::GoToPicketState; }
    void OnInitializeState() override {}
    void OnDestroyState() override {}
    void OnStartState() override {}
    bool UseStepByStep() const override { return true; }
    Engine::Routine StepByStep() override;
    void OnUpdateState(float) override {}
    void OnEndState(bool byDestroy) override;

    // Where the actor is headed now; null before the walk and after the state.
    Engine::Transform* Destination() const { return _destination.Get(); }

private:
    Engine::Ref<Engine::Transform> _targetPoint;
    int _targetState = ActorStates::PicketIdleState;
    bool _run = false;
    bool _exitPicketOnEndState = false;
    // A reference, since the scene may tear the picket down before the actor.
    Engine::Ref<PicketSystem> _picketSystem;
    Velmora::Actors::Actor* _actor = nullptr;
    Velmora::Actors::LocomotionAnimatorModule* _locomotionAnimator = nullptr;
    Engine::Ref<Engine::Transform> _destination;
};

} // namespace Velmora::Zoo::Actors
