/*
 * Links the task to the first active twin flight found in the scene. Init finds the flight,
 * activation takes the sub-task total from its checkpoints, and each completed checkpoint moves
 * the marker on and raises the count. When the count reaches the total, the overridden
 * ActionTaskEnd closes the task and then the flight.
 */
#include "QuestSystem/Tasks/TaskTwinFlight.h"

#include "GeneralTools/DistanceCheckSystem/DistanceCheckArea.h"
#include "QuestSystem/TwinFlight/TwinFlightLogic.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

BIRDTOWN_REGISTER_COMPONENT(TaskTwinFlight)

void TaskTwinFlight::OnDestroy()
{
    _checkpointConnection.Reset();
}

void TaskTwinFlight::Init()
{
    std::vector<TwinFlightLogic*> flights = GetScene().FindObjectsOfType<TwinFlightLogic>(false);
    _twinFlightLogic = flights.empty() ? nullptr : flights.front();
    QuestTask::Init();
}

void TaskTwinFlight::GetHintPoints()
{
    // The list may be empty and its first entry may be unset; either way the task starts without a
    // marker.
    if (_twinFlightLogic && !_twinFlightLogic->Checkpoints().empty() && _twinFlightLogic->Checkpoints().front())
        HintPoints.emplace_back(&_twinFlightLogic->Checkpoints().front()->GetTransform(), HintType::Area, MarkerHeight,
                                Engine::AssetPath{});
}

void TaskTwinFlight::ActivateTask()
{
    TwinFlightLogic* flight = _twinFlightLogic.Get();
    if (flight == nullptr)
        return;
    SubTaskCount = static_cast<int>(flight->Checkpoints().size());
    // Subscribing comes before StartFlight so that no checkpoint completed from the start on is
    // missed.
    _checkpointConnection = flight->OnCheckpointComplete.Subscribe([this](int index) { OnCheckPointComplete(index); });
    // A flight finished in an earlier session is ended right after this; starting it would set the partner off.
    if (!IsQuestCompletedFromSave)
        flight->StartFlight();
}

void TaskTwinFlight::DeactivateTask()
{
    _checkpointConnection.Reset();
}

void TaskTwinFlight::OnCheckPointComplete(int index)
{
    HintPoints.clear();
    TwinFlightLogic* flight = _twinFlightLogic.Get();
    // With five checkpoints, index 0 moves the marker to 1, while index 4 gives 5, which is out of
    // range and leaves no marker.
    const size_t next = static_cast<size_t>(index) + 1;
    if (flight != nullptr && next < flight->Checkpoints().size() && flight->Checkpoints()[next])
        HintPoints.emplace_back(&flight->Checkpoints()[next]->GetTransform(), HintType::Area, MarkerHeight,
                                Engine::AssetPath{});
    OnHintPointsUpdated.Invoke(*this);
    ActionSubTaskIncrement();
    if (SubTaskCompletedCount >= SubTaskCount)
        ActionTaskEnd();
}

void TaskTwinFlight::ActionTaskEnd()
{
    QuestTask::ActionTaskEnd();
    if (TwinFlightLogic* flight = _twinFlightLogic.Get())
        flight->ForceCompleteFlight();
}
