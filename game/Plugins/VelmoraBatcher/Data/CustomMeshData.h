#pragma once
// One element mesh as the merging jobs read it: counts, local bounds (minimum, maximum), the bytes of
// its interleaved vertex stream 0 and of its indices (pointers into the element's mesh snapshot, which
// outlives every job that reads them), and its attribute set. A plain value; read from jobs.

#include "Plugins/VelmoraBatcher/Data/VertexAttributeFlags.h"

#include "engine/math/Vector.h"
#include "engine/render/assets/Mesh.h"

#include <cstddef>
#include <cstdint>

namespace Velmora::Batcher
{

struct CustomMeshData
{
    int32_t instanceID = 0;
    Engine::Vector3 boundsMin{0.0f};
    Engine::Vector3 boundsMax{0.0f};
    int32_t vertexCount = 0;
    int32_t indicesCount = 0;
    int32_t attributesSize = 0;
    int32_t skinnedMainAttributesSize = 0;
    const std::byte* verticesData = nullptr;
    const std::byte* trianglesData = nullptr;
    Engine::IndexFormat indexFormat = Engine::IndexFormat::UInt16;
    VertexAttributeFlags availableAttributes = VertexAttributeFlags::Nothing;
};

} // namespace Velmora::Batcher
