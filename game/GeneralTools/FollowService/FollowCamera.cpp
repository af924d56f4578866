/*
 * Snaps to the target at start, then takes its rotation in full each frame and its position either
 * in full or eased by SmoothFactor.
 */
#include "GeneralTools/FollowService/FollowCamera.h"

#include "engine/math/Mathf.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(FollowCamera)

void FollowCamera::Serialize(Engine::Archive& archive)
{
    archive.Field("CameraTarget", CameraTarget);
    archive.Field("SmoothFactor", SmoothFactor);
}

void FollowCamera::Start()
{
    // Overwrites the value loaded by Serialize, so easing only happens if SmoothFactor is changed
    // after Start.
    SmoothFactor = 1.0f;
    if (Engine::Transform* target = CameraTarget.Get())
        GetTransform().SetPositionAndRotation(target->GetPosition(), target->GetRotation());
}

void FollowCamera::Update()
{
    Engine::Transform* target = CameraTarget.Get();
    if (target == nullptr)
        return;
    Engine::Transform& own = GetTransform();
    Engine::Vector3 position = target->GetPosition();
    if (SmoothFactor != 1.0f)
    {
        const Engine::Vector3 current = own.GetPosition();
        // With a factor of 0.25 and a target 8 away, this frame moves 2 and the next 1.5. Clamping
        // prevents overshoot.
        position = current + (position - current) * Engine::Mathf::Clamp01(SmoothFactor);
    }
    own.SetPositionAndRotation(position, target->GetRotation());
}
