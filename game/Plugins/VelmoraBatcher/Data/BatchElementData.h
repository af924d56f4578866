#pragma once
// One element row of a batching frame: the element's mesh, its local-to-world matrix when selected,
// which batch, group and element it belongs to, where it lands in the merged mesh, and its state.
// A plain value; written by the layout job, read by the merging and bounds jobs.

#include "Plugins/VelmoraBatcher/Data/BatchState.h"
#include "Plugins/VelmoraBatcher/Data/CustomMeshData.h"

#include "engine/math/Matrix.h"

#include <cstdint>

namespace Velmora::Batcher
{

struct BatchElementData
{
    CustomMeshData MeshData;
    Engine::Matrix4x4 transform{1.0f};
    int32_t batchIndex = 0;
    int32_t groupIndex = 0;
    int32_t elementIndex = 0;
    int32_t verticesStart = 0;
    int32_t indicesStart = 0;
    BatchState batchState = BatchState::Undefined;
    int32_t bonesCount = 0;
};

// A group/element index pair.
struct ElementIndex
{
    int32_t groupIndex = 0;
    int32_t elementIndex = 0;
};

} // namespace Velmora::Batcher
