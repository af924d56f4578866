// The mesh side of OutlineRenderer: one merged mesh of the outlined renderers in the object's own
// space, with smooth normals in texture channel 0 for the fill to grow along.

#include "Plugins/Rimtrace/Scripts/Jobs/GroupVerticesJob.h"
#include "Plugins/Rimtrace/Scripts/OutlineRenderer.h"
#include "Plugins/VelmoraBatcher/VMBatcher.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/jobs/JobSystem.h"
#include "engine/render/assets/Mesh.h"
#include "engine/render/components/MeshFilter.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/runtime/Runtime.h"

#include <algorithm>

using Velmora::Batcher::VMBatcher;

// Fills two parallel lists: entry i of _originalTransforms places entry i of _originalMeshes. A
// null renderer or a missing MeshFilter ends it with false and leaves the entries gathered so far,
// while an unsupported kind or a filter without a mesh is passed over. True can therefore come
// with empty lists, which PrepareOutlineMesh and PrepareMeshForReuse check for.
bool OutlineRenderer::TryToPopulateMeshes()
{
    _originalMeshes.clear();
    _originalTransforms.clear();
    if (renderersToOutline.empty())
        return false;
    for (const Engine::Ref<Engine::Renderer>& ref : renderersToOutline)
    {
        Engine::Renderer* renderer = ref.Get();
        if (renderer == nullptr)
        {
            LogError("Renderer not found or not supported. Initialization failed.");
            return false;
        }
        if (renderer->Kind() != Engine::RendererKind::Mesh)
        {
            Engine::Log::Error("[Rimtrace] At this time only MeshRenderer is supported. ({})",
                               renderer->GetGameObject().GetName());
            continue;
        }
        auto* filter = renderer->GetComponent<Engine::MeshFilter>();
        if (filter == nullptr)
        {
            LogError("MeshFilter not found. Initialization failed.");
            return false;
        }
        std::shared_ptr<Engine::Mesh> mesh = filter->SharedMesh();
        if (!mesh)
            continue;
        _originalMeshes.push_back(mesh);
        _originalTransforms.push_back(renderer->GetTransform().LocalToWorldMatrix());
    }
    return true;
}

std::shared_ptr<Engine::Mesh> OutlineRenderer::MergeSubMeshes(const std::shared_ptr<Engine::Mesh>& mesh)
{
    // With one submesh the caller gets the very same mesh back, not a copy, so the result must be
    // treated as read-only.
    if (mesh->SubMeshCount() == 1)
        return mesh;
    auto merged = std::make_shared<Engine::Mesh>(mesh->GetName());
    merged->CopyFrom(*mesh);
    std::vector<int> all;
    for (int s = 0; s < mesh->SubMeshCount(); ++s)
    {
        std::vector<int> tri = mesh->GetTriangles(s);
        const int base = mesh->GetSubMesh(s).BaseVertex;
        // Indices count from their submesh's BaseVertex, but in the joined list they must count
        // from the start of the vertex buffer. With BaseVertex 100, index 3 becomes 103.
        for (int& i : tri)
            i += base;
        all.insert(all.end(), tri.begin(), tri.end());
    }
    merged->SetSubMeshCount(mesh->SubMeshCount() == 0 ? 0 : 1);
    if (mesh->SubMeshCount() == 0)
    {
        merged->Clear();
        return merged;
    }
    merged->SetTriangles(all, 0);
    return merged;
}

void OutlineRenderer::PrepareOutlineMesh()
{
    if (_originalMeshes.empty())
    {
        LogError("Meshes not found. Initialization failed.");
        return;
    }
    _mergedMeshes.clear();
    for (const auto& mesh : _originalMeshes)
        _mergedMeshes.push_back(MergeSubMeshes(mesh));
    const size_t withTangents = static_cast<size_t>(std::count_if(
        _mergedMeshes.begin(), _mergedMeshes.end(), [](const auto& m) { return !m->GetTangents().empty(); }));
    // Tangents are all or none: of three meshes, a count of 0 or 3 goes on, while 1 or 2 stops
    // here and leaves _processedMesh as it was.
    if (withTangents != 0 && withTangents != _mergedMeshes.size())
    {
        LogError("Some meshes have tangents and some don't. This is not supported. Initialization failed.");
        return;
    }
    _processedMesh = std::make_shared<Engine::Mesh>(GetGameObject().GetName() + " - Outline");
    VMBatcher::SingleBatchConfig config;
    config.ignoreTangents = withTangents == 0;
    config.batchOnlyBaseAttributes = true;
    VMBatcher::CreateSingleMeshBatch(_mergedMeshes, _originalTransforms, GetTransform(),
                                     static_cast<int>(_mergedMeshes.size()), *_processedMesh, config);
}

void OutlineRenderer::InitializeOutlineMesh()
{
    // Needs _processedMesh to be set already. The normals are computed and stored before the
    // upload, which can take away the CPU copy of the vertex data.
    std::vector<Engine::Vector3> normals = CreateOutlineNormals(*_processedMesh);
    _processedMesh->SetUVs(0, normals);
    _processedMesh->UploadMeshData(markMeshNonReadableAfterProcessing);
}

std::vector<Engine::Vector3> OutlineRenderer::CreateOutlineNormals(const Engine::Mesh& mesh)
{
    const std::vector<Engine::Vector3>& positions = mesh.GetVertices();
    std::vector<Engine::Vector3> normals = mesh.GetNormals();
    // A mesh without normals gets zero vectors, so every vertex index is valid in this array too.
    normals.resize(positions.size(), Engine::Vector3(0.0f));
    std::vector<Engine::Vector3> output(positions.size(), Engine::Vector3(0.0f));
    std::vector<Engine::Vector3> filtered;
    filtered.reserve(positions.size());
    std::unordered_map<Engine::Vector3, std::vector<int>, Velmora::Rimtrace::ExactPositionHash> groups;
    groups.reserve(positions.size());
    Velmora::Rimtrace::GroupVerticesJob{positions, &filtered, &groups}.Run();
    // Each index stands for one distinct position, and the vertices sharing it form one group. A
    // vertex belongs to a single group, so parallel calls write different elements of output.
    const Velmora::Rimtrace::GenerateSmoothNormalsJob smooth{normals, output, filtered, &groups};
    // With 1000 distinct positions a batch holds 250; with 3 the quarter rounds down to 0 and is
    // raised to 1. The wait at the end is needed because the jobs work on this method's local
    // containers.
    const int distinct = static_cast<int>(filtered.size());
    // A quarter of the positions per batch, at least one.
    GetRuntime()
        .Jobs()
        .ScheduleParallelFor(distinct, std::max(1, distinct / 4), [smooth](int index) { smooth.Execute(index); })
        .Complete();
    return output;
}

void OutlineRenderer::PrepareMeshForReuse()
{
    if (!TryToPopulateMeshes() || _originalMeshes.empty())
        return;
    std::vector<Engine::Vector3> normals = CreateOutlineNormals(*_originalMeshes.front());
    // Writes into the source mesh itself, so whatever else shares that mesh gets its channel 4
    // changed as well.
    _originalMeshes.front()->SetUVs(4, normals);
}

void OutlineRenderer::LoadBakedMesh()
{
    // Shares the baked mesh without copying, so running InitializeOutlineMesh after this would
    // write into the baked mesh.
    _processedMesh = _bakedMesh;
}
