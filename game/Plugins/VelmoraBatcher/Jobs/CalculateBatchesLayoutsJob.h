#pragma once
// Lays the element rows out in their batches: each row's first vertex and index, each batch's counts
// and attribute union. Runs on the calling thread, in row order (the order is the layout).

#include "Plugins/VelmoraBatcher/Data/BatchData.h"
#include "Plugins/VelmoraBatcher/Data/BatchElementData.h"

#include <span>

namespace Velmora::Batcher
{

struct CalculateBatchesLayoutsJob
{
    std::span<BatchData> Batches;
    std::span<BatchElementData> ElementsData;

    void Execute(int index) const
    {
        BatchElementData& row = ElementsData[static_cast<size_t>(index)];
        BatchData& b = Batches[static_cast<size_t>(row.batchIndex)];
        row.verticesStart = b.verticesCount;
        row.indicesStart = b.indicesCount;
        b.availableAttributes |= row.MeshData.availableAttributes;
        b.verticesCount += row.MeshData.vertexCount;
        b.indicesCount += row.MeshData.indicesCount;
    }
    void Run() const
    {
        for (int i = 0; i < static_cast<int>(ElementsData.size()); ++i)
            Execute(i);
    }
};

} // namespace Velmora::Batcher
