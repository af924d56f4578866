#pragma once
// Blocks flight while the player's agent is inside areas of one zone type (and, with blockOnAwake, from the
// start until the player is first seen leaving one). Entering such an area while flying ends flight; leaving
// it does not restart flight. A scene component; main thread only.

#include "GeneralTools/DistanceCheckSystem/AreaEventCallback.h"
#include "GeneralTools/ScriptableEnum/AreaZoneType.h"
#include "GeneralTools/ScriptableEnum/CheckAgentType.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class DistanceCheckAgent;
class DistanceCheckArea;
class DistanceCheckSystem;
class FlyState;

class DCAreaFlyStateBlocker final : public Engine::Behaviour
{
public:
    void Construct(DistanceCheckSystem& distanceCheckSystem) { _distanceCheckSystem = &distanceCheckSystem; }

    void Awake() override;
    void OnDestroy() override;
    void Serialize(Engine::Archive& archive) override;

    void OnAgentInArea(DistanceCheckAgent& agent, DistanceCheckArea& area);
    void OnAgentLeaveArea(DistanceCheckAgent& agent, DistanceCheckArea& area);

private:
    bool _blockOnAwake = true;
    Engine::Ref<FlyState> _flyState;
    AreaZoneType _areaZoneType;
    CheckAgentType _playerType;
    DistanceCheckSystem* _distanceCheckSystem = nullptr;
    AreaEventCallback _inArea;
    AreaEventCallback _leaveArea;
};
