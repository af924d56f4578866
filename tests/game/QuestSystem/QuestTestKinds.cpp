/*
 * Implements hand-driven quest parts whose calls can be checked as lines in one ordered log.
 * EnterZone raises the giver's event, and StartQuest links the tasks to their quest and activates
 * it. An activated task then accepts Count calls until its target is reached. The hint and cage
 * kinds keep their results in public fields instead of the log.
 */
#include "QuestTestKinds.h"

#include "QuestSystem/Quest.h"

#include "GameSystems/PlayerLocalData/PlayerLocalDataManager.h"

#include "engine/core/GameObject.h"
#include "engine/serialization/Archive.h"

#include <algorithm>

// The scene JSON names these kinds in its "type" fields, so a new kind needs a line here too.
BIRDTOWN_REGISTER_COMPONENT(QuestTestTask)
BIRDTOWN_REGISTER_COMPONENT(QuestTestAward)
BIRDTOWN_REGISTER_COMPONENT(QuestTestGiver)
BIRDTOWN_REGISTER_COMPONENT(QuestTestPopUp)
BIRDTOWN_REGISTER_COMPONENT(QuestTestHints)
BIRDTOWN_REGISTER_COMPONENT(QuestTestCage)

std::vector<std::string>& QuestTestKinds::Log()
{
    // Built on the first call and kept for the whole process, so entries from one test stay until
    // someone clears them.
    static std::vector<std::string> log;
    return log;
}

void QuestTestTask::Init()
{
    QuestTestKinds::Log().push_back(TaskName + " Init");
    QuestTask::Init();
}

void QuestTestTask::GetHintPoints()
{
    // Assignment replaces the list, so repeated calls still leave one hint, at the task's own
    // transform.
    HintPoints = {HintPoint(&GetTransform(), HintType::Area, _yOffset, {})};
}

void QuestTestTask::ActivateTask()
{
    Watching = true;
    QuestTestKinds::Log().push_back(TaskName + " Activate" + (IsQuestCompletedFromSave ? " from save" : ""));
}

void QuestTestTask::DeactivateTask()
{
    Watching = false;
    QuestTestKinds::Log().push_back(TaskName + " Deactivate");
}

void QuestTestTask::Count()
{
    // Events before ActivateTask or after DeactivateTask are ignored and leave the count alone.
    if (!Watching)
        return;
    // Incremented before the comparison so that the event which reaches the target also ends the
    // task.
    ActionSubTaskIncrement();
    if (SubTaskCompletedCount >= SubTaskCount)
        ActionTaskEnd();
}

void QuestTestAward::Serialize(Engine::Archive& archive)
{
    archive.Field("Label", Label);
}

void QuestTestAward::GetAward()
{
    QuestTestKinds::Log().push_back(Label + " GetAward");
}

void QuestTestAward::OnTaskActivated(QuestTask& task, bool fromSaveFile)
{
    QuestTestKinds::Log().push_back(Label + " OnTaskActivated " + task.TaskName + (fromSaveFile ? " true" : " false"));
}

void QuestTestGiver::Construct(PlayerLocalDataManager& playerLocalDataManager)
{
    _playerLocalDataManager = &playerLocalDataManager;
}

void QuestTestGiver::Serialize(Engine::Archive& archive)
{
    archive.Field("Quests", _quests);
    archive.Field("IsIntroductory", _isIntroductory);
    archive.Field("CanGiveQuest", _canGiveQuest);
    archive.Field("IsStoryContainer", _isStoryContainer);
    archive.Field("StoryTasksParent", _storyTasksParent);
}

void QuestTestGiver::Init()
{
    // Quests are initialised first because their IsQuestCompleted is read just below. With no
    // quests, all_of is true and the giver counts as completed.
    for (const Engine::Ref<Quest>& quest : _quests)
        quest->Init(*_playerLocalDataManager);
    _isCompleted =
        std::all_of(_quests.begin(), _quests.end(), [](const Engine::Ref<Quest>& q) { return q->IsQuestCompleted; });
}

bool QuestTestGiver::HasQuest(const Quest& quest) const
{
    // Compares addresses, so another quest with the same QuestID does not match.
    return std::any_of(_quests.begin(), _quests.end(), [&](const Engine::Ref<Quest>& q) { return q.Get() == &quest; });
}

void QuestTestGiver::StartQuest(Quest& quest)
{
    QuestTestKinds::Log().push_back(GetGameObject().GetName() + " briefing " + quest.QuestID);
    // Every task gets its quest before Activate, so a task that starts inside that call already
    // has the link.
    for (const Engine::Ref<QuestTask>& task : quest.Tasks)
        task->RelatedQuest = &quest;
    quest.Activate();
}

void QuestTestGiver::EnterZone()
{
    if (_canGiveQuest)
        OnQuestZoneEntered.Invoke(*this);
}

void QuestTestHints::ActivateHintTargets(const std::vector<HintPoint>& points)
{
    // Appends, so points from several calls pile up, duplicates included, until DeactivateAll.
    Shown.insert(Shown.end(), points.begin(), points.end());
}

void QuestTestHints::DeactivateAll()
{
    Shown.clear();
}

void QuestTestCage::Open(bool instant)
{
    // Counts instant openings only, while the event is raised for both kinds.
    OpenedAtOnce += instant ? 1 : 0;
    Unlocked.Invoke(*this);
}
