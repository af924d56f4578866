#pragma once
// A component on an Animator's object that sets IK goals: called once per layer that has its
// IK pass on, after the pose is written and before the IK is solved.

namespace Engine
{

class IAnimatorIKReceiver
{
public:
    virtual void OnAnimatorIK(int layerIndex) = 0;

protected:
    ~IAnimatorIKReceiver() = default;
};

} // namespace Engine
