#pragma once
// Polyline simplification by Ramer-Douglas-Peucker: keeps the two ends and, recursively, every point
// farther than Tolerance (metres) from the line through the ends of its stretch; appends the kept
// points in order to OutputPoints. Part of the rope package for ropes that want fewer points; values
// only, the buffers are the scheduler's.

#include "engine/jobs/JobHandle.h"
#include "engine/jobs/NativeList.h"
#include "engine/math/Vector.h"

#include <span>

namespace Engine
{
class JobSystem;
}

namespace Velmora::Cordelle
{

struct RamerDouglasPeuckerJob
{
    std::span<const Engine::Vector3> InputPoints;
    Engine::NativeList<Engine::Vector3> OutputPoints; // appended to
    float Tolerance = 0.0f;                           // metres; never negative

    // Distance from `point` to the line through the two others (0 when they coincide).
    static float PerpendicularDistance(const Engine::Vector3& point, const Engine::Vector3& lineStart,
                                       const Engine::Vector3& lineEnd);

    // A negative (or NaN) tolerance is refused: nothing is appended.
    void Execute() const;
    // Refuses a bad tolerance here, on the main thread, with a log line, and schedules nothing then.
    Engine::JobHandle Schedule(Engine::JobSystem& jobs, const Engine::JobHandle& dependsOn = {}) const;
};

} // namespace Velmora::Cordelle
