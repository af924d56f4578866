// Viewport and frustum tests against a camera.
#include "GeneralTools/Utilities/Utilities.h"

#include "engine/math/GeometryUtility.h"

namespace VLM
{

namespace
{
bool InsideOpen(float value, float low, float high)
{
    return value > low && value < high;
}

// Viewport x and y of `point` for a camera at the given pose. Our projections look down +Z, as the camera's
// own view space does, so the view matrix is the plain inverse of the camera pose.
Engine::Vector2 NativeViewportPoint(const Engine::Vector3& point, const Engine::Vector3& cameraPosition,
                                    const Engine::Quaternion& cameraRotation, const Engine::Matrix4x4& projectionMatrix)
{
    Engine::Matrix4x4 view = Engine::InverseMatrix(Engine::TRS(cameraPosition, cameraRotation, Engine::Vectors::One));
    Engine::Vector4 clip = projectionMatrix * view * Engine::Vector4(point, 1.0f);
    return {(clip.x / clip.w + 1.0f) * 0.5f, (clip.y / clip.w + 1.0f) * 0.5f};
}
} // namespace

bool Utilities::IsVisibleInCamera(const Vector3& point, const CameraView& camera)
{
    Vector3 v = camera.WorldToViewportPoint(point);
    return InsideOpen(v.x, 0.0f, 1.0f) && InsideOpen(v.y, 0.0f, 1.0f) && v.z >= 0.0f;
}

bool Utilities::IsVisibleInCamera(const Vector3& point, float offset, const CameraView& mainCamera)
{
    Vector3 v = mainCamera.WorldToViewportPoint(point);
    return InsideOpen(v.x, -offset, 1.0f + offset) && InsideOpen(v.y, -offset, 1.0f + offset);
}

bool Utilities::IsVisibleInCamera(const Vector3& point, const Vector2& offset, const CameraView& mainCamera)
{
    Vector3 v = mainCamera.WorldToViewportPoint(point);
    return InsideOpen(v.x, offset.x, 1.0f - offset.x) && InsideOpen(v.y, offset.y, 1.0f - offset.y);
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
    Vector3 corner = rot * (size * 0.5f);
    return IsVisibleInCamera(center, camera) || IsVisibleInCamera(center + corner, camera) ||
           IsVisibleInCamera(center - corner, camera);
}

bool Utilities::IsVisible(const Vector3& pos, const Vector3& boundsSize, const CameraView& camera)
{
    return IsVisible(Bounds::FromCenterSize(pos, boundsSize), camera);
}

bool Utilities::IsVisible(const Bounds& bounds, const CameraView& camera)
{
    std::array<Engine::Plane, 6> planes = Engine::GeometryUtility::CalculateFrustumPlanes(camera.ViewProjection());
    return Engine::GeometryUtility::TestPlanesAABB(planes, bounds);
}

Utilities::Bounds Utilities::CalculateCameraFrustrumXZBounds(const Vector3& position, const CameraView& mainCamera)
{
    Vector3 c = mainCamera.Position();
    float w = mainCamera.PixelSize.x;
    float h = mainCamera.PixelSize.y;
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
    Vector3 forward = mainCamera.Forward();
    Vector3 shift = Vector3(forward.x, 0.0f, forward.z) * dz * 0.5f;
    Vector3 min = Vector3(position.x + minX / dist, position.y - 10.0f / dist, position.z + minZ / dist) - shift;
    Vector3 max = Vector3(position.x + maxX / dist, position.y + 10.0f / dist, position.z + maxZ / dist) - shift;
    return Bounds::FromMinMax(min, max);
}

} // namespace VLM
