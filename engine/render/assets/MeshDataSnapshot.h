#pragma once
// A read-only copy of a mesh's data in interleaved form, for jobs that read meshes without touching
// them: stream 0 holds position (3 floats), normal (3), tangent (4), colour (4 x UNorm8) and texture
// coordinates 0..7 (floats, each channel's own dimension), in that order and only those present;
// stream 1 holds the skin data (4 float weights, 4 UInt32 bone indices). Indices are stored in the
// mesh's index format. The bytes stay at the same addresses until the snapshot is destroyed (moving
// it keeps them). Made on the main thread; read from any thread.

#include "engine/render/assets/Mesh.h"
#include "engine/render/assets/VertexAttributeDescriptor.h"

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace Engine
{

class MeshDataSnapshot
{
public:
    MeshDataSnapshot() = default;
    // Null or unreadable meshes give an empty snapshot.
    static MeshDataSnapshot FromMesh(const Mesh* mesh);

    bool IsValid() const { return _valid; }
    int VertexCount() const { return _vertexCount; }
    int VertexBufferCount() const { return static_cast<int>(_streams.size()); }
    int VertexBufferStride(int stream) const;
    std::span<const std::byte> GetVertexData(int stream = 0) const;
    const std::vector<VertexAttributeDescriptor>& GetAttributes() const { return _attributes; }
    bool HasVertexAttribute(VertexAttribute attribute) const;
    std::optional<VertexAttributeDescriptor> GetVertexAttribute(VertexAttribute attribute) const;

    IndexFormat GetIndexFormat() const { return _indexFormat; }
    int IndexCount() const;
    std::span<const std::byte> GetIndexData() const { return _indices; }
    int SubMeshCount() const { return static_cast<int>(_subMeshes.size()); }
    const SubMeshDescriptor& GetSubMesh(int index) const { return _subMeshes[static_cast<size_t>(index)]; }

private:
    bool _valid = false;
    int _vertexCount = 0;
    std::vector<VertexAttributeDescriptor> _attributes;
    std::vector<int> _strides;
    std::vector<std::vector<std::byte>> _streams;
    IndexFormat _indexFormat = IndexFormat::UInt16;
    std::vector<std::byte> _indices;
    std::vector<SubMeshDescriptor> _subMeshes;
};

} // namespace Engine
