#pragma once
// One phase of the phase-based quest system: ordered tasks run like a quest's, its completion kept as a boolean
// save key named after the phase. A plain object owned by QuestSystem; main thread only.

#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <string>
#include <vector>

class QuestTask;
class SaveLoadService;

class QuestObsolete
{
public:
    QuestObsolete(std::string name, std::vector<Engine::Ref<QuestTask>> tasks);
    QuestObsolete(const QuestObsolete&) = delete;
    QuestObsolete& operator=(const QuestObsolete&) = delete;

    // A phase whose key is saved replays its tasks live (awards told it is no replay) and ends them; any other
    // only initialises its tasks.
    void Init(SaveLoadService& saveLoadService);
    void Activate();
    void ActivateTask(QuestTask& task);
    // Completed and no longer in progress; saves the key if it is not there yet.
    void Deactivate();
    void LogTasks() const;
    QuestTask* ActiveTask() const { return _activeTask.Get(); }

    int QuestID = 0;
    // Also the phase's save key.
    std::string Name;
    std::vector<Engine::Ref<QuestTask>> Tasks;
    bool IsQuestCompleted = false;
    bool IsQuestInProgress = false;

    Engine::Event<QuestTask&> OnTaskActivated;
    Engine::Event<QuestTask&> OnSubTaskCompleted;
    Engine::Event<QuestTask&> OnSubTaskReverted;
    Engine::Event<QuestTask&> OnTaskCompleted;
    Engine::Event<> OnQuestCompleted;

private:
    void OnActiveTaskCompleted(QuestTask& task);
    void UnsubscribeActiveTask();

    Engine::Ref<QuestTask> _activeTask;
    int _currentTaskIndex = 0;
    SaveLoadService* _saveLoadService = nullptr;
    Engine::ScopedConnection _subTaskCompletedConnection;
    Engine::ScopedConnection _subTaskRevertedConnection;
    Engine::ScopedConnection _taskCompletedConnection;
};
