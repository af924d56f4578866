#pragma once
// One element mesh as the merging jobs read it: counts, local bounds (minimum, maximum), the bytes of
// its interleaved vertex stream 0 and of its indices (pointers into the element's mesh snapshot, which
// outlives every job that reads them), its attribute set, and the colour a group that bakes its
// elements' base colours writes into (or multiplies with) the vertex colour. A plain value; read from jobs.

#include "Plugins/VelmoraBatcher/Data/VertexAttributeFlags.h"

#include "engine/math/Color.h"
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
    bool hasTint = false;
    Engine::Color tint{1.0f, 1.0f, 1.0f, 1.0f};
};

} // namespace Velmora::Batcher
