/*
 * Each late update derives a distance and size from the main camera's lens and writes them to this
 * object's transform.
 */
#include "engine/render/components/ScreenOverlay.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/components/Camera.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"

#include <cmath>
#include <numbers>

namespace Engine
{

BIRDTOWN_REGISTER_COMPONENT(ScreenOverlay)

void ScreenOverlay::Serialize(Archive& archive)
{
    archive.Field("nearOffset", _nearOffset);
    archive.Field("margin", _margin);
}

void ScreenOverlay::LateUpdate()
{
    Follow();
}

bool ScreenOverlay::Follow()
{
    Camera* camera = Camera::Main(GetRuntime());
    if (camera == nullptr)
        return false;
    Transform& eye = camera->GetTransform();
    const float distance = camera->NearClipPlane() + _nearOffset;
    // View height at that distance, from the vertical field of view in degrees: 60 degrees at
    // distance 0.31 gives 2 * 0.31 * 0.577 = 0.358, and the 1.05 margin makes it about 0.376.
    const float height =
        2.0f * distance * std::tan(camera->FieldOfView() * 0.5f * std::numbers::pi_v<float> / 180.0f) * _margin;
    Transform& transform = GetTransform();
    transform.SetPositionAndRotation(eye.GetPosition() + eye.Forward() * distance, eye.GetRotation());
    transform.SetLocalScale(Vector3(height * camera->Aspect(), height, 1.0f));
    return true;
}

} // namespace Engine
