#pragma once
// The older phase-based quest system: the story told in phases (QuestObsolete), each remembered as a boolean save
// key, with the story, side and routine tasks and the scene points gathered from the story giver. The running game
// never starts it: the quests go through NewQuestSystem. Whoever starts it calls OnInitialize and Init and fills
// SceneQuestPhases first. Scene component; main thread only.

#include "QuestSystem/PhaseSystem/QuestObsolete.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/InterfaceRef.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <memory>
#include <utility>
#include <vector>

class IQuestContainer;
class Quest;
class QuestTask;
class SaveLoadService;
class ScenePoint;

class QuestSystem final : public Engine::Behaviour
{
public:
    void Construct(SaveLoadService* saveLoadService);
    void OnDestroy() override;

    void OnInitialize();
    // Once: gathers from the givers, checks and sorts the phases, hands out the routine and side tasks and starts
    // the story giver's current phase. Later calls do nothing.
    void Init();
    void EraseData();
    void SortTasksAndPhases();
    void SetNextPhaseOrFinish();
    bool IsAllPhasesCompleted();
    // Ends the first story task in progress, for testing a phase by hand.
    void DebugFinishTask();

    QuestObsolete* CurrentPhase() const { return _currentActive; }
    // The giver whose story the phases tell; nothing in the game sets it.
    void SetCurrentQuestContainer(IQuestContainer* container) { _currentQuestContainer = container; }

    bool IsSystemReady = false;
    bool IsProgressLoaded = false;
    std::vector<std::unique_ptr<QuestObsolete>> SceneQuestPhases;
    std::vector<Engine::Ref<Quest>> AllQuestPhases;
    std::vector<Engine::Ref<QuestTask>> AllStoryTasks;
    std::vector<Engine::Ref<QuestTask>> AllSideTasks;
    std::vector<Engine::Ref<QuestTask>> AllRoutineTasks;
    std::vector<Engine::Ref<ScenePoint>> AllScenePoints;
    std::vector<Engine::Ref<QuestTask>> SceneStoryTasks;
    std::vector<Engine::Ref<QuestTask>> SceneSideTasks;
    std::vector<Engine::Ref<QuestTask>> SceneRoutineTasks;
    std::vector<Engine::Ref<ScenePoint>> ScenePointsInScene;
    std::vector<Engine::Ref<QuestTask>> UnfinishedPhaseTasks;
    std::vector<Engine::Ref<QuestTask>> InProgressPhaseTasks;
    std::vector<Engine::Ref<QuestTask>> FinishedStoryTasks;

    Engine::Event<> OnStoryTaskCompleted;
    Engine::Event<> OnSideTaskCompleted;

private:
    // Puts the current phase's open tasks into the bookkeeping, follows their ends and activates the phase; it
    // has nothing to wait for, so it ends in its first step.
    Engine::Routine PhaseRoutine();
    Engine::Routine ScenePointsRoutine();
    void StartPhaseRoutine();
    void OnStoryTaskEnded(QuestTask& task);
    static void ActivateLive(QuestTask& task);

    QuestObsolete* _currentActive = nullptr;
    std::vector<Engine::InterfaceRef<IQuestContainer>> _questContainers;
    Engine::InterfaceRef<IQuestContainer> _currentQuestContainer;
    SaveLoadService* _saveLoadService = nullptr;
    bool _initCalled = false;
    Engine::RoutineHandle _phaseRoutine;
    Engine::ScopedConnection _storyCompletedConnection;
    Engine::ScopedConnection _phaseActivatedConnection;
    std::vector<std::pair<Engine::Ref<QuestTask>, Engine::ScopedConnection>> _storyConnections;
    std::vector<std::shared_ptr<Engine::ScopedConnection>> _sideConnections;
};
