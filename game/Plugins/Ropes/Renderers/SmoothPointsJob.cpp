/*
 * Transforms the particles into the output buffer and then cuts corners in place, pass by pass,
 * without a second buffer. SmoothedLength gives the size that buffer needs, and Execute checks it
 * before writing.
 */
#include "Plugins/Ropes/Renderers/SmoothPointsJob.h"

#include "engine/jobs/JobSystem.h"

#include <algorithm>

namespace Velmora::Cordelle
{

int SmoothPointsJob::SmoothedLength(int points, int subdivisions)
{
    if (points <= 0)
        return 0;
    int length = points;
    for (int k = 0; k < std::max(0, subdivisions); ++k)
        length = 2 * length - 1;
    return length;
}

void SmoothPointsJob::Execute() const
{
    const int n = static_cast<int>(InputPoints.size());
    if (n == 0 || static_cast<int>(OutputPoints.size()) < SmoothedLength(n, Subdivisions))
        return;
    for (int i = 0; i < n; ++i)
        OutputPoints[static_cast<size_t>(i)] =
            Engine::MultiplyPoint(transformMatrix, InputPoints[static_cast<size_t>(i)]);
    int count = n;
    for (int pass = 0; pass < Subdivisions; ++pass)
    {
        // Backward, so each pair is read before the points written over it.
        for (int k = count - 1; k >= 1; --k)
        {
            // Taken as copies: at k = 1 the first write lands on index 1, where b itself is
            // stored, and the second write still needs the old value.
            const Engine::Vector3 a = OutputPoints[static_cast<size_t>(k - 1)];
            const Engine::Vector3 b = OutputPoints[static_cast<size_t>(k)];
            // Points at 0 and 1 become 0, 0.25, 0.75. Index 0 is never rewritten, which keeps the
            // curve's start fixed.
            OutputPoints[static_cast<size_t>(2 * k - 1)] = 0.75f * a + 0.25f * b;
            OutputPoints[static_cast<size_t>(2 * k)] = 0.25f * a + 0.75f * b;
        }
        count = 2 * count - 1;
    }
}

Engine::JobHandle SmoothPointsJob::Schedule(Engine::JobSystem& jobs, const Engine::JobHandle& dependsOn) const
{
    return jobs.Schedule([job = *this] { job.Execute(); }, dependsOn);
}

} // namespace Velmora::Cordelle
