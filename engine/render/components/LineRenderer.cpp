/*
 * Turns a list of points into a ribbon mesh that PrepareDraw rebuilds on each call, because the
 * strip depends on where the asking camera stands. WorldPoints applies the transform when the
 * points are local, and both the bounds and the ribbon start from its result. From there on
 * everything is in world space.
 */
#include "engine/render/components/LineRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/assets/Mesh.h"
#include "engine/render/components/Camera.h"
#include "engine/render/components/RibbonMesh.h"

namespace Engine
{

BIRDTOWN_REGISTER_COMPONENT(LineRenderer)

LineRenderer::LineRenderer() : _mesh(std::make_shared<Mesh>("Line"))
{
    _mesh->MarkDynamic();
    SetShadowCastingMode(ShadowCastingMode::Off);
}

LineRenderer::~LineRenderer() = default;

void LineRenderer::Serialize(Archive& archive)
{
    Renderer::Serialize(archive);
    archive.Field("positions", _positions);
    archive.Field("useWorldSpace", UseWorldSpace);
    archive.Field("loop", Loop);
    archive.Field("startWidth", StartWidth);
    archive.Field("endWidth", EndWidth);
    archive.Field("widthMultiplier", WidthMultiplier);
    archive.Field("startColor", StartColor);
    archive.Field("endColor", EndColor);
}

void LineRenderer::SetPositionCount(int count)
{
    count = std::max(0, count);
    Vector3 fill = _positions.empty() ? Vector3(0.0f) : _positions.back();
    _positions.resize(static_cast<size_t>(count), fill);
}

void LineRenderer::SetPosition(int index, const Vector3& position)
{
    if (index < 0 || index >= PositionCount())
    {
        Log::Error("[LineRenderer] position {} is outside the {} positions", index, PositionCount());
        return;
    }
    _positions[static_cast<size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const
{
    // Out-of-range reads quietly give the origin, while SetPosition logs an error.
    if (index < 0 || index >= PositionCount())
        return Vector3(0.0f);
    return _positions[static_cast<size_t>(index)];
}

std::vector<Vector3> LineRenderer::WorldPoints() const
{
    if (UseWorldSpace)
        return _positions;
    std::vector<Vector3> world;
    world.reserve(_positions.size());
    for (const Vector3& p : _positions)
        world.push_back(GetTransform().TransformPoint(p));
    return world;
}

Bounds LineRenderer::GetBounds() const
{
    std::vector<Vector3> points = WorldPoints();
    if (points.empty())
        return {GetTransform().GetPosition(), Vector3(0.0f)};
    Bounds b{points.front(), Vector3(0.0f)};
    for (const Vector3& p : points)
        b.Encapsulate(p);
    // The points trace only the middle of the ribbon, so the box grows by the wider end's width.
    // Widths 0.1 and 0.3 with a multiplier of 2 expand it by 0.6.
    b.Expand(std::max(StartWidth, EndWidth) * WidthMultiplier);
    return b;
}

Bounds LineRenderer::GetLocalBounds() const
{
    return TransformBounds(GetBounds(), GetTransform().WorldToLocalMatrix());
}

bool LineRenderer::PrepareDraw(const Camera& camera, RendererDrawData& out)
{
    std::vector<Vector3> points = WorldPoints();
    // A ribbon needs two points, and this check also keeps the divisor for t below from being
    // zero.
    if (points.size() < 2)
        return false;
    if (SharedMaterials().empty())
        SetSharedMaterial(DefaultMaterial("Particles"));
    std::vector<float> widths;
    std::vector<Color> colors;
    for (size_t i = 0; i < points.size(); ++i)
    {
        // t follows the point's index, not the distance along the line. With five points the
        // second has t = 0.25 wherever it lies, so widths 0.1 to 0.3 give it 0.15.
        float t = static_cast<float>(i) / static_cast<float>(points.size() - 1);
        widths.push_back((StartWidth + (EndWidth - StartWidth) * t) * WidthMultiplier);
        colors.push_back(Color::Lerp(StartColor, EndColor, t));
    }
    if (!RibbonMesh::Build(*_mesh, points, widths, colors, camera.GetTransform().GetPosition(), Loop))
        return false;
    out.DrawMesh = _mesh.get();
    // The ribbon's points are already in world space; the object's matrix here would move local
    // points twice.
    out.LocalToWorld = Matrix4x4(1.0f);
    return true;
}

} // namespace Engine
