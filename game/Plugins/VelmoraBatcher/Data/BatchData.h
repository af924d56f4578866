#pragma once
// One merged mesh while it is built: its space (world to merged), bounds (minimum, maximum), attribute
// set, counts, vertex size and the writable vertex and index bytes the merging jobs fill. A plain
// value; jobs read it and write through its pointers, each into its own ranges.

#include "Plugins/VelmoraBatcher/Data/VertexAttributeFlags.h"

#include "engine/math/Matrix.h"
#include "engine/math/Vector.h"
#include "engine/render/assets/Mesh.h"

#include <cstddef>
#include <cstdint>

namespace Velmora::Batcher
{

struct BatchData
{
    Engine::Matrix4x4 parentTransform{1.0f};
    Engine::Vector3 boundsMin{0.0f};
    Engine::Vector3 boundsMax{0.0f};
    VertexAttributeFlags availableAttributes = VertexAttributeFlags::Nothing;
    Engine::IndexFormat indicesFormat = Engine::IndexFormat::UInt16;
    int32_t verticesCount = 0;
    int32_t indicesCount = 0;
    int32_t attributeByteSize = 0;
    std::byte* trianglesArray = nullptr;
    std::byte* verticesArray = nullptr;
    bool useTangents = false;
    bool useInstancing = false;
    bool stripNonBaseAttributes = false;
};

} // namespace Velmora::Batcher
