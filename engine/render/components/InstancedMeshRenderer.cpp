/*
 * Keeps the owner's instance matrices together with one world-space box around them. Both ways of
 * setting instances end in the overload that copies the matrices and stores the box, so the two
 * are replaced together. Bounds queries and PrepareDraw only read that stored state.
 */
#include "engine/render/components/InstancedMeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/assets/Mesh.h"

namespace Engine
{

BIRDTOWN_REGISTER_COMPONENT(InstancedMeshRenderer)

InstancedMeshRenderer::InstancedMeshRenderer() = default;

InstancedMeshRenderer::~InstancedMeshRenderer() = default;

void InstancedMeshRenderer::SetSharedMesh(std::shared_ptr<Mesh> mesh)
{
    _mesh = std::move(mesh);
    // The box depends on the mesh, so it is worked out again, replacing one the caller supplied.
    // The temporary copy is needed because a vector must not be assigned from a range of its own
    // elements.
    SetInstances(std::vector<Matrix4x4>(_matrices));
}

void InstancedMeshRenderer::SetInstances(std::span<const Matrix4x4> matrices)
{
    Bounds local = _mesh ? _mesh->GetBounds() : Bounds{};
    Bounds world{};
    for (size_t i = 0; i < matrices.size(); ++i)
    {
        Bounds b = TransformBounds(local, matrices[i]);
        // Taking the first box as it is keeps the default box out of the union.
        if (i == 0)
            world = b;
        else
            world.Encapsulate(b);
    }
    SetInstances(matrices, world);
}

void InstancedMeshRenderer::SetInstances(std::span<const Matrix4x4> matrices, const Bounds& worldBounds)
{
    _matrices.assign(matrices.begin(), matrices.end());
    _worldBounds = worldBounds;
}

Bounds InstancedMeshRenderer::GetBounds() const
{
    if (_matrices.empty())
        return {GetTransform().GetPosition(), Vector3(0.0f)};
    return _worldBounds;
}

Bounds InstancedMeshRenderer::GetLocalBounds() const
{
    return TransformBounds(GetBounds(), GetTransform().WorldToLocalMatrix());
}

bool InstancedMeshRenderer::PrepareDraw(const Camera&, RendererDrawData& out)
{
    if (!_mesh || _matrices.empty() || _mesh->SubMeshCount() == 0)
        return false;
    out.DrawMesh = _mesh.get();
    out.LocalToWorld = _matrices.front();
    out.Instances = _matrices;
    return true;
}

} // namespace Engine
