#pragma once
// A drone's eyes: the police player sensor (field of view, line of sight, closeness, reports to the wanted
// system) plus the list of other drones inside its check area, kept from the distance-check system's enter
// and leave events so the movement module can keep drones apart without searching. On the drone template;
// main thread only.

#include "NPC/Sensing/SensorModuleBase.h"

#include "GeneralTools/ScriptableEnum/CheckAgentType.h"

#include "engine/core/Ref.h"

#include <vector>

class DroneSensorModule final : public SensorModuleBase
{
public:
    using Interfaces = Engine::TypeList<SensorModuleBase, Velmora::Zoo::Actors::IPlayerAreaSensor>;

    ~DroneSensorModule() override;

    void Construct(Actor& actor, DistanceCheckSystem& distanceCheckSystem, IListenerRigSource* playerRig,
                   StateMachineModule& stateMachineModule, IWantedLevel* wantedSystem, IPoliceSpawner* policeSpawner);
    void Bind(Engine::DiContainer& container) override;
    void OnEnable() override;
    void OnDisable() override;
    void Serialize(Engine::Archive& archive) override;

    // Each other drone once, while it is inside the area and alive.
    const std::vector<Engine::Ref<DistanceCheckAgent>>& NearbyDrones() const { return _nearbyDrones; }
    void OnDroneInArea(DistanceCheckAgent& agent, DistanceCheckArea& area);
    void OnDroneLeaveArea(DistanceCheckAgent& agent, DistanceCheckArea& area);

private:
    void DropDeadDrones();

    CheckAgentType _droneAgentType;
    Engine::Ref<DistanceCheckAgent> _selfAgent;
    std::vector<Engine::Ref<DistanceCheckAgent>> _nearbyDrones;
    DistanceCheckSystem* _distanceChecks = nullptr;
    AreaEventCallback _onDroneIn;
    AreaEventCallback _onDroneLeave;
    int _registeredArea = 0;
    bool _registered = false;
};
