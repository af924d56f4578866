/*
 * Init collects the active pins, ActivateTask subscribes to each, and every knock-down raises the
 * count until it reaches SubTaskCount and ends the task. Ending a task that is not cycled leads
 * back into DeactivateTask, which drops the subscriptions. Init has to run before ActivateTask, or
 * there are no pins to listen to.
 */
#include "QuestSystem/Tasks/TaskBowling.h"

#include "GeneralTools/DistanceCheckSystem/DistanceCheckSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(TaskBowling)

void TaskBowling::Serialize(Engine::Archive& archive)
{
    QuestTask::Serialize(archive);
    archive.Field("_bowlingHintTarget", _bowlingHintTarget);
}

void TaskBowling::Init()
{
    _bowlingPinLogics.clear();
    for (IBowlingPinLogic* pin : GetScene().FindObjectsOfType<IBowlingPinLogic>(false))
        _bowlingPinLogics.emplace_back(pin);
    QuestTask::Init();
}

void TaskBowling::GetHintPoints()
{
    HintPoints.emplace_back(_bowlingHintTarget.Get(), HintType::Kill, _yOffset, Engine::AssetPath{});
}

void TaskBowling::ActivateTask()
{
    // Connections from an earlier activation go first; otherwise one fallen pin would count twice.
    _pinConnections.clear();
    for (const Engine::InterfaceRef<IBowlingPinLogic>& pin : _bowlingPinLogics)
        if (pin)
            _pinConnections.emplace_back(
                pin->KnockedDownEvent().Subscribe([this](IBowlingPinLogic& knocked) { OnPinKnockedDown(knocked); }));
}

void TaskBowling::DeactivateTask()
{
    _pinConnections.clear();
}

void TaskBowling::OnPinKnockedDown(IBowlingPinLogic& /*pin*/)
{
    ActionSubTaskIncrement();
    if (SubTaskCompletedCount >= SubTaskCount)
        ActionTaskEnd();
}
