// Viewport and frustum tests against a camera.
#include "GeneralTools/Utilities/UtilitiesVisibility.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/GeometryUtility.h"
#include "engine/physics/Physics.h"
#include "engine/render/components/Camera.h"

namespace VLM
{

namespace
{
using Engine::Vector2;
using Engine::Vector3;

bool InsideOpen(float value, float low, float high)
{
    return value > low && value < high;
}

// Viewport x and y of `point` for a camera at the given pose. Our projections look down +Z, as the camera's
// own view space does, so the view matrix is the plain inverse of the camera pose.
Vector2 NativeViewportPoint(const Vector3& point, const Vector3& cameraPosition,
                            const Engine::Quaternion& cameraRotation, const Engine::Matrix4x4& projectionMatrix)
{
    Engine::Matrix4x4 view = Engine::InverseMatrix(Engine::TRS(cameraPosition, cameraRotation, Engine::Vectors::One));
    Engine::Vector4 clip = projectionMatrix * view * Engine::Vector4(point, 1.0f);
    return {(clip.x / clip.w + 1.0f) * 0.5f, (clip.y / clip.w + 1.0f) * 0.5f};
}

// What the tests below read of either kind of camera.
Vector3 CameraPosition(const CameraView& camera)
{
    return camera.Position();
}
Vector3 CameraPosition(const Engine::Camera& camera)
{
    return camera.GetTransform().GetPosition();
}
Vector3 CameraForward(const CameraView& camera)
{
    return camera.Forward();
}
Vector3 CameraForward(const Engine::Camera& camera)
{
    return camera.GetTransform().Forward();
}
Vector2 ScreenSize(const CameraView& camera)
{
    return camera.PixelSize;
}
Vector2 ScreenSize(const Engine::Camera& camera)
{
    return {static_cast<float>(camera.TargetWidth()), static_cast<float>(camera.TargetHeight())};
}
std::array<Engine::Plane, 6> FrustumPlanes(const CameraView& camera)
{
    return Engine::GeometryUtility::CalculateFrustumPlanes(camera.ViewProjection());
}
std::array<Engine::Plane, 6> FrustumPlanes(const Engine::Camera& camera)
{
    return camera.CalculateFrustumPlanes();
}

template <typename Cam> bool InViewport(const Vector3& point, const Cam& camera)
{
    Vector3 v = camera.WorldToViewportPoint(point);
    return InsideOpen(v.x, 0.0f, 1.0f) && InsideOpen(v.y, 0.0f, 1.0f) && v.z >= 0.0f;
}

template <typename Cam> bool InWidenedViewport(const Vector3& point, float offset, const Cam& camera)
{
    Vector3 v = camera.WorldToViewportPoint(point);
    return InsideOpen(v.x, -offset, 1.0f + offset) && InsideOpen(v.y, -offset, 1.0f + offset);
}

template <typename Cam> bool InNarrowedViewport(const Vector3& point, const Vector2& offset, const Cam& camera)
{
    Vector3 v = camera.WorldToViewportPoint(point);
    return InsideOpen(v.x, offset.x, 1.0f - offset.x) && InsideOpen(v.y, offset.y, 1.0f - offset.y);
}

// The centre first, then the two ends of the diagonal through rot * size / 2; `passes` decides each point.
template <typename Passes>
bool AnyOfThreeBoxPoints(const Vector3& center, const Vector3& size, const Engine::Quaternion& rot, Passes passes)
{
    Vector3 corner = rot * (size * 0.5f);
    return passes(center) || passes(center + corner) || passes(center - corner);
}

template <typename Cam>
bool BoxVisible(const Vector3& center, const Vector3& size, const Engine::Quaternion& rot, const Cam& camera)
{
    return AnyOfThreeBoxPoints(center, size, rot, [&](const Vector3& p) { return InViewport(p, camera); });
}

template <typename Cam>
bool UnblockedBoxVisible(Engine::PhysicsContext context, const Vector3& center, const Vector3& size,
                         const Engine::Quaternion& rot, const Cam& camera, int layerMask)
{
    Vector3 eye = CameraPosition(camera);
    return AnyOfThreeBoxPoints(center, size, rot,
                               [&](const Vector3& p) {
                                   return InViewport(p, camera) &&
                                          !Engine::Physics::Linecast(context, eye, p, {layerMask});
                               });
}

template <typename Cam> bool BoundsVisible(const Engine::Bounds& bounds, const Cam& camera)
{
    std::array<Engine::Plane, 6> planes = FrustumPlanes(camera);
    return Engine::GeometryUtility::TestPlanesAABB(planes, bounds);
}

template <typename Cam> Engine::Bounds FrustumXZBounds(const Vector3& position, const Cam& mainCamera)
{
    Vector3 c = CameraPosition(mainCamera);
    Vector2 screen = ScreenSize(mainCamera);
    float w = screen.x;
    float h = screen.y;
    const Vector3 corners[4] = {
        mainCamera.ScreenToWorldPoint({0.0f, 0.0f, 0.0f}),
        mainCamera.ScreenToWorldPoint({0.0f, 0.0f, h}),
        mainCamera.ScreenToWorldPoint({w, 0.0f, 0.0f}),
        mainCamera.ScreenToWorldPoint({w, 0.0f, h}),
    };
    float minX = corners[0].x;
    float maxX = corners[0].x;
    float minZ = corners[0].z;
    float maxZ = corners[0].z;
    for (const Vector3& corner : corners)
    {
        minX = std::min(minX, corner.x);
        maxX = std::max(maxX, corner.x);
        minZ = std::min(minZ, corner.z);
        maxZ = std::max(maxZ, corner.z);
    }
    float dist = std::sqrt((position.y - c.y) * (position.y - c.y) + (position.z - c.z) * (position.z - c.z));
    float dz = position.z - c.z;
    Vector3 forward = CameraForward(mainCamera);
    Vector3 shift = Vector3(forward.x, 0.0f, forward.z) * dz * 0.5f;
    Vector3 min = Vector3(position.x + minX / dist, position.y - 10.0f / dist, position.z + minZ / dist) - shift;
    Vector3 max = Vector3(position.x + maxX / dist, position.y + 10.0f / dist, position.z + maxZ / dist) - shift;
    return Engine::Bounds::FromMinMax(min, max);
}

Engine::Camera* MainCamera(Engine::Runtime& runtime, const char* call)
{
    Engine::Camera* camera = Engine::Camera::Main(runtime);
    if (camera == nullptr)
        Engine::Log::Error("[Utilities] {} needs a main camera (an enabled camera tagged \"MainCamera\")", call);
    return camera;
}
} // namespace

bool Utilities::IsVisibleInCamera(const Vector3& point, const CameraView& camera)
{
    return InViewport(point, camera);
}

bool Utilities::IsVisibleInCamera(const Vector3& point, const Engine::Camera& camera)
{
    return InViewport(point, camera);
}

bool Utilities::IsVisibleInCamera(const Vector3& point, float offset, const CameraView& mainCamera)
{
    return InWidenedViewport(point, offset, mainCamera);
}

bool Utilities::IsVisibleInCamera(const Vector3& point, float offset, const Engine::Camera& mainCamera)
{
    return InWidenedViewport(point, offset, mainCamera);
}

bool Utilities::IsVisibleInCamera(Engine::Runtime& runtime, const Vector3& point, float offset)
{
    Engine::Camera* camera = MainCamera(runtime, "IsVisibleInCamera");
    return camera != nullptr && InWidenedViewport(point, offset, *camera);
}

bool Utilities::IsVisibleInCamera(const Vector3& point, const Vector2& offset, const CameraView& mainCamera)
{
    return InNarrowedViewport(point, offset, mainCamera);
}

bool Utilities::IsVisibleInCamera(const Vector3& point, const Vector2& offset, const Engine::Camera& mainCamera)
{
    return InNarrowedViewport(point, offset, mainCamera);
}

bool Utilities::IsVisibleInCamera(Engine::Runtime& runtime, const Vector3& point, const Vector2& offset)
{
    Engine::Camera* camera = MainCamera(runtime, "IsVisibleInCamera");
    return camera != nullptr && InNarrowedViewport(point, offset, *camera);
}

bool Utilities::IsVisibleInCameraNative(const Vector3& point, float offset, const Vector3& cameraPosition,
                                        const Quaternion& cameraRotation, const Engine::Matrix4x4& projectionMatrix)
{
    return IsVisibleInCameraNative(point, Vector2(offset), cameraPosition, cameraRotation, projectionMatrix);
}

bool Utilities::IsVisibleInCameraNative(const Vector3& point, const Vector2& offset, const Vector3& cameraPosition,
                                        const Quaternion& cameraRotation, const Engine::Matrix4x4& projectionMatrix)
{
    Vector2 v = NativeViewportPoint(point, cameraPosition, cameraRotation, projectionMatrix);
    return InsideOpen(v.x, -offset.x, 1.0f + offset.x) && InsideOpen(v.y, -offset.y, 1.0f + offset.y);
}

bool Utilities::IsBoxVisible(const Vector3& center, const Vector3& size, const Quaternion& rot,
                             const CameraView& camera)
{
    return BoxVisible(center, size, rot, camera);
}

bool Utilities::IsBoxVisible(const Vector3& center, const Vector3& size, const Quaternion& rot,
                             const Engine::Camera& camera)
{
    return BoxVisible(center, size, rot, camera);
}

bool Utilities::IsBoxVisible(Engine::PhysicsContext context, const Vector3& center, const Vector3& size,
                             const Quaternion& rot, const CameraView& camera, int layerMask)
{
    return UnblockedBoxVisible(context, center, size, rot, camera, layerMask);
}

bool Utilities::IsBoxVisible(const Vector3& center, const Vector3& size, const Quaternion& rot,
                             const Engine::Camera& camera, int layerMask)
{
    return UnblockedBoxVisible(camera, center, size, rot, camera, layerMask);
}

bool Utilities::IsVisible(const Vector3& pos, const Vector3& boundsSize, const CameraView& camera)
{
    return BoundsVisible(Bounds::FromCenterSize(pos, boundsSize), camera);
}

bool Utilities::IsVisible(const Vector3& pos, const Vector3& boundsSize, const Engine::Camera& camera)
{
    return BoundsVisible(Bounds::FromCenterSize(pos, boundsSize), camera);
}

bool Utilities::IsVisible(const Bounds& bounds, const CameraView& camera)
{
    return BoundsVisible(bounds, camera);
}

bool Utilities::IsVisible(const Bounds& bounds, const Engine::Camera& camera)
{
    return BoundsVisible(bounds, camera);
}

Utilities::Bounds Utilities::CalculateCameraFrustrumXZBounds(const Vector3& position, const CameraView& mainCamera)
{
    return FrustumXZBounds(position, mainCamera);
}

Utilities::Bounds Utilities::CalculateCameraFrustrumXZBounds(const Vector3& position, const Engine::Camera& mainCamera)
{
    return FrustumXZBounds(position, mainCamera);
}

Utilities::Bounds Utilities::CalculateCameraFrustrumXZBounds(Engine::Runtime& runtime, const Vector3& position)
{
    Engine::Camera* camera = MainCamera(runtime, "CalculateCameraFrustrumXZBounds");
    if (camera == nullptr)
        return Bounds::FromCenterSize(position, Engine::Vectors::Zero);
    return FrustumXZBounds(position, *camera);
}

} // namespace VLM
