#pragma once
// Keeps each visual paw on its goal as a locked parent constraint with one source would: the paw takes its
// source's world pose late in each frame. The source is the paw's default goal until a target replaces it.
// A component on the bird; main thread only.

#include "GrabSystem/HandPoses/HandsTargeterBase.h"

class HandsConstraintTargeter final : public HandsTargeterBase
{
public:
    Engine::Transform* HandGoalDefaultLeft() const override { return _handGoalDefaultLeft.Get(); }
    Engine::Transform* HandGoalDefaultRight() const override { return _handGoalDefaultRight.Get(); }
    // The transform each paw follows now.
    Engine::Transform* SourceLeft() const { return _sourceLeft.Get(); }
    Engine::Transform* SourceRight() const { return _sourceRight.Get(); }

    void TargetHandLeft(Engine::Transform& target) override;
    void TargetHandRight(Engine::Transform& target) override;
    void UntargetHandLeft() override;
    void UntargetHandRight() override;

    void Awake() override;
    void LateUpdate() override;
    void Serialize(Engine::Archive& archive) override;

private:
    Engine::Ref<Engine::Transform> _handLeft;
    Engine::Ref<Engine::Transform> _handRight;
    Engine::Ref<Engine::Transform> _handGoalDefaultLeft;
    Engine::Ref<Engine::Transform> _handGoalDefaultRight;
    Engine::Ref<Engine::Transform> _sourceLeft;
    Engine::Ref<Engine::Transform> _sourceRight;
};
