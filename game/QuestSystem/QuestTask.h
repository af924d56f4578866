#pragma once
// Base of every quest task kind. A task counts sub-tasks of one kind of world event, grants its awards when it
// ends and tells its quest (and the HUD) through its events. Its quest activates it; a kind watches the world only
// between ActivateTask() and DeactivateTask(). Scene component; main thread only.
//
// Contract for kinds: count each qualifying event with ActionSubTaskIncrement() (ActionSubTaskDecrement() for a
// lost one) and call ActionTaskEnd() once SubTaskCompletedCount >= SubTaskCount; subscribe in ActivateTask() and
// unsubscribe in DeactivateTask(); a kind that moves its hint replaces HintPoints and raises OnHintPointsUpdated.
// IsQuestCompletedFromSave is true while a completed quest replays at load: reactions meant for live play check it.
// A kind that declares its own Construct hides this one and passes the DistanceCheckSystem on to it.

#include "QuestSystem/HintSystem/HintPoint.h"

#include "GeneralTools/DistanceCheckSystem/DistanceCheckSystem.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <string>
#include <vector>

class Quest;
class TaskAward;

class QuestTask : public Engine::Behaviour
{
public:
    void Construct(DistanceCheckSystem* distanceCheckSystem);
    void Serialize(Engine::Archive& archive) override;

    // Fills HintPoints; the base marks nothing.
    virtual void GetHintPoints() {}
    // Gathers the awards, then the hint points. Kinds find their world objects first and then call this.
    virtual void Init();
    // Only the phase-based quest system calls it.
    virtual void EraseData() {}
    // Grants the awards and reports the end; a non-cycled task is then completed and stops watching. Does
    // nothing for a task that is not activated or already completed.
    virtual void ActionTaskEnd();
    // Count first, then the event, so listeners read the new count. Neither clamps.
    virtual void ActionSubTaskIncrement();
    virtual void ActionSubTaskDecrement();
    virtual void ActivateTask() = 0;
    virtual void DeactivateTask() = 0;

    // Flags the task activated (from the save or live), calls ActivateTask(), then tells every award.
    void ActionTaskStart(bool alreadyCompleted);
    // Diagnostic: logs which quest of the giver above this task holds it.
    void CheckIfContainsInQuest();

    // The related quest's id followed by the task's 1-based position in it ("Q4" and the second task: "Q42");
    // empty while RelatedQuest is unset.
    std::string TaskDescriptionLocalizationKey() const;
    // The award components gathered at Init, in hierarchy order.
    const std::vector<Engine::Ref<TaskAward>>& Awards() const { return _awards; }

    std::string TaskName;
    int SubTaskCount = 1;
    int SubTaskCompletedCount = 0;
    // A cycled task grants its awards and reports its end each time, but stays active and is never completed.
    bool IsCycled = false;
    bool IsActivated = false;
    bool IsCompleted = false;
    bool IsQuestCompletedFromSave = false;
    // Handed out by the phase-based quest system (its routine and side tasks).
    bool IsReceived = false;
    // Set for every task of a quest when its giver's briefing starts.
    Engine::Ref<Quest> RelatedQuest;
    std::vector<HintPoint> HintPoints;

    Engine::Event<QuestTask&> OnHintPointsUpdated;
    Engine::Event<QuestTask&> OnTaskCompleted;
    Engine::Event<QuestTask&> OnSubTaskCompleted;
    Engine::Event<QuestTask&> OnSubTaskReverted;

protected:
    // Height the kinds give their hint points (metres).
    float _yOffset = 0.0f;
    DistanceCheckSystem* _distanceCheckSystem = nullptr;

private:
    std::vector<Engine::Ref<TaskAward>> _awards;
};
