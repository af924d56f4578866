#pragma once
// One quest: an ordered list of tasks activated one after another. It forwards the active task's progress,
// records its own completion in the player record (saved before OnQuestCompleted is raised, so every listener
// finds it in the save) and, at load, replays a quest the save lists so the world looks as the finished quest
// left it. Its giver initialises it; the quest flow follows its events. Scene component; main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <string>
#include <vector>

class PlayerLocalDataManager;
class QuestTask;

class Quest final : public Engine::Behaviour
{
public:
    void Serialize(Engine::Archive& archive) override;
    void OnDestroy() override;

    // Once, by the giver at scene start: replays the tasks of a quest the record lists as completed, else
    // initialises them and waits to be started.
    void Init(PlayerLocalDataManager& playerLocalDataManager);
    // Activates the first task and marks the quest in progress.
    void Activate();
    void ActivateTask(QuestTask& task);
    // Marks the quest completed without touching the player record.
    void Deactivate();
    void LogTasks() const;

    // QuestID followed by "Description".
    std::string BriefingLocalizationKey() const { return QuestID + "Description"; }
    QuestTask* ActiveTask() const { return _activeTask.Get(); }
    int CurrentTaskIndex() const { return _currentTaskIndex; }

    std::string QuestID;
    std::string Name;
    std::vector<Engine::Ref<QuestTask>> Tasks;
    // Shown in the briefing and paid by the quest-complete pop-up (coins).
    int MoneyReward = 0;
    bool IsQuestCompleted = false;
    bool IsQuestInProgress = false;

    Engine::Event<QuestTask&> OnTaskActivated;
    Engine::Event<QuestTask&> OnTaskHintPointsUpdated;
    Engine::Event<QuestTask&> OnSubTaskCompleted;
    Engine::Event<QuestTask&> OnSubTaskReverted;
    Engine::Event<QuestTask&> OnTaskCompleted;
    Engine::Event<> OnQuestCompleted;

private:
    void OnActiveTaskCompleted(QuestTask& task);
    void UnsubscribeActiveTask();

    Engine::Ref<QuestTask> _activeTask;
    int _currentTaskIndex = 0;
    PlayerLocalDataManager* _playerLocalDataManager = nullptr;
    Engine::ScopedConnection _hintPointsConnection;
    Engine::ScopedConnection _subTaskCompletedConnection;
    Engine::ScopedConnection _subTaskRevertedConnection;
    Engine::ScopedConnection _taskCompletedConnection;
};
