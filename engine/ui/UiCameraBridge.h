#pragma once
// Lets a renderer Camera serve as a canvas's event camera: rays through screen points and world
// points projected to the screen. Holds the camera weakly; a destroyed camera gives rays along +Z
// from the screen point and projects points straight down onto the screen. Main thread only.

#include "engine/core/Ref.h"
#include "engine/ui/IUiEventCamera.h"

namespace Engine
{

class Camera;

class UiCameraBridge final : public IUiEventCamera
{
public:
    explicit UiCameraBridge(Camera& camera);

    Camera* GetCamera() const { return _camera.Get(); }
    Ray ScreenPointToRay(const Vector2& screenPoint) const override;
    Vector3 WorldToScreenPoint(const Vector3& worldPoint) const override;
    Vector3 ViewportToWorldPoint(const Vector3& viewportPoint) const override;

private:
    Ref<Camera> _camera;
};

} // namespace Engine
