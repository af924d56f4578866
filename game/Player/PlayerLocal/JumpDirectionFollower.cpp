/*
 * Copies the camera's position, yaw and roll each frame and replaces its pitch with one from
 * GetXAngle. Without a camera the object stays where it is.
 */
#include "Player/PlayerLocal/JumpDirectionFollower.h"

#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(JumpDirectionFollower)

void JumpDirectionFollower::Serialize(Engine::Archive& archive)
{
    archive.Field("_camera", _camera);
}

// Pitch counts upward looks down from 360, so 300 means 60 degrees up and passes unchanged. A
// shallower 330 or a downward 20 gives -45, and a steeper 270 gives -80.
float JumpDirectionFollower::GetXAngle(float p)
{
    if (p > 280.0f && p < 315.0f)
        return p;
    if (p > 315.0f)
        return -45.0f;
    if (p > 0.0f && p < 90.0f)
        return -45.0f;
    if (p == 280.0f || p == 315.0f)
        return 0.0f;
    return -80.0f;
}

void JumpDirectionFollower::Update()
{
    const Engine::Transform* camera = _camera.Get();
    if (camera == nullptr)
        return;
    const Engine::Vector3 angles = camera->GetEulerAngles();
    GetTransform().SetPositionAndRotation(camera->GetPosition(),
                                          Engine::Euler(GetXAngle(angles.x), angles.y, angles.z));
}
