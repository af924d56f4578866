#pragma once
// The route walk of the town's pedestrians (id 4, one the shared table leaves free; the core walk state
// holds 3): walks the actor from walk point to walk point of its route on computed paths, pausing at each,
// round and round. Without a route it changes to the idle state. Main thread only.

#include "Actors/Modules/StateMachine/Base/ActorStatesBase.h"
#include "Actors/Modules/StateMachine/Base/StateBase.h"

namespace Velmora::Actors
{

class LocomotionAnimatorModule;

class WalkPointsState final : public StateBase
{
public:
    void Construct(LocomotionAnimatorModule& locomotion) { _locomotion = &locomotion; }
    void Serialize(Engine::Archive& archive) override;

    static constexpr int WalkPoints = 4;

    int StateID() const override { return WalkPoints; }
    void OnInitializeState() override {}
    void OnDestroyState() override {}
    void OnStartState() override {}
    bool UseStepByStep() const override { return true; }
    Engine::Routine StepByStep() override;
    void OnUpdateState(float) override {}
    void OnEndState(bool byDestroy) override;

    // Index of the walk point the actor heads for (or stands at).
    int CurrentPoint() const { return _current; }
    // Walk points reached since the state started.
    int PointsReached() const { return _reached; }

private:
    // Seconds at each point.
    float _pause = 1.0f;
    int _current = 0;
    int _reached = 0;
    LocomotionAnimatorModule* _locomotion = nullptr;
};

} // namespace Velmora::Actors
