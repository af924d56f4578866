#pragma once
// K-d tree over a caller-owned array of points, answering k-nearest, radius, axis-aligned box and oriented box
// queries with point indices. A value type: copies (for instance the one a job holds) share the tree storage,
// each with its own `Points` view. Rebuild on one thread at a time; queries may run on many threads at once
// between rebuilds, never during one. Constructed and disposed by its owner on the main thread.

#include "GeneralTools/DistanceCheckSystem/KdTree/KdNode.h"
#include "engine/math/Quaternion.h"

#include <memory>
#include <span>
#include <vector>

class KnnContainer
{
public:
    static constexpr int c_maxPointsPerLeafNode = 64;

    // Not owned. The owner may point it at another buffer between rebuilds; the copy that runs a rebuild uses
    // its own view. The rebuild copies the positions, so queries answer from the points as they were then; they
    // still refuse a view whose length differs from the one the tree was built from.
    std::span<const Engine::Vector3> Points;

    // A container without storage: every call logs an error and does nothing.
    KnnContainer() = default;
    // `buildNow` builds the tree before returning; otherwise the first Rebuild does.
    KnnContainer(std::span<const Engine::Vector3> points, bool buildNow);

    // Rebuilds the whole tree from the current Points, reusing the node, permutation and point storage.
    void Rebuild();
    // Frees the tree storage for every copy. Points stays with its owner.
    void Dispose();

    bool IsCreated() const { return LiveStorage() != nullptr; }
    // True once a rebuild has run (and until Dispose).
    bool IsBuilt() const;
    // Copy of the root node; an empty leaf before the first rebuild.
    KdNode RootNode() const;
    // Read-only views of the built tree, valid until the next Rebuild or Dispose.
    std::span<const KdNode> Nodes() const;
    std::span<const int> Permutation() const;

    // Fills `result` (k = its length) with the indices of the k nearest points, farthest first, and returns
    // how many were found: min(k, point count). Slots past that count are set to -1. k = 0 finds nothing.
    // Equally distant points count the lower index as nearer, both for which are kept and for their order.
    int QueryKNearest(const Engine::Vector3& queryPosition, std::span<int> result) const;
    // Appends every point within `radius` (boundary included), farthest first, the higher index first among
    // equally distant points. Does not clear `result`.
    void QueryRange(const Engine::Vector3& queryPosition, float radius, std::vector<int>& result) const;
    // Appends every point inside the axis-aligned box (faces included). Does not clear `result`.
    void QueryBox(const Engine::Vector3& queryPosition, const Engine::Vector3& boxHalfExtents,
                  std::vector<int>& result) const;
    // Appends every point inside the box turned by `rotation` (used as given: all-zero means no rotation).
    void QueryBox(const Engine::Vector3& center, const Engine::Vector3& halfExtents, const Engine::Quaternion& rotation,
                  std::vector<int>& result) const;

private:
    struct Storage
    {
        std::vector<int> _permutation;
        // Points[_permutation[i]] as of the last rebuild: a leaf's points lie side by side for the queries.
        std::vector<Engine::Vector3> _leafPoints;
        // The same points one axis per array, three spare slots past the end, so that the distance queries
        // test four points of a leaf at once.
        std::vector<float> _leafX;
        std::vector<float> _leafY;
        std::vector<float> _leafZ;
        std::vector<KdNode> _nodes;
        int _rootNodeIndex = -1;
        // Levels below the root; a depth-first walk never has more than _depth + 1 nodes waiting.
        int _depth = 0;
        struct PendingSplit
        {
            int NodeIndex = -1;
            int Depth = 0;
        };
        // Nodes waiting to be split, first in first out; _buildQueueHead is the next to take.
        std::vector<PendingSplit> _buildQueue;
        size_t _buildQueueHead = 0;
        // Point count of the last rebuild; queries refuse a Points view of another length.
        size_t _builtPointCount = 0;
        // Set by Dispose, so that copies still holding the storage refuse to use it.
        bool _disposed = false;
    };

    // Null when this copy has no storage or the storage was disposed through any copy.
    Storage* LiveStorage() const;

    KdNodeBounds MakeBounds() const;
    int GetKdNode(Storage& storage, const KdNodeBounds& bounds, int start, int end) const;
    void SplitNode(Storage& storage, int parentIndex, int& posNodeIndex, int& negNodeIndex) const;
    float CalculatePivot(const Storage& storage, int start, int end, float boundsStart, float boundsEnd,
                         int axis) const;
    int Partition(Storage& storage, int start, int end, float partitionPivot, int axis) const;
    bool ShouldSplit(const Storage& storage, int childIndex, int parentIndex) const;
    // Null (after logging) when the tree cannot answer a query from these Points.
    const Storage* QueryableStorage() const;

    std::shared_ptr<Storage> _storage;
};
