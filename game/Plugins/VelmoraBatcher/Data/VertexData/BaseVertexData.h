#pragma once
// The opening records of a merged vertex in each format: full precision with and without tangent,
// compressed (half normals and tangents), and fully compressed (half positions too). The merging
// jobs write them field by field; the sizes are the vertex format's. Plain values.

#include <cstdint>

namespace Velmora::Batcher
{

struct BaseVertexData
{
    float position[3];
    float normal[3];
    float tangent[4];
};
struct BaseStrippedVertexData
{
    float position[3];
    float normal[3];
};
struct CompressedVertexData
{
    float position[3];
    uint16_t normal[4];
    uint16_t tangent[4];
};
struct CompressedStrippedVertexData
{
    float position[3];
    uint16_t normal[4];
};
struct FullyCompressedVertexData
{
    uint16_t position[4];
    uint16_t normal[4];
    uint16_t tangent[4];
};
struct FullyCompressedStrippedVertexData
{
    uint16_t position[4];
    uint16_t normal[4];
};

static_assert(sizeof(BaseVertexData) == 40 && sizeof(BaseStrippedVertexData) == 24);
static_assert(sizeof(CompressedVertexData) == 28 && sizeof(CompressedStrippedVertexData) == 20);
static_assert(sizeof(FullyCompressedVertexData) == 24 && sizeof(FullyCompressedStrippedVertexData) == 16);

} // namespace Velmora::Batcher
