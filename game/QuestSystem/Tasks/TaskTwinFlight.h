#pragma once
// Drives the scene's twin flight: starts it when the task becomes current, counts one sub-task per checkpoint the
// bird passes (as many as the flight has), keeps its one marker on the next checkpoint, and ends the flight and
// sends the partner home when the task ends. A quest replayed from the save ends the flight without starting it.
// Scene component under its quest; main thread only.

#include "QuestSystem/QuestTask.h"

class TwinFlightLogic;

class TaskTwinFlight final : public QuestTask
{
public:
    static constexpr float MarkerHeight = 50.0f;

    void OnDestroy() override;
    void Init() override;
    void GetHintPoints() override;
    void ActivateTask() override;
    void DeactivateTask() override;
    void ActionTaskEnd() override;

    void OnCheckPointComplete(int index);

private:
    Engine::Ref<TwinFlightLogic> _twinFlightLogic;
    Engine::ScopedConnection _checkpointConnection;
};
