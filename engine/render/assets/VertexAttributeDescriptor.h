#pragma once
// One attribute of an interleaved vertex layout: which attribute, its component format and count,
// and the vertex stream it lives in. Formats are numbered as mesh-data writers number them. Pure.

#include "engine/render/assets/Mesh.h"

namespace Engine
{

enum class VertexAttributeFormat
{
    Float32 = 0,
    Float16 = 1,
    UNorm8 = 2,
    SNorm8 = 3,
    UNorm16 = 4,
    SNorm16 = 5,
    UInt8 = 6,
    SInt8 = 7,
    UInt16 = 8,
    SInt16 = 9,
    UInt32 = 10,
    SInt32 = 11,
};

// Bytes of one component of `format`.
int VertexFormatComponentSize(VertexAttributeFormat format);

struct VertexAttributeDescriptor
{
    VertexAttribute Attribute = VertexAttribute::Position;
    VertexAttributeFormat Format = VertexAttributeFormat::Float32;
    int Dimension = 3;
    int Stream = 0;

    int ByteSize() const { return Dimension * VertexFormatComponentSize(Format); }
    friend bool operator==(const VertexAttributeDescriptor&, const VertexAttributeDescriptor&) = default;
};

const char* VertexAttributeName(VertexAttribute attribute);

} // namespace Engine
