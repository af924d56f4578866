#pragma once
// Counts tracked objects of the listed agent types taken out of areas of the listed zone types, one per
// leave, taken back when one comes back. Each object carries a marker while it still has to be removed.
// Each (agent type, zone type) pair is registered once and the count stays within 0..SubTaskCount.
// Scene component under its quest; main thread only.

#include "GeneralTools/ScriptableEnum/AreaZoneType.h"
#include "GeneralTools/ScriptableEnum/CheckAgentType.h"
#include "QuestSystem/QuestTask.h"
#include "QuestSystem/Tasks/AreaTaskRegistrations.h"

#include <vector>

class DistanceCheckAgent;
class DistanceCheckArea;

class TaskRemoveFromArea final : public QuestTask
{
public:
    void Serialize(Engine::Archive& archive) override;
    void OnDestroy() override;

    void GetHintPoints() override;
    void ActivateTask() override;
    void DeactivateTask() override;

    void CheckInArea(DistanceCheckAgent& distanceCheckAgent, DistanceCheckArea& distanceCheckArea);
    void CheckLeaveArea(DistanceCheckAgent& distanceCheckAgent, DistanceCheckArea& distanceCheckArea);

    bool IsMatchingAreaType(const AreaZoneType& areaType) const;
    bool IsMatchingAgentType(const CheckAgentType& agentType) const;

private:
    std::vector<AreaZoneType> _areaTypes;
    std::vector<CheckAgentType> _agentTypes;
    std::vector<HintPoint> _hintPoints;
    AreaTaskRegistrations _registrations;
};
