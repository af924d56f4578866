/*
 * Adds tracking of nearby drones to the base sensor. While the module is enabled, two callbacks
 * registered for one agent type in its own check area keep the list: entering adds an agent,
 * leaving removes it. Both also sweep out references that have gone empty.
 */
#include "Police/Drones/DroneSensorModule.h"

#include "Actors/Modules/Scripts/Base/Actor.h"
#include "Actors/Modules/StateMachine/Base/StateMachineModule.h"
#include "GameSystems/AudioManager/IListenerRigSource.h"
#include "NPC/Sensing/IPoliceSpawner.h"
#include "NPC/Sensing/IWantedLevel.h"

#include "GeneralTools/DistanceCheckSystem/DistanceCheckAgent.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckArea.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckSystem.h"

#include "engine/serialization/Archive.h"

#include <algorithm>

BIRDTOWN_REGISTER_COMPONENT(DroneSensorModule)

DroneSensorModule::~DroneSensorModule() = default;

void DroneSensorModule::Construct(Actor& actor, DistanceCheckSystem& distanceCheckSystem, IListenerRigSource* playerRig,
                                  StateMachineModule& stateMachineModule, IWantedLevel* wantedSystem,
                                  IPoliceSpawner* policeSpawner)
{
    SensorModuleBase::Construct(actor, distanceCheckSystem, playerRig, stateMachineModule, wantedSystem, policeSpawner);
    // A pointer of its own, used to register and unregister the drone callbacks.
    _distanceChecks = &distanceCheckSystem;
}

void DroneSensorModule::Bind(Engine::DiContainer& container)
{
    container.BindInterfacesAndSelfTo<DroneSensorModule>().FromInstance(*this).NonLazy();
}

void DroneSensorModule::Serialize(Engine::Archive& archive)
{
    SensorModuleBase::Serialize(archive);
    archive.Field("_droneAgentType", _droneAgentType);
    archive.Field("_selfAgent", _selfAgent);
}

void DroneSensorModule::OnEnable()
{
    SensorModuleBase::OnEnable();
    // The registered flag keeps a second enable from adding the callbacks twice. Without a system
    // or an area only the base sensor runs.
    if (_distanceChecks == nullptr || CheckArea() == nullptr || _registered)
        return;
    _registered = true;
    // The area's id is stored so that OnDisable unregisters under the same id without asking for
    // the area again.
    _registeredArea = CheckArea()->InstanceID();
    // Both callbacks are kept as members because removal hands the same ones back.
    _onDroneIn = AreaEventCallback::Bind<&DroneSensorModule::OnDroneInArea>(*this);
    _onDroneLeave = AreaEventCallback::Bind<&DroneSensorModule::OnDroneLeaveArea>(*this);
    _distanceChecks->RegisterEventOnInAreaId(_droneAgentType.Value, _registeredArea, _onDroneIn);
    _distanceChecks->RegisterEventOnLeaveAreaId(_droneAgentType.Value, _registeredArea, _onDroneLeave);
}

void DroneSensorModule::OnDisable()
{
    SensorModuleBase::OnDisable();
    if (!_registered)
        return;
    _registered = false;
    // The system needs no null check here: the registered flag is set only after OnEnable has
    // found one.
    _distanceChecks->RemoveEventOnInAreaId(_droneAgentType.Value, _registeredArea, _onDroneIn);
    _distanceChecks->RemoveEventOnLeaveAreaId(_droneAgentType.Value, _registeredArea, _onDroneLeave);
}

void DroneSensorModule::OnDroneInArea(DistanceCheckAgent& agent, DistanceCheckArea&)
{
    // Sweeping on each arrival keeps empty references from piling up when a drone is destroyed
    // without a leave event.
    DropDeadDrones();
    // A second enter without a leave (events missed while disabled) must not make the drone push twice.
    if (&agent == _selfAgent.Get() ||
        std::any_of(_nearbyDrones.begin(), _nearbyDrones.end(),
                    [&](const Engine::Ref<DistanceCheckAgent>& drone) { return drone.Get() == &agent; }))
        return;
    _nearbyDrones.emplace_back(&agent);
}

void DroneSensorModule::OnDroneLeaveArea(DistanceCheckAgent& agent, DistanceCheckArea&)
{
    // With A, an empty reference and B in the list, B leaving results in A alone. An agent that
    // was never listed removes nothing but the empty ones.
    std::erase_if(_nearbyDrones,
                  [&](const Engine::Ref<DistanceCheckAgent>& drone) { return !drone || drone.Get() == &agent; });
}

void DroneSensorModule::DropDeadDrones()
{
    std::erase_if(_nearbyDrones, [](const Engine::Ref<DistanceCheckAgent>& drone) { return !drone; });
}
