#pragma once
// One node of the k-d tree and the region it covers. Plain values stored in the tree's node list;
// written only by the rebuild, read by queries on any thread between rebuilds.

#include "engine/math/Vector.h"

struct KdNodeBounds
{
    Engine::Vector3 Min{0.0f};
    Engine::Vector3 Max{0.0f};

    Engine::Vector3 Size() const { return Max - Min; }
    // The point of the box nearest to `point` (the point itself when inside).
    Engine::Vector3 ClosestPoint(const Engine::Vector3& point) const
    {
        return Engine::Max(Min, Engine::Min(point, Max));
    }
};

struct KdNode
{
    // The region the node stands for, not the tight box of its points.
    KdNodeBounds Bounds;
    // The node's points are permutation entries Start .. End-1.
    int Start = 0;
    int End = 0;
    // 0 = x, 1 = y, 2 = z; -1 marks a leaf.
    int PartitionAxis = -1;
    float PartitionCoordinate = 0.0f;
    // Indices into the node list; -1 when absent.
    int NegativeChildIndex = -1;
    int PositiveChildIndex = -1;

    int Count() const { return End - Start; }
    bool Leaf() const { return PartitionAxis == -1; }
};
