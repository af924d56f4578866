/*
 * Thins a polyline: the end points stay, and an interior point is kept where it lies farther than
 * the tolerance from the chord of its stretch. Schedule refuses a bad tolerance before any job
 * exists, then hands the job system a copy of the struct that runs Execute. Execute collects
 * indices first and copies points last, because the stretches are not worked through in the order
 * of the points.
 */
#include "Plugins/Ropes/Renderers/RamerDouglasPeuckerJob.h"

#include "engine/core/Log.h"
#include "engine/jobs/JobSystem.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace Velmora::Cordelle
{

// The cross product's length is the area of the parallelogram spanned by the line and the offset
// to the point; dividing by the base leaves the height. For (1,1) against (0,0)-(2,0) that is 2 /
// 2 = 1. The line is treated as endless, so a point beyond either end is still measured at right
// angles to it.
float RamerDouglasPeuckerJob::PerpendicularDistance(const Engine::Vector3& point, const Engine::Vector3& lineStart,
                                                    const Engine::Vector3& lineEnd)
{
    const Engine::Vector3 line = lineEnd - lineStart;
    const float length = Engine::Magnitude(line);
    if (length <= 0.0f)
        return Engine::Distance(point, lineStart);
    return Engine::Magnitude(Engine::Cross(point - lineStart, line)) / length;
}

void RamerDouglasPeuckerJob::Execute() const
{
    // Fewer than two points have no pair of ends, so nothing is appended, not even a single input
    // point. The negated comparison also catches a NaN tolerance.
    const int n = static_cast<int>(InputPoints.size());
    if (n < 2 || !(Tolerance >= 0.0f) || !OutputPoints.IsCreated())
        return;
    std::vector<int> kept{0, n - 1};
    // An explicit stack of stretches rather than recursion: long ropes would go deep on a worker's stack.
    std::vector<std::pair<int, int>> stretches{{0, n - 1}};
    while (!stretches.empty())
    {
        const auto [start, end] = stretches.back();
        stretches.pop_back();
        if (start + 1 >= end)
            continue;
        const Engine::Vector3& a = InputPoints[static_cast<size_t>(start)];
        const Engine::Vector3& b = InputPoints[static_cast<size_t>(end)];
        // Starts below any real distance, so the first interior point takes the lead even when it
        // lies exactly on the chord.
        float farthest = -1.0f;
        int index = start + 1;
        for (int i = start + 1; i < end; ++i)
        {
            const float d = PerpendicularDistance(InputPoints[static_cast<size_t>(i)], a, b);
            if (d > farthest)
            {
                farthest = d;
                index = i;
            }
        }
        // Strictly greater: with tolerance 0, points exactly on the chord are still dropped. The
        // split index lies strictly between start and end and then becomes an end of both halves,
        // so no index enters kept twice.
        if (farthest > Tolerance)
        {
            kept.push_back(index);
            stretches.emplace_back(index, end);
            stretches.emplace_back(start, index);
        }
    }
    // Splits are found farthest first, so the indices arrive out of order and must be sorted to
    // restore the order along the line.
    std::sort(kept.begin(), kept.end());
    Engine::NativeList<Engine::Vector3> output = OutputPoints; // a copy shares the storage
    for (int i : kept)
        output.Add(InputPoints[static_cast<size_t>(i)]);
}

Engine::JobHandle RamerDouglasPeuckerJob::Schedule(Engine::JobSystem& jobs, const Engine::JobHandle& dependsOn) const
{
    if (!(Tolerance >= 0.0f))
    {
        Engine::Log::Error("[RamerDouglasPeuckerJob] tolerance {} is not a distance; nothing is simplified", Tolerance);
        return dependsOn;
    }
    return jobs.Schedule([job = *this] { job.Execute(); }, dependsOn);
}

} // namespace Velmora::Cordelle
