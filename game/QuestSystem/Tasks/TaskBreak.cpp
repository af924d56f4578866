/*
 * Init picks the breakables of the listed kinds, ActivateTask subscribes to their break events,
 * and OnCompleteHandler removes the marker, counts, and ends the task at SubTaskCount. Markers are
 * built in _hintPoints and copied to HintPoints, and only that copy shrinks as things break.
 */
#include "QuestSystem/Tasks/TaskBreak.h"

#include "GeneralTools/DistanceCheckSystem/DistanceCheckSystem.h"

#include "QuestSystem/Tasks/TaskHintLists.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/serialization/Archive.h"

#include <algorithm>

BIRDTOWN_REGISTER_COMPONENT(TaskBreak)

void TaskBreak::Serialize(Engine::Archive& archive)
{
    QuestTask::Serialize(archive);
    archive.Field("_breakableTypes", _breakableTypes);
    archive.Field("_overrideHidePoints", _overrideHidePoints);
    archive.Field("_overridePoints", _overridePoints);
}

void TaskBreak::Init()
{
    _breakables.clear();
    for (IQuestBreakable* breakable : GetScene().FindObjectsOfType<IQuestBreakable>(true))
        if (std::find(_breakableTypes.begin(), _breakableTypes.end(), breakable->GetBreakableType()) !=
            _breakableTypes.end())
            _breakables.emplace_back(breakable);
    // Must come last: the base calls GetHintPoints(), which builds the markers from _breakables.
    QuestTask::Init();
}

void TaskBreak::GetHintPoints()
{
    // Override points are used exactly where they are placed, at height 0, while markers on
    // breakables are raised by _yOffset.
    if (_overrideHidePoints)
    {
        for (const Engine::Ref<Engine::Transform>& point : _overridePoints)
            _hintPoints.emplace_back(point.Get(), HintType::Kill, 0.0f, Engine::AssetPath{});
    }
    else
    {
        // The interface offers no transform, so it is cast across to Component. A breakable that
        // is not one gets no marker but still counts when broken.
        for (const Engine::InterfaceRef<IQuestBreakable>& breakable : _breakables)
            if (auto* component = dynamic_cast<Engine::Component*>(breakable.Get()))
                _hintPoints.emplace_back(&component->GetTransform(), HintType::Kill, _yOffset, Engine::AssetPath{});
    }
    HintPoints = _hintPoints;
}

void TaskBreak::ActivateTask()
{
    _breakConnections.clear();
    // The handler needs the interface, which the event does not pass, so each subscription
    // captures its own breakable.
    for (const Engine::InterfaceRef<IQuestBreakable>& ref : _breakables)
        if (IQuestBreakable* breakable = ref.Get())
            _breakConnections.emplace_back(breakable->BreakEvent().Subscribe(
                [this, breakable](Breakable*, const std::vector<Engine::Ref<Engine::Rigidbody>>& parts)
                { OnCompleteHandler(*breakable, parts); }));
}

void TaskBreak::DeactivateTask()
{
    _breakConnections.clear();
}

void TaskBreak::OnCompleteHandler(IQuestBreakable& breakable,
                                  const std::vector<Engine::Ref<Engine::Rigidbody>>& /*parts*/)
{
    // The marker goes before the count rises, so listeners to the sub-task event already read the
    // shortened list.
    if (auto* component = dynamic_cast<Engine::Component*>(&breakable))
        TaskHintLists::RemoveFirst(HintPoints, &component->GetTransform());
    ActionSubTaskIncrement();
    if (SubTaskCompletedCount >= SubTaskCount)
        ActionTaskEnd();
}
