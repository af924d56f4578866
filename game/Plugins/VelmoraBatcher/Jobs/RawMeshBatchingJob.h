#pragma once
// Merges one element row into its batch in the full-precision format: positions, normals and tangents
// through the batch's space times the row's matrix, a zero colour for elements without one (a row with a
// tint gets the tint, or its own colour times the tint), the rest of the vertex copied, missing trailing attributes
// zeroed, then the instance index and array index the batch asks for; then the element's indices offset by its first
// vertex. Rows write disjoint ranges, so rows run in parallel. Elements that lack the tangent or array index of the
// merged vertex get defaults instead of having their neighbours read.

#include "Plugins/VelmoraBatcher/Data/BatchData.h"
#include "Plugins/VelmoraBatcher/Data/BatchElementData.h"

#include <span>

namespace Velmora::Batcher
{

struct RawMeshBatchingJob
{
    std::span<const BatchData> BatchesData;
    std::span<const BatchElementData> ElementsToBatch;

    void Execute(int index) const;
};

// The compressed format: half normals (w = the array index), tangents and texture coordinates; the
// vertex goes through the row's matrix alone.
struct RawCompressedMeshBatchingJob
{
    std::span<const BatchData> BatchesData;
    std::span<const BatchElementData> ElementsToBatch;

    void Execute(int index) const;
};

// The fully compressed format: half positions as well (w = the array index).
struct RawFullCompressedMeshBatchingJob
{
    std::span<const BatchData> BatchesData;
    std::span<const BatchElementData> ElementsToBatch;

    void Execute(int index) const;
};

} // namespace Velmora::Batcher
