#pragma once
// Grows each batch's bounds by its rows' boxes, taken through the batch's space and the row's matrix:
// all eight corners, so turned elements stay inside. NaN never replaces a bound. A batch whose bounds
// sum to zero at the start (the seed at its group's origin) takes its own first row's box, so the bounds
// are its merged mesh's and a group away from its origin can still be culled. Runs on the calling
// thread, in order.

#include "Plugins/VelmoraBatcher/Data/BatchData.h"
#include "Plugins/VelmoraBatcher/Data/BatchElementData.h"

#include <span>
#include <vector>

namespace Velmora::Batcher
{

struct CalculateMeshBoundsJob
{
    std::span<const BatchElementData> ElementData;
    std::span<BatchData> Batches;
    // Per batch: its first row was taken (Run sizes it; Execute alone grows it as needed).
    std::vector<bool> _firstBoundsFound = {};
    // Compressed form: the corners go through the row matrix first, then the batch's space; the same box.
    bool Compressed = false;

    void Execute(int index);
    void Run()
    {
        _firstBoundsFound.assign(Batches.size(), false);
        for (int i = 0; i < static_cast<int>(ElementData.size()); ++i)
            Execute(i);
    }
};

using CalculateCompressedMeshBoundsJob = CalculateMeshBoundsJob;

} // namespace Velmora::Batcher
