/*
 * Rewrites the vertices of one element row into its batch's shared vertex array, in one of three
 * layouts that differ in how much is stored as halves. A job's Execute looks up the row and the
 * batch it names, has StridesOf compare the two vertex layouts once, then loops over the vertices
 * writing position, normal and optional tangent at fixed offsets. What follows that opening is
 * copied as floats by the raw job and goes through WriteCompressedTail in the other two.
 * CalculateTriangles runs last, shifting the indices by the same verticesStart that placed the
 * vertices.
 */
#include "Plugins/VelmoraBatcher/Jobs/RawMeshBatchingJob.h"

#include "Plugins/VelmoraBatcher/Jobs/MergeWriting.h"

#include <algorithm>

namespace Velmora::Batcher
{

using namespace MergeWriting;

namespace
{
// Sizes in bytes and layout flags for one row against its batch; they hold for the whole row, so
// they are worked out before the vertex loop.
struct Strides
{
    int inStride = 0;
    int outStride = 0;
    // Opening bytes of the element's vertex: with a tangent 40, else 24. A group's elements may differ
    // from the merged vertex here; the element's own layout is what is read.
    int elementBase = 0;
    bool elementTangent = false;
    // 4 only when the merged vertex has a colour and the element has none: room to zero in the
    // target with nothing to read for it.
    int colourGap = 0;
    int arrayBytes = 0;        // the merged vertex carries an array index
    int elementArrayBytes = 0; // the element carries one (its last 4 bytes)
    bool elementColour = false;
    bool batchColour = false;
};

Strides StridesOf(const BatchElementData& row, const BatchData& batch)
{
    Strides s;
    s.inStride = row.MeshData.attributesSize;
    s.outStride = batch.attributeByteSize;
    s.elementTangent = HasFlag(row.MeshData.availableAttributes, VertexAttributeFlags::Tangent);
    s.elementBase = s.elementTangent ? 40 : 24;
    s.batchColour = HasFlag(batch.availableAttributes, VertexAttributeFlags::Color);
    s.elementColour = HasFlag(row.MeshData.availableAttributes, VertexAttributeFlags::Color);
    s.colourGap = s.batchColour && !s.elementColour ? 4 : 0;
    s.arrayBytes = HasFlag(batch.availableAttributes, VertexAttributeFlags::ArrayIndex) ? 4 : 0;
    s.elementArrayBytes = HasFlag(row.MeshData.availableAttributes, VertexAttributeFlags::ArrayIndex) ? 4 : 0;
    return s;
}

float ArrayIndexOf(const Strides& s, const std::byte* source)
{
    // Counted back from the end of the vertex, since the attributes before it vary in size; an
    // element without one gets index 0.
    return s.elementArrayBytes == 4 ? ReadFloat(source + s.inStride - 4) : 0.0f;
}

// The element's tangent, or the usual default for an element without one.
Engine::Vector4 TangentOf(const Strides& s, const std::byte* source, const Engine::Matrix3x3& m3)
{
    if (!s.elementTangent)
        return Engine::Vector4(1.0f, 0.0f, 0.0f, 1.0f);
    // The 3x3 matrix leaves translation out of the direction, and w is passed on unchanged.
    return Engine::Vector4(Engine::Normalize(m3 * ReadVector3(source + 24)), ReadFloat(source + 36));
}

// The compressed tail shared by both compressed forms: colour (copied or zero), the element's
// remaining floats as halves, zeros for what it lacks, the instance index as a half.
void WriteCompressedTail(const BatchElementData& row, const BatchData& batch, const Strides& s, const std::byte* source,
                         std::byte* target, int targetBase)
{
    std::byte* out = target + targetBase;
    // Starts past the element's own opening, so a tangent the batch does not use is skipped, not
    // read as tail data.
    const std::byte* in = source + s.elementBase;
    if (s.colourGap == 4)
    {
        MemClear(out, 4);
        out += 4;
    }
    else if (s.batchColour)
    {
        MemCopy(out, in, 4);
        out += 4;
        in += 4;
    }
    else if (s.elementColour)
        in += 4;
    // Uses the tail's start because `out` has already moved past the colour, and runs after the
    // colour is written because the tint may multiply it.
    if (s.batchColour)
        ApplyTint(target + targetBase, row.MeshData, s.elementColour);
    // Colour and array index are left out of the count, being handled elsewhere. A 40-byte element
    // without tangent but with both gives (40 - 24 - 4 - 4) / 4 = 2 floats.
    const int floats = (s.inStride - s.elementBase - s.elementArrayBytes - (s.elementColour ? 4 : 0)) / 4;
    std::byte* end = target + s.outStride - (batch.useInstancing ? 2 : 0);
    // Stops at whichever ends first, the element's floats or the room before the instance index,
    // so surplus floats are dropped.
    for (int k = 0; k < floats && out + 2 <= end; ++k, in += 4, out += 2)
        WriteHalf(out, ReadFloat(in));
    MemClear(out, static_cast<int>(end - out));
    if (batch.useInstancing)
        WriteHalf(end, static_cast<float>(row.elementIndex));
}
} // namespace

// The product of the matrices applies the row's transform first, then the batch's parent
// transform.
void RawMeshBatchingJob::Execute(int index) const
{
    const BatchElementData& row = ElementsToBatch[static_cast<size_t>(index)];
    const BatchData& batch = BatchesData[static_cast<size_t>(row.batchIndex)];
    const Engine::Matrix4x4 m = batch.parentTransform * row.transform;
    const Engine::Matrix3x3 m3(m);
    const Strides s = StridesOf(row, batch);
    // Position 12, normal 12 and, with tangents, 16 more.
    const int targetBase = batch.useTangents ? 40 : 24;
    const int instanceBytes = batch.useInstancing ? 4 : 0;
    // What the element has after its opening, limited to the room the merged vertex has for it.
    const int room = s.outStride - targetBase - s.colourGap - instanceBytes - s.arrayBytes;
    // For a 56-byte merged vertex with tangent, colour and instance index, room is 56 - 40 - 4 - 4
    // = 8; a 32-byte element with neither tangent nor colour copies 32 - 24 = 8 and fills 0, a
    // 24-byte one copies 0 and fills 8. Clamping at zero keeps `out` from stepping backwards
    // below.
    const int copyBytes = std::max(0, std::min(s.inStride - s.elementBase - s.elementArrayBytes, room));
    const int fillBytes = std::max(0, room - copyBytes);
    for (int k = 0; k < row.MeshData.vertexCount; ++k)
    {
        // Widened before multiplying, so the byte offset is not limited to the range of int.
        const std::byte* source = row.MeshData.verticesData + static_cast<size_t>(k) * static_cast<size_t>(s.inStride);
        std::byte* target =
            batch.verticesArray + static_cast<size_t>(row.verticesStart + k) * static_cast<size_t>(s.outStride);
        WriteVector3(target, Engine::Vector3(m * Engine::Vector4(ReadVector3(source), 1.0f)));
        WriteVector3(target + 12, Engine::Normalize(m3 * ReadVector3(source + 12)));
        if (batch.useTangents)
        {
            const Engine::Vector4 t = TangentOf(s, source, m3);
            WriteVector3(target + 24, Engine::Vector3(t));
            WriteFloat(target + 36, t.w);
        }
        // A stripped vertex ends after its opening: no colour, instance index or array index is
        // written.
        if (batch.stripNonBaseAttributes)
            continue;
        std::byte* out = target + targetBase;
        MemClear(out, s.colourGap);
        out += s.colourGap;
        MemCopy(out, source + s.elementBase, copyBytes);
        out += copyBytes;
        // Copy and fill together span the room exactly, so the indices land at the same offset for
        // every element of the batch: byte 52 in the 56-byte example.
        MemClear(out, fillBytes);
        out += fillBytes;
        if (s.batchColour)
            ApplyTint(target + targetBase, row.MeshData, s.elementColour);
        if (batch.useInstancing)
        {
            WriteFloat(out, static_cast<float>(row.elementIndex));
            out += 4;
        }
        // Comes after the instance index, which keeps it in the last 4 bytes of the merged vertex.
        if (s.arrayBytes == 4)
            WriteFloat(out, ArrayIndexOf(s, source));
    }
    CalculateTriangles(row, batch, row.verticesStart);
}

// Positions stay full floats here. The array index travels in the normal's fourth half, so it is
// written even when the other attributes are stripped.
void RawCompressedMeshBatchingJob::Execute(int index) const
{
    const BatchElementData& row = ElementsToBatch[static_cast<size_t>(index)];
    const BatchData& batch = BatchesData[static_cast<size_t>(row.batchIndex)];
    const Engine::Matrix4x4& m = row.transform;
    const Engine::Matrix3x3 m3(m);
    const Strides s = StridesOf(row, batch);
    // Position 12 and normal 8, plus 8 for a tangent; the tail begins here.
    const int targetBase = batch.useTangents ? 28 : 20;
    for (int k = 0; k < row.MeshData.vertexCount; ++k)
    {
        const std::byte* source = row.MeshData.verticesData + static_cast<size_t>(k) * static_cast<size_t>(s.inStride);
        std::byte* target =
            batch.verticesArray + static_cast<size_t>(row.verticesStart + k) * static_cast<size_t>(s.outStride);
        WriteVector3(target, Engine::Vector3(m * Engine::Vector4(ReadVector3(source), 1.0f)));
        const Engine::Vector3 n = Engine::Normalize(m3 * ReadVector3(source + 12));
        const float arrayIndex = s.arrayBytes == 4 ? ArrayIndexOf(s, source) : 0.0f;
        WriteHalf(target + 12, n.x);
        WriteHalf(target + 14, n.y);
        WriteHalf(target + 16, n.z);
        WriteHalf(target + 18, arrayIndex);
        if (batch.useTangents)
        {
            const Engine::Vector4 t = TangentOf(s, source, m3);
            WriteHalf(target + 20, t.x);
            WriteHalf(target + 22, t.y);
            WriteHalf(target + 24, t.z);
            WriteHalf(target + 26, t.w);
        }
        if (!batch.stripNonBaseAttributes)
            WriteCompressedTail(row, batch, s, source, target, targetBase);
    }
    CalculateTriangles(row, batch, row.verticesStart);
}

// Follows the same steps as the job above, but with the position in halves the opening shrinks to
// 16 bytes, or 24 with a tangent.
void RawFullCompressedMeshBatchingJob::Execute(int index) const
{
    const BatchElementData& row = ElementsToBatch[static_cast<size_t>(index)];
    const BatchData& batch = BatchesData[static_cast<size_t>(row.batchIndex)];
    const Engine::Matrix4x4& m = row.transform;
    const Engine::Matrix3x3 m3(m);
    const Strides s = StridesOf(row, batch);
    const int targetBase = batch.useTangents ? 24 : 16;
    for (int k = 0; k < row.MeshData.vertexCount; ++k)
    {
        const std::byte* source = row.MeshData.verticesData + static_cast<size_t>(k) * static_cast<size_t>(s.inStride);
        std::byte* target =
            batch.verticesArray + static_cast<size_t>(row.verticesStart + k) * static_cast<size_t>(s.outStride);
        const Engine::Vector3 p(m * Engine::Vector4(ReadVector3(source), 1.0f));
        const float arrayIndex = s.arrayBytes == 4 ? ArrayIndexOf(s, source) : 0.0f;
        WriteHalf(target, p.x);
        WriteHalf(target + 2, p.y);
        WriteHalf(target + 4, p.z);
        WriteHalf(target + 6, arrayIndex);
        const Engine::Vector3 n = Engine::Normalize(m3 * ReadVector3(source + 12));
        WriteHalf(target + 8, n.x);
        WriteHalf(target + 10, n.y);
        WriteHalf(target + 12, n.z);
        // The array index already sits beside the position, so this half only pads the normal to 8
        // bytes; writing it leaves no stale bytes in the vertex.
        WriteHalf(target + 14, 0.0f);
        if (batch.useTangents)
        {
            const Engine::Vector4 t = TangentOf(s, source, m3);
            WriteHalf(target + 16, t.x);
            WriteHalf(target + 18, t.y);
            WriteHalf(target + 20, t.z);
            WriteHalf(target + 22, t.w);
        }
        if (!batch.stripNonBaseAttributes)
            WriteCompressedTail(row, batch, s, source, target, targetBase);
    }
    // An element index of 3 in a row whose vertices start at 100 becomes 103.
    CalculateTriangles(row, batch, row.verticesStart);
}

} // namespace Velmora::Batcher
