// Mapping of world objects onto camera-facing canvases.
#include "GeneralTools/Utilities/UtilitiesCanvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/IUiEventCamera.h"

namespace VLM
{

Utilities::Vector3 Utilities::TransformToCanvasSpace(const Engine::Transform& transform,
                                                     const Engine::Canvas& targetCanvas)
{
    const Engine::IUiEventCamera* camera = targetCanvas.GetWorldCamera();
    if (camera == nullptr)
    {
        Engine::Log::Error("[Utilities] TransformToCanvasSpace needs a canvas with a world camera ({} has none)",
                           targetCanvas.GetGameObject().GetName());
        return Engine::Vectors::Zero;
    }
    // Screen and viewport positions name the same ray, so going through pixels keeps this to what any
    // canvas camera offers.
    Vector3 screen = camera->WorldToScreenPoint(transform.GetPosition());
    Engine::Ray ray = camera->ScreenPointToRay(Vector2(screen.x, screen.y));
    return ray.origin + ray.direction * targetCanvas.GetPlaneDistance();
}

} // namespace VLM
