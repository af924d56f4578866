#pragma once
// The stillness selector: an element goes into the merged mesh once its pose stayed unchanged for its
// remaining time (10 s after joining, 2 s after a movement). A run that sees an element start moving
// raises the group's re-batch cell and lists it as non-batchable; every still element is a candidate
// row and a hash row (its index) on every run. Runs on the calling thread over the group's transforms.

#include "Plugins/VelmoraBatcher/BatcherUtils.h"
#include "Plugins/VelmoraBatcher/Core/Selector/TransformBasedBatchSharedData.h"
#include "Plugins/VelmoraBatcher/Data/BatchElementData.h"

#include "engine/core/Transform.h"

#include <vector>

namespace Velmora::Batcher
{

struct TransformBasedSelectorJob
{
    static constexpr float PositionTolerance = 2e-8f;
    static constexpr float RotationTolerance = 2e-7f;
    static constexpr float MovedWait = 2.0f;

    float CurrentTime = 0.0f;
    int GroupIndex = 0;
    int BatchIndex = 0;
    std::vector<BatchElementData>* Candidates = nullptr;
    std::vector<ElementIndex>* NonBatchableElements = nullptr;
    std::vector<int32_t>* HashData = nullptr;
    std::vector<TransformBasedBatchSharedData>* SharedData = nullptr;
    const std::vector<CustomMeshData>* MeshesData = nullptr;
    int* NeedToReBatch = nullptr;
    int* CanBatchSomething = nullptr;

    void Execute(int index, const Engine::Transform& transform) const
    {
        TransformBasedBatchSharedData r = (*SharedData)[static_cast<size_t>(index)];
        const Engine::Matrix4x4& m = transform.LocalToWorldMatrix();
        const Engine::Vector3 p = transform.GetPosition();
        const Engine::Quaternion q = transform.GetRotation();
        const Engine::Vector3 s = transform.GetLossyScale();
        const Engine::Vector3 dp = p - r.lastPosition;
        const Engine::Vector4 dq(q.x - r.lastRotation.x, q.y - r.lastRotation.y, q.z - r.lastRotation.z,
                                 q.w - r.lastRotation.w);
        const Engine::Vector3 ds = s - r.lastScale;
        const bool still = glm::dot(dp, dp) <= PositionTolerance && glm::dot(dq, dq) <= RotationTolerance &&
                           glm::dot(ds, ds) <= PositionTolerance;
        if (still)
            r.remainingTime -= CurrentTime - r.lastTime;
        else
        {
            r.lastPosition = p;
            r.lastRotation = q;
            r.lastScale = s;
            r.remainingTime = MovedWait;
        }
        r.lastTime = CurrentTime;
        const BatchState next = r.remainingTime <= 0.0f ? BatchState::BatchedAndStatic : BatchState::CannotBeBatched;
        const BatchState old = r.BatchState;
        r.BatchState = next;
        if (next == BatchState::CannotBeBatched && old != BatchState::CannotBeBatched)
        {
            *NeedToReBatch = 1;
            NonBatchableElements->push_back({GroupIndex, index});
        }
        if (next == BatchState::BatchedAndStatic)
        {
            HashData->push_back(index);
            *CanBatchSomething = 1;
            BatchElementData row;
            row.MeshData = (*MeshesData)[static_cast<size_t>(index)];
            row.transform = BatcherJobUtils::FastFromMatrixToFloat4X4(m);
            row.batchIndex = BatchIndex;
            row.groupIndex = GroupIndex;
            row.elementIndex = index;
            row.batchState = BatchState::BatchedAndStatic;
            Candidates->push_back(row);
        }
        (*SharedData)[static_cast<size_t>(index)] = r;
    }
};

} // namespace Velmora::Batcher
