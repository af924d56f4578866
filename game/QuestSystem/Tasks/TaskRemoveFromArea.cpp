/*
 * Turns area events into task progress. Activation registers the same enter and leave callbacks
 * for each pair of agent type and zone type; a matching leave drops the object's marker and raises
 * the count, and a matching enter undoes both. HintPoints is the list that shrinks and grows,
 * while _hintPoints keeps the markers made at the start so that a removed one can be copied back.
 */
#include "QuestSystem/Tasks/TaskRemoveFromArea.h"

#include "GeneralTools/DistanceCheckSystem/DistanceCheckSystem.h"

#include "GeneralTools/DistanceCheckSystem/DistanceCheckAgent.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckArea.h"
#include "QuestSystem/Tasks/TaskHintLists.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/serialization/Archive.h"

#include <algorithm>

BIRDTOWN_REGISTER_COMPONENT(TaskRemoveFromArea)

void TaskRemoveFromArea::Serialize(Engine::Archive& archive)
{
    QuestTask::Serialize(archive);
    archive.Field("_areaTypes", _areaTypes);
    archive.Field("_agentTypes", _agentTypes);
}

void TaskRemoveFromArea::OnDestroy()
{
    // The registered callbacks are bound to this object, so they must be gone before it is, even
    // if the task was never deactivated.
    _registrations.RemoveAll();
}

bool TaskRemoveFromArea::IsMatchingAreaType(const AreaZoneType& areaType) const
{
    return std::find(_areaTypes.begin(), _areaTypes.end(), areaType) != _areaTypes.end();
}

bool TaskRemoveFromArea::IsMatchingAgentType(const CheckAgentType& agentType) const
{
    return std::find(_agentTypes.begin(), _agentTypes.end(), agentType) != _agentTypes.end();
}

void TaskRemoveFromArea::GetHintPoints()
{
    for (DistanceCheckAgent* agent : GetScene().FindObjectsOfType<DistanceCheckAgent>(false))
        if (IsMatchingAgentType(agent->agentType))
            _hintPoints.emplace_back(&agent->GetTransform(), HintType::Grab, 0.0f, Engine::AssetPath{});
    HintPoints = _hintPoints;
}

void TaskRemoveFromArea::ActivateTask()
{
    if (_distanceCheckSystem == nullptr)
        return;
    auto onIn = AreaEventCallback::Bind<&TaskRemoveFromArea::CheckInArea>(*this);
    auto onLeave = AreaEventCallback::Bind<&TaskRemoveFromArea::CheckLeaveArea>(*this);
    // Two zone types and three agent types give six registrations, all sharing the two callbacks
    // bound above.
    for (const AreaZoneType& zone : _areaTypes)
        for (const CheckAgentType& agent : _agentTypes)
            _registrations.Register(*_distanceCheckSystem, agent.Value, zone.Value, onIn, onLeave);
}

void TaskRemoveFromArea::DeactivateTask()
{
    _registrations.RemoveAll();
}

void TaskRemoveFromArea::CheckLeaveArea(DistanceCheckAgent& distanceCheckAgent, DistanceCheckArea& area)
{
    if (IsMatchingAgentType(distanceCheckAgent.agentType) && IsMatchingAreaType(area.AreaZoneType))
    {
        TaskHintLists::RemoveFirst(HintPoints, &distanceCheckAgent.GetTransform());
        // With SubTaskCount 3, the third matching leave raises the count to 3 and the check below
        // ends the task in the same call.
        if (SubTaskCompletedCount < SubTaskCount)
            ActionSubTaskIncrement();
    }
    if (SubTaskCompletedCount >= SubTaskCount)
        ActionTaskEnd();
}

void TaskRemoveFromArea::CheckInArea(DistanceCheckAgent& distanceCheckAgent, DistanceCheckArea& area)
{
    if (!IsMatchingAreaType(area.AreaZoneType) || !IsMatchingAgentType(distanceCheckAgent.agentType))
        return;
    // The search uses _hintPoints because leaving took the entry out of HintPoints. An object
    // without an entry there gets no marker, yet its return can still lower the count.
    if (const HintPoint* hint = TaskHintLists::Find(_hintPoints, &distanceCheckAgent.GetTransform()))
        HintPoints.push_back(*hint);
    // An object brought in before the task started comes back without having counted.
    if (SubTaskCompletedCount > 0)
        ActionSubTaskDecrement();
}
