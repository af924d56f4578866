#include "Plugins/Flexmesh/Core/FlexmeshRendering.h"

#include "Plugins/Flexmesh/FlexmeshRenderer.h"
#include "engine/core/GameObject.h"
#include "engine/render/assets/Mesh.h"

#include <algorithm>

namespace VLM::Flexmesh
{

FlexmeshRendering::FlexmeshRendering() : _store(std::make_shared<Engine::Mesh>("Flexmesh Store"))
{
    _store->SetIndexFormat(Engine::IndexFormat::UInt32);
}

FlexmeshRendering::~FlexmeshRendering() = default;

void FlexmeshRendering::Rebuild(const StaticList<FlexmeshRenderer>& renderers)
{
    _ranges.clear();
    _draws.clear();
    bool anyUv4 = false;
    bool anyColors = false;
    int total = 0;
    for (FlexmeshRenderer* renderer : renderers)
    {
        const Engine::Mesh& mesh = *renderer->SourceMesh();
        _ranges.push_back({total, mesh.VertexCount(), -1});
        total += mesh.VertexCount();
        anyUv4 = anyUv4 || mesh.HasVertexAttribute(Engine::VertexAttribute::TexCoord4);
        anyColors = anyColors || mesh.HasVertexAttribute(Engine::VertexAttribute::Color);
        int layer = renderer->GetGameObject().GetLayer();
        bool known =
            std::any_of(_draws.begin(), _draws.end(),
                        [&](const MaterialDraw& d) { return d.Material == renderer->Material() && d.Layer == layer; });
        if (!known)
            _draws.push_back({renderer->Material(), layer, static_cast<int>(_draws.size())});
    }

    std::vector<Engine::Vector3> positions;
    std::vector<Engine::Vector3> normals;
    std::vector<Engine::Color> colors;
    std::vector<Engine::Vector4> uv0;
    std::vector<Engine::Vector4> uv4;
    positions.reserve(static_cast<size_t>(total));
    normals.reserve(static_cast<size_t>(total));
    uv0.reserve(static_cast<size_t>(total));
    for (FlexmeshRenderer* renderer : renderers)
    {
        const Engine::Mesh& mesh = *renderer->SourceMesh();
        const size_t n = static_cast<size_t>(mesh.VertexCount());
        positions.insert(positions.end(), mesh.GetVertices().begin(), mesh.GetVertices().end());
        if (mesh.GetNormals().size() == n)
            normals.insert(normals.end(), mesh.GetNormals().begin(), mesh.GetNormals().end());
        else
            normals.insert(normals.end(), n, Engine::Vector3(0.0f, 0.0f, -1.0f));
        const auto& sourceUv0 = mesh.GetUVs4(0);
        if (sourceUv0.size() == n)
            uv0.insert(uv0.end(), sourceUv0.begin(), sourceUv0.end());
        else
            uv0.insert(uv0.end(), n, Engine::Vector4(0.0f));
        if (anyColors)
        {
            if (mesh.GetColors().size() == n)
                colors.insert(colors.end(), mesh.GetColors().begin(), mesh.GetColors().end());
            else
                colors.insert(colors.end(), n, Engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
        }
        if (anyUv4)
        {
            const auto& sourceUv4 = mesh.GetUVs4(4);
            if (sourceUv4.size() == n)
                uv4.insert(uv4.end(), sourceUv4.begin(), sourceUv4.end());
            else
                uv4.insert(uv4.end(), n, Engine::Vector4(0.0f));
        }
    }

    // Indices: the material sub-meshes first, then one per renderer; all rebased onto the store.
    std::vector<uint32_t> indices;
    std::vector<Engine::SubMeshDescriptor> subMeshes(_draws.size() + _ranges.size());
    std::vector<std::vector<int>> triangles;
    triangles.reserve(_ranges.size());
    for (FlexmeshRenderer* renderer : renderers)
    {
        const Engine::Mesh& mesh = *renderer->SourceMesh();
        // A mesh of several sub-meshes is drawn with its first, under the renderer's one material.
        triangles.push_back(mesh.SubMeshCount() > 0 ? mesh.GetTriangles(0) : std::vector<int>());
    }
    auto append = [&](Engine::SubMeshDescriptor& d, const std::vector<int>& source, const RendererRange& range)
    {
        for (int index : source)
            indices.push_back(static_cast<uint32_t>(index + range.VertexStart));
        d.IndexCount += static_cast<int>(source.size());
        int first = d.VertexCount == 0 ? range.VertexStart : std::min(d.FirstVertex, range.VertexStart);
        int end = std::max(d.FirstVertex + d.VertexCount, range.VertexStart + range.VertexCount);
        d.FirstVertex = first;
        d.VertexCount = end - first;
    };
    for (size_t m = 0; m < _draws.size(); ++m)
    {
        Engine::SubMeshDescriptor& d = subMeshes[m];
        d.IndexStart = static_cast<int>(indices.size());
        int slot = 0;
        for (FlexmeshRenderer* renderer : renderers)
        {
            int layer = renderer->GetGameObject().GetLayer();
            if (renderer->Material() == _draws[m].Material && layer == _draws[m].Layer)
                append(d, triangles[static_cast<size_t>(slot)], _ranges[static_cast<size_t>(slot)]);
            ++slot;
        }
    }
    for (size_t r = 0; r < _ranges.size(); ++r)
    {
        Engine::SubMeshDescriptor& d = subMeshes[_draws.size() + r];
        d.IndexStart = static_cast<int>(indices.size());
        append(d, triangles[r], _ranges[r]);
        _ranges[r].SubMesh = static_cast<int>(_draws.size() + r);
    }

    _store->Clear(false);
    _store->SetIndexFormat(Engine::IndexFormat::UInt32);
    _store->SetVertices(std::move(positions));
    _store->SetNormals(std::move(normals));
    _store->SetUVs(0, std::move(uv0), 2);
    if (anyColors)
        _store->SetColors(std::move(colors));
    if (anyUv4)
        _store->SetUVs(4, std::move(uv4), 4);
    _store->SetIndexData(std::move(indices), std::move(subMeshes));
    // Skinned vertices go anywhere in the town: the store is never culled by its own bounds.
    _store->SetBounds(Engine::Bounds::FromCenterSize(Engine::Vector3(0.0f), Engine::Vector3(2.0e6f)));
    _store->UploadMeshData(false);
}

} // namespace VLM::Flexmesh
