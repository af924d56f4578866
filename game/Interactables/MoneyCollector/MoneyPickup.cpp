#include "Interactables/MoneyCollector/MoneyPickup.h"

#include "GameSystems/EventSystem/GameplayEventSystem.h"
#include "GameSystems/PlayerLocalData/PlayerLocalDataManager.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckArea.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckSystem.h"
#include "GeneralTools/PersistentUpdater/PersistentUpdateService.h"
#include "Player/LocomotionSystem/Locomotion.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>

BIRDTOWN_REGISTER_COMPONENT(MoneyPickup)

namespace
{
// The homing target sits this far below the player's rig.
constexpr float TargetDrop = 0.25f;
} // namespace

void MoneyPickup::Construct(PersistentUpdateService* persistentUpdateService, DistanceCheckSystem* distanceCheckSystem,
                            PlayerLocalDataManager* playerLocalDataManager,
                            Velmora::VR::Locomotion::Locomotion* locomotion, GameplayEventSystem* gameplayEventSystem)
{
    _persistentUpdateService = persistentUpdateService;
    _distanceCheckSystem = distanceCheckSystem;
    _playerLocalDataManager = playerLocalDataManager;
    _locomotion = locomotion;
    _gameplayEventSystem = gameplayEventSystem;
    _updateHandle = std::make_unique<UpdateHandle>(this);
}

void MoneyPickup::Serialize(Engine::Archive& archive)
{
    archive.Field("_amount", _amount);
    archive.Field("_minDistance", _minDistance);
    archive.Field("_attractionSpeed", _attractionSpeed);
    archive.Field("_rb", _rb);
    archive.Field("_visualRoot", _visualRoot);
    archive.Field("_checkArea", _checkArea);
    archive.Field("_playerAgentType", _playerAgentType);
    archive.Field("_minAngleToBeginCollect", _minAngleToBeginCollect);
    archive.Field("_yOffset", _yOffset);
    archive.Field("_yOffsetDuration", _yOffsetDuration);
    archive.Field("_rotationDuration", _rotationDuration);
}

Engine::Transform* MoneyPickup::Head() const
{
    return _locomotion != nullptr ? _locomotion->LocomotionRigTransform() : nullptr;
}

void MoneyPickup::OnEnable()
{
    if (_distanceCheckSystem != nullptr && _checkArea)
    {
        _areaInstanceId = _checkArea->InstanceID();
        _onIn = AreaEventCallback::Bind<&MoneyPickup::OnAgentInArea>(*this);
        _onLeave = AreaEventCallback::Bind<&MoneyPickup::OnAgentLeaveArea>(*this);
        _distanceCheckSystem->RegisterEventOnInAreaId(_playerAgentType.Value, _areaInstanceId, _onIn);
        _distanceCheckSystem->RegisterEventOnLeaveAreaId(_playerAgentType.Value, _areaInstanceId, _onLeave);
    }
    StartRotationAnimation();
}

void MoneyPickup::OnDisable()
{
    if (_distanceCheckSystem != nullptr && _onIn)
    {
        _distanceCheckSystem->RemoveEventOnInAreaId(_playerAgentType.Value, _areaInstanceId, _onIn);
        _distanceCheckSystem->RemoveEventOnLeaveAreaId(_playerAgentType.Value, _areaInstanceId, _onLeave);
    }
    if (_isUpdateRegistered && _persistentUpdateService != nullptr && _updateHandle)
        _persistentUpdateService->RemoveUpdate(PersistentUpdateType::Regular, *_updateHandle);
    _isUpdateRegistered = false;
    _bobTween.Kill();
    _spinTween.Kill();
    if (_visualRoot)
        _visualRoot->SetLocalPosition(Engine::Vector3(0.0f));
}

void MoneyPickup::StartRotationAnimation()
{
    _bobTween.Kill();
    _spinTween.Kill();
    if (!_visualRoot)
        return;
    Engine::TweenManager& tweens = GetRuntime().Tweens();
    Engine::Ref<Engine::Transform> root = _visualRoot;
    Engine::Quaternion baseRotation = root->GetLocalRotation();
    _bobTween = tweens
                    .To([root] { return root ? root->GetLocalPosition().y : 0.0f; },
                        [root](float y)
                        {
                            if (!root)
                                return;
                            Engine::Vector3 p = root->GetLocalPosition();
                            root->SetLocalPosition({p.x, y, p.z});
                        },
                        _yOffset, _yOffsetDuration)
                    .SetLoops(-1, Engine::LoopType::Yoyo);
    _spinTween = tweens
                     .Value(0.0f, 360.0f, _rotationDuration,
                            [root, baseRotation](float angle)
                            {
                                if (root)
                                    root->SetLocalRotation(baseRotation * Engine::Euler(0.0f, angle, 0.0f));
                            })
                     .SetEase(Engine::Ease::Linear)
                     .SetLoops(-1, Engine::LoopType::Restart);
}

bool MoneyPickup::IsLying() const
{
    return _isLying && GetGameObject().ActiveInHierarchy();
}

void MoneyPickup::Activate(int amount, const Engine::Vector3& startPoint, const Engine::Vector3& initialForce)
{
    // A coin taken from the world again carries the money it held on to its new place, so none is lost.
    int kept = IsLying() ? _amount : 0;
    GetGameObject().SetActive(true);
    _amount = amount + kept;
    _isBeingCollected = false;
    _isLying = true;
    GetTransform().SetPosition(startPoint);
    if (_rb)
    {
        _rb->SetIsKinematic(false);
        // A coin moved to a new start flies off with the launch alone, whatever it did before.
        _rb->SetVelocity(initialForce);
    }
}

void MoneyPickup::Collect()
{
    if (!_isLying)
        return;
    _isLying = false;
    _isBeingCollected = true;
    if (_playerLocalDataManager != nullptr)
    {
        _playerLocalDataManager->ChangeMoney(_amount);
        _playerLocalDataManager->SaveIfChanged();
    }
    if (_gameplayEventSystem != nullptr)
        _gameplayEventSystem->MoneyChanged();
    GetGameObject().SetActive(false);
}

void MoneyPickup::OnAgentInArea(DistanceCheckAgent& /*agent*/, DistanceCheckArea& /*area*/)
{
    if (_isBeingCollected || _isUpdateRegistered || _persistentUpdateService == nullptr || !_updateHandle)
        return;
    _isUpdateRegistered = true;
    _persistentUpdateService->RegisterUpdate(
        PersistentUpdateType::Regular, [this](float delta) { Tick(delta); }, *_updateHandle, true);
}

void MoneyPickup::OnAgentLeaveArea(DistanceCheckAgent& /*agent*/, DistanceCheckArea& /*area*/)
{
    if (_isBeingCollected || !_isUpdateRegistered || _persistentUpdateService == nullptr || !_updateHandle)
        return;
    _isUpdateRegistered = false;
    _persistentUpdateService->RemoveUpdate(PersistentUpdateType::Regular, *_updateHandle);
}

bool MoneyPickup::CheckIsVisible() const
{
    Engine::Transform* head = Head();
    if (head == nullptr)
        return false;
    Engine::Vector3 direction = Engine::Normalize(GetTransform().GetPosition() - head->GetPosition());
    return Engine::Angle(direction, head->Forward()) <= _minAngleToBeginCollect;
}

void MoneyPickup::Tick(float delta)
{
    Engine::Transform* head = Head();
    if (head == nullptr || !_rb)
        return;
    if (!_isBeingCollected)
    {
        if (!CheckIsVisible())
            return;
        _isBeingCollected = true;
        _rb->SetIsKinematic(true);
    }
    Engine::Vector3 target = head->GetPosition() + Engine::Vector3(0.0f, -TargetDrop, 0.0f);
    Engine::Vector3 p = _rb->GetPosition();
    float d2 = Engine::SqrMagnitude(target - p);
    Engine::Vector3 direction = Engine::Normalize(target - p);
    _rb->MovePosition(p + direction * _attractionSpeed * delta);
    if (d2 <= _minDistance * _minDistance)
        Collect();
}
