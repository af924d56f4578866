/*
 * Carries the life cycle shared by the task kinds: Init gathers awards and hint points,
 * ActionTaskStart raises the flags and begins the watching, the sub-task calls move the count, and
 * ActionTaskEnd pays out and reports. IsActivated and IsCompleted gate the end, so a task must be
 * started before an end has any effect. Nothing here compares the count with SubTaskCount; that
 * decision stays with the kinds.
 */
#include "QuestSystem/QuestTask.h"

#include "QuestSystem/Awards/TaskAward.h"
#include "QuestSystem/IQuestContainer.h"
#include "QuestSystem/Quest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/serialization/Archive.h"

#include <algorithm>

void QuestTask::Construct(DistanceCheckSystem* distanceCheckSystem)
{
    _distanceCheckSystem = distanceCheckSystem;
}

void QuestTask::Serialize(Engine::Archive& archive)
{
    archive.Field("TaskName", TaskName);
    archive.Field("SubTaskCount", SubTaskCount);
    archive.Field("IsCycled", IsCycled);
    archive.Field("_yOffset", _yOffset);
}

void QuestTask::Init()
{
    // Inactive children hold no awards: what the designer switched off stays out of the quest.
    _awards.clear();
    for (TaskAward* award : GetComponentsInChildren<TaskAward>(false))
        _awards.emplace_back(award);
    GetHintPoints();
}

void QuestTask::ActionTaskEnd()
{
    // A late or repeated call on a finished task stops here, so its awards are not granted twice.
    if (!IsActivated || IsCompleted)
        return;
    std::vector<Engine::Ref<TaskAward>> awards = _awards;
    for (const Engine::Ref<TaskAward>& award : awards)
        if (award)
            award->GetAward();
    if (!IsCycled)
    {
        // The task is flagged and stops watching before OnTaskCompleted is raised, so listeners
        // already see its final state. IsActivated stays true.
        IsCompleted = true;
        DeactivateTask();
    }
    OnTaskCompleted.Invoke(*this);
}

void QuestTask::ActionSubTaskIncrement()
{
    SubTaskCompletedCount += 1;
    OnSubTaskCompleted.Invoke(*this);
}

void QuestTask::ActionSubTaskDecrement()
{
    SubTaskCompletedCount -= 1;
    OnSubTaskReverted.Invoke(*this);
}

void QuestTask::ActionTaskStart(bool alreadyCompleted)
{
    // The flags come before ActivateTask() so that a kind whose condition is met at once can pass
    // the guard in ActionTaskEnd(). SubTaskCompletedCount keeps whatever value it had.
    IsActivated = true;
    IsCompleted = false;
    IsQuestCompletedFromSave = alreadyCompleted;
    ActivateTask();
    // A copy: an award may change the world so that the list is gathered again.
    std::vector<Engine::Ref<TaskAward>> awards = _awards;
    for (const Engine::Ref<TaskAward>& award : awards)
        if (award)
            award->OnTaskActivated(*this, alreadyCompleted);
}

void QuestTask::CheckIfContainsInQuest()
{
    if (IQuestContainer* container = GetComponentInParent<IQuestContainer>(true))
        for (const Engine::Ref<Quest>& quest : container->GetQuests())
        {
            // An unset entry in the giver's list is passed over, and the search goes on.
            if (!quest)
                continue;
            const std::vector<Engine::Ref<QuestTask>>& tasks = quest->Tasks;
            if (std::any_of(tasks.begin(), tasks.end(),
                            [this](const Engine::Ref<QuestTask>& t) { return t.Get() == this; }))
            {
                Engine::Log::Info("Task '{}' contains in phase '{}'", TaskName, quest->Name);
                return;
            }
        }
    Engine::Log::Info("Task '{}' not found in any phase", TaskName);
}

std::string QuestTask::TaskDescriptionLocalizationKey() const
{
    const Quest* quest = RelatedQuest.Get();
    if (quest == nullptr)
        return {};
    const std::vector<Engine::Ref<QuestTask>>& tasks = quest->Tasks;
    auto it =
        std::find_if(tasks.begin(), tasks.end(), [this](const Engine::Ref<QuestTask>& t) { return t.Get() == this; });
    // A task its quest does not list has position 0, as an index lookup that finds nothing gives.
    long position = it == tasks.end() ? 0 : static_cast<long>(it - tasks.begin()) + 1;
    return quest->QuestID + std::to_string(position);
}
