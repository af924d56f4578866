#include "engine/render/components/ParticleSystemRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/assets/Material.h"
#include "engine/render/assets/Mesh.h"
#include "engine/render/components/Camera.h"
#include "engine/render/components/ParticleSystem.h"

namespace Engine
{

BIRDTOWN_REGISTER_COMPONENT(ParticleSystemRenderer)

ParticleSystemRenderer::ParticleSystemRenderer() : _mesh(std::make_shared<Mesh>("Particles"))
{
    _mesh->MarkDynamic();
}

ParticleSystemRenderer::~ParticleSystemRenderer() = default;

const ParticleSystem* ParticleSystemRenderer::System() const
{
    return GetComponent<ParticleSystem>();
}

Bounds ParticleSystemRenderer::GetBounds() const
{
    const ParticleSystem* system = System();
    if (system == nullptr || system->Particles().empty())
        return {GetTransform().GetPosition(), Vector3(0.0f)};
    Bounds b{system->WorldPosition(system->Particles().front()), Vector3(0.0f)};
    float largest = 0.0f;
    for (const Particle& p : system->Particles())
    {
        b.Encapsulate(system->WorldPosition(p));
        largest = std::max(largest, system->CurrentSize(p));
    }
    b.Expand(largest);
    return b;
}

Bounds ParticleSystemRenderer::GetLocalBounds() const
{
    return TransformBounds(GetBounds(), GetTransform().WorldToLocalMatrix());
}

bool ParticleSystemRenderer::PrepareDraw(const Camera& camera, RendererDrawData& out)
{
    const ParticleSystem* system = System();
    if (system == nullptr || system->Particles().empty())
        return false;
    if (SharedMaterials().empty())
        SetSharedMaterial(DefaultMaterial("Particles"));
    const Transform& view = camera.GetTransform();
    Vector3 right = view.Right();
    Vector3 up = view.Up();
    size_t n = system->Particles().size();
    std::vector<Vector3> positions;
    std::vector<Color> colors;
    std::vector<Vector2> uvs;
    std::vector<int> indices;
    positions.reserve(n * 4);
    colors.reserve(n * 4);
    uvs.reserve(n * 4);
    indices.reserve(n * 6);
    for (const Particle& p : system->Particles())
    {
        Vector3 c = system->WorldPosition(p);
        float half = system->CurrentSize(p) * 0.5f;
        Color color = system->CurrentColor(p);
        int first = static_cast<int>(positions.size());
        positions.push_back(c - right * half - up * half);
        positions.push_back(c - right * half + up * half);
        positions.push_back(c + right * half + up * half);
        positions.push_back(c + right * half - up * half);
        uvs.insert(uvs.end(), {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
        colors.insert(colors.end(), 4, color);
        indices.insert(indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    }
    _mesh->SetVertices(std::move(positions));
    _mesh->SetColors(std::move(colors));
    _mesh->SetUVs(0, uvs);
    _mesh->SetTriangles(indices, 0, true);
    out.DrawMesh = _mesh.get();
    out.LocalToWorld = Matrix4x4(1.0f);
    return true;
}

} // namespace Engine
