#pragma once
// The contract for steering the visual paws to goals: each paw has a default goal and a current one, set by
// targeting a transform and cleared back to the default by untargeting. No code of this game targets; the
// grabber keeps a scene link to one. Main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class HandsTargeterBase : public Engine::Behaviour
{
public:
    virtual Engine::Transform* HandGoalDefaultLeft() const { return _handGoalDefaultLeftBase.Get(); }
    virtual Engine::Transform* HandGoalDefaultRight() const { return _handGoalDefaultRightBase.Get(); }
    Engine::Transform* HandGoalCurrentLeft() const { return _handGoalCurrentLeft.Get(); }
    Engine::Transform* HandGoalCurrentRight() const { return _handGoalCurrentRight.Get(); }

    virtual void TargetHandLeft(Engine::Transform& target) = 0;
    virtual void TargetHandRight(Engine::Transform& target) = 0;
    virtual void UntargetHandLeft() = 0;
    virtual void UntargetHandRight() = 0;

protected:
    Engine::Ref<Engine::Transform> _handGoalCurrentLeft;
    Engine::Ref<Engine::Transform> _handGoalCurrentRight;

private:
    Engine::Ref<Engine::Transform> _handGoalDefaultLeftBase;
    Engine::Ref<Engine::Transform> _handGoalDefaultRightBase;
};
