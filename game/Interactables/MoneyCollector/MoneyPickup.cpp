/*
 * Takes a coin from launch to payout. Activate stores the amount and launches the coin, OnEnable
 * subscribes to the check area, and the area's enter and leave events switch Tick on and off. Tick
 * waits until the coin is inside the view cone of the player's rig, then steers the body towards
 * the rig and ends in Collect, which pays and deactivates the object. Once _isBeingCollected is
 * set, the area events no longer touch the tick.
 */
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
#include "engine/serialization/Archive.h"

#include <algorithm>
#include <cmath>

BIRDTOWN_REGISTER_COMPONENT(MoneyPickup)

namespace
{
// The homing target sits this far below the player's rig.
constexpr float TargetDrop = 0.25f;
} // namespace

// Has to run before OnEnable: without the distance check system OnEnable subscribes to nothing and
// does not try again until the next enable. The update handle made here identifies the tick when
// it is registered and when it is removed.
void MoneyPickup::Construct(PersistentUpdateService* persistentUpdateService, DistanceCheckSystem* distanceCheckSystem,
                            PlayerLocalDataManager* playerLocalDataManager,
                            Velmora::VR::Locomotion::Locomotion* locomotion, GameplayEventSystem* gameplayEventSystem)
{
    ConstructCoin(distanceCheckSystem, playerLocalDataManager, gameplayEventSystem);
    _persistentUpdateService = persistentUpdateService;
    _locomotion = locomotion;
    _updateHandle = std::make_unique<UpdateHandle>(this);
}

void MoneyPickup::Serialize(Engine::Archive& archive)
{
    archive.Field("_amount", _amount);
    archive.Field("_minDistance", _minDistance);
    archive.Field("_attractionSpeed", _attractionSpeed);
    archive.Field("_minAngleToBeginCollect", _minAngleToBeginCollect);
    SerializeCoin(archive);
}

// The rig's transform serves as the head. Null without a locomotion, and then Tick does nothing
// and CheckIsVisible is false.
Engine::Transform* MoneyPickup::Head() const
{
    return _locomotion != nullptr ? _locomotion->LocomotionRigTransform() : nullptr;
}

void MoneyPickup::OnEnable()
{
    if (_distanceCheckSystem != nullptr && _checkArea)
    {
        // Kept so that OnDisable can unsubscribe with the same id without needing the area itself.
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
    // A homing coin keeps its tick when the player leaves the area, so the tick may still be
    // registered here and has to be removed before the coin goes idle.
    if (_isUpdateRegistered && _persistentUpdateService != nullptr && _updateHandle)
        _persistentUpdateService->RemoveUpdate(PersistentUpdateType::Regular, *_updateHandle);
    _isUpdateRegistered = false;
    StopRotationAnimation();
}

bool MoneyPickup::IsLying() const
{
    return _isLying && GetGameObject().ActiveInHierarchy();
}

void MoneyPickup::Activate(int amount, const Engine::Vector3& startPoint, const Engine::Vector3& initialForce)
{
    // A coin taken from the world again carries the money it held on to its new place, so none is lost.
    int kept = IsLying() ? _amount : 0;
    // A coin still lying with 5 that is activated with 3 now holds 8; one already collected starts
    // at 3.
    _amount = amount + kept;
    _isBeingCollected = false;
    _isLying = true;
    Launch(startPoint, initialForce);
}

void MoneyPickup::Collect()
{
    if (!_isLying)
        return;
    // Cleared before paying, so a second call returns above and the amount is paid once.
    _isLying = false;
    _isBeingCollected = true;
    PayOut(_amount);
    // Comes after the payout, so a listener that reads the balance finds the coin already added.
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
    // A coin already homing is left alone, so it still reaches a player who has moved out of the
    // area.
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
    // Half the opening of a cone around the rig's forward axis, height included. At 30 degrees a
    // coin 1 ahead and 0.5 to the side (about 27 degrees) passes, while one 1 ahead and 1 to the
    // side (45 degrees) does not.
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
        // From here on the view is not checked again, so looking away does not stop the homing.
        _isBeingCollected = true;
        // Gravity and the launch velocity would otherwise work against MovePosition.
        _rb->SetIsKinematic(true);
    }
    Engine::Vector3 target = head->GetPosition() + Engine::Vector3(0.0f, -TargetDrop, 0.0f);
    Engine::Vector3 p = _rb->GetPosition();
    // Measured before this tick's move and compared squared, which saves a root. With a limit of
    // 0.2 (0.04 squared), speed 1 and a delta of 0.02, a coin 0.21 away is moved to 0.19 but
    // collected only on a later tick.
    float d2 = Engine::SqrMagnitude(target - p);
    Engine::Vector3 direction = Engine::Normalize(target - p);
    _rb->MovePosition(p + direction * _attractionSpeed * delta);
    if (d2 <= _minDistance * _minDistance)
        Collect();
}
