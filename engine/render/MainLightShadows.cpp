#include "engine/render/MainLightShadows.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Matrix.h"
#include "engine/render/InstancedDrawGroup.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/assets/Material.h"
#include "engine/render/assets/Mesh.h"
#include "engine/render/assets/RenderTexture.h"
#include "engine/render/assets/Shader.h"
#include "engine/render/components/Camera.h"
#include "engine/render/components/Light.h"
#include "engine/render/pipeline/RenderContext.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace Engine
{

namespace
{
constexpr int kDepthBits = 24;
// Metres added in front of the nearest caster and behind the farthest receiver, so neither sits on
// a clip plane.
constexpr float kDepthMargin = 1.0f;
// Frames a caster must keep its place to count as still: things that move every other frame (an
// animation run at half rate) stay with the moving ones rather than redrawing the still map.
constexpr int kStillFrames = 30;

// The camera's frustum cut off `distance` metres past its near plane: what receives shadows.
std::array<Plane, 6> SlicePlanes(const Camera& camera, float distance)
{
    std::array<Plane, 6> planes = camera.CalculateFrustumPlanes();
    const Transform& t = camera.GetTransform();
    Vector3 forward = Normalize(t.Forward());
    float farPlane = std::min(camera.FarClipPlane(), camera.NearClipPlane() + distance);
    planes[5] = Plane(-forward, t.GetPosition() + forward * farPlane);
    return planes;
}

// Whether the shadow `box` throws along `sweep` (the light's direction, as far as the light's box
// reaches) can fall into the slice: the box swept is outside a plane only when both its ends are.
bool ShadowReachesView(const std::array<Plane, 6>& slice, const Bounds& box, const Vector3& sweep)
{
    for (const Plane& plane : slice)
    {
        float reach = Dot(glm::abs(plane.normal), box.extents);
        float start = plane.GetDistanceToPoint(box.center);
        if (start + reach < 0.0f && start + Dot(plane.normal, sweep) + reach < 0.0f)
            return false;
    }
    return true;
}

std::shared_ptr<RenderTexture> MakeDepthMap(int size, const char* name)
{
    RenderTextureDescriptor d;
    d.Width = size;
    d.Height = size;
    d.ColorFormat.reset();
    d.DepthBits = kDepthBits;
    d.DepthTexture = true;
    auto map = std::make_shared<RenderTexture>(d, name);
    map->SetWrapMode(TextureWrapMode::Clamp);
    map->SetFilterMode(FilterMode::Bilinear); // each comparison blends the four nearest texels
    return map;
}
} // namespace

MainLightShadows::MainLightShadows(RenderWorld& world) : _world(world)
{
    _groupDrawing.LightModes = {"ShadowCaster"};
    _groupDrawing.Sorting = SortingCriteria::None;
}

MainLightShadows::~MainLightShadows() = default;

bool MainLightShadows::Fit(const Camera& camera, const Vector3& lightForward, float distance, int mapSize,
                           ShadowFit& out)
{
    float nearPlane = camera.NearClipPlane();
    float farPlane = std::min(camera.FarClipPlane(), nearPlane + distance);
    if (!(farPlane > nearPlane) || mapSize <= 0 || SqrMagnitude(lightForward) == 0.0f)
        return false;
    // The slice's corners: along each edge ray of the view from the near plane to `farPlane`.
    Matrix4x4 inverseProjection = InverseMatrix(camera.ProjectionMatrix());
    Matrix4x4 cameraToWorld = camera.CameraToWorldMatrix();
    Vector3 corners[8];
    int n = 0;
    for (float y : {-1.0f, 1.0f})
        for (float x : {-1.0f, 1.0f})
        {
            Vector4 nh = inverseProjection * Vector4(x, y, 0.0f, 1.0f);
            Vector4 fh = inverseProjection * Vector4(x, y, 1.0f, 1.0f);
            Vector3 nearPoint = Vector3(nh) / nh.w;
            Vector3 farPoint = Vector3(fh) / fh.w;
            float span = farPoint.z - nearPoint.z;
            float t = std::abs(span) > 1e-6f ? std::clamp((farPlane - nearPoint.z) / span, 0.0f, 1.0f) : 1.0f;
            corners[n++] = MultiplyPoint(cameraToWorld, nearPoint);
            corners[n++] = MultiplyPoint(cameraToWorld, nearPoint + (farPoint - nearPoint) * t);
        }
    // The corners' centre and farthest corner keep their place relative to a symmetric view as it
    // turns, so the map's size does not change with the camera's direction.
    Vector3 center(0.0f);
    for (const Vector3& c : corners)
        center += c;
    center /= 8.0f;
    float radius = 0.0f;
    for (const Vector3& c : corners)
        radius = std::max(radius, Distance(c, center));
    // Rounded up to 1/16 m, so rounding noise in the corners does not change the texel size.
    radius = std::ceil(radius * 16.0f) / 16.0f;
    if (radius <= 0.0f)
        return false;

    // Light space turns with the light only (no translation), so a texel covers the same world
    // spot from frame to frame; the box then moves in whole texels.
    Vector3 forward = Normalize(lightForward);
    Vector3 up = std::abs(forward.y) < 0.99f ? Vectors::Up : Vectors::Forward;
    out.View = InverseMatrix(TRS(Vectors::Zero, LookRotation(forward, up), Vectors::One));
    out.Radius = radius;
    out.TexelSize = 2.0f * radius / static_cast<float>(mapSize);
    Vector3 c = MultiplyPoint(out.View, center);
    c.x = std::floor(c.x / out.TexelSize) * out.TexelSize;
    c.y = std::floor(c.y / out.TexelSize) * out.TexelSize;
    out.Center = c;
    return true;
}

bool MainLightShadows::EnsureMaterials()
{
    if (_caster)
        return true;
    std::shared_ptr<Shader> shader = _world.Assets().FindShader("ShadowCaster");
    if (!shader)
    {
        if (!_warnedNoShader)
            Log::Error("[MainLightShadows] the ShadowCaster shader did not load: no shadows are drawn");
        _warnedNoShader = true;
        return false;
    }
    _caster = std::make_shared<Material>(shader, "ShadowCaster");
    _twoSidedCaster = std::make_shared<Material>(shader, "ShadowCasterTwoSided");
    _twoSidedCaster->SetFloat(Shader::PropertyToID("_Cull"), static_cast<float>(CullMode::Off));
    return true;
}

bool MainLightShadows::Disable(RenderContext& context)
{
    if (!_noMap)
        _noMap = MakeDepthMap(1, "NoShadowmap");
    // Made now rather than when a draw first binds it: making a target unbinds the camera's.
    bool made = !_noMap->IsCreated() && _noMap->Create();
    MainLightShadowMaps maps;
    maps.Moving = _noMap;
    maps.Still = _noMap;
    context.SetMainLightShadows(maps);
    return made;
}

bool MainLightShadows::Render(RenderContext& context, Camera& camera, const CullingResults& seen,
                              const ShadowSettings& settings)
{
    Light* light = _world.MainLight();
    ShadowFit fit;
    const int size = std::max(4, settings.MapSize);
    if (!settings.Enabled || !camera.RenderShadows || light == nullptr || light->Shadows() == LightShadows::None ||
        !EnsureMaterials() || !Fit(camera, -light->DirectionToLight(), settings.Distance, size, fit))
    {
        return Disable(context);
    }

    // The still casters' map covers a region a quarter of the map wider on every side, on the same
    // texels; it is drawn again only when the view leaves it, the light turns or a still caster
    // changes. What moved within the last kStillFrames frames (and skinned meshes) is drawn every
    // frame.
    const int margin = size / 4;
    const int regionSize = size + 2 * margin;
    const float regionRadius = fit.TexelSize * static_cast<float>(regionSize) * 0.5f;
    const Vector2 center(fit.Center);
    const bool sameLight = _region.Valid && _region.View == fit.View && _region.TexelSize == fit.TexelSize &&
                           _region.Size == regionSize && _stillMap && _stillMap->IsCreated();
    const bool keepRegion = sameLight && std::abs(center.x - _region.Center.x) <= margin * fit.TexelSize &&
                            std::abs(center.y - _region.Center.y) <= margin * fit.TexelSize;
    const Vector2 regionCenter = keepRegion ? _region.Center : center;
    const float regionFar = keepRegion ? _region.FarZ : fit.Center.z + regionRadius + kDepthMargin;

    // Casters: whatever could throw a shadow into the part of the view that receives them, however
    // far towards the light it is. Billboards, lines and trails face the camera, not the light:
    // only meshes cast.
    Matrix3x3 rotation(fit.View);
    Matrix3x3 absRotation;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            absRotation[i][j] = std::abs(rotation[i][j]);
    uint32_t mask = camera.CullingMask() & light->CullingMask();
    Vector3 lightForward = -light->DirectionToLight();
    std::array<Plane, 6> slice = SlicePlanes(camera, settings.Distance);
    const float farZ = fit.Center.z + fit.Radius;
    float movingNear = std::numeric_limits<float>::infinity();
    float stillNear = std::numeric_limits<float>::infinity();
    uint64_t stillKey = 1469598103934665603ull;
    auto mix = [&](uint64_t v) { stillKey = (stillKey ^ v) * 1099511628211ull; };
    for (CullingResults* list : {&_casters, &_twoSidedCasters, &_stillCasters, &_twoSidedStillCasters})
        list->Visible.clear();
    ++_frame;
    for (const VisibleRenderer& v : seen.Visible)
    {
        Renderer::CasterRecord& record = v.Target->_caster;
        // The first entry of a renderer listed twice, as a search of the list would find.
        if (record.Owner == this && record.PreparedFrame == _frame)
            continue;
        if (record.Owner != this)
            record = {this, 0, 0, 0, 0, nullptr};
        record.PreparedFrame = _frame;
        record.Prepared = &v;
    }
    // Every renderer is looked at, and the walk waits on memory: as in the camera's culling, each renderer,
    // its game object and the object's transform are asked for together some steps ahead, and what the
    // renderer names half as many steps ahead.
    const std::vector<Renderer*>& renderers = _world.Renderers();
    const std::vector<RendererPlace>& places = _world.RendererPlaces();
    constexpr size_t ahead = 8;
    for (size_t i = 0; i < renderers.size(); ++i)
    {
        _world.PrefetchRenderer(i + ahead);
        _world.PrefetchRendererLinks(i + ahead / 2);
        Renderer* r = renderers[i];
        ShadowCastingMode mode = r->GetShadowCastingMode();
        const RendererKind kind = r->Kind();
        if (mode == ShadowCastingMode::Off || !r->IsRenderable() ||
            (kind != RendererKind::Mesh && kind != RendererKind::SkinnedMesh && kind != RendererKind::Tube &&
             kind != RendererKind::InstancedMesh))
            continue;
        int layer = places[i].Object->GetLayer();
        if ((mask & (1u << layer)) == 0)
            continue;
        uint64_t version = places[i].Frame->Version();
        Renderer::CasterRecord& history = r->_caster;
        if (history.Owner != this)
            history = {this, 0, 0, 0, 0, nullptr};
        bool kept = history.Frame != 0 && history.Frame + 1 == _frame && history.Version == version;
        int stillFrames = kept ? history.StillFrames + 1 : 0;
        history.Version = version;
        history.StillFrames = stillFrames;
        history.Frame = _frame;
        bool still = r->Kind() == RendererKind::Mesh && stillFrames >= kStillFrames;
        Bounds bounds = r->GetBounds();
        Vector3 c = rotation * bounds.center;
        Vector3 e = absRotation * bounds.extents;
        if (still)
        {
            if (std::abs(c.x - regionCenter.x) > regionRadius + e.x ||
                std::abs(c.y - regionCenter.y) > regionRadius + e.y || c.z - e.z > regionFar)
                continue;
        }
        else if (std::abs(c.x - fit.Center.x) > fit.Radius + e.x || std::abs(c.y - fit.Center.y) > fit.Radius + e.y ||
                 c.z - e.z > farZ || !ShadowReachesView(slice, bounds, lightForward * (farZ - (c.z - e.z))))
            continue;
        VisibleRenderer v;
        v.Target = r;
        v.Layer = layer;
        if (history.PreparedFrame == _frame && history.Prepared != nullptr)
            v.Draw = static_cast<const VisibleRenderer*>(history.Prepared)->Draw;
        else if (!r->PrepareDraw(camera, v.Draw))
            continue;
        if (v.Draw.DrawMesh == nullptr)
            continue;
        bool twoSided = mode == ShadowCastingMode::TwoSided;
        if (still)
        {
            stillNear = std::min(stillNear, c.z - e.z);
            mix(reinterpret_cast<uintptr_t>(r));
            mix(version);
            mix(reinterpret_cast<uintptr_t>(v.Draw.DrawMesh));
            mix(v.Draw.DrawMesh->Version());
            mix(static_cast<uint64_t>(mode));
            (twoSided ? _twoSidedStillCasters : _stillCasters).Visible.push_back(v);
        }
        else
        {
            movingNear = std::min(movingNear, c.z - e.z);
            (twoSided ? _twoSidedCasters : _casters).Visible.push_back(v);
        }
    }
    const size_t casters = _casters.Visible.size() + _twoSidedCasters.Visible.size() + _stillCasters.Visible.size() +
                           _twoSidedStillCasters.Visible.size();
    // Draw groups whose bounds could cast into the view (unset bounds: always) fill commands for the
    // map of moving casters; what their bounds reach towards the light deepens the map.
    _groupPass.Count = 0;
    _groupScratch.clear();
    for (InstancedDrawGroup* group : _world.DrawGroups())
    {
        const Bounds& bounds = group->GlobalBounds();
        if (bounds.extents == Vector3(0.0f))
        {
            _groupScratch.push_back(group);
            continue;
        }
        Vector3 c = rotation * bounds.center;
        Vector3 e = absRotation * bounds.extents;
        if (std::abs(c.x - fit.Center.x) > fit.Radius + e.x || std::abs(c.y - fit.Center.y) > fit.Radius + e.y ||
            c.z - e.z > farZ || !ShadowReachesView(slice, bounds, lightForward * (farZ - (c.z - e.z))))
            continue;
        movingNear = std::min(movingNear, c.z - e.z);
        _groupScratch.push_back(group);
    }
    const float movingNearZ = std::min(movingNear, fit.Center.z - fit.Radius) - kDepthMargin;
    const Matrix4x4 movingProjection =
        Orthographic(fit.Center.x - fit.Radius, fit.Center.x + fit.Radius, fit.Center.y - fit.Radius,
                     fit.Center.y + fit.Radius, movingNearZ, farZ + kDepthMargin);
    if (!_groupScratch.empty())
    {
        DrawGroupCullingContext groupContext;
        groupContext.ViewCamera = &camera;
        groupContext.ViewProjection = movingProjection * fit.View;
        groupContext.ViewPosition = camera.GetTransform().GetPosition();
        groupContext.ShadowPass = true;
        groupContext.CullingMask = mask;
        context.CullDrawGroups(_groupPass, groupContext, _groupScratch);
    }
    const bool groupCasters = _groupPass.CommandCount() > 0;
    if (casters == 0 && !groupCasters)
        return Disable(context);

    DrawingSettings& drawing = _drawing;
    drawing.Sorting = SortingCriteria::None;
    drawing.EnableInstancing = true;
    FilteringSettings filtering;
    filtering.Queues = RenderQueueRange::Opaque();
    auto draw = [&](const CullingResults& oneSided, const CullingResults& twoSided, const Matrix4x4& projection,
                    int texels, bool groups)
    {
        const int drawCalls = context.Stats().DrawCalls;
        context.SetViewProjectionMatrices(fit.View, projection);
        drawing.LevelOfDetailViewProjection = projection * fit.View;
        drawing.LevelOfDetailHeight = texels;
        drawing.OverrideMaterial = _caster;
        context.DrawRenderers(oneSided, drawing, filtering);
        drawing.OverrideMaterial = _twoSidedCaster;
        context.DrawRenderers(twoSided, drawing, filtering);
        if (groups)
        {
            // A group's material casts with its own shadow caster pass, or with the plain caster.
            _groupDrawing.OverrideMaterial = _caster;
            context.DrawDrawGroups(_groupPass, _groupDrawing, filtering);
        }
        context.Stats().ShadowDrawCalls += context.Stats().DrawCalls - drawCalls;
        context.Stats().DrawCalls = drawCalls;
    };

    // Clip x, y (-1..1) to texture coordinates; clip depth is already the stored 0..1.
    Matrix4x4 toTexture(1.0f);
    toTexture[0][0] = 0.5f;
    toTexture[1][1] = 0.5f;
    toTexture[3][0] = 0.5f;
    toTexture[3][1] = 0.5f;
    const float taps = light->Shadows() == LightShadows::Soft ? 4.0f : 1.0f;
    const float normalOffset = fit.TexelSize * std::max(0.0f, settings.NormalBias);
    bool drew = false;
    MainLightShadowMaps maps;
    if (!_noMap)
        _noMap = MakeDepthMap(1, "NoShadowmap");
    maps.Moving = _noMap;
    maps.Still = _noMap;

    const bool stillCasters = !_stillCasters.Visible.empty() || !_twoSidedStillCasters.Visible.empty();
    if (stillCasters && (!keepRegion || stillKey != _region.Key || farZ > _region.FarZ))
    {
        _region.Valid = true;
        _region.View = fit.View;
        _region.TexelSize = fit.TexelSize;
        _region.Size = regionSize;
        _region.Center = regionCenter;
        _region.Key = stillKey;
        _region.NearZ = std::min(stillNear, fit.Center.z - regionRadius) - kDepthMargin;
        _region.FarZ = std::max(regionFar, farZ + kDepthMargin);
        if (!_stillMap)
            _stillMap = MakeDepthMap(regionSize, "MainLightStillShadowmap");
        _stillMap->Resize(regionSize, regionSize);
        Matrix4x4 projection =
            Orthographic(regionCenter.x - regionRadius, regionCenter.x + regionRadius, regionCenter.y - regionRadius,
                         regionCenter.y + regionRadius, _region.NearZ, _region.FarZ);
        _region.ViewProjection = projection * fit.View;
        context.SetRenderTarget(RenderTargetIdentifier(_stillMap));
        context.ClearRenderTarget(true, false, Color::Black());
        draw(_stillCasters, _twoSidedStillCasters, projection, regionSize, false);
        drew = true;
    }
    if (stillCasters)
    {
        maps.Still = _stillMap;
        maps.WorldToStill = toTexture * _region.ViewProjection;
        maps.StillParams = Vector4(1.0f, 1.0f / static_cast<float>(regionSize), normalOffset, taps);
    }

    if (!_casters.Visible.empty() || !_twoSidedCasters.Visible.empty() || groupCasters)
    {
        if (!_map)
            _map = MakeDepthMap(size, "MainLightShadowmap");
        _map->Resize(size, size);
        const Matrix4x4& projection = movingProjection;
        _viewProjection = projection * fit.View;
        context.SetRenderTarget(RenderTargetIdentifier(_map));
        context.ClearRenderTarget(true, false, Color::Black());
        draw(_casters, _twoSidedCasters, projection, size, groupCasters);
        drew = true;
        maps.Moving = _map;
        maps.WorldToMoving = toTexture * _viewProjection;
        maps.MovingParams = Vector4(1.0f, 1.0f / static_cast<float>(size), normalOffset, taps);
    }
    context.Stats().ShadowCasters += static_cast<int>(casters);
    // Made now rather than when a draw first binds it: making a target unbinds the camera's.
    if (!_noMap->IsCreated())
        drew = _noMap->Create() || drew;
    context.SetMainLightShadows(maps);
    return drew;
}

} // namespace Engine
