#pragma once
// Grows each batch's bounds by its rows' boxes, taken through the batch's space and the row's matrix:
// all eight corners, so turned elements stay inside. NaN never replaces a bound. A batch whose bounds
// sum to zero is replaced by the first row's box once per run. Runs on the calling thread, in order.

#include "Plugins/VelmoraBatcher/Data/BatchData.h"
#include "Plugins/VelmoraBatcher/Data/BatchElementData.h"

#include <span>

namespace Velmora::Batcher
{

struct CalculateMeshBoundsJob
{
    std::span<const BatchElementData> ElementData;
    std::span<BatchData> Batches;
    bool _firstBoundsFound = false;
    // Compressed form: the corners go through the row matrix first, then the batch's space; the same box.
    bool Compressed = false;

    void Execute(int index);
    void Run()
    {
        for (int i = 0; i < static_cast<int>(ElementData.size()); ++i)
            Execute(i);
    }
};

using CalculateCompressedMeshBoundsJob = CalculateMeshBoundsJob;

} // namespace Velmora::Batcher
