/*
 * Computes where each actor is beside its path and which point ahead it should head for. Execute
 * drops the position to height 0, finds the nearest point and its segment, then starts
 * FindPointAhead from exactly that pair. Nearness is measured on x and z only, while the walk
 * ahead adds up full 3D lengths, slopes included.
 */
#include "Actors/Pathfinding/PathfindingJob.h"

#include <algorithm>
#include <limits>

namespace
{
constexpr float SegmentEpsilon = 1.1920929e-7f;

Engine::Vector2 Ground(const Engine::Vector3& v)
{
    return {v.x, v.z};
}
} // namespace

Engine::Vector3 PathfindingJob::NearestPointOnSegment(const Engine::Vector3& a, const Engine::Vector3& b,
                                                      const Engine::Vector3& p)
{
    // Across the ground: the query stands at height 0 while the path keeps its heights, so a 3D
    // distance would favour whichever segment lies lowest rather than the one beside the actor.
    Engine::Vector2 d = Ground(b) - Ground(a);
    float length = Engine::Magnitude(d);
    // A segment this short on the ground, a vertical one included, counts as its start point;
    // dividing by its length below would be meaningless.
    if (length < SegmentEpsilon)
        return a;
    // The projection is clamped to the segment, then scaled to 0..1 so that height is interpolated
    // too. For a (0,0,0), b (4,8,0) and p (1,0,3), the length is 4, the projection 1 and t 0.25,
    // giving (1,2,0).
    float t = std::clamp(Engine::Dot(Ground(p) - Ground(a), d / length), 0.0f, length) / length;
    return a + (b - a) * t;
}

Engine::Vector3 PathfindingJob::FindNearestPointOnPath(std::span<const Engine::Vector3> points,
                                                       const Engine::Vector3& p, int& segmentIndex)
{
    // A single point is its own answer and an empty path gives back p, both with segment 0.
    Engine::Vector3 best = points.empty() ? p : points[0];
    segmentIndex = 0;
    float bestDistance = std::numeric_limits<float>::max();
    for (size_t k = 0; k + 1 < points.size(); ++k)
    {
        Engine::Vector3 candidate = NearestPointOnSegment(points[k], points[k + 1], p);
        float distance = Engine::SqrMagnitude(Ground(candidate) - Ground(p));
        if (distance < bestDistance)
        {
            bestDistance = distance;
            best = candidate;
            segmentIndex = static_cast<int>(k);
        }
    }
    return best;
}

Engine::Vector3 PathfindingJob::FindPointAhead(std::span<const Engine::Vector3> points, int segment,
                                               const Engine::Vector3& start, float distance)
{
    int n = static_cast<int>(points.size());
    if (n == 0)
        return start;
    float sum = 0.0f;
    for (int k = segment; k < std::max(segment, n - 1); ++k)
    {
        Engine::Vector3 from = k == segment ? start : points[static_cast<size_t>(k)];
        Engine::Vector3 to = points[static_cast<size_t>(k + 1)];
        float e = Engine::Distance(from, to);
        sum += e;
        // A start on the far corner of its segment makes e zero, as happens when a corner is
        // nearest and the earlier segment wins; the check avoids dividing by it. With e = 10 and
        // distance 4 on the first segment, the fraction is 1 - 6 / 10 = 0.4.
        if (sum >= distance)
            return e > 0.0f ? from + (to - from) * (1.0f - (sum - distance) / e) : to;
    }
    return points[static_cast<size_t>(n - 1)];
}

void PathfindingJob::Execute(int index) const
{
    PathfindingEntityData& data = entityData[static_cast<size_t>(index)];
    Engine::Vector3 flat(data.position.x, 0.0f, data.position.z);
    // Without a segment to follow, both points are the actor's own ground position.
    if (data.pathLength < 2 || data.pathPoints == nullptr)
    {
        data.nearestPoint = flat;
        data.avangardPoint = flat;
        data.nearestSegmentIndex = 0;
        return;
    }
    std::span<const Engine::Vector3> points(data.pathPoints, static_cast<size_t>(data.pathLength));
    int segment = 0;
    data.nearestPoint = FindNearestPointOnPath(points, flat, segment);
    data.nearestSegmentIndex = segment;
    data.avangardPoint = FindPointAhead(points, segment, data.nearestPoint, data.targetDistance);
}

void PathfindingJob::Run() const
{
    for (size_t i = 0; i < entityData.size(); ++i)
        Execute(static_cast<int>(i));
}
