#pragma once
// The general's patrol at the picket (id 38): pauses, then walks straight to the next of its patrol
// points, back and forth along the row, turning to each point's facing. Runs until the picket system
// changes the state; a knock-out here ends the picket in a fight. Main thread only.

#include "NPC/States/Idle/IdleStateBase.h"

#include "engine/core/Ref.h"
#include "engine/math/Vector.h"

#include <vector>

class PicketSystem;

namespace Velmora::Actors
{
class AnimatorModule;
class HeadIKModule;
class LocomotionAnimatorModule;
} // namespace Velmora::Actors

namespace Velmora::Zoo::Actors
{

class GeneralPatrolState final : public IdleStateBase
{
public:
    GeneralPatrolState() : IdleStateBase(ActorStates::GeneralPatrolState) {}
    void Construct(IPlayerAreaSensor* sensorModule, Velmora::Actors::AttentionModule& attentionModule,
                   IListenerRigSource* playerRig, Velmora::Actors::AnimatorModule& animatorModule,
                   Velmora::Actors::HeadIKModule& headIKModule,
                   Velmora::Actors::LocomotionAnimatorModule& locomotionAnimator, PicketSystem* picketSystem)
    {
        ConstructBase(sensorModule, attentionModule, playerRig);
        _animatorModule = &animatorModule;
        _headIKModule = &headIKModule;
        _locomotionAnimator = &locomotionAnimator;
        _picketSystem = picketSystem;
    }
    void Serialize(Engine::Archive& archive) override;

    void OnInitializeState() override;
    void OnDestroy() override;
    void OnStartState() override;
    bool UseStepByStep() const override { return true; }
    Engine::Routine StepByStep() override;
    void OnEndState(bool byDestroy) override;

    // The point index of the `counter`th walk along `pointCount` points: back and forth from 0 to the last;
    // always 0 with fewer than two points.
    static int PatrolIndex(int counter, int pointCount);
    // The point the general walks to or stands at; -1 before the first walk.
    int CurrentPoint() const { return _currentPoint; }

private:
    // Seconds of the pause at each point.
    Engine::Vector2 _idleDurationRange{2.0f, 5.0f};
    std::vector<Engine::Ref<Engine::Transform>> _points;
    // The points taken out of the general's hierarchy; destroyed with him.
    std::vector<Engine::Ref<Engine::Transform>> _detachedPoints;
    int _currentPoint = -1;
    Velmora::Actors::AnimatorModule* _animatorModule = nullptr;
    Velmora::Actors::HeadIKModule* _headIKModule = nullptr;
    Velmora::Actors::LocomotionAnimatorModule* _locomotionAnimator = nullptr;
    Engine::Ref<PicketSystem> _picketSystem;
};

} // namespace Velmora::Zoo::Actors
