/*
 * Turns a camera's settings and transform into view and projection matrices, and converts points
 * between world, viewport (0..1 across the camera's rectangle) and screen (target pixels) space.
 * The target size and the normalised rectangle give PixelRect, which gives Aspect, which feeds
 * ProjectionMatrix; the conversions and rays build on these. Aspect, view and projection can each
 * be overridden, and code that goes through their getters follows the override. The z of a
 * viewport or screen point is its camera-space depth, not a depth-buffer value. While enabled, the
 * camera is registered with the RenderWorld, and Render passes it to the RenderSystem.
 */
#include "engine/render/components/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/math/GeometryUtility.h"
#include "engine/math/Matrix.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/assets/RenderTexture.h"
#include "engine/serialization/Archive.h"

#include <algorithm>
#include <cmath>

namespace Engine
{

BIRDTOWN_REGISTER_COMPONENT(Camera)

std::span<const std::pair<CameraClearFlags, const char*>> EnumNames(CameraClearFlags)
{
    static const std::pair<CameraClearFlags, const char*> names[] = {
        {CameraClearFlags::Skybox, "Skybox"},
        {CameraClearFlags::SolidColor, "SolidColor"},
        {CameraClearFlags::Depth, "Depth"},
        {CameraClearFlags::Nothing, "Nothing"},
    };
    return names;
}

Camera* Camera::Main(Runtime& runtime)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    RenderWorld* world = RenderWorld::Find(runtime);
    return world != nullptr ? world->MainCamera() : nullptr;
}

void Camera::OnEnable()
{
    RenderWorld::Of(GetRuntime()).Register(*this);
}

void Camera::OnDisable()
{
    // Find may return null, and then there is nothing to unregister from.
    if (RenderWorld* world = RenderWorld::Find(GetRuntime()))
        world->Unregister(*this);
}

void Camera::Serialize(Archive& archive)
{
    archive.Field("fieldOfView", _fieldOfView);
    archive.Field("nearClipPlane", _near);
    archive.Field("farClipPlane", _far);
    archive.Field("orthographic", _orthographic);
    archive.Field("orthographicSize", _orthographicSize);
    archive.Field("clearFlags", _clearFlags);
    archive.Field("backgroundColor", _backgroundColor);
    archive.Field("depth", _depth);
    archive.Field("cullingMask", _cullingMask);
    // The rectangle is stored as one vector, with width in z and height in w; when reading, the
    // loaded vector is copied back below.
    Vector4 rect(_rect.x, _rect.y, _rect.width, _rect.height);
    archive.Field("rect", rect);
    if (archive.IsReading())
    {
        _rect = {rect.x, rect.y, rect.z, rect.w};
        // Loaded values go through the setters to be clamped. Near must come before far, because
        // the far limit is derived from it: near 5 with far 2 loads as far 5.0001.
        SetFieldOfView(_fieldOfView);
        SetNearClipPlane(_near);
        SetFarClipPlane(_far);
    }
}

void Camera::SetFieldOfView(float degrees)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    // At 0 degrees the view would have no height and at 180 the tangent of the half angle is
    // unbounded, so both ends are kept out.
    _fieldOfView = std::clamp(degrees, 0.00001f, 179.0f);
}

void Camera::SetNearClipPlane(float metres)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    _near = std::max(0.0001f, metres);
}

void Camera::SetFarClipPlane(float metres)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    // Far stays beyond near because a projection divides by the distance between them.
    _far = std::max(_near + 0.0001f, metres);
}

int Camera::TargetWidth() const
{
    if (_targetTexture)
        return _targetTexture->Width();
    RenderWorld* world = RenderWorld::Find(GetRuntime());
    // With neither a target texture nor a render world, the size falls back to 1280 x 720, so the
    // matrices can still be computed.
    return world != nullptr ? world->ScreenWidth() : 1280;
}

int Camera::TargetHeight() const
{
    if (_targetTexture)
        return _targetTexture->Height();
    RenderWorld* world = RenderWorld::Find(GetRuntime());
    return world != nullptr ? world->ScreenHeight() : 720;
}

Rect Camera::PixelRect() const
{
    float w = static_cast<float>(TargetWidth());
    float h = static_cast<float>(TargetHeight());
    // The edges are clamped rather than the size, so a rectangle reaching outside the target is
    // cut off. With x 0.75 and width 0.5 on a 1280-pixel target it runs from 960 to 1280, 320
    // pixels wide.
    float x0 = std::clamp(_rect.x, 0.0f, 1.0f);
    float y0 = std::clamp(_rect.y, 0.0f, 1.0f);
    float x1 = std::clamp(_rect.x + _rect.width, 0.0f, 1.0f);
    float y1 = std::clamp(_rect.y + _rect.height, 0.0f, 1.0f);
    return Rect::MinMaxRect(x0 * w, y0 * h, x1 * w, y1 * h);
}

int Camera::PixelWidth() const
{
    // Rounded to the nearest pixel and at least 1, so that Aspect never divides by zero when the
    // rectangle is empty.
    return std::max(1, static_cast<int>(PixelRect().width + 0.5f));
}

int Camera::PixelHeight() const
{
    return std::max(1, static_cast<int>(PixelRect().height + 0.5f));
}

float Camera::Aspect() const
{
    if (_aspectOverride)
        return *_aspectOverride;
    return static_cast<float>(PixelWidth()) / static_cast<float>(PixelHeight());
}

Matrix4x4 Camera::WorldToCameraMatrix() const
{
    if (_viewOverride)
        return *_viewOverride;
    const Transform& t = GetTransform();
    // The scale is fixed at one, so a scaled object does not stretch its camera's view.
    return InverseMatrix(TRS(t.GetPosition(), t.GetRotation(), Vectors::One));
}

Matrix4x4 Camera::CameraToWorldMatrix() const
{
    // Inverts the view matrix instead of reading the transform, so that a view override counts
    // here too.
    return InverseMatrix(WorldToCameraMatrix());
}

Matrix4x4 Camera::ProjectionMatrix() const
{
    if (_projectionOverride)
        return *_projectionOverride;
    if (_orthographic)
    {
        // The orthographic size is half the visible height: size 5 at an aspect of 2 shows 10
        // units by 20.
        float halfHeight = _orthographicSize;
        float halfWidth = halfHeight * Aspect();
        return Engine::Orthographic(-halfWidth, halfWidth, -halfHeight, halfHeight, _near, _far);
    }
    return Engine::Perspective(_fieldOfView, Aspect(), _near, _far);
}

Matrix4x4 Camera::ToGpuProjection(const Matrix4x4& projection)
{
    // GL clip depth runs -1..1: z' = 2z - w.
    Matrix4x4 toGl(1.0f);
    // The matrix is indexed column first, so these two entries form the new z row. The near
    // plane's z = 0 becomes -w, and the far plane's z = w stays w.
    toGl[2][2] = 2.0f;
    toGl[3][2] = -1.0f;
    return toGl * projection;
}

Matrix4x4 Camera::GpuProjectionMatrix() const
{
    return ToGpuProjection(ProjectionMatrix());
}

std::array<Plane, 6> Camera::CalculateFrustumPlanes() const
{
    return GeometryUtility::CalculateFrustumPlanes(ViewProjectionMatrix());
}

bool Camera::IsVisible(const Bounds& worldBounds) const
{
    // The planes are rebuilt on every call; to test many bounds, take CalculateFrustumPlanes once
    // and test against that.
    auto planes = CalculateFrustumPlanes();
    return GeometryUtility::TestPlanesAABB(planes, worldBounds);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const
{
    Vector4 view = WorldToCameraMatrix() * Vector4(world, 1.0f);
    Vector4 clip = ProjectionMatrix() * view;
    float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, view.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& viewport) const
{
    Rect r = PixelRect();
    return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& screen) const
{
    Rect r = PixelRect();
    // The divisors are at least 1, so an empty rectangle does not cause a division by zero.
    return {(screen.x - r.x) / std::max(1.0f, r.width), (screen.y - r.y) / std::max(1.0f, r.height), screen.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const
{
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const
{
    // Points of that viewport position on the near and far planes, in camera space; the wanted
    // point lies on the line between them at camera-space depth viewport.z.
    Matrix4x4 inverseProjection = InverseMatrix(ProjectionMatrix());
    float ndcX = viewport.x * 2.0f - 1.0f;
    float ndcY = viewport.y * 2.0f - 1.0f;
    // Clip depth 0 is the near plane and 1 the far plane here, the range before ToGpuProjection.
    // Dividing by w below turns the results back into camera-space points.
    Vector4 nearH = inverseProjection * Vector4(ndcX, ndcY, 0.0f, 1.0f);
    Vector4 farH = inverseProjection * Vector4(ndcX, ndcY, 1.0f, 1.0f);
    Vector3 nearP = Vector3(nearH) / nearH.w;
    Vector3 farP = Vector3(farH) / farH.w;
    float span = farP.z - nearP.z;
    // Depth is linear along this line: with near 1 and far 101, depth 26 gives t = 0.25. Depths
    // outside the planes extrapolate, and a span of almost zero yields the near point.
    float t = std::abs(span) > 1e-12f ? (viewport.z - nearP.z) / span : 0.0f;
    Vector3 cameraSpace = nearP + (farP - nearP) * t;
    return MultiplyPoint(CameraToWorldMatrix(), cameraSpace);
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const
{
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const Vector3& viewport) const
{
    // The ray starts at the near clip distance, not at the camera's position. Taking two points
    // makes it work for both projections, since orthographic rays are parallel and do not meet at
    // the camera.
    Vector3 nearPoint = ViewportToWorldPoint(Vector3(viewport.x, viewport.y, _near));
    Vector3 farPoint = ViewportToWorldPoint(Vector3(viewport.x, viewport.y, _far));
    return Ray(nearPoint, farPoint - nearPoint);
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const
{
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

Matrix4x4 Camera::CalculateObliqueMatrix(const Vector4& clipPlane) const
{
    return CalculateObliqueMatrix(ProjectionMatrix(), clipPlane);
}

Matrix4x4 Camera::CalculateObliqueMatrix(const Matrix4x4& projection, const Vector4& clipPlane)
{
    // The far corner of the frustum opposite the plane (clip space z = w = 1) stays at depth 1; the row that
    // gives clip z becomes the plane, scaled so that corner lands there.
    auto sign = [](float v) { return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f); };
    // The signs of the plane's x and y choose the corner. The plane must be in camera space, since
    // it is compared with a corner taken back through the inverse projection.
    const Vector4 corner = glm::inverse(projection) * Vector4(sign(clipPlane.x), sign(clipPlane.y), 1.0f, 1.0f);
    const float scale = glm::dot(clipPlane, corner);
    // A plane through that corner cannot be scaled to give depth 1 there, so the projection is
    // returned unchanged.
    if (std::abs(scale) < 1e-12f)
        return projection;
    const Vector4 row = clipPlane / scale;
    Matrix4x4 oblique = projection;
    // Storage is column first, so the z row is element 2 of each column. Points on the plane now
    // get clip z 0, which makes it the near plane.
    for (int column = 0; column < 4; ++column)
        oblique[column][2] = row[column];
    return oblique;
}

// Fields are copied one by one, so a new setting must be added here as well. The overrides and the
// target texture are included, so both cameras then draw to the same target; the transform is left
// alone.
void Camera::CopyFrom(const Camera& other)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    _fieldOfView = other._fieldOfView;
    _near = other._near;
    _far = other._far;
    _orthographic = other._orthographic;
    _orthographicSize = other._orthographicSize;
    _clearFlags = other._clearFlags;
    _backgroundColor = other._backgroundColor;
    _depth = other._depth;
    _cullingMask = other._cullingMask;
    _cameraType = other._cameraType;
    _rect = other._rect;
    _targetTexture = other._targetTexture;
    _aspectOverride = other._aspectOverride;
    _viewOverride = other._viewOverride;
    _projectionOverride = other._projectionOverride;
    RequiresDepthTexture = other.RequiresDepthTexture;
    RequiresOpaqueTexture = other.RequiresOpaqueTexture;
    RenderShadows = other.RenderShadows;
    RendererIndex = other.RendererIndex;
    UseOcclusionCulling = other.UseOcclusionCulling;
}

void Camera::Render()
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    RenderSystem* system = GetRuntime().GetSubsystem<RenderSystem>();
    // Without a running renderer the call only logs a warning, and nothing is drawn.
    if (system == nullptr)
    {
        Log::Warning("[Camera] '{}' cannot render: no renderer is running", GetGameObject().GetName());
        return;
    }
    system->RenderSingleCamera(*this);
}

} // namespace Engine
