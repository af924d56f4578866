/*
 * Counts unlock events from the cages that Init collects. GetHintPoints marks each cage,
 * ActivateTask subscribes to each one's own event, and OnCageUnlocked removes the marker, raises
 * the count and ends the task at the total.
 */
#include "QuestSystem/Tasks/TaskUnlockCage.h"

#include "GeneralTools/DistanceCheckSystem/DistanceCheckSystem.h"

#include "QuestSystem/Tasks/TaskHintLists.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

BIRDTOWN_REGISTER_COMPONENT(TaskUnlockCage)

void TaskUnlockCage::Init()
{
    rireCageLogics.clear();
    for (IRireCageLogic* cage : GetScene().FindObjectsOfType<IRireCageLogic>(true))
        rireCageLogics.emplace_back(cage);
    QuestTask::Init();
}

void TaskUnlockCage::GetHintPoints()
{
    for (const Engine::InterfaceRef<IRireCageLogic>& cage : rireCageLogics)
        if (auto* component = dynamic_cast<Engine::Component*>(cage.Get()))
            _hintPoints.emplace_back(&component->GetTransform(), HintType::Area, _yOffset, Engine::AssetPath{});
    HintPoints = _hintPoints;
}

void TaskUnlockCage::ActivateTask()
{
    _cageConnections.clear();
    for (const Engine::InterfaceRef<IRireCageLogic>& cage : rireCageLogics)
        if (cage)
            _cageConnections.emplace_back(
                cage->CageUnlockedEvent().Subscribe([this](IRireCageLogic& unlocked) { OnCageUnlocked(unlocked); }));
}

void TaskUnlockCage::DeactivateTask()
{
    _cageConnections.clear();
}

void TaskUnlockCage::OnCageUnlocked(IRireCageLogic& cage)
{
    // A cage that is not a component has no marker to remove but still counts.
    if (auto* component = dynamic_cast<Engine::Component*>(&cage))
        TaskHintLists::RemoveFirst(HintPoints, &component->GetTransform());
    ActionSubTaskIncrement();
    if (SubTaskCompletedCount >= SubTaskCount)
        ActionTaskEnd();
}
