/*
 * Writes two parts of a merged mesh: the tinted vertex colour and the element's indices, shifted
 * to its place among the batch's vertices. Both work on raw bytes, and the index copy relies on
 * the row's indicesStart being laid out beforehand.
 */
#include "Plugins/VelmoraBatcher/Jobs/MergeWriting.h"

#include <algorithm>
#include <cmath>

namespace Velmora::Batcher::MergeWriting
{

void ApplyTint(std::byte* colour, const CustomMeshData& mesh, bool elementColour)
{
    if (!mesh.hasTint)
        return;
    const float tint[4] = {mesh.tint.r, mesh.tint.g, mesh.tint.b, mesh.tint.a};
    for (int c = 0; c < 4; ++c)
    {
        // Without an element colour the tint is written alone. With one they multiply: byte 128
        // and tint 0.5 give 64.
        const float own = elementColour ? static_cast<float>(colour[c]) / 255.0f : 1.0f;
        const float value = std::clamp(own * tint[c], 0.0f, 1.0f);
        colour[c] = static_cast<std::byte>(std::lround(value * 255.0f));
    }
}

void CalculateTriangles(const BatchElementData& row, const BatchData& batch, int verticesOffset)
{
    const CustomMeshData& mesh = row.MeshData;
    const bool source16 = mesh.indexFormat == Engine::IndexFormat::UInt16;
    const bool target16 = batch.indicesFormat == Engine::IndexFormat::UInt16;
    for (int j = 0; j < mesh.indicesCount; ++j)
    {
        uint32_t index;
        if (source16)
        {
            uint16_t v;
            std::memcpy(&v, mesh.trianglesData + static_cast<size_t>(j) * 2, 2);
            index = v;
        }
        else
            std::memcpy(&index, mesh.trianglesData + static_cast<size_t>(j) * 4, 4);
        // Indices count from the element's own first vertex: index 2 with offset 100 becomes 102.
        const uint32_t value = index + static_cast<uint32_t>(verticesOffset);
        const size_t at = static_cast<size_t>(row.indicesStart + j);
        if (target16)
        {
            // Only the low 16 bits survive, so a UInt16 batch needs every shifted index to be at
            // most 65535.
            const uint16_t narrow = static_cast<uint16_t>(value);
            std::memcpy(batch.trianglesArray + at * 2, &narrow, 2);
        }
        else
            std::memcpy(batch.trianglesArray + at * 4, &value, 4);
    }
}

} // namespace Velmora::Batcher::MergeWriting
