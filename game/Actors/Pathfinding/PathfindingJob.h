#pragma once
// The steering computation over all records of a pass: for each entity the nearest point of its
// path and the avangard point a fixed distance further along it. Runs at once on the calling
// thread (the pass calls it inside the physics step), so the path views it reads cannot change.

#include "Actors/Pathfinding/PathfindingEntityData.h"

#include <span>

struct PathfindingJob
{
    std::span<PathfindingEntityData> entityData;

    // Every record, in index order.
    void Run() const;
    void Execute(int index) const;

    // The point of segment (a, b) nearest p, measured across the ground (x and z): the same point
    // of the segment is found whatever the heights of p, a and b.
    static Engine::Vector3 NearestPointOnSegment(const Engine::Vector3& a, const Engine::Vector3& b,
                                                 const Engine::Vector3& p);
    // The nearest point of the path to p (across the ground) and its segment; the earliest of equal
    // segments wins. Needs at least two points.
    static Engine::Vector3 FindNearestPointOnPath(std::span<const Engine::Vector3> points, const Engine::Vector3& p,
                                                  int& segmentIndex);
    // The point `distance` metres along the path from `start` on segment `segment`; the last point
    // when the path ends first (`start` without points).
    static Engine::Vector3 FindPointAhead(std::span<const Engine::Vector3> points, int segment,
                                          const Engine::Vector3& start, float distance);
};
