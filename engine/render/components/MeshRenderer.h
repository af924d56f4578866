#pragma once
// Draws the mesh of the MeshFilter on its object with its materials: material i draws sub-mesh i;
// extra materials draw the last sub-mesh again (how outline and overlay materials are stacked).
// Main thread only.

#include "engine/core/Ref.h"
#include "engine/render/components/Renderer.h"

namespace Engine
{

class MeshFilter;

class MeshRenderer : public Renderer
{
public:
    RendererKind Kind() const override { return RendererKind::Mesh; }
    Bounds GetBounds() const override;
    Bounds GetLocalBounds() const override;
    bool PrepareDraw(const Camera& camera, RendererDrawData& out) override;

private:
    // The mesh of the object's MeshFilter, or null. The renderer culls and draws every frame, so it keeps
    // the filter it found and looks again only once that filter is gone or going (or none was found).
    Mesh* FilterMesh() const;

    mutable Ref<MeshFilter> _filter;
};

} // namespace Engine
