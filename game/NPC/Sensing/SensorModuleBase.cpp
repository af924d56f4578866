/*
 * Drives player detection from callbacks of the distance-check system. An enter sets the in-area
 * flag and starts a routine, and that flag keeps the routine's loop alive; a leave clears it and
 * stops the routine. The routine compares each test with the detected flag and reports only
 * changes, first to this module's own listeners, then to the wanted system. Losing the player by
 * sight and losing it by leaving the area end in the same report, so a detection that stands when
 * the area is left is closed too.
 */
#include "NPC/Sensing/SensorModuleBase.h"

#include "Actors/Modules/Scripts/Base/Actor.h"
#include "Actors/Modules/StateMachine/Base/StateMachineModule.h"
#include "GameSystems/AudioManager/IListenerRigSource.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckArea.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckSystem.h"
#include "NPC/Sensing/IPoliceSpawner.h"
#include "NPC/Sensing/IWantedLevel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/serialization/Archive.h"

#include <algorithm>
#include <cmath>
#include <numbers>

BIRDTOWN_REGISTER_COMPONENT(SensorModuleBase)

void SensorModuleBase::Construct(Actor& actor, DistanceCheckSystem& distanceCheckSystem, IListenerRigSource* playerRig,
                                 StateMachineModule& stateMachineModule, IWantedLevel* wantedSystem,
                                 IPoliceSpawner* policeSpawner)
{
    _actor = &actor;
    _distanceCheckSystem = &distanceCheckSystem;
    _playerRig = playerRig;
    _stateMachineModule = &stateMachineModule;
    _wantedSystem = wantedSystem;
    _policeSpawner = policeSpawner;
}

void SensorModuleBase::Bind(Engine::DiContainer& container)
{
    container.BindInterfacesAndSelfTo<SensorModuleBase>().FromInstance(*this).NonLazy();
}

void SensorModuleBase::Serialize(Engine::Archive& archive)
{
    archive.Field("_drawGizmos", _drawGizmos);
    archive.Field("_playerAgentType", _playerAgentType);
    archive.Field("_inAreaUpdateInterval", _inAreaUpdateInterval);
    archive.Field("_checkArea", _checkArea);
    archive.Field("_proximityThreshold", _proximityThreshold);
    archive.Field("_fovLayerMask", _fovLayerMask);
    archive.Field("_fovDistance", _fovDistance);
    archive.Field("_fovAngle", _fovAngle);
    archive.Field("_headTransform", _headTransform);
}

void SensorModuleBase::InitializeModule()
{
    _updateWait = Engine::WaitForSeconds(_inAreaUpdateInterval);
    // Without a rig the player transform stays null, and the routine then keeps waiting without
    // testing anything.
    if (_playerRig != nullptr)
        _playerTransform = _playerRig->LocomotionRigTransform();
    _playerLayer = Engine::LayerMask::NameToLayer(*this, "Player");
}

void SensorModuleBase::OnEnable()
{
    if (_distanceCheckSystem == nullptr || !_checkArea || _registered)
        return;
    // The agent type and area id are stored as registered, so OnDisable removes exactly these
    // registrations even if the serialized area or type has changed since.
    _registered = true;
    _registeredAgentType = _playerAgentType.Value;
    _registeredArea = _checkArea->InstanceID();
    _onIn = AreaEventCallback::Bind<&SensorModuleBase::InArea>(*this);
    _onLeave = AreaEventCallback::Bind<&SensorModuleBase::LeaveArea>(*this);
    _distanceCheckSystem->RegisterEventOnInAreaId(_registeredAgentType, _registeredArea, _onIn);
    _distanceCheckSystem->RegisterEventOnLeaveAreaId(_registeredAgentType, _registeredArea, _onLeave);
}

void SensorModuleBase::OnDisable()
{
    // The leave (and a standing detection's loss) is reported before the registrations go.
    if (_isPlayerInArea)
        OnAgentLeaveArea(nullptr, nullptr);
    // Mirrors the early return in OnEnable: if nothing was registered, the system pointer may be
    // null and must not be used below.
    if (!_registered)
        return;
    _registered = false;
    _distanceCheckSystem->RemoveEventOnInAreaId(_registeredAgentType, _registeredArea, _onIn);
    _distanceCheckSystem->RemoveEventOnLeaveAreaId(_registeredAgentType, _registeredArea, _onLeave);
}

// From here on a late leave callback returns at once and raises no events on a module being torn
// down.
void SensorModuleBase::OnDestroy()
{
    _destroyed = true;
}

void SensorModuleBase::OnAgentInArea(DistanceCheckAgent*, DistanceCheckArea*)
{
    // Set before the event, so listeners already see the player as inside and the routine's loop
    // condition holds.
    _isPlayerInArea = true;
    _onPlayerEnterArea.Invoke();
    // A second enter must not leave two test routines running.
    StopUpdateCoroutine();
    // The flag is read again because an enter listener may have disabled the module, which reports
    // a leave. An inactive object gets no routine.
    if (_isPlayerInArea && GetGameObject().ActiveInHierarchy())
        _updateCoroutine = StartRoutine(UpdateCoroutine());
}

void SensorModuleBase::OnAgentLeaveArea(DistanceCheckAgent*, DistanceCheckArea*)
{
    if (_destroyed)
        return;
    // The flag falls and the routine stops before a loss is reported, so listeners hear the exit
    // first and the loss second.
    _isPlayerInArea = false;
    _onPlayerExitArea.Invoke();
    StopUpdateCoroutine();
    if (_isPlayerDetected)
        ReportLost();
}

void SensorModuleBase::StopUpdateCoroutine()
{
    if (_updateCoroutine)
    {
        StopRoutine(_updateCoroutine);
        _updateCoroutine = {};
    }
}

void SensorModuleBase::ReportLost()
{
    // Cleared before the event, so a listener that asks IsPlayerDetected gets the new state.
    _isPlayerDetected = false;
    _onPlayerLost.Invoke();
    if (IWantedLevel* wanted = _wantedSystem.Get())
        wanted->OnPlayerLost(this);
}

Engine::Routine SensorModuleBase::UpdateCoroutine()
{
    while (_isPlayerInArea)
    {
        Engine::Transform* head = _headTransform.Get();
        Engine::Transform* player = _playerTransform.Get();
        // While either transform is missing the last result stands: a detected player is not
        // reported lost.
        if (head != nullptr && player != nullptr)
        {
            float distance = Engine::Distance(head->GetPosition(), player->GetPosition());
            _onPlayerInArea.Invoke(distance);
            // Either test is enough. With the default threshold of 2, a player 1.5 away behind the
            // head is found although the cone test fails.
            bool found = IsPlayerInFOV() || distance <= _proximityThreshold;
            if (found && !_isPlayerDetected)
            {
                _isPlayerDetected = true;
                _onPlayerDetected.Invoke();
                if (IWantedLevel* wanted = _wantedSystem.Get())
                    wanted->OnPlayerDetected(this);
            }
            else if (!found && _isPlayerDetected)
                ReportLost();
        }
        co_await _updateWait;
    }
}

// The angle is measured from the head's forward axis to one side, so the default 45 gives a cone
// 90 degrees wide. With forward (0,0,1), a player towards (1,0,1) is at 45 and passes, while one
// towards (3,0,1) is at about 72 and fails.
bool SensorModuleBase::IsPlayerInFOV() const
{
    Engine::Transform* head = _headTransform.Get();
    Engine::Transform* player = _playerTransform.Get();
    if (head == nullptr || player == nullptr)
        return false;
    Engine::Vector3 origin = head->GetPosition();
    Engine::Vector3 toPlayer = player->GetPosition() - origin;
    Engine::Vector3 forward = head->Forward();
    // In double, so a player exactly on the cone's edge is not pushed out by rounding.
    double lengths = std::sqrt(double(Engine::Dot(toPlayer, toPlayer)) * double(Engine::Dot(forward, forward)));
    // A player exactly at the head has no direction; the angle stays 0 and the ray decides. The
    // clamp below keeps a cosine rounded past 1 from turning acos into NaN.
    double angle = 0.0;
    if (lengths >= 1e-15)
        angle = std::acos(std::clamp(double(Engine::Dot(toPlayer, forward)) / lengths, -1.0, 1.0)) * 180.0 /
                std::numbers::pi;
    if (angle > double(_fovAngle) + 1e-4)
        return false;
    Engine::RaycastHit hit;
    // The nearest hit decides, so an obstacle in the mask hides the player behind it. The mask
    // must include the player's own layer, or the ray can never find it.
    if (!Engine::Physics::Raycast(*this, origin, toPlayer, hit, _fovDistance, {_fovLayerMask}))
        return false;
    const Engine::Collider* collider = hit.collider.Get();
    return collider != nullptr && collider->GetGameObject().GetLayer() == _playerLayer;
}
