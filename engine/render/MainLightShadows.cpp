#include "engine/render/MainLightShadows.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Matrix.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/assets/Material.h"
#include "engine/render/assets/RenderTexture.h"
#include "engine/render/assets/Shader.h"
#include "engine/render/components/Camera.h"
#include "engine/render/components/Light.h"
#include "engine/render/pipeline/RenderContext.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace Engine
{

namespace
{
constexpr int kDepthBits = 24;
// Metres added in front of the nearest caster and behind the farthest receiver, so neither sits on
// a clip plane.
constexpr float kDepthMargin = 1.0f;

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

MainLightShadows::MainLightShadows(RenderWorld& world) : _world(world) {}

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
    context.SetMainLightShadows(_noMap, Matrix4x4(1.0f), Vector4(0.0f));
    return made;
}

bool MainLightShadows::Render(RenderContext& context, Camera& camera, const CullingResults& seen,
                              const ShadowSettings& settings)
{
    Light* light = _world.MainLight();
    ShadowFit fit;
    if (!settings.Enabled || !camera.RenderShadows || light == nullptr || light->Shadows() == LightShadows::None ||
        !EnsureMaterials() ||
        !Fit(camera, -light->DirectionToLight(), settings.Distance, std::max(1, settings.MapSize), fit))
    {
        return Disable(context);
    }

    // Casters: whatever could throw a shadow into the part of the view that receives them, however
    // far towards the light it is. Billboards, lines and trails face the camera, not the light:
    // only meshes cast.
    std::unordered_map<const Renderer*, const VisibleRenderer*> prepared;
    prepared.reserve(seen.Visible.size());
    for (const VisibleRenderer& v : seen.Visible)
        prepared.emplace(v.Target, &v);
    Matrix3x3 rotation(fit.View);
    Matrix3x3 absRotation;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            absRotation[i][j] = std::abs(rotation[i][j]);
    uint32_t mask = camera.CullingMask() & light->CullingMask();
    Vector3 lightForward = -light->DirectionToLight();
    std::array<Plane, 6> slice = SlicePlanes(camera, settings.Distance);
    float farZ = fit.Center.z + fit.Radius;
    float nearZ = fit.Center.z - fit.Radius;
    _casters.Visible.clear();
    _twoSidedCasters.Visible.clear();
    for (Renderer* r : _world.Renderers())
    {
        ShadowCastingMode mode = r->GetShadowCastingMode();
        if (mode == ShadowCastingMode::Off || !r->IsRenderable() ||
            (r->Kind() != RendererKind::Mesh && r->Kind() != RendererKind::SkinnedMesh) ||
            (mask & (1u << r->GetGameObject().GetLayer())) == 0)
            continue;
        Bounds bounds = r->GetBounds();
        Vector3 c = rotation * bounds.center;
        Vector3 e = absRotation * bounds.extents;
        if (std::abs(c.x - fit.Center.x) > fit.Radius + e.x || std::abs(c.y - fit.Center.y) > fit.Radius + e.y ||
            c.z - e.z > farZ || !ShadowReachesView(slice, bounds, lightForward * (farZ - (c.z - e.z))))
            continue;
        VisibleRenderer v;
        v.Target = r;
        if (auto it = prepared.find(r); it != prepared.end())
            v.Draw = it->second->Draw;
        else if (!r->PrepareDraw(camera, v.Draw))
            continue;
        if (v.Draw.DrawMesh == nullptr)
            continue;
        nearZ = std::min(nearZ, c.z - e.z);
        (mode == ShadowCastingMode::TwoSided ? _twoSidedCasters : _casters).Visible.push_back(v);
    }
    if (_casters.Visible.empty() && _twoSidedCasters.Visible.empty())
    {
        return Disable(context);
    }

    int size = std::max(1, settings.MapSize);
    if (!_map)
        _map = MakeDepthMap(size, "MainLightShadowmap");
    _map->Resize(size, size);
    Matrix4x4 projection = Orthographic(fit.Center.x - fit.Radius, fit.Center.x + fit.Radius, fit.Center.y - fit.Radius,
                                        fit.Center.y + fit.Radius, nearZ - kDepthMargin, farZ + kDepthMargin);
    _viewProjection = projection * fit.View;
    context.SetRenderTarget(RenderTargetIdentifier(_map));
    context.ClearRenderTarget(true, false, Color::Black());
    context.SetViewProjectionMatrices(fit.View, projection);
    DrawingSettings drawing;
    drawing.Sorting = SortingCriteria::None;
    FilteringSettings filtering;
    filtering.Queues = RenderQueueRange::Opaque();
    drawing.EnableInstancing = true;
    drawing.LevelOfDetailViewProjection = _viewProjection;
    drawing.LevelOfDetailHeight = size;
    drawing.OverrideMaterial = _caster;
    context.DrawRenderers(_casters, drawing, filtering);
    drawing.OverrideMaterial = _twoSidedCaster;
    context.DrawRenderers(_twoSidedCasters, drawing, filtering);
    context.Stats().ShadowCasters += static_cast<int>(_casters.Visible.size() + _twoSidedCasters.Visible.size());

    // Clip x, y (-1..1) to texture coordinates; clip depth is already the stored 0..1.
    Matrix4x4 toTexture(1.0f);
    toTexture[0][0] = 0.5f;
    toTexture[1][1] = 0.5f;
    toTexture[3][0] = 0.5f;
    toTexture[3][1] = 0.5f;
    float taps = light->Shadows() == LightShadows::Soft ? 4.0f : 1.0f;
    context.SetMainLightShadows(
        _map, toTexture * _viewProjection,
        Vector4(1.0f, 1.0f / static_cast<float>(size), fit.TexelSize * std::max(0.0f, settings.NormalBias), taps));
    return true;
}

} // namespace Engine
