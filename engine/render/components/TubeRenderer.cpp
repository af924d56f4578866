/*
 * Holds a tube's points, radius and sides and turns them into a mesh late. Setters and loading
 * only raise a changed flag; the next bounds query or draw builds the mesh if automatic rebuilding
 * is on. With it off, the mesh stays as last built until the owner calls Rebuild or Redraw, which
 * also lower the flag.
 */
#include "engine/render/components/TubeRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/assets/Mesh.h"
#include "engine/render/components/Camera.h"
#include "engine/render/components/TubeMesh.h"

#include <algorithm>

namespace Engine
{

BIRDTOWN_REGISTER_COMPONENT(TubeRenderer)

TubeRenderer::TubeRenderer() : _mesh(std::make_shared<Mesh>("Tube")) {}

TubeRenderer::~TubeRenderer() = default;

void TubeRenderer::Serialize(Archive& archive)
{
    Renderer::Serialize(archive);
    archive.Field("points", _points);
    archive.Field("radius", _radius);
    archive.Field("sides", _sides);
    archive.Field("autoRebuild", _autoRebuild);
    // Loaded values bypass the check in SetSides, so the minimum is enforced here: a stored 2
    // becomes 3.
    _sides = std::max(3, _sides);
    _changed = true;
}

void TubeRenderer::SetPoints(std::span<const Vector3> points)
{
    _points.assign(points.begin(), points.end());
    _changed = true;
}

void TubeRenderer::SetRadius(float radius)
{
    _radius = radius;
    _changed = true;
}

void TubeRenderer::SetSides(int sides)
{
    if (sides < 3)
    {
        Log::Error("[TubeRenderer] a tube needs at least 3 sides, not {}; it keeps {}", sides, _sides);
        return;
    }
    _sides = sides;
    _changed = true;
}

void TubeRenderer::MarkDynamic()
{
    _mesh->MarkDynamic();
}

void TubeRenderer::Rebuild()
{
    TubeMesh::Build(*_mesh, _points, _radius, _sides);
    _changed = false;
}

void TubeRenderer::Redraw()
{
    TubeMesh::Redraw(*_mesh, _points, _radius, _sides);
    _changed = false;
}

// Const because the bounds getters need it; the flag is mutable and the mesh is reached through
// its pointer.
void TubeRenderer::BuildIfChanged() const
{
    if (_autoRebuild && _changed)
    {
        TubeMesh::Build(*_mesh, _points, _radius, _sides);
        _changed = false;
    }
}

Bounds TubeRenderer::GetLocalBounds() const
{
    BuildIfChanged();
    return _mesh->GetBounds();
}

Bounds TubeRenderer::GetBounds() const
{
    return WorldBounds(GetLocalBounds(), GetTransform());
}

bool TubeRenderer::PrepareDraw(const Camera&, RendererDrawData& out)
{
    BuildIfChanged();
    // Build empties the mesh for fewer than two points or a radius not above 0, and there is
    // nothing to draw then.
    if (_mesh->VertexCount() == 0)
        return false;
    if (SharedMaterials().empty())
        SetSharedMaterial(DefaultMaterial("Lit"));
    out.DrawMesh = _mesh.get();
    out.LocalToWorld = GetTransform().LocalToWorldMatrix();
    return true;
}

} // namespace Engine
