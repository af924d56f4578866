#pragma once
// One follower's instructions as the follow job reads them: four 32-bit words. A copy made when the follower
// registers; later changes to the follower reach it only when it registers again.

#include "GeneralTools/FollowService/FollowParameters.h"

#include <cstdint>

struct FollowCommand
{
    FollowParameters parameters = FollowParameters::Nothing;
    // Slot of the follower's target in its machine's target arrays.
    int32_t targetId = 0;
    // Fraction of the remaining way per pass (used with the lerp flags).
    float positionLerpFactor = 1.0f;
    float rotationLerpFactor = 1.0f;
};
