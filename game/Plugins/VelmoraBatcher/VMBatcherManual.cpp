// Single-mesh merges of VMBatcher: given meshes into one mesh, at once, outside the frame loop.

#include "Plugins/VelmoraBatcher/BatcherUtils.h"
#include "Plugins/VelmoraBatcher/Jobs/CalculateMeshBoundsJob.h"
#include "Plugins/VelmoraBatcher/Jobs/RawMeshBatchingJob.h"
#include "Plugins/VelmoraBatcher/VMBatcher.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/assets/Mesh.h"
#include "engine/render/assets/MeshDataSnapshot.h"
#include "engine/render/assets/WritableMeshData.h"

#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

namespace Velmora::Batcher
{

// Half-float positions are written only by the job that is picked when both flags are set, so
// `compressAllAttributes` alone has no job to match it.
void VMBatcher::SingleBatchConfig::Validate() const
{
    if (compressAllAttributes && !batchSimplifiedMesh)
        throw std::invalid_argument("Compressing Vertex Position attribute without simplified mesh is not supported");
}

// Takes every mesh in the list. Both overloads with a parent transform only reduce it to its
// world-to-local matrix and pass the work on.
void VMBatcher::CreateSingleMeshBatch(std::span<const std::shared_ptr<Engine::Mesh>> meshes,
                                      std::span<const Engine::Matrix4x4> transforms,
                                      const Engine::Transform& parentTransform, Engine::Mesh& resultMesh,
                                      SingleBatchConfig config)
{
    CreateSingleMeshBatch(meshes, transforms, parentTransform.WorldToLocalMatrix(), static_cast<int>(meshes.size()),
                          resultMesh, config);
}

void VMBatcher::CreateSingleMeshBatch(std::span<const std::shared_ptr<Engine::Mesh>> meshes,
                                      std::span<const Engine::Matrix4x4> transforms,
                                      const Engine::Transform& parentTransform, int batchSize, Engine::Mesh& resultMesh,
                                      SingleBatchConfig config)
{
    CreateSingleMeshBatch(meshes, transforms, parentTransform.WorldToLocalMatrix(), batchSize, resultMesh, config);
}

// Snapshots the sources, describes each as one row, sizes a single output buffer, runs the merge
// job row by row and applies the result. `resultMesh` is not touched until the apply step, so
// every earlier return or throw leaves it as it was.
void VMBatcher::CreateSingleMeshBatch(std::span<const std::shared_ptr<Engine::Mesh>> meshes,
                                      std::span<const Engine::Matrix4x4> transforms,
                                      const Engine::Matrix4x4& worldToParent, int batchSize, Engine::Mesh& resultMesh,
                                      SingleBatchConfig config)
{
    if (!BatcherUtils::IsMainThread())
        throw std::invalid_argument("CreateSingleMeshBatch was called from non-main thread.");
    config.Validate();
    // Clamps the request to what exists: with 4 meshes, a batch size of 10 gives 4 and one of -3
    // gives 0. Surplus matrices are ignored, but too few are refused below.
    const size_t count = std::min(meshes.size(), static_cast<size_t>(batchSize < 0 ? 0 : batchSize));
    if (transforms.size() < count)
        throw std::invalid_argument("CreateSingleMeshBatch needs one matrix per merged mesh");

    // Borrows the batcher's scratch list and record, creating the batcher if there is none. Both
    // are shared between calls, so two merges cannot overlap.
    VMBatcher& self = Instance();
    self._temporaryManualAttributesList.clear();
    BatchData& record = self._temporaryManualBatch;
    record = {};

    // All sources are checked before any is merged. One invalid or empty mesh ends the whole call
    // without a log entry, so the caller never gets a partial merge.
    std::vector<Engine::MeshDataSnapshot> snapshots(count);
    for (size_t i = 0; i < count; ++i)
    {
        snapshots[i] = Engine::MeshDataSnapshot::FromMesh(meshes[i].get());
        if (!snapshots[i].IsValid() || snapshots[i].VertexCount() < 1)
            return;
    }

    // Every sub-mesh's indices with its base vertex applied, 32-bit, so later sub-meshes land right.
    std::vector<std::vector<uint32_t>> indices(count);
    std::vector<BatchElementData> rows(count);
    for (size_t i = 0; i < count; ++i)
    {
        const Engine::MeshDataSnapshot& m = snapshots[i];
        VertexAttributeFlags flags = VertexAttributeFlags::Nothing;
        int size = 0;
        BatcherJobUtils::CreateAttributes(m, false, flags, size, false);
        Engine::Bounds box;
        bool first = true;
        for (int s = 0; s < m.SubMeshCount(); ++s)
        {
            const Engine::SubMeshDescriptor& sub = m.GetSubMesh(s);
            Engine::Bounds subBounds = sub.SubBounds;
            // A lone sub-mesh with zero-sized bounds borrows the whole mesh's bounds, which
            // describe the same geometry. With several sub-meshes they would be too large for one
            // part, so the sub-mesh box is used as it is.
            if (subBounds.extents == Engine::Vector3(0.0f) && m.SubMeshCount() == 1)
                subBounds = meshes[i]->GetBounds();
            // The first box is copied, not merged into the default one, so the default box cannot
            // widen the result.
            if (first)
                box = subBounds;
            else
                box.Encapsulate(subBounds);
            first = false;
            const bool narrow = m.GetIndexFormat() == Engine::IndexFormat::UInt16;
            // `IndexStart` and `k` count indices, not bytes, hence the factor of 2 or 4 when
            // reading the raw buffer.
            for (int k = sub.IndexStart; k < sub.IndexStart + sub.IndexCount; ++k)
            {
                uint32_t v = 0;
                if (narrow)
                {
                    uint16_t n16;
                    // Copied bytewise because the buffer is plain bytes, which avoids alignment
                    // and aliasing trouble.
                    std::memcpy(&n16, m.GetIndexData().data() + static_cast<size_t>(k) * 2, 2);
                    v = n16;
                }
                else
                    std::memcpy(&v, m.GetIndexData().data() + static_cast<size_t>(k) * 4, 4);
                // With a base vertex of 100, a stored index of 7 becomes 107.
                indices[i].push_back(v + static_cast<uint32_t>(sub.BaseVertex));
            }
        }
        BatchElementData& row = rows[i];
        const std::array<Engine::Vector3, 2> corners = BatcherJobUtils::ToNativeMatrix(box);
        row.MeshData.boundsMin = corners[0];
        row.MeshData.boundsMax = corners[1];
        row.MeshData.vertexCount = m.VertexCount();
        row.MeshData.indicesCount = static_cast<int>(indices[i].size());
        row.MeshData.attributesSize = size;
        row.MeshData.skinnedMainAttributesSize = BatcherJobUtils::CalculateSkinnedMainAttributes(m, flags);
        // Points into the snapshot, so `snapshots` has to live until the merge and bounds jobs are
        // done.
        row.MeshData.verticesData = m.GetVertexData(0).data();
        // Points at the widened indices, not at the mesh's own buffer, which is why the format
        // below is 32-bit whatever the source used. `indices[i]` must not grow after this.
        row.MeshData.trianglesData = reinterpret_cast<const std::byte*>(indices[i].data());
        row.MeshData.indexFormat = Engine::IndexFormat::UInt32;
        row.MeshData.availableAttributes = flags;
        row.transform = BatcherJobUtils::FastFromMatrixToFloat4X4(transforms[i]);
        // The start is read before the totals grow below. Meshes of 100 and 50 vertices start at 0
        // and 100, and the record ends at 150.
        row.verticesStart = record.verticesCount;
        row.indicesStart = record.indicesCount;
        row.batchState = BatchState::CannotBeBatched;
        // Collects the union over all sources, so an attribute that only one mesh has still gets a
        // place in the merged layout.
        record.availableAttributes |= flags;
        record.verticesCount += m.VertexCount();
        record.indicesCount += row.MeshData.indicesCount;
        record.stripNonBaseAttributes = config.batchOnlyBaseAttributes;
    }
    // By vertices, as the frame loop chooses: indices name vertices.
    record.indicesFormat = record.verticesCount > 65534 ? Engine::IndexFormat::UInt32 : Engine::IndexFormat::UInt16;

    std::vector<Engine::VertexAttributeDescriptor>& layout = self._temporaryManualAttributesList;
    BatcherUtils::CreateAttributes(layout,
                                   config.batchOnlyBaseAttributes
                                       ? VertexAttributeFlags::Position | VertexAttributeFlags::Normal
                                       : record.availableAttributes,
                                   config.batchSimplifiedMesh);
    if (config.compressAllAttributes)
        for (Engine::VertexAttributeDescriptor& d : layout)
        {
            // Three half floats take 6 bytes; the fourth component makes it 8, a multiple of four.
            // Texture coordinates keep their dimension and only change format. This has to happen
            // before the layout is used to size the buffer and the stride.
            if (d.Attribute == Engine::VertexAttribute::Position)
            {
                d.Format = Engine::VertexAttributeFormat::Float16;
                d.Dimension = 4;
            }
            else if (std::string(Engine::VertexAttributeName(d.Attribute)).find("TexCoord") != std::string::npos)
                d.Format = Engine::VertexAttributeFormat::Float16;
        }

    Engine::WritableMeshData data;
    data.SetIndexBufferParams(record.indicesCount, record.indicesFormat);
    data.SetVertexBufferParams(record.verticesCount, layout);
    Engine::SubMeshDescriptor sub;
    sub.IndexCount = record.indicesCount;
    sub.VertexCount = record.verticesCount;
    data.SetSubMesh(0, sub);
    record.parentTransform = worldToParent;
    record.attributeByteSize = BatcherJobUtils::CalculateAttributesSize(layout);
    // Valid only once the buffers have been sized above. The jobs write through these pointers
    // straight into `data`.
    record.trianglesArray = data.GetIndexData();
    record.verticesArray = data.GetVertexData(0);
    // Asks the final layout, not the sources: a merge of base attributes only may have sources
    // with tangents while its layout was requested without them.
    record.useTangents = data.AttributeOffset(Engine::VertexAttribute::Tangent) >= 0;

    const std::span<const BatchData> batches(&record, 1);
    const int n = static_cast<int>(count);
    // There is a single batch record, so every row refers to slot 0.
    for (BatchElementData& row : rows)
        row.batchIndex = 0;
    // The merge writes disjoint ranges per mesh; these merges are small and made at load, so they run here.
    if (config.batchSimplifiedMesh && config.compressAllAttributes)
    {
        // The job has to follow the same two flags that shaped the layout, or the bytes it writes
        // would not match the vertex stride.
        const RawFullCompressedMeshBatchingJob job{batches, rows};
        for (int i = 0; i < n; ++i)
            job.Execute(i);
    }
    else if (config.batchSimplifiedMesh)
    {
        const RawCompressedMeshBatchingJob job{batches, rows};
        for (int i = 0; i < n; ++i)
            job.Execute(i);
    }
    else
    {
        const RawMeshBatchingJob job{batches, rows};
        for (int i = 0; i < n; ++i)
            job.Execute(i);
    }
    // The span is writable because the job leaves its result in the record's `boundsMin` and
    // `boundsMax`, which are read at the end.
    CalculateMeshBoundsJob bounds{rows, std::span<BatchData>(&record, 1)};
    bounds.Compressed = config.batchSimplifiedMesh;
    bounds.Run();

    std::string error;
    // The first change to `resultMesh`. If it is refused, the error is logged and the bounds are
    // not replaced.
    if (!data.ApplyToMesh(resultMesh, &error))
    {
        Engine::Log::Error("[VelmoraBatcher] single merge into '{}' failed: {}", resultMesh.GetName(), error);
        return;
    }
    resultMesh.SetBounds(BatcherJobUtils::FromNativeMatrix({record.boundsMin, record.boundsMax}));
}

} // namespace Velmora::Batcher
