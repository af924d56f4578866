#include "QuestSystem/Quest.h"

#include "QuestSystem/QuestTask.h"

#include "GameSystems/PlayerLocalData/PlayerLocalDataManager.h"

#include "engine/core/Log.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(Quest)

void Quest::Serialize(Engine::Archive& archive)
{
    archive.Field("QuestID", QuestID);
    archive.Field("Name", Name);
    archive.Field("Tasks", Tasks);
    archive.Field("MoneyReward", MoneyReward);
}

void Quest::OnDestroy()
{
    UnsubscribeActiveTask();
}

void Quest::Init(PlayerLocalDataManager& playerLocalDataManager)
{
    _playerLocalDataManager = &playerLocalDataManager;
    if (!playerLocalDataManager.Data().CompletedQuests.contains(QuestID))
    {
        for (const Engine::Ref<QuestTask>& task : Tasks)
            if (task)
                task->Init();
        return;
    }
    // The replay: every task runs its live order once, so its awards put the world back as the quest left it.
    for (const Engine::Ref<QuestTask>& ref : Tasks)
    {
        QuestTask* task = ref.Get();
        if (task == nullptr)
            continue;
        task->Init();
        task->ActionTaskStart(true);
        task->ActionTaskEnd();
    }
    IsQuestCompleted = true;
    IsQuestInProgress = false;
    OnQuestCompleted.Invoke();
}

void Quest::Activate()
{
    if (Tasks.empty() || !Tasks.front())
    {
        Engine::Log::Error("[Quest] Quest '{}' has no first task to activate", QuestID);
        return;
    }
    ActivateTask(*Tasks.front());
    IsQuestInProgress = true;
}

void Quest::ActivateTask(QuestTask& task)
{
    UnsubscribeActiveTask();
    _activeTask = &task;
    task.ActionTaskStart(false);
    // Subscribed before OnTaskActivated is raised, so the quest hears the task's end before anyone who
    // subscribes to the task on hearing of its activation.
    _hintPointsConnection =
        task.OnHintPointsUpdated.Subscribe([this](QuestTask& t) { OnTaskHintPointsUpdated.Invoke(t); });
    _subTaskCompletedConnection =
        task.OnSubTaskCompleted.Subscribe([this](QuestTask& t) { OnSubTaskCompleted.Invoke(t); });
    _subTaskRevertedConnection =
        task.OnSubTaskReverted.Subscribe([this](QuestTask& t) { OnSubTaskReverted.Invoke(t); });
    _taskCompletedConnection = task.OnTaskCompleted.Subscribe([this](QuestTask& t) { OnActiveTaskCompleted(t); });
    OnTaskActivated.Invoke(task);
}

void Quest::UnsubscribeActiveTask()
{
    _hintPointsConnection.Reset();
    _subTaskCompletedConnection.Reset();
    _subTaskRevertedConnection.Reset();
    _taskCompletedConnection.Reset();
}

void Quest::OnActiveTaskCompleted(QuestTask& task)
{
    OnTaskCompleted.Invoke(task);
    // A cycled task keeps ending; the quest hears only its first end.
    UnsubscribeActiveTask();
    _currentTaskIndex += 1;
    int count = static_cast<int>(Tasks.size());
    if (_currentTaskIndex < count)
    {
        if (QuestTask* next = Tasks[static_cast<size_t>(_currentTaskIndex)].Get())
            ActivateTask(*next);
        else
            Engine::Log::Error("[Quest] Quest '{}' lists a missing task at {}", QuestID, _currentTaskIndex);
        return;
    }
    if (_currentTaskIndex != count)
        return;
    // Saved before anyone hears of the completion, so every listener already finds it in the record.
    if (_playerLocalDataManager != nullptr)
        _playerLocalDataManager->ChangeQuestCompleted(QuestID);
    else
        Engine::Log::Error("[Quest] Quest '{}' completed before Init: its completion is not recorded", QuestID);
    IsQuestCompleted = true;
    IsQuestInProgress = false;
    OnQuestCompleted.Invoke();
}

void Quest::Deactivate()
{
    IsQuestCompleted = true;
    IsQuestInProgress = false;
    OnQuestCompleted.Invoke();
}

void Quest::LogTasks() const
{
    for (const Engine::Ref<QuestTask>& task : Tasks)
        if (task)
            Engine::Log::Info("- Task: {} - {}", task->TaskName, task->IsCompleted);
}
