/*
 * Holds vertex and index bytes in a layout the caller chooses and turns them into the separate
 * attribute arrays of a Mesh. SetVertexBufferParams and SetIndexBufferParams size the zeroed
 * buffers, the caller fills them through GetVertexData and GetIndexData, and ApplyToMesh checks,
 * decodes and hands them over. The layout is not checked when it is set, only when it is applied.
 * Stream numbers are clamped to 0..3 in both steps, and the two clamps must agree for offsets,
 * strides and bytes to match.
 */
#include "engine/render/assets/WritableMeshData.h"

#include "engine/math/Half.h"

#include <algorithm>
#include <cstring>

namespace Engine
{

namespace
{
// One component of `format` at `at`, as a float (normalised formats to their range).
float ReadComponent(const std::byte* at, VertexAttributeFormat format)
{
    switch (format)
    {
    case VertexAttributeFormat::Float32:
    {
        float v;
        // An interleaved layout can put a component at any byte offset, so multi-byte values are
        // copied out with memcpy rather than read through a cast pointer, which would need
        // alignment.
        std::memcpy(&v, at, 4);
        return v;
    }
    case VertexAttributeFormat::Float16:
    {
        uint16_t v;
        std::memcpy(&v, at, 2);
        return Half::ToFloat(v);
    }
    case VertexAttributeFormat::UNorm8:
        return static_cast<float>(std::to_integer<uint8_t>(*at)) / 255.0f;
    case VertexAttributeFormat::SNorm8:
        // The signed range has one extra negative value: -128 / 127 is about -1.008, so the clamp
        // makes both -128 and -127 read as -1. SNorm16 does the same for -32768.
        return std::max(-1.0f, static_cast<float>(static_cast<int8_t>(std::to_integer<uint8_t>(*at))) / 127.0f);
    case VertexAttributeFormat::UNorm16:
    {
        uint16_t v;
        std::memcpy(&v, at, 2);
        return static_cast<float>(v) / 65535.0f;
    }
    case VertexAttributeFormat::SNorm16:
    {
        int16_t v;
        std::memcpy(&v, at, 2);
        return std::max(-1.0f, static_cast<float>(v) / 32767.0f);
    }
    case VertexAttributeFormat::UInt8:
        return static_cast<float>(std::to_integer<uint8_t>(*at));
    case VertexAttributeFormat::SInt8:
        return static_cast<float>(static_cast<int8_t>(std::to_integer<uint8_t>(*at)));
    case VertexAttributeFormat::UInt16:
    {
        uint16_t v;
        std::memcpy(&v, at, 2);
        return static_cast<float>(v);
    }
    case VertexAttributeFormat::SInt16:
    {
        int16_t v;
        std::memcpy(&v, at, 2);
        return static_cast<float>(v);
    }
    case VertexAttributeFormat::UInt32:
    {
        uint32_t v;
        std::memcpy(&v, at, 4);
        // A float holds integers exactly up to 16777216; larger 32-bit values may be rounded here
        // and in the SInt32 case.
        return static_cast<float>(v);
    }
    case VertexAttributeFormat::SInt32:
    {
        int32_t v;
        std::memcpy(&v, at, 4);
        return static_cast<float>(v);
    }
    }
    // Only a format value outside the enum gets here, and ApplyToMesh rejects those before it
    // decodes anything.
    return 0.0f;
}
} // namespace

void WritableMeshData::SetVertexBufferParams(int vertexCount, std::span<const VertexAttributeDescriptor> layout)
{
    _vertexCount = std::max(0, vertexCount);
    _attributes.assign(layout.begin(), layout.end());
    // There is at least one stream even for an empty layout. The highest stream used sets the
    // count, and a stream skipped below it gets stride 0 and no bytes.
    int streams = 1;
    for (const VertexAttributeDescriptor& d : _attributes)
        streams = std::max(streams, std::clamp(d.Stream, 0, 3) + 1);
    _strides.assign(static_cast<size_t>(streams), 0);
    _offsets.clear();
    for (const VertexAttributeDescriptor& d : _attributes)
    {
        const size_t stream = static_cast<size_t>(std::clamp(d.Stream, 0, 3));
        // The stride so far is the next attribute's offset, and no padding is added. Float32 x3,
        // Float32 x3 and Float16 x2 in one stream get offsets 0, 12 and 24 and a stride of 28.
        _offsets.push_back(_strides[stream]);
        _strides[stream] += d.ByteSize();
    }
    _streams.resize(_strides.size());
    // The contents are always reset to zero and the storage may move, so pointers taken from
    // GetVertexData before this call must be fetched again.
    for (size_t s = 0; s < _streams.size(); ++s)
        _streams[s].assign(static_cast<size_t>(_vertexCount) * static_cast<size_t>(_strides[s]), std::byte{0});
}

void WritableMeshData::SetIndexBufferParams(int indexCount, IndexFormat format)
{
    _indexCount = std::max(0, indexCount);
    _indexFormat = format;
    _indices.assign(static_cast<size_t>(_indexCount) * (format == IndexFormat::UInt16 ? 2u : 4u), std::byte{0});
}

void WritableMeshData::SetSubMesh(int index, const SubMeshDescriptor& descriptor)
{
    if (index < 0)
        return;
    // Setting an index past the end grows the list; the entries in between are default descriptors
    // until they are set too.
    if (static_cast<size_t>(index) >= _subMeshes.size())
        _subMeshes.resize(static_cast<size_t>(index) + 1);
    _subMeshes[static_cast<size_t>(index)] = descriptor;
}

int WritableMeshData::VertexBufferStride(int stream) const
{
    return stream >= 0 && stream < static_cast<int>(_strides.size()) ? _strides[static_cast<size_t>(stream)] : 0;
}

int WritableMeshData::AttributeOffset(VertexAttribute attribute) const
{
    // The first match wins if the layout lists an attribute twice, though ApplyToMesh refuses such
    // a layout.
    for (size_t i = 0; i < _attributes.size(); ++i)
        if (_attributes[i].Attribute == attribute)
            return _offsets[i];
    return -1;
}

std::byte* WritableMeshData::GetVertexData(int stream)
{
    if (stream < 0 || stream >= static_cast<int>(_streams.size()))
        return nullptr;
    return _streams[static_cast<size_t>(stream)].data();
}

bool WritableMeshData::ApplyToMesh(Mesh& mesh, std::string* error) const
{
    // Stores the message if the caller asked for one and returns false, so a failed check can
    // report and leave in one statement.
    auto fail = [&](std::string text)
    {
        if (error != nullptr)
            *error = std::move(text);
        return false;
    };
    bool seen[14] = {};
    for (const VertexAttributeDescriptor& d : _attributes)
    {
        const int kind = static_cast<int>(d.Attribute);
        // The range test on kind comes first because kind indexes the seen array below; 14 matches
        // the number of names in VertexAttributeName.
        if (kind < 0 || kind >= 14 || VertexFormatComponentSize(d.Format) == 0 || d.Dimension < 1 || d.Dimension > 4)
            return fail(std::string("unsupported vertex attribute ") + VertexAttributeName(d.Attribute));
        if (seen[kind])
            return fail(std::string("vertex attribute ") + VertexAttributeName(d.Attribute) + " appears twice");
        seen[kind] = true;
    }
    // Data without vertices may omit the position, so an empty object passes this check.
    if (_vertexCount > 0 && !seen[static_cast<int>(VertexAttribute::Position)])
        return fail("the layout has no position");

    // Both index widths are widened to 32 bits, so the checks below and the mesh deal with one
    // type.
    std::vector<uint32_t> indices(static_cast<size_t>(_indexCount));
    for (size_t i = 0; i < indices.size(); ++i)
    {
        if (_indexFormat == IndexFormat::UInt16)
        {
            uint16_t v;
            std::memcpy(&v, _indices.data() + i * 2, 2);
            indices[i] = v;
        }
        else
            std::memcpy(&indices[i], _indices.data() + i * 4, 4);
    }
    for (const SubMeshDescriptor& d : _subMeshes)
    {
        if (d.IndexStart < 0 || d.IndexCount < 0 || d.IndexStart + d.IndexCount > _indexCount)
            return fail("a sub-mesh reaches past the index buffer");
        for (int i = d.IndexStart; i < d.IndexStart + d.IndexCount; ++i)
        {
            // Added in 64 bits so that the sum cannot wrap: index 5 with BaseVertex -6 gives -1
            // and is refused, where unsigned 32-bit arithmetic would give 4294967295.
            const int64_t v = static_cast<int64_t>(indices[static_cast<size_t>(i)]) + d.BaseVertex;
            if (v < 0 || v >= _vertexCount)
                return fail("an index is outside the vertices");
        }
    }

    const size_t n = static_cast<size_t>(_vertexCount);
    // Apart from positions, an array stays empty unless the layout names its attribute.
    std::vector<Vector3> positions(n);
    std::vector<Vector3> normals;
    std::vector<Vector4> tangents;
    std::vector<Color> colors;
    std::vector<BoneWeight> weights;
    std::array<std::vector<Vector4>, 8> uvs;
    std::array<int, 8> uvDimension{};
    for (size_t a = 0; a < _attributes.size(); ++a)
    {
        const VertexAttributeDescriptor& d = _attributes[a];
        const size_t stream = static_cast<size_t>(std::clamp(d.Stream, 0, 3));
        // Points at this attribute in vertex 0; vertex v lies v strides further. With offset 24
        // and stride 28, vertex 2 is read from byte 80 of the stream.
        const std::byte* base = _streams[stream].data() + _offsets[a];
        const size_t stride = static_cast<size_t>(_strides[stream]);
        const int componentSize = VertexFormatComponentSize(d.Format);
        const int kind = static_cast<int>(d.Attribute);
        // The target array is sized before its vertices are read. BlendWeight and BlendIndices
        // share one array, so it is resized rather than assigned: the second of the two keeps what
        // the first wrote.
        if (d.Attribute == VertexAttribute::Normal)
            normals.resize(n);
        else if (d.Attribute == VertexAttribute::Tangent)
            tangents.assign(n, Vector4(0, 0, 0, 1));
        else if (d.Attribute == VertexAttribute::Color)
            colors.assign(n, Color{0, 0, 0, 1});
        else if (d.Attribute == VertexAttribute::BlendWeight || d.Attribute == VertexAttribute::BlendIndices)
            weights.resize(n);
        else if (kind >= static_cast<int>(VertexAttribute::TexCoord0) &&
                 kind <= static_cast<int>(VertexAttribute::TexCoord7))
        {
            const int channel = kind - static_cast<int>(VertexAttribute::TexCoord0);
            uvs[static_cast<size_t>(channel)].assign(n, Vector4(0));
            // UVs are decoded into Vector4 whatever their size, so the real component count is
            // kept for SetUVs.
            uvDimension[static_cast<size_t>(channel)] = d.Dimension;
        }
        for (size_t v = 0; v < n; ++v)
        {
            // Components the layout does not supply stay 0, so a two-component position gets z =
            // 0.
            float c[4] = {0, 0, 0, 0};
            for (int k = 0; k < d.Dimension; ++k)
                c[k] = ReadComponent(base + v * stride + static_cast<size_t>(k * componentSize), d.Format);
            switch (d.Attribute)
            {
            case VertexAttribute::Position:
                positions[v] = Vector3(c[0], c[1], c[2]);
                break;
            case VertexAttribute::Normal:
                normals[v] = Vector3(c[0], c[1], c[2]);
                break;
            case VertexAttribute::Tangent:
                // Without a fourth component w is 1, not 0. Colours treat alpha the same way,
                // which leaves them opaque.
                tangents[v] = Vector4(c[0], c[1], c[2], d.Dimension == 4 ? c[3] : 1.0f);
                break;
            case VertexAttribute::Color:
                colors[v] = Color{c[0], c[1], c[2], d.Dimension == 4 ? c[3] : 1.0f};
                break;
            case VertexAttribute::BlendWeight:
                for (int k = 0; k < 4; ++k)
                    weights[v].Weight[static_cast<size_t>(k)] = c[k];
                break;
            case VertexAttribute::BlendIndices:
                // Bone indices pass through float like everything else, and the cast drops any
                // fraction. Influences the layout leaves out get bone 0, and likewise weight 0.
                for (int k = 0; k < 4; ++k)
                    weights[v].BoneIndex[static_cast<size_t>(k)] = static_cast<int>(c[k]);
                break;
            default:
                uvs[static_cast<size_t>(kind - static_cast<int>(VertexAttribute::TexCoord0))][v] =
                    Vector4(c[0], c[1], c[2], c[3]);
                break;
            }
        }
    }

    // The layout and index checks above come before this first change to the mesh, so a failure in
    // them leaves it as it was.
    mesh.Clear();
    mesh.SetVertices(std::move(positions));
    mesh.SetNormals(std::move(normals));
    mesh.SetTangents(std::move(tangents));
    mesh.SetColors(std::move(colors));
    for (size_t channel = 0; channel < 8; ++channel)
        if (!uvs[channel].empty())
            mesh.SetUVs(static_cast<int>(channel), std::move(uvs[channel]), uvDimension[channel]);
    mesh.SetBoneWeights(std::move(weights));
    mesh.SetIndexFormat(_indexFormat);
    mesh.SetSubMeshCount(static_cast<int>(_subMeshes.size()));
    return mesh.SetIndexData(std::move(indices), _subMeshes) || fail("the mesh refused the indices");
}

// No streams remain afterwards, so GetVertexData returns null until SetVertexBufferParams is
// called again. The index format keeps its last value.
void WritableMeshData::Clear()
{
    _vertexCount = 0;
    _attributes.clear();
    _strides.clear();
    _offsets.clear();
    _streams.clear();
    _indexCount = 0;
    _indices.clear();
    _subMeshes.clear();
}

} // namespace Engine
