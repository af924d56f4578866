#pragma once
// Byte helpers shared by the merging jobs: unaligned float and half reads and writes, the element's
// indices copied with their offset, the vertex transform and a baked tint. Every range is written in full, tails
// and partial triangles included. Pure; any thread.

#include "Plugins/VelmoraBatcher/Data/BatchData.h"
#include "Plugins/VelmoraBatcher/Data/BatchElementData.h"

#include "engine/math/Half.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

#include <cstddef>
#include <cstring>

namespace Velmora::Batcher::MergeWriting
{

inline float ReadFloat(const std::byte* at)
{
    float v;
    std::memcpy(&v, at, 4);
    return v;
}
inline void WriteFloat(std::byte* at, float v)
{
    std::memcpy(at, &v, 4);
}
inline void WriteHalf(std::byte* at, float v)
{
    const uint16_t h = Engine::Half::FromFloat(v);
    std::memcpy(at, &h, 2);
}
inline Engine::Vector3 ReadVector3(const std::byte* at)
{
    Engine::Vector3 v;
    std::memcpy(&v, at, 12);
    return v;
}
inline void WriteVector3(std::byte* at, const Engine::Vector3& v)
{
    std::memcpy(at, &v, 12);
}
inline void MemClear(std::byte* area, int length)
{
    if (length > 0)
        std::memset(area, 0, static_cast<size_t>(length));
}
inline void MemCopy(std::byte* dest, const std::byte* src, int length)
{
    if (length > 0)
        std::memcpy(dest, src, static_cast<size_t>(length));
}

// For a row that carries a tint (its material's base colour, baked by the group): the four UNorm8
// bytes at `colour` become the tint where the element has no colour of its own, else the element's
// colour already written there times the tint. Rows without a tint leave them as they are.
void ApplyTint(std::byte* colour, const CustomMeshData& mesh, bool elementColour);

// Writes every index of the element at its place in the merged index buffer, plus `verticesOffset`.
void CalculateTriangles(const BatchElementData& row, const BatchData& batch, int verticesOffset);

} // namespace Velmora::Batcher::MergeWriting
