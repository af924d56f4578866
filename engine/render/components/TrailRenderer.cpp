/*
 * Records the object's world positions over time and draws them as a camera-facing ribbon.
 * LateUpdate drops expired points from the front of the queue and adds new ones at the back, so
 * the points stay in order of age; bounds and drawing both read that queue, and the ribbon is
 * rebuilt for each camera that draws it.
 */
#include "engine/render/components/TrailRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/assets/Mesh.h"
#include "engine/render/components/Camera.h"
#include "engine/render/components/RibbonMesh.h"
#include "engine/runtime/Runtime.h"

namespace Engine
{

BIRDTOWN_REGISTER_COMPONENT(TrailRenderer)

TrailRenderer::TrailRenderer() : _mesh(std::make_shared<Mesh>("Trail"))
{
    _mesh->MarkDynamic();
    SetShadowCastingMode(ShadowCastingMode::Off);
}

TrailRenderer::~TrailRenderer() = default;

void TrailRenderer::Serialize(Archive& archive)
{
    Renderer::Serialize(archive);
    archive.Field("time", Time);
    archive.Field("minVertexDistance", MinVertexDistance);
    archive.Field("startWidth", StartWidth);
    archive.Field("endWidth", EndWidth);
    archive.Field("widthMultiplier", WidthMultiplier);
    archive.Field("startColor", StartColor);
    archive.Field("endColor", EndColor);
    archive.Field("emitting", Emitting);
}

void TrailRenderer::OnEnable()
{
    Renderer::OnEnable();
    // Otherwise a trail enabled again elsewhere would stretch from its old points to the new
    // place.
    _points.clear();
}

void TrailRenderer::LateUpdate()
{
    float now = GetRuntime().GetTime().GameTime();
    // Runs before the Emitting test, so a trail that stopped emitting still shrinks away.
    while (!_points.empty() && now - _points.front().BornAt > Time)
        _points.pop_front();
    if (!Emitting)
        return;
    Vector3 position = GetTransform().GetPosition();
    // Measured from the last stored point, not the last frame: with a minimum of 0.1, an object
    // moving 0.04 per frame in a straight line adds a point every third frame.
    if (_points.empty() || Distance(_points.back().Position, position) >= MinVertexDistance)
        _points.push_back({position, now});
}

Bounds TrailRenderer::GetBounds() const
{
    Bounds b{GetTransform().GetPosition(), Vector3(0.0f)};
    for (const Point& p : _points)
        b.Encapsulate(p.Position);
    b.Expand(std::max(StartWidth, EndWidth) * WidthMultiplier);
    return b;
}

Bounds TrailRenderer::GetLocalBounds() const
{
    return TransformBounds(GetBounds(), GetTransform().WorldToLocalMatrix());
}

bool TrailRenderer::PrepareDraw(const Camera& camera, RendererDrawData& out)
{
    if (_points.size() < 2)
        return false;
    if (SharedMaterials().empty())
        SetSharedMaterial(DefaultMaterial("Particles"));
    float now = GetRuntime().GetTime().GameTime();
    std::vector<Vector3> points;
    std::vector<float> widths;
    std::vector<Color> colors;
    // With Time 2, a point born 0.5 seconds ago has t = 0.25; widths from 1 to 0 then give 0.75
    // there.
    for (const Point& p : _points)
    {
        // 0 at the head (newest), 1 at the tail.
        float t = Time > 0.0f ? Mathf::Clamp01((now - p.BornAt) / Time) : 1.0f;
        points.push_back(p.Position);
        widths.push_back((StartWidth + (EndWidth - StartWidth) * t) * WidthMultiplier);
        colors.push_back(Color::Lerp(StartColor, EndColor, t));
    }
    if (!RibbonMesh::Build(*_mesh, points, widths, colors, camera.GetTransform().GetPosition()))
        return false;
    out.DrawMesh = _mesh.get();
    // The points are already in world space.
    out.LocalToWorld = Matrix4x4(1.0f);
    return true;
}

} // namespace Engine
