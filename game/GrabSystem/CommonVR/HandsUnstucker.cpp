/*
 * Compares the right paw with its controller each physics step and times how long it has been too
 * far. Until Construct has handed over the grabber, or while either transform is missing, a step
 * does nothing and the timer stands still.
 */
#include "GrabSystem/CommonVR/HandsUnstucker.h"

#include "GrabSystem/Managers/HandsGrabber.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(HandsUnstucker)

void HandsUnstucker::Awake()
{
    _maxDistanceSqr = _maxDistance * _maxDistance;
}

void HandsUnstucker::FixedUpdate()
{
    Engine::Transform* controller = _handsGrabber != nullptr ? _handsGrabber->ControllerRight() : nullptr;
    Engine::Transform* paw = _handsGrabber != nullptr ? _handsGrabber->HandColliderRight() : nullptr;
    if (controller == nullptr || paw == nullptr)
        return;
    // Only a step that finds the paw near clears the timer, so after a snap a paw still too far is
    // snapped again on the next step.
    if (Engine::SqrMagnitude(paw->GetPosition() - controller->GetPosition()) < _maxDistanceSqr)
        _timerRight = 0.0f;
    else if (_timerRight < _checkDuration)
        _timerRight += GetRuntime().GetTime().DeltaTime();
    else
        paw->SetPositionAndRotation(controller->GetPosition(), controller->GetRotation());
}

void HandsUnstucker::Serialize(Engine::Archive& archive)
{
    archive.Field("_maxDistance", _maxDistance);
    archive.Field("_checkDuration", _checkDuration);
}
