#pragma once
// The selector of a breakable batch group: every element is a candidate at once (no stillness wait),
// except a broken one that was merged, which is listed as non-batchable and raises the re-batch cell.
// Breakable groups rebuild on membership changes only and never run it; it is kept for groups that
// update their elements' states. Runs on the calling thread over the group's transforms.

#include "Interactables/Breakables/Batching/BreakableBasedBatchSharedData.h"

#include "Plugins/VelmoraBatcher/BatcherUtils.h"
#include "Plugins/VelmoraBatcher/Data/BatchElementData.h"

#include "engine/core/Transform.h"

#include <vector>

struct BreakableBasedSelectorJob
{
    float CurrentTime = 0.0f; // not read
    int GroupIndex = 0;
    int BatchIndex = 0;
    std::vector<Velmora::Batcher::BatchElementData>* Candidates = nullptr;
    std::vector<Velmora::Batcher::ElementIndex>* NonBatchableElements = nullptr;
    std::vector<int32_t>* HashData = nullptr;
    std::vector<BreakableBasedBatchSharedData>* SharedData = nullptr;
    const std::vector<Velmora::Batcher::CustomMeshData>* MeshesData = nullptr;
    int* NeedToReBatch = nullptr;
    int* CanBatchSomething = nullptr;

    void Execute(int index, const Engine::Transform& transform) const
    {
        using Velmora::Batcher::BatchState;
        BreakableBasedBatchSharedData r = (*SharedData)[static_cast<size_t>(index)];
        if (r.isBroken && r.BatchState == BatchState::BatchedAndStatic)
        {
            NonBatchableElements->push_back({GroupIndex, index});
            *NeedToReBatch = 1;
            r.BatchState = BatchState::CannotBeBatched;
        }
        else
        {
            *CanBatchSomething = 1;
            HashData->push_back(index);
            Velmora::Batcher::BatchElementData row;
            row.MeshData = (*MeshesData)[static_cast<size_t>(index)];
            row.transform = Velmora::Batcher::BatcherJobUtils::FastFromMatrixToFloat4X4(transform.LocalToWorldMatrix());
            row.batchIndex = BatchIndex;
            row.groupIndex = GroupIndex;
            row.elementIndex = index;
            row.batchState = BatchState::BatchedAndStatic;
            Candidates->push_back(row);
            r.BatchState = BatchState::BatchedAndStatic;
        }
        (*SharedData)[static_cast<size_t>(index)] = r;
    }
};
