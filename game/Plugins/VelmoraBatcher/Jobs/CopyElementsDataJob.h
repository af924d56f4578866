#pragma once
// A forced rebuild's rows: one per element of a group, in element order, with its current matrix and
// the state ReBatchingRequired. Runs on the calling thread into rows reserved by the batcher.

#include "Plugins/VelmoraBatcher/BatcherUtils.h"
#include "Plugins/VelmoraBatcher/Data/BatchElementData.h"

#include "engine/core/Transform.h"

#include <span>
#include <vector>

namespace Velmora::Batcher
{

struct CopyElementsDataJob
{
    int GroupIndex = 0;
    int BatchIndex = 0;
    std::vector<BatchElementData>* Candidates = nullptr;
    std::span<const CustomMeshData> Meshes;

    void Execute(int index, const Engine::Transform& transform) const
    {
        BatchElementData row;
        row.MeshData = Meshes[static_cast<size_t>(index)];
        row.transform = BatcherJobUtils::FastFromMatrixToFloat4X4(transform.LocalToWorldMatrix());
        row.batchIndex = BatchIndex;
        row.groupIndex = GroupIndex;
        row.elementIndex = index;
        row.batchState = BatchState::ReBatchingRequired;
        Candidates->push_back(row);
    }
};

} // namespace Velmora::Batcher
