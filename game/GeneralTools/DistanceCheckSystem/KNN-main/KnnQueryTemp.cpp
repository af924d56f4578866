#include "GeneralTools/DistanceCheckSystem/KNN-main/KnnQueryTemp.h"

KnnQueryTemp KnnQueryTemp::Create(int kCapacity)
{
    KnnQueryTemp temp;
    temp.Reset(kCapacity);
    return temp;
}

void KnnQueryTemp::Reset(int kCapacity)
{
    MaxHeap.Reset(kCapacity);
    MinHeap.Reset(c_pendingNodeCapacity);
}

void KnnQueryTemp::PushQueryNode(int index, const Engine::Vector3& closestPoint, const Engine::Vector3& queryPosition)
{
    // A bounded pending heap would throw away the nearest waiting node once a traversal has more than its
    // capacity pending (trees with many leaves), and points would go missing; grow instead.
    if (MinHeap.IsFull())
        MinHeap.Resize(MinHeap.Capacity() * 2);
    float distance = Engine::SqrMagnitude(closestPoint - queryPosition);
    MinHeap.PushObjMin(QueryNode{index, closestPoint, distance}, distance);
}

void KnnQueryTemp::Dispose()
{
    MaxHeap.Dispose();
    MinHeap.Dispose();
}
