#pragma once
// Corner-cutting smoothing of a rope's particle polyline, run as a job chained after the rope's step:
// the particles are taken into the renderer's local space, then every pass puts two points at a
// quarter and three quarters of each segment. The first point stays on the first particle; each
// pass ends the curve a quarter of its last segment short of the last particle. Values only: the
// spans are the rope's and the renderer's buffers, which outlive the job.

#include "engine/jobs/JobHandle.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

#include <span>

namespace Engine
{
class JobSystem;
}

namespace Velmora::Cordelle
{

struct SmoothPointsJob
{
    std::span<const Engine::Vector3> InputPoints;
    std::span<Engine::Vector3> OutputPoints; // at least SmoothedLength(input, Subdivisions) long
    int Subdivisions = 0;
    Engine::Matrix4x4 transformMatrix{1.0f};

    // Points after `subdivisions` passes over `points` points: L(0) = n, L(k + 1) = 2 L(k) - 1.
    // 0 for no points; subdivisions below 0 count as 0.
    static int SmoothedLength(int points, int subdivisions);

    // Writes nothing when OutputPoints is too short for the result (a renderer sized for fewer
    // particles): the passes work in place and would run past it.
    void Execute() const;
    Engine::JobHandle Schedule(Engine::JobSystem& jobs, const Engine::JobHandle& dependsOn = {}) const;
};

} // namespace Velmora::Cordelle
