#pragma once
// Set-up command for a configurable joint: captures the joint's current relative rotation as its
// target rotation. No game code calls it. Main thread.

#include "engine/core/Behaviour.h"

class CalculateJointTargetRotation final : public Engine::Behaviour
{
public:
    void Calculate();
};
