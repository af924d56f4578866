/*
 * Turns screen points into points on a UI rectangle and back. The calls build on each other: a ray
 * meets the rectangle's plane in world space, the hit is taken into local space, and that point is
 * tested against the rectangle, so rotation and scale are covered by the Transform. A ray parallel
 * to the plane fails at the first step, and the containment test reports it as a miss.
 */
#include "engine/ui/RectTransformUtility.h"

#include "engine/core/Transform.h"
#include "engine/ui/IUiEventCamera.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace Engine
{

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect, const Vector2& screenPoint,
                                                              const IUiEventCamera* camera, Vector3& worldPoint)
{
    Ray ray = camera != nullptr ? camera->ScreenPointToRay(screenPoint)
                                : Ray(Vector3(screenPoint, -1000.0f), Vectors::Forward);
    Vector3 corners[4];
    // Called for its side effect: it syncs this rectangle and its parents, so the rotation and
    // position read below are current. The corners themselves are not used.
    rect.GetWorldCorners(corners);
    const Transform& transform = rect.GetTransform();
    Vector3 normal = transform.GetRotation() * Vectors::Forward;
    float denominator = Dot(ray.direction, normal);
    if (std::fabs(denominator) < 1e-6f)
        return false;
    // The Transform's position is the pivot, which lies on the plane, so it serves as the plane's
    // known point.
    float distance = Dot(transform.GetPosition() - ray.origin, normal) / denominator;
    worldPoint = ray.GetPoint(distance);
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, const Vector2& screenPoint,
                                                              const IUiEventCamera* camera, Vector2& localPoint)
{
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world))
        return false;
    Vector3 local = rect.GetTransform().InverseTransformPoint(world);
    localPoint = Vector2(local.x, local.y);
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, const Vector2& screenPoint,
                                                        const IUiEventCamera* camera)
{
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local))
        return false;
    // GetRect has its origin at the pivot too, so the local point compares with it directly.
    Rect r = rect.GetRect();
    return r.Contains(local);
}

Vector2 RectTransformUtility::WorldToScreenPoint(const IUiEventCamera* camera, const Vector3& worldPoint)
{
    if (camera == nullptr)
        return Vector2(worldPoint.x, worldPoint.y);
    Vector3 p = camera->WorldToScreenPoint(worldPoint);
    // The depth is dropped, so the result does not tell whether the point lies behind the camera.
    return Vector2(p.x, p.y);
}

} // namespace Engine
