/*
 * Moves its object towards a target while enabled, gaining speed up to _targetSpeed. OnEnable
 * registers MoveTowards as a per-frame update and OnDisable removes it, with _registered keeping
 * the two paired. Construct must run before OnEnable, or nothing is registered.
 */
#include "QuestSystem/Tutorial/MoveTowardsScript.h"

#include "GeneralTools/PersistentUpdater/PersistentUpdateService.h"

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(MoveTowardsScript)

void MoveTowardsScript::Construct(PersistentUpdateService* persistentUpdateService)
{
    _persistentUpdateService = persistentUpdateService;
    _updateHandle = std::make_unique<UpdateHandle>(this);
}

void MoveTowardsScript::Serialize(Engine::Archive& archive)
{
    archive.Field("_target", _target);
    archive.Field("_targetSpeed", _targetSpeed);
}

void MoveTowardsScript::OnEnable()
{
    // Each enable starts from rest, whatever speed was reached before.
    _speed = 0.0f;
    if (_persistentUpdateService != nullptr && _updateHandle && !_registered)
    {
        _persistentUpdateService->RegisterUpdate(
            PersistentUpdateType::Regular, [this](float dt) { MoveTowards(dt); }, *_updateHandle, true);
        _registered = true;
    }
}

void MoveTowardsScript::OnDisable()
{
    if (_registered && _persistentUpdateService != nullptr && _updateHandle)
        _persistentUpdateService->RemoveUpdate(PersistentUpdateType::Regular, *_updateHandle);
    _registered = false;
}

void MoveTowardsScript::MoveTowards(float deltaTime)
{
    if (!_target)
        return;
    _speed = Engine::Mathf::MoveTowards(_speed, _targetSpeed, Acceleration * deltaTime);
    const Engine::Vector3 from = GetTransform().GetPosition();
    const Engine::Vector3 offset = _target->GetPosition() - from;
    const float distance = glm::length(offset);
    const float step = _speed * deltaTime;
    // With a step of 0.5, a distance of 0.3 lands on the target instead of overshooting, and a
    // distance of 2 covers a quarter of the way. The tiny-distance test prevents division by zero.
    GetTransform().SetPosition(distance <= step || distance < 0.00001f ? _target->GetPosition()
                                                                       : from + offset / distance * step);
}
