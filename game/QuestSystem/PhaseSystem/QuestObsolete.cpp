/*
 * Runs a phase's tasks one after another. Activate starts the first, and each completion heard
 * from the active task starts the next until Deactivate records the phase as done. Only the active
 * task is subscribed to, and its events are passed on as the phase's own, so listeners needn't
 * follow the tasks themselves.
 */
#include "QuestSystem/PhaseSystem/QuestObsolete.h"

#include "QuestSystem/QuestTask.h"

#include "GameSystems/SaveLoadService/SaveLoadService.h"

#include "engine/core/Log.h"

QuestObsolete::QuestObsolete(std::string name, std::vector<Engine::Ref<QuestTask>> tasks)
    : Name(std::move(name)), Tasks(std::move(tasks))
{
}

void QuestObsolete::Init(SaveLoadService& saveLoadService)
{
    _saveLoadService = &saveLoadService;
    // The presence of the key alone marks the phase as completed; its value isn't read.
    if (!saveLoadService.KeyExists(Name))
    {
        for (const Engine::Ref<QuestTask>& task : Tasks)
            if (task)
                task->Init();
        return;
    }
    for (const Engine::Ref<QuestTask>& ref : Tasks)
    {
        QuestTask* task = ref.Get();
        if (task == nullptr)
            continue;
        task->Init();
        // Unlike a quest's replay, the phase's tasks and awards replay as if live.
        task->ActionTaskStart(false);
        task->ActionTaskEnd();
    }
    // Sets the completed flag and raises OnQuestCompleted again on load. The key exists already,
    // so nothing is written.
    Deactivate();
}

void QuestObsolete::Activate()
{
    if (Tasks.empty() || !Tasks.front())
    {
        Engine::Log::Error("[QuestObsolete] Phase '{}' has no first task to activate", Name);
        return;
    }
    ActivateTask(*Tasks.front());
    IsQuestInProgress = true;
}

// Lets go of the previous task first, so only one task at a time can advance the phase.
void QuestObsolete::ActivateTask(QuestTask& task)
{
    UnsubscribeActiveTask();
    _activeTask = &task;
    task.ActionTaskStart(false);
    _subTaskCompletedConnection =
        task.OnSubTaskCompleted.Subscribe([this](QuestTask& t) { OnSubTaskCompleted.Invoke(t); });
    _subTaskRevertedConnection =
        task.OnSubTaskReverted.Subscribe([this](QuestTask& t) { OnSubTaskReverted.Invoke(t); });
    _taskCompletedConnection = task.OnTaskCompleted.Subscribe([this](QuestTask& t) { OnActiveTaskCompleted(t); });
    OnTaskActivated.Invoke(task);
}

void QuestObsolete::UnsubscribeActiveTask()
{
    _subTaskCompletedConnection.Reset();
    _subTaskRevertedConnection.Reset();
    _taskCompletedConnection.Reset();
}

void QuestObsolete::OnActiveTaskCompleted(QuestTask& task)
{
    OnTaskCompleted.Invoke(task);
    UnsubscribeActiveTask();
    // With three tasks, the first end moves the index to 1 and activates Tasks[1]; the third moves
    // it to 3, equal to the count, and completes the phase.
    _currentTaskIndex += 1;
    int count = static_cast<int>(Tasks.size());
    if (_currentTaskIndex < count)
    {
        if (QuestTask* next = Tasks[static_cast<size_t>(_currentTaskIndex)].Get())
            ActivateTask(*next);
    }
    else if (_currentTaskIndex == count)
        Deactivate();
}

void QuestObsolete::Deactivate()
{
    IsQuestCompleted = true;
    IsQuestInProgress = false;
    if (_saveLoadService != nullptr && !_saveLoadService->KeyExists(Name))
        _saveLoadService->Save(Name, true);
    OnQuestCompleted.Invoke();
}

void QuestObsolete::LogTasks() const
{
    for (const Engine::Ref<QuestTask>& task : Tasks)
        if (task)
            Engine::Log::Info("- Task: {} - {}", task->TaskName, task->IsCompleted);
}
