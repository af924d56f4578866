#pragma once
// Counts agents entering areas of the listed zone types: the player (agent type 1) or tracked objects of the
// listed agent types, one per enter, taken back per leave. A tracked object's marker goes while it is inside.
// Each (agent type, zone type) pair is registered once, however often the lists name it, and the count stays
// within 0..SubTaskCount, so an agent already inside when the task starts cannot drive it below 0.
// Scene component under its quest; main thread only.

#include "GeneralTools/DistanceCheckSystem/AreaEventCallback.h"
#include "GeneralTools/ScriptableEnum/AreaZoneType.h"
#include "GeneralTools/ScriptableEnum/CheckAgentType.h"
#include "QuestSystem/QuestTask.h"
#include "QuestSystem/Tasks/AreaTaskRegistrations.h"

#include <vector>

class DistanceCheckAgent;
class DistanceCheckArea;

enum class CheckerObjectType
{
    Player = 0,
    DynamicObject = 1,
};
std::span<const std::pair<CheckerObjectType, const char*>> EnumNames(CheckerObjectType);

class TaskMoveToSomeArea final : public QuestTask
{
public:
    void Serialize(Engine::Archive& archive) override;
    void OnDestroy() override;

    void GetHintPoints() override;
    void ActivateTask() override;
    void DeactivateTask() override;

    void CheckInArea(DistanceCheckAgent& distanceCheckAgent, DistanceCheckArea& distanceCheckArea);
    void CheckLeaveArea(DistanceCheckAgent& distanceCheckAgent, DistanceCheckArea& distanceCheckArea);

private:
    CheckerObjectType _checkerObjectType = CheckerObjectType::Player;
    std::vector<AreaZoneType> _areaTypes;
    std::vector<CheckAgentType> _agentTypes;
    bool _overrideHintPoints = false;
    std::vector<Engine::Ref<Engine::Transform>> _overridePoints;
    std::vector<HintPoint> _hintPoints;
    AreaTaskRegistrations _registrations;
};
