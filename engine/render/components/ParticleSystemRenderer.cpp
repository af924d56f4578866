/*
 * Turns the live particles of the ParticleSystem on the same object into one world-space mesh,
 * with four vertices and two triangles per particle, refilled on every PrepareDraw that finds
 * particles. Position, velocity, size and colour are asked of the system, so its modules and
 * simulation space are already applied by the time they arrive here. StretchedQuad works out
 * stretched corners from its arguments alone, and GetBounds repeats its length formula, so the two
 * must change together. Materials and the world's renderer list are handled by the Renderer base.
 */
#include "engine/render/components/ParticleSystemRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/assets/Material.h"
#include "engine/render/assets/Mesh.h"
#include "engine/render/components/Camera.h"
#include "engine/render/components/ParticleSystem.h"
#include "engine/serialization/Archive.h"

#include <algorithm>

namespace Engine
{

BIRDTOWN_REGISTER_COMPONENT(ParticleSystemRenderer)

std::span<const std::pair<ParticleSystemRenderMode, const char*>> EnumNames(ParticleSystemRenderMode)
{
    // Static, because the returned span only points at the array and outlives the call.
    static const std::pair<ParticleSystemRenderMode, const char*> names[] = {
        {ParticleSystemRenderMode::Billboard, "Billboard"}, {ParticleSystemRenderMode::Stretch, "Stretch"}};
    return names;
}

ParticleSystemRenderer::ParticleSystemRenderer() : _mesh(std::make_shared<Mesh>("Particles"))
{
    _mesh->MarkDynamic();
}

ParticleSystemRenderer::~ParticleSystemRenderer() = default;

void ParticleSystemRenderer::Serialize(Archive& archive)
{
    Renderer::Serialize(archive);
    archive.Field("renderMode", RenderMode);
    archive.Field("lengthScale", LengthScale);
    archive.Field("velocityScale", VelocityScale);
}

std::array<Vector3, 4> ParticleSystemRenderer::StretchedQuad(const Vector3& center, const Vector3& velocity, float size,
                                                             const Vector3& eye, const Vector3& cameraUp,
                                                             float lengthScale, float velocityScale)
{
    const float half = size * 0.5f;
    const Vector3 toEye = Normalize(eye - center);
    const float speed = Magnitude(velocity);
    const Vector3 along = speed > NormalizeEpsilon ? velocity / speed : Vector3(0.0f);
    const Vector3 across = Cross(along, toEye);
    // The length of across is the sine of the angle between the velocity and the eye direction.
    // The test therefore catches flight along the line of sight as well as a particle at rest,
    // whose along is zero; neither gives a usable side to normalize.
    if (Magnitude(across) < 0.001f)
    {
        // Nothing to stretch along on screen: a square facing the eye, upright as the camera.
        Vector3 right = Cross(cameraUp, toEye);
        // Seen straight along the camera's up, the cross product vanishes, so the world X axis
        // stands in for right.
        right = Magnitude(right) > NormalizeEpsilon ? Normalize(right) : Vector3(1, 0, 0);
        const Vector3 up = Cross(toEye, right);
        return {center - right * half - up * half, center - right * half + up * half, center + right * half + up * half,
                center + right * half - up * half};
    }
    const Vector3 side = Normalize(across) * half;
    // Half the length, since the corners lie on both sides of the centre. Size 0.5 with
    // lengthScale 2, speed 10 and velocityScale 0.1 gives 1 + 1 = 2 metres, so 1 metre each way.
    const Vector3 length = along * ((size * lengthScale + speed * velocityScale) * 0.5f);
    // The texture's v runs from the tail (0) to the head (1).
    return {center - length - side, center + length - side, center + length + side, center - length + side};
}

const ParticleSystem* ParticleSystemRenderer::System() const
{
    return GetComponent<ParticleSystem>();
}

Bounds ParticleSystemRenderer::GetBounds() const
{
    const ParticleSystem* system = System();
    if (system == nullptr || system->Particles().empty())
        return {GetTransform().GetPosition(), Vector3(0.0f)};
    // Seeded with a real particle, so the box never takes in a point where no particle is.
    Bounds b{system->WorldPosition(system->Particles().front()), Vector3(0.0f)};
    float largest = 0.0f;
    for (const Particle& p : system->Particles())
    {
        b.Encapsulate(system->WorldPosition(p));
        largest = std::max(largest, system->CurrentSize(p));
    }
    // A stretched particle reaches half its length beyond its centre.
    if (RenderMode == ParticleSystemRenderMode::Stretch)
        for (const Particle& p : system->Particles())
        {
            const float size = system->CurrentSize(p);
            largest = std::max(largest, size * LengthScale + Magnitude(system->WorldVelocity(p)) * VelocityScale);
        }
    b.Expand(largest);
    return b;
}

Bounds ParticleSystemRenderer::GetLocalBounds() const
{
    // The world box is boxed again in object space, so under rotation it can be looser than one
    // fitted to the particles there.
    return TransformBounds(GetBounds(), GetTransform().WorldToLocalMatrix());
}

bool ParticleSystemRenderer::PrepareDraw(const Camera& camera, RendererDrawData& out)
{
    const ParticleSystem* system = System();
    if (system == nullptr || system->Particles().empty())
        return false;
    // Only an empty list gets the default, and storing it makes later calls skip this. A list with
    // a null slot is left as it is.
    if (SharedMaterials().empty())
        SetSharedMaterial(DefaultMaterial("Particles"));
    const Transform& view = camera.GetTransform();
    Vector3 right = view.Right();
    Vector3 up = view.Up();
    size_t n = system->Particles().size();
    // Built in storage kept from the last draw and copied into the mesh's own.
    std::vector<Vector3>& positions = _positions;
    std::vector<Color>& colors = _colors;
    std::vector<Vector2>& uvs = _uvs;
    std::vector<int>& indices = _indices;
    positions.clear();
    colors.clear();
    uvs.clear();
    indices.clear();
    positions.reserve(n * 4);
    colors.reserve(n * 4);
    uvs.reserve(n * 4);
    indices.reserve(n * 6);
    const bool stretch = RenderMode == ParticleSystemRenderMode::Stretch;
    for (const Particle& p : system->Particles())
    {
        Vector3 c = system->WorldPosition(p);
        float half = system->CurrentSize(p) * 0.5f;
        Color color = system->CurrentColor(p);
        // Taken before this particle's corners are added, so it is the index of the first of them.
        // The second particle gets 4 and the triangles 4, 5, 6 and 4, 6, 7.
        int first = static_cast<int>(positions.size());
        if (stretch)
        {
            const std::array<Vector3, 4> quad = StretchedQuad(c, system->WorldVelocity(p), half * 2.0f,
                                                              view.GetPosition(), up, LengthScale, VelocityScale);
            positions.insert(positions.end(), quad.begin(), quad.end());
        }
        else
        {
            // Same corner order as StretchedQuad, so the texture coordinates and indices below
            // serve both modes.
            positions.push_back(c - right * half - up * half);
            positions.push_back(c - right * half + up * half);
            positions.push_back(c + right * half + up * half);
            positions.push_back(c + right * half - up * half);
        }
        uvs.insert(uvs.end(), {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
        colors.insert(colors.end(), 4, color);
        indices.insert(indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    }
    _mesh->SetVertices(std::span<const Vector3>(positions));
    _mesh->SetColors(std::span<const Color>(colors));
    _mesh->SetUVs(0, uvs);
    _mesh->SetTriangles(indices, 0, true);
    // A borrowed pointer: this renderer keeps ownership, and the next PrepareDraw with particles
    // overwrites the contents.
    out.DrawMesh = _mesh.get();
    // Identity, because the vertices are already in world space; the object's own matrix would
    // move them twice.
    out.LocalToWorld = Matrix4x4(1.0f);
    return true;
}

} // namespace Engine
