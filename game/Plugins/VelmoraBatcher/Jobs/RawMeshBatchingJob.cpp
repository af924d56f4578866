#include "Plugins/VelmoraBatcher/Jobs/RawMeshBatchingJob.h"

#include "Plugins/VelmoraBatcher/Jobs/MergeWriting.h"

namespace Velmora::Batcher
{

using namespace MergeWriting;

namespace
{
struct Strides
{
    int inStride = 0;
    int outStride = 0;
    int elementBase = 0;
    int colourGap = 0;
    int arrayBytes = 0;
    bool elementColour = false;
    bool batchColour = false;
};

Strides StridesOf(const BatchElementData& row, const BatchData& batch)
{
    Strides s;
    s.inStride = row.MeshData.attributesSize;
    s.outStride = batch.attributeByteSize;
    s.elementBase = batch.useTangents ? 40 : 24;
    s.batchColour = HasFlag(batch.availableAttributes, VertexAttributeFlags::Color);
    s.elementColour = HasFlag(row.MeshData.availableAttributes, VertexAttributeFlags::Color);
    s.colourGap = s.batchColour && !s.elementColour ? 4 : 0;
    s.arrayBytes = HasFlag(batch.availableAttributes, VertexAttributeFlags::ArrayIndex) ? 4 : 0;
    return s;
}

// The compressed tail shared by both compressed forms: colour (copied or zero), the element's
// remaining floats as halves, zeros for what it lacks, the instance index as a half.
void WriteCompressedTail(const BatchElementData& row, const BatchData& batch, const Strides& s, const std::byte* source,
                         std::byte* target, int targetBase)
{
    std::byte* out = target + targetBase;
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
    const int floats = (s.inStride - s.elementBase - s.arrayBytes - (s.elementColour ? 4 : 0)) / 4;
    std::byte* end = target + s.outStride - (batch.useInstancing ? 2 : 0);
    for (int k = 0; k < floats && out + 2 <= end; ++k, in += 4, out += 2)
        WriteHalf(out, ReadFloat(in));
    MemClear(out, static_cast<int>(end - out));
    if (batch.useInstancing)
        WriteHalf(end, static_cast<float>(row.elementIndex));
}
} // namespace

void RawMeshBatchingJob::Execute(int index) const
{
    const BatchElementData& row = ElementsToBatch[static_cast<size_t>(index)];
    const BatchData& batch = BatchesData[static_cast<size_t>(row.batchIndex)];
    const Engine::Matrix4x4 m = batch.parentTransform * row.transform;
    const Engine::Matrix3x3 m3(m);
    const Strides s = StridesOf(row, batch);
    const int instanceBytes = batch.useInstancing ? 4 : 0;
    const int copyBytes = s.inStride - s.elementBase - s.arrayBytes;
    const int fillBytes = s.outStride - s.inStride - s.colourGap - instanceBytes;
    for (int k = 0; k < row.MeshData.vertexCount; ++k)
    {
        const std::byte* source = row.MeshData.verticesData + static_cast<size_t>(k) * static_cast<size_t>(s.inStride);
        std::byte* target = batch.verticesArray +
                            static_cast<size_t>(row.verticesStart + k) * static_cast<size_t>(s.outStride);
        WriteVector3(target, Engine::Vector3(m * Engine::Vector4(ReadVector3(source), 1.0f)));
        WriteVector3(target + 12, Engine::Normalize(m3 * ReadVector3(source + 12)));
        if (batch.useTangents)
        {
            WriteVector3(target + 24, Engine::Normalize(m3 * ReadVector3(source + 24)));
            WriteFloat(target + 36, ReadFloat(source + 36));
        }
        if (batch.stripNonBaseAttributes)
            continue;
        std::byte* out = target + s.elementBase;
        MemClear(out, s.colourGap);
        out += s.colourGap;
        MemCopy(out, source + s.elementBase, copyBytes);
        out += copyBytes > 0 ? copyBytes : 0;
        MemClear(out, fillBytes);
        out += fillBytes > 0 ? fillBytes : 0;
        if (batch.useInstancing)
        {
            WriteFloat(out, static_cast<float>(row.elementIndex));
            out += 4;
        }
        if (s.arrayBytes == 4)
            MemCopy(out, source + s.elementBase + copyBytes, 4);
    }
    CalculateTriangles(row, batch, row.verticesStart);
}

void RawCompressedMeshBatchingJob::Execute(int index) const
{
    const BatchElementData& row = ElementsToBatch[static_cast<size_t>(index)];
    const BatchData& batch = BatchesData[static_cast<size_t>(row.batchIndex)];
    const Engine::Matrix4x4& m = row.transform;
    const Engine::Matrix3x3 m3(m);
    const Strides s = StridesOf(row, batch);
    const int targetBase = batch.useTangents ? 28 : 20;
    for (int k = 0; k < row.MeshData.vertexCount; ++k)
    {
        const std::byte* source = row.MeshData.verticesData + static_cast<size_t>(k) * static_cast<size_t>(s.inStride);
        std::byte* target = batch.verticesArray +
                            static_cast<size_t>(row.verticesStart + k) * static_cast<size_t>(s.outStride);
        WriteVector3(target, Engine::Vector3(m * Engine::Vector4(ReadVector3(source), 1.0f)));
        const Engine::Vector3 n = Engine::Normalize(m3 * ReadVector3(source + 12));
        const float arrayIndex = s.arrayBytes == 4 ? ReadFloat(source + s.inStride - 4) : 0.0f;
        WriteHalf(target + 12, n.x);
        WriteHalf(target + 14, n.y);
        WriteHalf(target + 16, n.z);
        WriteHalf(target + 18, arrayIndex);
        if (batch.useTangents)
        {
            const Engine::Vector3 t = Engine::Normalize(m3 * ReadVector3(source + 24));
            WriteHalf(target + 20, t.x);
            WriteHalf(target + 22, t.y);
            WriteHalf(target + 24, t.z);
            WriteHalf(target + 26, ReadFloat(source + 36));
        }
        if (!batch.stripNonBaseAttributes)
            WriteCompressedTail(row, batch, s, source, target, targetBase);
    }
    CalculateTriangles(row, batch, row.verticesStart);
}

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
        std::byte* target = batch.verticesArray +
                            static_cast<size_t>(row.verticesStart + k) * static_cast<size_t>(s.outStride);
        const Engine::Vector3 p(m * Engine::Vector4(ReadVector3(source), 1.0f));
        const float arrayIndex = s.arrayBytes == 4 ? ReadFloat(source + s.inStride - 4) : 0.0f;
        WriteHalf(target, p.x);
        WriteHalf(target + 2, p.y);
        WriteHalf(target + 4, p.z);
        WriteHalf(target + 6, arrayIndex);
        const Engine::Vector3 n = Engine::Normalize(m3 * ReadVector3(source + 12));
        WriteHalf(target + 8, n.x);
        WriteHalf(target + 10, n.y);
        WriteHalf(target + 12, n.z);
        WriteHalf(target + 14, 0.0f);
        if (batch.useTangents)
        {
            const Engine::Vector3 t = Engine::Normalize(m3 * ReadVector3(source + 24));
            WriteHalf(target + 16, t.x);
            WriteHalf(target + 18, t.y);
            WriteHalf(target + 20, t.z);
            WriteHalf(target + 22, ReadFloat(source + 36));
        }
        if (!batch.stripNonBaseAttributes)
            WriteCompressedTail(row, batch, s, source, target, targetBase);
    }
    CalculateTriangles(row, batch, row.verticesStart);
}

} // namespace Velmora::Batcher
