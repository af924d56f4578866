/*
 * Registrations with the distance check system feed two callbacks: CheckInArea raises the count
 * and CheckLeaveArea lowers it. GetHintPoints builds _hintPoints as the full set of markers and
 * copies it to HintPoints, the list that changes during play. An entering object's marker is taken
 * from HintPoints, and on leaving it is looked up in _hintPoints and put back. DeactivateTask and
 * OnDestroy both remove the registrations, which are bound to this object.
 */
#include "QuestSystem/Tasks/TaskMoveToSomeArea.h"

#include "GeneralTools/DistanceCheckSystem/DistanceCheckSystem.h"

#include "GeneralTools/DistanceCheckSystem/DistanceCheckAgent.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckArea.h"
#include "QuestSystem/Tasks/TaskHintLists.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/serialization/Archive.h"

#include <algorithm>

BIRDTOWN_REGISTER_COMPONENT(TaskMoveToSomeArea)

namespace
{
// Scene data gives the player's agent this type.
constexpr int PlayerAgentType = 1;
} // namespace

std::span<const std::pair<CheckerObjectType, const char*>> EnumNames(CheckerObjectType)
{
    // The returned span only refers to this table, so the table must be static to outlive the
    // call. The unnamed parameter does nothing but select the overload.
    static constexpr std::pair<CheckerObjectType, const char*> names[] = {
        {CheckerObjectType::Player, "Player"},
        {CheckerObjectType::DynamicObject, "DynamicObject"},
    };
    return names;
}

void TaskMoveToSomeArea::Serialize(Engine::Archive& archive)
{
    QuestTask::Serialize(archive);
    archive.Field("_checkerObjectType", _checkerObjectType);
    archive.Field("_areaTypes", _areaTypes);
    archive.Field("_agentTypes", _agentTypes);
    archive.Field("_overrideHintPoints", _overrideHintPoints);
    archive.Field("_overridePoints", _overridePoints);
}

void TaskMoveToSomeArea::OnDestroy()
{
    _registrations.RemoveAll();
}

void TaskMoveToSomeArea::GetHintPoints()
{
    // Override points replace the area markers and the object markers alike.
    if (_overrideHintPoints)
    {
        for (const Engine::Ref<Engine::Transform>& point : _overridePoints)
            _hintPoints.emplace_back(point.Get(), HintType::Kill, 0.0f, Engine::AssetPath{});
    }
    else
    {
        for (DistanceCheckArea* area : GetScene().FindObjectsOfType<DistanceCheckArea>(false))
            if (std::find(_areaTypes.begin(), _areaTypes.end(), area->AreaZoneType) != _areaTypes.end())
                _hintPoints.emplace_back(&area->GetTransform(), HintType::Area, 0.0f, Engine::AssetPath{});
        // In Player mode only the areas are marked, so no agent has a marker to drop or restore.
        if (_checkerObjectType == CheckerObjectType::DynamicObject)
            for (DistanceCheckAgent* agent : GetScene().FindObjectsOfType<DistanceCheckAgent>(true))
                if (std::find(_agentTypes.begin(), _agentTypes.end(), agent->agentType) != _agentTypes.end())
                    _hintPoints.emplace_back(&agent->GetTransform(), HintType::Grab, 0.0f, Engine::AssetPath{});
    }
    HintPoints = _hintPoints;
}

void TaskMoveToSomeArea::ActivateTask()
{
    if (_distanceCheckSystem == nullptr)
        return;
    auto onIn = AreaEventCallback::Bind<&TaskMoveToSomeArea::CheckInArea>(*this);
    auto onLeave = AreaEventCallback::Bind<&TaskMoveToSomeArea::CheckLeaveArea>(*this);
    // The listed agent types are registered in both modes, and Player mode adds the player's type
    // for each zone. Two zones with three agent types ask for six pairs, or eight in Player mode.
    for (const AreaZoneType& zone : _areaTypes)
    {
        for (const CheckAgentType& agent : _agentTypes)
            _registrations.Register(*_distanceCheckSystem, agent.Value, zone.Value, onIn, onLeave);
        if (_checkerObjectType == CheckerObjectType::Player)
            _registrations.Register(*_distanceCheckSystem, PlayerAgentType, zone.Value, onIn, onLeave);
    }
}

void TaskMoveToSomeArea::DeactivateTask()
{
    _registrations.RemoveAll();
}

void TaskMoveToSomeArea::CheckInArea(DistanceCheckAgent& distanceCheckAgent, DistanceCheckArea& /*area*/)
{
    if (_checkerObjectType == CheckerObjectType::DynamicObject)
        TaskHintLists::RemoveFirst(HintPoints, &distanceCheckAgent.GetTransform());
    // Past the required count there is nothing left to reach; an extra enter must not outweigh a later leave.
    if (SubTaskCompletedCount < SubTaskCount)
        ActionSubTaskIncrement();
    // With SubTaskCount 2, an enter, a leave and two more enters take the count through 1, 0, 1
    // and 2, and only the last one ends the task.
    if (SubTaskCompletedCount >= SubTaskCount)
        ActionTaskEnd();
}

void TaskMoveToSomeArea::CheckLeaveArea(DistanceCheckAgent& distanceCheckAgent, DistanceCheckArea& /*area*/)
{
    // The search has to use the full list, since the live one lost this marker on entry. The
    // marker comes back at the end of HintPoints, so the order there can change.
    if (const HintPoint* hint = TaskHintLists::Find(_hintPoints, &distanceCheckAgent.GetTransform()))
        HintPoints.push_back(*hint);
    // An agent that was inside before the task started leaves without having counted.
    if (SubTaskCompletedCount > 0)
        ActionSubTaskDecrement();
}
