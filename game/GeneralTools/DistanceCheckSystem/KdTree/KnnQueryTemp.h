#pragma once
// Scratch of one k-d tree query: the stack of nodes still to visit, the k best points so far and the points
// found within a radius. Each worker thread keeps one and reuses its storage, so queries stop allocating once
// warm. Used by KnnContainer only.

#include "GeneralTools/DistanceCheckSystem/KdTree/MinMaxHeap.h"
#include "engine/math/Vector.h"

#include <cstddef>
#include <vector>

struct QueryNode
{
    int NodeIndex = -1;
    // Squared distance from the query to ClosestPoint; no point of the node is nearer.
    float Distance = 0.0f;
    // Point of the node's region nearest to the query.
    Engine::Vector3 ClosestPoint{0.0f};
};

// A point within the radius of a range query.
struct RangeCandidate
{
    // Squared distance to the query.
    float Distance = 0.0f;
    int Index = -1;
};

class KnnQueryTemp
{
public:
    // Point index keyed by squared distance.
    MinMaxHeap<int> MaxHeap;
    std::vector<RangeCandidate> InRange;
    // Indices of the nodes still to visit, for the box queries.
    std::vector<int> BoxStack;

    // Room for `capacity` pending nodes; the storage is kept for the next query.
    QueryNode* Stack(size_t capacity)
    {
        if (_stack.size() < capacity)
            _stack.resize(capacity);
        return _stack.data();
    }

private:
    std::vector<QueryNode> _stack;
};
