#pragma once
// A component on an Animator's object that takes over root motion: when one is there, the
// animator calls OnAnimatorMove after each evaluation instead of moving the body itself; the
// receiver reads deltaPosition, deltaRotation, rootPosition and rootRotation.

namespace Engine
{

class IAnimatorMoveReceiver
{
public:
    virtual void OnAnimatorMove() = 0;

protected:
    ~IAnimatorMoveReceiver() = default;
};

} // namespace Engine
