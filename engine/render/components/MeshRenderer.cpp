#include "engine/render/components/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/assets/Mesh.h"
#include "engine/render/components/MeshFilter.h"

namespace Engine
{

BIRDTOWN_REGISTER_COMPONENT(MeshRenderer)

Bounds MeshRenderer::GetLocalBounds() const
{
    const MeshFilter* filter = GetComponent<MeshFilter>();
    std::shared_ptr<Mesh> mesh = filter != nullptr ? filter->SharedMesh() : nullptr;
    return mesh ? mesh->GetBounds() : Bounds{};
}

Bounds MeshRenderer::GetBounds() const
{
    return TransformBounds(GetLocalBounds(), GetTransform().LocalToWorldMatrix());
}

bool MeshRenderer::PrepareDraw(const Camera&, RendererDrawData& out)
{
    const MeshFilter* filter = GetComponent<MeshFilter>();
    std::shared_ptr<Mesh> mesh = filter != nullptr ? filter->SharedMesh() : nullptr;
    if (!mesh)
        return false;
    out.DrawMesh = mesh.get();
    out.LocalToWorld = GetTransform().LocalToWorldMatrix();
    return true;
}

} // namespace Engine
