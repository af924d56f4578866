/*
 * Redraws an aiming line each physics step from an asynchronous ray. A step first reads the answer
 * to the ray held in _prevIndex, draws with it, then schedules the next one, so that handle
 * carries the state between steps. Enabling registers the step and disabling removes it.
 */
#include "Weapons/Guns/LineRendererRay.h"

#include "GeneralTools/PersistentUpdater/PersistentUpdateService.h"
#include "GeneralTools/RaycastFactory/RaycastFactory.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/components/LineRenderer.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(LineRendererRay)

void LineRendererRay::Construct(PersistentUpdateService* persistentUpdateService, RaycastFactory* raycastFactory)
{
    _persistentUpdateService = persistentUpdateService;
    _raycastFactory = raycastFactory;
    _updateHandle = UpdateHandle(this);
}

void LineRendererRay::Serialize(Engine::Archive& archive)
{
    archive.Field("_shootingPoint", _shootingPoint);
    archive.Field("_rayRendererMask", _rayRendererMask);
    archive.Field("_lineRenderer", _lineRenderer);
    archive.Field("_maxDistance", _maxDistance);
}

void LineRendererRay::OnEnable()
{
    // The flag pairs each registration with one removal, so a repeated enable adds no second step.
    if (_registered || _persistentUpdateService == nullptr)
        return;
    _persistentUpdateService->RegisterUpdate(
        PersistentUpdateType::Fixed, [this](float delta) { ProcessWeaponRay(delta); }, _updateHandle, false);
    _registered = true;
}

void LineRendererRay::OnDisable()
{
    if (!_registered || _persistentUpdateService == nullptr)
        return;
    _persistentUpdateService->RemoveUpdate(PersistentUpdateType::Fixed, _updateHandle);
    _registered = false;
    // A ray scheduled before the pause belongs to a buffer that may be reused by the time it is read.
    _prevIndex = ScheduledRaycastHandle{};
}

void LineRendererRay::ProcessWeaponRay(float /*delta*/)
{
    Engine::Transform* point = _shootingPoint.Get();
    Engine::LineRenderer* line = _lineRenderer.Get();
    if (point == nullptr || line == nullptr)
        return;
    const Engine::Vector3 position = point->GetPosition();
    const Engine::Vector3 forward = point->Forward();
    // Full length is the default. It stands on the first step after enabling, when no ray has been
    // scheduled, and whenever the ray struck nothing: with 50 metres, the line ends 50 metres
    // ahead.
    Engine::Vector3 end = position + forward * _maxDistance;
    Engine::RaycastHit hit;
    if (_raycastFactory != nullptr && _prevIndex.isValid && _raycastFactory->TryGetHit(_prevIndex, hit) && hit.collider)
        end = hit.point;
    line->SetPositionCount(2);
    line->SetPosition(0, position);
    line->SetPosition(1, end);
    // Scheduled only after the old handle has been read, since this overwrites it.
    if (_raycastFactory != nullptr)
        _prevIndex = _raycastFactory->ScheduleRay(position, forward, _maxDistance, _rayRendererMask, false);
}
