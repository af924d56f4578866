#pragma once
// Scratch of one k-d tree query: the result heap and the heap of nodes still to visit. Each worker thread
// keeps one and reuses its storage, so queries stop allocating once warm. Used by KnnContainer only.

#include "GeneralTools/DistanceCheckSystem/KNN-main/MinMaxHeap.h"
#include "engine/math/Vector.h"

struct QueryNode
{
    int NodeIndex = -1;
    // Point of the node's region nearest to the query, as known when the node was queued.
    Engine::Vector3 TempClosestPoint{0.0f};
    // Squared distance from the query to TempClosestPoint.
    float Distance = 0.0f;
};

class KnnQueryTemp
{
public:
    // Room for pending nodes before the first growth; the heap doubles beyond it so no node is ever dropped.
    static constexpr int c_pendingNodeCapacity = 64;

    // Point index keyed by squared distance.
    MinMaxHeap<int> MaxHeap;
    // Pending nodes keyed by their Distance.
    MinMaxHeap<QueryNode> MinHeap;

    static KnnQueryTemp Create(int kCapacity);
    // Empties both heaps for a new query, keeping their storage.
    void Reset(int kCapacity);
    // Queues a node; grows the pending heap when it is full.
    void PushQueryNode(int index, const Engine::Vector3& closestPoint, const Engine::Vector3& queryPosition);
    void Dispose();
};
