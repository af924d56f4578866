/*
 * Finds the mesh through the object's MeshFilter for both culling and drawing. FilterMesh is the
 * common path: bounds and PrepareDraw go through it, so a mesh swapped on the filter shows up at
 * the next call.
 */
#include "engine/render/components/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/assets/Mesh.h"
#include "engine/render/components/MeshFilter.h"

namespace Engine
{

BIRDTOWN_REGISTER_COMPONENT(MeshRenderer)

Mesh* MeshRenderer::FilterMesh() const
{
    MeshFilter* filter = _filter.Get();
    if (filter == nullptr || filter->IsPendingDestroy())
    {
        filter = GetComponent<MeshFilter>();
        _filter = filter;
    }
    if (filter == nullptr)
    {
        SetLinkedFields(nullptr, nullptr);
        return nullptr;
    }
    const std::shared_ptr<Mesh>& mesh = filter->SharedMesh();
    // This is the address of the filter's own pointer member, not of a local copy, so it is good
    // only while the filter lives. The branch above clears both links when no filter is found.
    SetLinkedFields(filter, &mesh);
    return mesh.get();
}

Bounds MeshRenderer::GetLocalBounds() const
{
    const Mesh* mesh = FilterMesh();
    return mesh != nullptr ? mesh->GetBounds() : Bounds{};
}

Bounds MeshRenderer::GetBounds() const
{
    return WorldBounds(GetLocalBounds(), GetTransform());
}

bool MeshRenderer::PrepareDraw(const Camera&, RendererDrawData& out)
{
    Mesh* mesh = FilterMesh();
    if (mesh == nullptr)
        return false;
    out.DrawMesh = mesh;
    out.LocalToWorld = GetTransform().LocalToWorldMatrix();
    return true;
}

} // namespace Engine
