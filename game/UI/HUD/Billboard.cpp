/*
 * Awake looks up the canvas and main camera once; LateUpdate then turns the object and decides
 * whether the canvas is drawn. With no camera it does nothing.
 */
#include "UI/HUD/Billboard.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/components/Camera.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

BIRDTOWN_REGISTER_COMPONENT(Billboard)

void Billboard::Awake()
{
    _canvas = GetGameObject().GetComponent<Engine::Canvas>();
    _camera = Engine::Camera::Main(GetRuntime());
    if (_canvas && _camera)
        _canvas->SetWorldCamera(_camera.Get());
}

void Billboard::LateUpdate()
{
    Engine::Camera* camera = _camera.Get();
    if (camera == nullptr)
        return;
    // Turned before the visibility test, because the corners' depths depend on the rotation.
    GetTransform().SetRotation(camera->GetTransform().GetRotation());
    if (Engine::Canvas* canvas = _canvas.Get())
    {
        const bool shown = InFrontOf(*camera);
        if (canvas->IsEnabled() != shown)
            canvas->SetEnabled(shown);
    }
}

bool Billboard::InFrontOf(const Engine::Camera& camera) const
{
    const auto* rect = GetGameObject().GetComponent<Engine::RectTransform>();
    // Without a rectangle, the object's position alone is tested.
    if (rect == nullptr)
        return camera.WorldToScreenPoint(GetTransform().GetPosition()).z > camera.NearClipPlane();
    Engine::Vector3 corners[4];
    rect->GetWorldCorners(corners);
    // One corner is enough to hide it: with a near plane of 0.1, depths 2, 2, 2 and 0.05 give
    // false.
    for (const Engine::Vector3& corner : corners)
        if (camera.WorldToScreenPoint(corner).z <= camera.NearClipPlane())
            return false;
    return true;
}
