#pragma once
// The drawn positions of a rope between its physics sub-steps, one particle per index: the interpolating job
// places a particle between where the last sub-step started and where it ended (a sub-step behind, smooth), the
// extrapolating one ahead of where it ended along the same velocity (current, may overshoot). t is the game time
// since the last sub-step, r one over the sub-step's length. Run by a worker after the rope's step.

#include "engine/jobs/NativeArray.h"
#include "engine/jobs/NativeList.h"
#include "engine/math/Vector.h"

namespace Velmora::Cordelle
{

struct InterpolatePositionsJob
{
    Engine::NativeList<Engine::Vector3> positions;
    Engine::NativeList<Engine::Vector3> prevPositions;
    Engine::NativeArray<Engine::Vector3> interpolatedPositions;
    float t = 0.0f;
    float r = 0.0f;

    void Execute(int i) const
    {
        interpolatedPositions[i] = prevPositions[i] + (positions[i] - prevPositions[i]) * t * r;
    }
};

struct ExtrapolatePositionsJob
{
    Engine::NativeList<Engine::Vector3> positions;
    Engine::NativeList<Engine::Vector3> prevPositions;
    Engine::NativeArray<Engine::Vector3> interpolatedPositions;
    float t = 0.0f;
    float r = 0.0f;

    void Execute(int i) const { interpolatedPositions[i] = positions[i] + (positions[i] - prevPositions[i]) * r * t; }
};

} // namespace Velmora::Cordelle
