#pragma once
// The shared vertex and index store of every GPU-skinned renderer and its batched draw. Each registered
// renderer owns a vertex range of the store, which one dispatch of the skinning program fills with
// world-space positions and normals every frame, from a rest store laid out the same way; colours and texture channels
// are copied from the source meshes when the renderer set changes, which is also the only time the store is rebuilt.
// The index buffer holds one sub-mesh per (material, layer) with the triangles of all its renderers, drawn in one call,
// and one sub-mesh per renderer with its own triangles (outlines). Owned by Flexmesh; main thread only.

#include "GeneralTools/StaticList/StaticList.h"
#include "Plugins/Flexmesh/FlexmeshRenderer.h"

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/InstancedDrawGroup.h"

namespace Engine
{
class GraphicsBuffer;
class Material;
class Mesh;
class RenderWorld;
} // namespace Engine

namespace VLM::Flexmesh
{

class FlexmeshRendering
{
public:
    struct MaterialDraw
    {
        std::shared_ptr<Engine::Material> Material;
        int Layer = 0;
        // People cast shadows as their skinned renderers would.
        bool CastShadows = false;
        int SubMesh = 0;
        Engine::DrawGroupMaterialId MaterialId = 0;
    };
    struct RendererRange
    {
        int VertexStart = 0;
        int VertexCount = 0;
        int SubMesh = -1;
    };

    // Byte addresses of the per-instance matrices in the instance buffer: a zero matrix at 0, then the
    // identity object-to-world and world-to-object matrices of every instance (the vertices are world space).
    static constexpr uint32_t ObjectToWorldAddress = 96;
    static constexpr uint32_t WorldToObjectAddress = 96 + 256 * 48;
    static constexpr int InstanceBufferWords = 6176;

    // Without a world nothing is drawn (the store is still laid out).
    explicit FlexmeshRendering(Engine::RenderWorld* world);
    ~FlexmeshRendering();
    FlexmeshRendering(const FlexmeshRendering&) = delete;
    FlexmeshRendering& operator=(const FlexmeshRendering&) = delete;

    // Lays the store out for the listed renderers (slot order) and uploads it.
    void Rebuild(const StaticList<FlexmeshRenderer>& renderers);

    // The group's bounds around the listed renderers' root bones this frame (shadow maps reach them).
    void UpdateBounds(const StaticList<FlexmeshRenderer>& renderers);

    const std::shared_ptr<Engine::Mesh>& Store() const { return _store; }
    // Per renderer slot, as the last rebuild laid them out.
    const std::vector<RendererRange>& Ranges() const { return _ranges; }
    const std::vector<MaterialDraw>& Draws() const { return _draws; }
    int RenderersCount() const { return static_cast<int>(_ranges.size()); }
    Engine::InstancedDrawGroup* DrawGroup() const { return _group.get(); }
    // The skinning program's inputs for the whole store (null while it is empty): the rest positions and
    // normals (3 floats a vertex), the outline directions (4, when any source has them) and per vertex
    // four bone store slots with their weights.
    const std::shared_ptr<Engine::GraphicsBuffer>& RestPositions() const { return _restPositions; }
    const std::shared_ptr<Engine::GraphicsBuffer>& RestNormals() const { return _restNormals; }
    const std::shared_ptr<Engine::GraphicsBuffer>& RestDirections() const { return _restDirections; }
    const std::shared_ptr<Engine::GraphicsBuffer>& SkinWeights() const { return _skinWeights; }
    int VertexCount() const { return _vertexCount; }

private:
    // One command per (material, layer, shadow casting) of the store, one range per layer and casting;
    // filled at once.
    Engine::JobHandle OnPerformCulling(const Engine::DrawGroupCullingContext& context,
                                       Engine::DrawGroupCullingOutput& output);
    Engine::DrawGroupMaterialId AddMaterial(const std::shared_ptr<Engine::Material>& material);

    std::unique_ptr<Engine::InstancedDrawGroup> _group;
    std::shared_ptr<Engine::GraphicsBuffer> _instanceData;
    Engine::DrawGroupBatchId _batchId = 0;
    Engine::DrawGroupMeshId _storeId = 0;
    struct RegisteredMaterial
    {
        std::shared_ptr<Engine::Material> Material;
        Engine::DrawGroupMaterialId Id = 0;
    };
    std::vector<RegisteredMaterial> _registeredMaterials;
    std::shared_ptr<Engine::GraphicsBuffer> _restPositions;
    std::shared_ptr<Engine::GraphicsBuffer> _restNormals;
    std::shared_ptr<Engine::GraphicsBuffer> _restDirections;
    std::shared_ptr<Engine::GraphicsBuffer> _skinWeights;
    int _vertexCount = 0;
    std::shared_ptr<Engine::Mesh> _store;
    std::vector<RendererRange> _ranges;
    std::vector<MaterialDraw> _draws;
};

} // namespace VLM::Flexmesh
