/*
 * Forwards each query to the camera while the weak reference still resolves, and otherwise answers
 * with a fixed mapping in which world x and y are screen x and y.
 */
#include "engine/ui/UiCameraBridge.h"

#include "engine/render/components/Camera.h"

namespace Engine
{

UiCameraBridge::UiCameraBridge(Camera& camera) : _camera(camera) {}

Ray UiCameraBridge::ScreenPointToRay(const Vector2& screenPoint) const
{
    if (Camera* camera = _camera.Get())
        return camera->ScreenPointToRay(Vector3(screenPoint, 0.0f));
    return Ray(Vector3(screenPoint, -1000.0f), Vectors::Forward);
}

Vector3 UiCameraBridge::WorldToScreenPoint(const Vector3& worldPoint) const
{
    if (Camera* camera = _camera.Get())
        return camera->WorldToScreenPoint(worldPoint);
    // The constant depth of 1 is positive, so UiDrawList::Append does not take the point for one
    // behind the camera.
    return Vector3(worldPoint.x, worldPoint.y, 1.0f);
}

Vector3 UiCameraBridge::ViewportToWorldPoint(const Vector3& viewportPoint) const
{
    if (Camera* camera = _camera.Get())
        return camera->ViewportToWorldPoint(viewportPoint);
    return viewportPoint;
}

} // namespace Engine
