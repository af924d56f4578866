/*
 * Runs the phases of a story giver in order, beside side and routine tasks. Init gathers tasks and
 * points from the givers, restores the phases, picks the active one and starts PhaseRoutine, which
 * follows that phase's tasks. A story task that ends is moved to the finished list by
 * OnStoryTaskEnded, whose event leads to SetNextPhaseOrFinish; that starts the routine again once
 * the phase is complete. _currentActive points into SceneQuestPhases, which owns the phases, so it
 * must be cleared before they are.
 */
#include "QuestSystem/PhaseSystem/QuestSystem.h"

#include "QuestSystem/Awards/TaskAward.h"
#include "QuestSystem/IQuestContainer.h"
#include "QuestSystem/PhaseSystem/ScenePoint.h"
#include "QuestSystem/Quest.h"
#include "QuestSystem/QuestTask.h"

#include "GameSystems/SaveLoadService/SaveLoadService.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

#include <algorithm>

BIRDTOWN_REGISTER_COMPONENT(QuestSystem)

namespace
{
template <typename T> bool Holds(const std::vector<Engine::Ref<T>>& list, const T* item)
{
    return std::any_of(list.begin(), list.end(), [item](const Engine::Ref<T>& each) { return each.Get() == item; });
}

// Removes only the first match and tells whether there was one; callers use the result to learn
// which list held the task.
template <typename T> bool RemoveFrom(std::vector<Engine::Ref<T>>& list, const T* item)
{
    auto it = std::find_if(list.begin(), list.end(), [item](const Engine::Ref<T>& each) { return each.Get() == item; });
    if (it == list.end())
        return false;
    list.erase(it);
    return true;
}

// A missing task counts as not completed, while a phase with no tasks counts as completed, since
// all_of is true for an empty range.
bool AllTasksCompleted(const QuestObsolete& phase)
{
    return std::all_of(phase.Tasks.begin(), phase.Tasks.end(),
                       [](const Engine::Ref<QuestTask>& task) { return task && task->IsCompleted; });
}
} // namespace

void QuestSystem::Construct(SaveLoadService* saveLoadService)
{
    _saveLoadService = saveLoadService;
}

void QuestSystem::OnDestroy()
{
    _storyCompletedConnection.Reset();
    _storyConnections.clear();
    _sideConnections.clear();
    _phaseActivatedConnection.Reset();
}

// The system listens to its own event, so each finished story task leads to a check whether the
// phase is over. Without this subscription no later phase would start.
void QuestSystem::OnInitialize()
{
    _storyCompletedConnection = OnStoryTaskCompleted.Subscribe([this] { SetNextPhaseOrFinish(); });
}

// IsReceived is set first, so code run by the task's start already sees it. The false marks a live
// start, not a replay.
void QuestSystem::ActivateLive(QuestTask& task)
{
    task.IsReceived = true;
    task.ActionTaskStart(false);
}

void QuestSystem::Init()
{
    // A second call does nothing, which keeps tasks from being subscribed to and started twice.
    if (_initCalled)
        return;
    _initCalled = true;
    _currentActive = nullptr;
    _questContainers.clear();
    for (IQuestContainer* container : GetScene().FindObjectsOfType<IQuestContainer>(false))
        _questContainers.emplace_back(container);
    // The All lists are only ever appended to here, so the flag keeps a repeated gathering from
    // adding the same quests, tasks and points again.
    if (!IsProgressLoaded)
    {
        for (const Engine::InterfaceRef<IQuestContainer>& ref : _questContainers)
        {
            IQuestContainer* container = ref.Get();
            for (const Engine::Ref<Quest>& quest : container->GetQuests())
                AllQuestPhases.push_back(quest);
            if (Engine::GameObject* parent = container->StoryTasksParent())
                for (QuestTask* task : parent->GetComponentsInChildren<QuestTask>(true))
                    AllStoryTasks.emplace_back(task);
            if (Engine::GameObject* parent = container->ScenePointsParent())
                for (ScenePoint* point : parent->GetComponentsInChildren<ScenePoint>(true))
                    AllScenePoints.emplace_back(point);
        }
        IsProgressLoaded = true;
    }
    // The scene lists are copies, so changing them leaves the gathered All lists as they were.
    SceneStoryTasks = AllStoryTasks;
    SceneSideTasks = AllSideTasks;
    SceneRoutineTasks = AllRoutineTasks;
    ScenePointsInScene = AllScenePoints;

    for (size_t i = 0; i < SceneQuestPhases.size(); ++i)
    {
        QuestObsolete* phase = SceneQuestPhases[i].get();
        if (phase == nullptr)
        {
            Engine::Log::Error("[{}] QuestPhase at index {} is null.", "QuestSystem", i);
            return;
        }
        if (phase->Tasks.empty())
        {
            Engine::Log::Error("[QuestSystem] Tasks in QuestPhase {} is null.", phase->Name);
            continue;
        }
        if (_saveLoadService != nullptr)
            phase->Init(*_saveLoadService);
        // Covers a phase without a saved key whose tasks nevertheless all report completion. Only
        // the flag is set: no key is saved and OnQuestCompleted isn't raised.
        if (!phase->IsQuestCompleted && AllTasksCompleted(*phase))
            phase->IsQuestCompleted = true;
    }
    // Must follow the loop above, because it chooses by the completed flags that the loop
    // restores.
    SortTasksAndPhases();

    for (const Engine::Ref<QuestTask>& task : SceneRoutineTasks)
        if (task)
            ActivateLive(*task);
    for (const Engine::Ref<QuestTask>& ref : SceneSideTasks)
    {
        QuestTask* task = ref.Get();
        if (task == nullptr)
            continue;
        // The side-task end handler hears one end and then lets go of the task.
        auto connection = std::make_shared<Engine::ScopedConnection>();
        // The handler holds its connection weakly. A shared pointer here would make the connection
        // and its handler keep each other alive.
        std::weak_ptr<Engine::ScopedConnection> self = connection;
        *connection = task->OnTaskCompleted.Subscribe(
            [this, self](QuestTask&)
            {
                if (std::shared_ptr<Engine::ScopedConnection> held = self.lock())
                    held->Reset();
                OnSideTaskCompleted.Invoke();
            });
        _sideConnections.push_back(std::move(connection));
        // Activated after subscribing, so a task that ends during its own start is still heard. A
        // side task completed earlier is followed but not started again.
        if (!task->IsCompleted)
            ActivateLive(*task);
    }
    StartRoutine(ScenePointsRoutine());

    IQuestContainer* story = _currentQuestContainer.Get();
    if (story == nullptr)
    {
        Engine::Log::Error("[QuestSystem] CurrentQuestContainer is null.");
        return;
    }
    if (story->IsStoryContainer())
        StartPhaseRoutine();
    IsSystemReady = true;
}

// A phase already in progress wins, the last one if there are several. Otherwise the first
// uncompleted phase is marked as in progress: with completed, open, open, the second is chosen. If
// all are completed, _currentActive stays null.
void QuestSystem::SortTasksAndPhases()
{
    _currentActive = nullptr;
    for (const std::unique_ptr<QuestObsolete>& phase : SceneQuestPhases)
        if (phase && phase->IsQuestInProgress)
            _currentActive = phase.get();
    if (_currentActive != nullptr)
        return;
    for (const std::unique_ptr<QuestObsolete>& phase : SceneQuestPhases)
        if (phase && !phase->IsQuestCompleted)
        {
            _currentActive = phase.get();
            _currentActive->IsQuestInProgress = true;
            return;
        }
}

// Waits one second, then has each scene point that still exists realise its state, so Init returns
// before the points are touched.
Engine::Routine QuestSystem::ScenePointsRoutine()
{
    Engine::WaitForSeconds second{1.0f};
    co_await second;
    for (const Engine::Ref<ScenePoint>& point : ScenePointsInScene)
        if (point)
            point->RealizeState();
}

void QuestSystem::StartPhaseRoutine()
{
    // Stops the earlier run so that at most one phase routine is held at a time.
    if (_phaseRoutine)
        StopRoutine(_phaseRoutine);
    _phaseRoutine = StartRoutine(PhaseRoutine());
}

Engine::Routine QuestSystem::PhaseRoutine()
{
    // Null once the last phase is finished, which is how the chain of phases ends.
    QuestObsolete* phase = _currentActive;
    if (phase == nullptr)
        co_return;
    for (const Engine::Ref<QuestTask>& ref : phase->Tasks)
    {
        QuestTask* task = ref.Get();
        // Skips completed tasks and those already listed, so running the routine again for the
        // same phase doesn't subscribe to a task twice. The rest are sorted by whether they have
        // been activated.
        if (task == nullptr || task->IsCompleted || Holds(UnfinishedPhaseTasks, task) ||
            Holds(InProgressPhaseTasks, task))
            continue;
        (task->IsActivated ? InProgressPhaseTasks : UnfinishedPhaseTasks).emplace_back(task);
        // Stored together with its task, so OnStoryTaskEnded can find and drop just this
        // connection.
        _storyConnections.emplace_back(ref,
                                       task->OnTaskCompleted.Subscribe([this](QuestTask& t) { OnStoryTaskEnded(t); }));
    }
    // Each task the phase activates is the one in progress from then on.
    _phaseActivatedConnection = phase->OnTaskActivated.Subscribe(
        [this](QuestTask& task)
        {
            if (RemoveFrom(UnfinishedPhaseTasks, &task))
                InProgressPhaseTasks.emplace_back(&task);
        });
    // Comes after the subscription above, so the first activation is heard too. In a fresh phase
    // of three tasks, all three start as unfinished and this call moves the first to in progress.
    // A phase that already has an active task isn't restarted.
    if (phase->ActiveTask() == nullptr)
        phase->Activate();
    co_return;
}

void QuestSystem::OnStoryTaskEnded(QuestTask& task)
{
    std::erase_if(_storyConnections, [&task](const auto& entry) { return entry.first.Get() == &task; });
    FinishedStoryTasks.emplace_back(&task);
    // The task sits in one of the two lists. It is still among the unfinished if it ended without
    // the phase activating it, so that list is tried first.
    if (!RemoveFrom(UnfinishedPhaseTasks, &task))
        RemoveFrom(InProgressPhaseTasks, &task);
    // Raised last, because SetNextPhaseOrFinish may start the next phase and fill the same lists.
    OnStoryTaskCompleted.Invoke();
}

void QuestSystem::SetNextPhaseOrFinish()
{
    QuestObsolete* phase = _currentActive;
    // Reached after every story task, so in a phase of three the first two ends return here and
    // only the third goes on.
    if (phase == nullptr || !AllTasksCompleted(*phase))
        return;
    phase->IsQuestCompleted = true;
    phase->IsQuestInProgress = false;
    _currentActive = nullptr;
    for (const std::unique_ptr<QuestObsolete>& next : SceneQuestPhases)
        if (next && !next->IsQuestCompleted)
        {
            _currentActive = next.get();
            _currentActive->IsQuestInProgress = true;
            break;
        }
    // Also called when no phase is left; the routine then finds a null _currentActive and ends at
    // once.
    StartPhaseRoutine();
}

// Asks the quests of the story givers, not SceneQuestPhases. It stops at the first uncompleted
// quest and logs its tasks; with no story giver at all the answer is true.
bool QuestSystem::IsAllPhasesCompleted()
{
    for (const Engine::InterfaceRef<IQuestContainer>& ref : _questContainers)
    {
        IQuestContainer* container = ref.Get();
        if (container == nullptr || !container->IsStoryContainer())
            continue;
        for (const Engine::Ref<Quest>& quest : container->GetQuests())
            if (quest && !quest->IsQuestCompleted)
            {
                auto* component = dynamic_cast<Engine::Component*>(container);
                Engine::Log::Info("[QuestSystem] Phase '{}' in container '{}' is not completed.", quest->Name,
                                  component != nullptr ? component->GetGameObject().GetName() : std::string());
                quest->LogTasks();
                return false;
            }
    }
    Engine::Log::Info("[QuestSystem] All phases in all locations are completed.");
    return true;
}

void QuestSystem::EraseData()
{
    if (!IsSystemReady)
        return;
    if (_phaseRoutine)
        StopRoutine(_phaseRoutine);
    _phaseRoutine = {};
    IsSystemReady = false;
    _currentActive = nullptr;
    // The connections and _currentActive are let go before SceneQuestPhases.clear() below destroys
    // the phases they refer to.
    _storyConnections.clear();
    _phaseActivatedConnection.Reset();
    // The giver's object is the root of what gets erased, so this has to happen before the
    // reference to it is reset.
    if (IQuestContainer* container = _currentQuestContainer.Get())
        if (auto* component = dynamic_cast<Engine::Component*>(container))
        {
            Engine::GameObject& root = component->GetGameObject();
            for (QuestTask* task : root.GetComponentsInChildren<QuestTask>(true))
                task->EraseData();
            for (TaskAward* award : root.GetComponentsInChildren<TaskAward>(true))
                award->EraseData();
            for (ScenePoint* point : root.GetComponentsInChildren<ScenePoint>(true))
                point->EraseData();
        }
    _currentQuestContainer.Reset();
    UnfinishedPhaseTasks.clear();
    InProgressPhaseTasks.clear();
    FinishedStoryTasks.clear();
    SceneQuestPhases.clear();
}

void QuestSystem::DebugFinishTask()
{
    for (const Engine::Ref<QuestTask>& task : InProgressPhaseTasks)
        if (task)
        {
            task->ActionTaskEnd();
            // Returns at once, since ending the task can remove it, through OnStoryTaskEnded, from
            // the very list being looped over.
            return;
        }
}
