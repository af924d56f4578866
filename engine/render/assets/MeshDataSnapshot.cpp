/*
 * Packs a mesh's separate per-attribute arrays into interleaved byte streams and copies its
 * indices and sub-meshes. FromMesh first records a descriptor for each attribute present, derives
 * strides and buffer sizes from them, then writes the vertices in the same order as the
 * descriptors. The accessors read only the copied data, so the mesh may change or go away
 * afterwards.
 */
#include "engine/render/assets/MeshDataSnapshot.h"

#include <cstring>

namespace Engine
{

namespace
{
// Copies the raw bytes of the value and moves the cursor past them. memcpy is used because a
// packed position need not be aligned for T; the caller must have sized the buffer for everything
// it puts.
template <typename T> void Put(std::byte*& at, const T& value)
{
    std::memcpy(at, &value, sizeof(T));
    at += sizeof(T);
}
} // namespace

MeshDataSnapshot MeshDataSnapshot::FromMesh(const Mesh* mesh)
{
    MeshDataSnapshot s;
    if (mesh == nullptr || !mesh->IsReadable())
        return s;
    // A readable mesh without vertices is still valid: it gets no attributes and one empty stream.
    s._valid = true;
    s._vertexCount = mesh->VertexCount();
    const size_t n = static_cast<size_t>(s._vertexCount);

    // A stream counts as present only with one entry per vertex. The n > 0 test matters for an
    // empty mesh, where 0 == 0 would otherwise list every attribute.
    const bool hasNormals = mesh->GetNormals().size() == n && n > 0;
    const bool hasTangents = mesh->GetTangents().size() == n && n > 0;
    const bool hasColors = mesh->GetColors().size() == n && n > 0;
    std::vector<VertexAttributeDescriptor>& a = s._attributes;
    if (n > 0)
        a.push_back({VertexAttribute::Position, VertexAttributeFormat::Float32, 3, 0});
    if (hasNormals)
        a.push_back({VertexAttribute::Normal, VertexAttributeFormat::Float32, 3, 0});
    if (hasTangents)
        a.push_back({VertexAttribute::Tangent, VertexAttributeFormat::Float32, 4, 0});
    if (hasColors)
        a.push_back({VertexAttribute::Color, VertexAttributeFormat::UNorm8, 4, 0});
    std::vector<int> uvChannels;
    for (int channel = 0; channel < 8; ++channel)
        if (n > 0 && mesh->GetUVs4(channel).size() == n)
        {
            uvChannels.push_back(channel);
            // The texture-coordinate attributes are numbered in a row from 4, so channel 3 gives
            // 7, TexCoord3.
            a.push_back({static_cast<VertexAttribute>(static_cast<int>(VertexAttribute::TexCoord0) + channel),
                         VertexAttributeFormat::Float32, mesh->UVDimension(channel), 0});
        }
    const bool hasSkin = mesh->GetBoneWeights().size() == n && n > 0;
    if (hasSkin)
    {
        a.push_back({VertexAttribute::BlendWeight, VertexAttributeFormat::Float32, 4, 1});
        a.push_back({VertexAttribute::BlendIndices, VertexAttributeFormat::UInt32, 4, 1});
    }

    s._strides.assign(hasSkin ? 2 : 1, 0);
    // The strides must equal what the loops below write: position, normal and a two-component UV
    // take 12 + 12 + 8 = 32 bytes.
    for (const VertexAttributeDescriptor& d : a)
        s._strides[static_cast<size_t>(d.Stream)] += d.ByteSize();
    s._streams.resize(s._strides.size());
    for (size_t stream = 0; stream < s._streams.size(); ++stream)
        s._streams[stream].resize(n * static_cast<size_t>(s._strides[stream]));

    std::byte* at = s._streams[0].data();
    for (size_t v = 0; v < n; ++v)
    {
        Put(at, mesh->GetVertices()[v]);
        if (hasNormals)
            Put(at, mesh->GetNormals()[v]);
        if (hasTangents)
            Put(at, mesh->GetTangents()[v]);
        if (hasColors)
        {
            const Color& c = mesh->GetColors()[v];
            // Clamps to 0..1 and rounds to the nearest byte: 0.5 gives 127.5 + 0.5 = 128.
            auto unorm = [](float f) { return static_cast<uint8_t>(f <= 0 ? 0 : f >= 1 ? 255 : f * 255.0f + 0.5f); };
            const uint8_t rgba[4] = {unorm(c.r), unorm(c.g), unorm(c.b), unorm(c.a)};
            std::memcpy(at, rgba, 4);
            at += 4;
        }
        for (int channel : uvChannels)
        {
            const Vector4& uv = mesh->GetUVs4(channel)[v];
            const int dimension = mesh->UVDimension(channel);
            // Channels are stored four floats wide; copying only the first ones leaves out the
            // padding, so a two-component channel writes 8 bytes.
            std::memcpy(at, &uv, sizeof(float) * static_cast<size_t>(dimension));
            at += sizeof(float) * static_cast<size_t>(dimension);
        }
    }
    if (hasSkin)
    {
        std::byte* skin = s._streams[1].data();
        for (const BoneWeight& w : mesh->GetBoneWeights())
        {
            Put(skin, w.Weight);
            for (int bone : w.BoneIndex)
                Put(skin, static_cast<uint32_t>(bone));
        }
    }

    s._indexFormat = mesh->GetIndexFormat();
    const std::vector<uint32_t>& indices = mesh->IndexData();
    // The mesh holds indices as 32-bit values; the narrowing keeps the low 16 bits, which is exact
    // up to 65535.
    if (s._indexFormat == IndexFormat::UInt16)
    {
        s._indices.resize(indices.size() * 2);
        for (size_t i = 0; i < indices.size(); ++i)
        {
            const uint16_t value = static_cast<uint16_t>(indices[i]);
            std::memcpy(s._indices.data() + i * 2, &value, 2);
        }
    }
    else
    {
        s._indices.resize(indices.size() * 4);
        // An empty vector may return a null pointer, which memcpy must not be given even for zero
        // bytes.
        if (!indices.empty())
            std::memcpy(s._indices.data(), indices.data(), indices.size() * 4);
    }
    for (int i = 0; i < mesh->SubMeshCount(); ++i)
        s._subMeshes.push_back(mesh->GetSubMesh(i));
    return s;
}

int MeshDataSnapshot::VertexBufferStride(int stream) const
{
    // An unknown stream gives 0, as does stream 1 of a mesh without skin data.
    return stream >= 0 && stream < static_cast<int>(_strides.size()) ? _strides[static_cast<size_t>(stream)] : 0;
}

std::span<const std::byte> MeshDataSnapshot::GetVertexData(int stream) const
{
    if (stream < 0 || stream >= static_cast<int>(_streams.size()))
        return {};
    return _streams[static_cast<size_t>(stream)];
}

bool MeshDataSnapshot::HasVertexAttribute(VertexAttribute attribute) const
{
    return GetVertexAttribute(attribute).has_value();
}

std::optional<VertexAttributeDescriptor> MeshDataSnapshot::GetVertexAttribute(VertexAttribute attribute) const
{
    for (const VertexAttributeDescriptor& d : _attributes)
        if (d.Attribute == attribute)
            return d;
    return std::nullopt;
}

int MeshDataSnapshot::IndexCount() const
{
    // The count comes from the byte size: 12 bytes hold six 16-bit or three 32-bit indices.
    return static_cast<int>(_indices.size() / (_indexFormat == IndexFormat::UInt16 ? 2 : 4));
}

} // namespace Engine
