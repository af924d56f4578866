#pragma once
// Mesh data being written, in interleaved form with an explicit layout (any formats of
// VertexAttributeFormat, half floats included) and 16- or 32-bit indices, for jobs that build meshes
// straight into memory; ApplyToMesh then decodes it into a mesh's streams in one call. The vertex and
// index bytes stay at the same addresses until the parameters are set again. Set up and applied on the
// main thread; its bytes may be written from jobs in between (disjoint ranges).

#include "engine/render/assets/Mesh.h"
#include "engine/render/assets/VertexAttributeDescriptor.h"

#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace Engine
{

class WritableMeshData
{
public:
    // Sizes the vertex streams for `vertexCount` vertices of `layout`; the bytes start zeroed.
    void SetVertexBufferParams(int vertexCount, std::span<const VertexAttributeDescriptor> layout);
    void SetIndexBufferParams(int indexCount, IndexFormat format);
    void SetSubMeshCount(int count) { _subMeshes.resize(static_cast<size_t>(count < 0 ? 0 : count)); }
    void SetSubMesh(int index, const SubMeshDescriptor& descriptor);

    int VertexCount() const { return _vertexCount; }
    int IndexCount() const { return _indexCount; }
    IndexFormat GetIndexFormat() const { return _indexFormat; }
    const std::vector<VertexAttributeDescriptor>& GetAttributes() const { return _attributes; }
    int VertexBufferStride(int stream) const;
    // Offset of `attribute` inside its stream's vertex, or -1 when absent.
    int AttributeOffset(VertexAttribute attribute) const;
    std::byte* GetVertexData(int stream = 0);
    std::byte* GetIndexData() { return _indices.data(); }

    // Replaces the mesh's streams, indices and sub-meshes (its name stays). Refuses, with `error`, a
    // layout the mesh cannot hold (two entries of one attribute, unsupported formats) or indices outside
    // the vertices; the mesh is then unchanged. Bounds are left to the caller.
    bool ApplyToMesh(Mesh& mesh, std::string* error = nullptr) const;
    // Frees the bytes.
    void Clear();

private:
    int _vertexCount = 0;
    std::vector<VertexAttributeDescriptor> _attributes;
    std::vector<int> _strides;
    std::vector<int> _offsets; // per attribute, inside its stream
    std::vector<std::vector<std::byte>> _streams;
    int _indexCount = 0;
    IndexFormat _indexFormat = IndexFormat::UInt16;
    std::vector<std::byte> _indices;
    std::vector<SubMeshDescriptor> _subMeshes;
};

} // namespace Engine
