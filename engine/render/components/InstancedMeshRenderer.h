#pragma once
// Draws one mesh many times, once per world matrix its owner hands it, in instanced draws (the
// camera's passes and the shadow map alike): chains of links, rows of repeated parts. The owner sets
// the mesh and the matrices from code, as often as they change; culling tests the box around every
// instance. Materials and shadow settings are the Renderer's. Main thread only.

#include "engine/render/components/Renderer.h"

#include <memory>
#include <span>
#include <vector>

namespace Engine
{

class InstancedMeshRenderer : public Renderer
{
public:
    InstancedMeshRenderer();
    ~InstancedMeshRenderer() override;

    RendererKind Kind() const override { return RendererKind::InstancedMesh; }
    Bounds GetBounds() const override;
    Bounds GetLocalBounds() const override;
    bool PrepareDraw(const Camera& camera, RendererDrawData& out) override;

    const std::shared_ptr<Mesh>& SharedMesh() const { return _mesh; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh);
    // Local-to-world matrices, one per instance; none draws nothing. The bounds are worked out from
    // the mesh's box at every matrix, unless the caller already knows a box that holds them all.
    void SetInstances(std::span<const Matrix4x4> matrices);
    void SetInstances(std::span<const Matrix4x4> matrices, const Bounds& worldBounds);
    std::span<const Matrix4x4> Instances() const { return _matrices; }

private:
    std::shared_ptr<Mesh> _mesh;
    std::vector<Matrix4x4> _matrices;
    Bounds _worldBounds;
};

} // namespace Engine
