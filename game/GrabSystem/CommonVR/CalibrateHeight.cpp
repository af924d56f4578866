/*
 * Sets the rig's offset object to the height by which the camera's local height falls short of the
 * target. The routine records the starting positions, waits a frame and calibrates; CalibrateRig
 * works from those records, so repeated calls do not add up.
 */
#include "GrabSystem/CommonVR/CalibrateHeight.h"

#include "engine/core/Transform.h"
#include "engine/render/components/Camera.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(CalibrateHeight)

void CalibrateHeight::Start()
{
    // The base is named because this class's own StartRoutine hides the inherited one.
    Behaviour::StartRoutine(StartRoutine());
}

Engine::Routine CalibrateHeight::StartRoutine()
{
    if (const Engine::Transform* offset = _cameraOffsetObject.Get())
        _startPosition = offset->GetPosition();
    // Must be read before the first calibration, after which the ground's height already includes
    // an offset.
    if (const Engine::Transform* ground = _groundObject.Get())
        _groundInitialHeight = ground->GetPosition().y;
    Engine::WaitForNextFrame frame;
    co_await frame;
    CalibrateRig();
}

void CalibrateHeight::CalibrateRig()
{
    const Engine::Camera* camera = Engine::Camera::Main(GetRuntime());
    Engine::Transform* offsetObject = _cameraOffsetObject.Get();
    if (camera == nullptr || offsetObject == nullptr)
        return;
    // With a target of 1.7 and a camera at 1.2 the offset is 0.5, and a ground that began at 0.1
    // ends at 0.6. A camera above the target gives a negative offset.
    const float offset = _targetCameraHeight - camera->GetTransform().GetLocalPosition().y;
    offsetObject->SetPosition(Engine::Vector3(_startPosition.x, offset, _startPosition.z));
    if (Engine::Transform* ground = _groundObject.Get())
    {
        Engine::Vector3 position = ground->GetPosition();
        position.y = offset + _groundInitialHeight;
        ground->SetPosition(position);
    }
}

void CalibrateHeight::Serialize(Engine::Archive& archive)
{
    archive.Field("_targetCameraHeight", _targetCameraHeight);
    archive.Field("_cameraOffsetObject", _cameraOffsetObject);
    archive.Field("_groundObject", _groundObject);
}
