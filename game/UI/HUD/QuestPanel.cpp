/*
 * Follows the quest system and keeps the line, the bar, the portrait and the animator in step with
 * it. Start subscribes to quests, the pop-up, health and language; a started quest then leads to
 * its tasks, and an activated task to its steps. Quest events mostly set a flag and fire a
 * trigger, and SetVisual later turns the flags into text through ShowPendingOrTask. All lines pass
 * through SetLine, which keeps key and counts so that RefreshLine can build the text again.
 */
#include "UI/HUD/QuestPanel.h"

#include "Player/PlayerDamage/PlayerHealth.h"
#include "PublisherSDK/BrisvaneLocalization.h"
#include "QuestSystem/IQuestContainer.h"
#include "QuestSystem/NewQuestSystem.h"
#include "QuestSystem/Quest.h"
#include "QuestSystem/QuestTask.h"
#include "UI/Localisation/LanguageService.h"
#include "UI/QuestComplete/QuestCompletePopUp.h"
#include "UI/Utility/SlicedFilledImage/SlicedFilledImage.h"

#include "engine/animation/AnimationEvent.h"
#include "engine/animation/Animator.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/text/Text.h"
#include "engine/ui/widgets/Image.h"

#include <fmt/format.h>

BIRDTOWN_REGISTER_COMPONENT(QuestPanel)

QuestPanel::QuestPanel()
    : NEXT_QUEST_NPC(Engine::Animator::StringToHash("NextMissionNPC")),
      NEXT_QUEST(Engine::Animator::StringToHash("NextMission")), HIDE(Engine::Animator::StringToHash("Hide")),
      SHOW(Engine::Animator::StringToHash("Show"))
{
}

void QuestPanel::Construct(NewQuestSystem* newQuestSystem, LanguageService* languageService, PlayerHealth* playerHealth)
{
    _newQuestSystem = newQuestSystem;
    _languageService = languageService;
    _playerHealth = playerHealth;
}

void QuestPanel::Serialize(Engine::Archive& archive)
{
    archive.Field("questCompletePopUp", questCompletePopUp);
    archive.Field("pigeonImage", pigeonImage);
    archive.Field("taskDescription", taskDescription);
    archive.Field("fillImage", fillImage);
    archive.Field("animator", animator);
}

void QuestPanel::Start()
{
    SetFill(0.0f);
    // The quest system, the health and the language service are each optional: a missing one only
    // leaves its events unheard.
    if (_newQuestSystem != nullptr)
    {
        _connections.emplace_back(
            _newQuestSystem->OnQuestComplete.Subscribe([this](Quest& quest) { OnQuestComplete(quest); }));
        _connections.emplace_back(
            _newQuestSystem->OnQuestStart.Subscribe([this](Quest& quest) { OnQuestStart(quest); }));
    }
    if (QuestCompletePopUp* popUp = questCompletePopUp.Get())
        _connections.emplace_back(
            popUp->OnClosed.Subscribe([this](Quest& quest) { OnQuestCompletePopUpClosed(quest); }));
    if (_newQuestSystem != nullptr)
    {
        // A quest that is already current gives the portrait at once. Otherwise the choice waits
        // for the system's initialisation, where OnQuestSystemInit shows the portrait or hides the
        // panel.
        if (Quest* current = _newQuestSystem->CurrentQuest())
            SetPidgeonSprite(*current);
        else
            _initConnection = _newQuestSystem->OnInitialized.Subscribe([this] { OnQuestSystemInit(); });
    }
    SetLine(COME_TO_ME);
    _textsLoadedConnection = BrisvaneLocalization::OnTextsLoaded.Subscribe([this] { RefreshLine(); });
    if (_playerHealth != nullptr)
    {
        _connections.emplace_back(_playerHealth->OnDeath.Subscribe([this] { OnDeath(); }));
        _connections.emplace_back(_playerHealth->OnRevive.Subscribe([this] { OnRevive(); }));
    }
    if (_languageService != nullptr)
        _connections.emplace_back(
            _languageService->OnLanguageChange.Subscribe([this](int language) { OnLanugageChange(language); }));
}

void QuestPanel::OnDestroy()
{
    // The handlers capture this panel, so every connection goes before the panel does.
    _connections.clear();
    _initConnection.Reset();
    _taskActivatedConnection.Reset();
    _subTaskConnection.Reset();
    _taskCompleteConnection.Reset();
    _textsLoadedConnection.Reset();
}

void QuestPanel::SetLine(const std::string& key, int done, int count)
{
    _lineKey = key;
    _lineDone = done;
    _lineCount = count;
    RefreshLine();
}

void QuestPanel::RefreshLine()
{
    Engine::Text* line = taskDescription.Get();
    // An empty key means that no line has been set yet, so a table that loads early changes
    // nothing.
    if (line == nullptr || _lineKey.empty())
        return;
    std::string text = BrisvaneLocalization::GetLocalizedText(_lineKey);
    // A negative count gives the text alone. With done 1 and count 3 the line ends in " 1/3".
    line->SetText(_lineCount < 0 ? text : fmt::format("{} {}/{}", text, _lineDone, _lineCount));
}

void QuestPanel::SetFill(float fill)
{
    if (SlicedFilledImage* bar = fillImage.Get())
        bar->SetFillAmount(fill);
}

void QuestPanel::SetTrigger(int trigger)
{
    if (Engine::Animator* panel = animator.Get())
        panel->SetTrigger(trigger);
}

void QuestPanel::SetTaskLine(QuestTask& task, int done)
{
    // Leaving out done and count passes -1 for both, so a task of one step shows no "0/1".
    if (task.SubTaskCount < 2)
        SetLine(task.TaskDescriptionLocalizationKey());
    else
        SetLine(task.TaskDescriptionLocalizationKey(), done, task.SubTaskCount);
}

void QuestPanel::SetPidgeonSprite(Quest& quest)
{
    if (_newQuestSystem == nullptr)
        return;
    // The first container that has the quest decides. If it names no sprite the search still ends
    // and the old portrait stays.
    for (IQuestContainer* container : _newQuestSystem->QuestContainers())
        if (container != nullptr && container->HasQuest(quest))
        {
            if (Engine::Image* image = pigeonImage.Get(); image != nullptr && !container->PidgeonSprite().Empty())
                image->SetSprite(Engine::UiSystem::Ensure(GetRuntime()).LoadSprite(container->PidgeonSprite().Path));
            return;
        }
}

void QuestPanel::OnDeath()
{
    // Without a current quest no trigger is fired, and OnRevive tests the same before it shows the
    // panel again.
    if (_newQuestSystem != nullptr && _newQuestSystem->CurrentQuest() != nullptr)
        SetTrigger(HIDE);
}

void QuestPanel::OnRevive()
{
    if (_newQuestSystem != nullptr && _newQuestSystem->CurrentQuest() != nullptr)
        SetTrigger(SHOW);
}

void QuestPanel::OnQuestSystemInit()
{
    // Asked again here because the current quest was null when Start subscribed.
    Quest* current = _newQuestSystem != nullptr ? _newQuestSystem->CurrentQuest() : nullptr;
    if (current != nullptr)
        SetPidgeonSprite(*current);
    else
        SetTrigger(HIDE);
}

void QuestPanel::OnQuestStart(Quest& quest)
{
    // The quest is remembered so that OnQuestComplete can tell whether the finished quest is the
    // one followed, and the pop-up's closing can ask whether it is in progress.
    _quest = &quest;
    _questStart = true;
    SetTrigger(NEXT_QUEST);
    _taskActivatedConnection = quest.OnTaskActivated.Subscribe([this](QuestTask& task) { OnTaskActivated(task); });
    // A giver without a briefing activates the first task before the start is announced.
    if (QuestTask* active = quest.ActiveTask(); active != nullptr && active != _questTask.Get())
        OnTaskActivated(*active);
}

void QuestPanel::OnTaskActivated(QuestTask& task)
{
    // Set before the triggers and subscriptions, since ShowPendingOrTask and OnTaskComplete both
    // go by this task. The two connections hold one task at a time.
    _questTask = &task;
    SetTrigger(NEXT_QUEST);
    _subTaskConnection = task.OnSubTaskCompleted.Subscribe([this](QuestTask& done) { OnSubTaskComplete(done); });
    _taskCompleteConnection = task.OnTaskCompleted.Subscribe([this](QuestTask& done) { OnTaskComplete(done); });
}

void QuestPanel::OnSubTaskComplete(QuestTask& questTask)
{
    // The test keeps a task without steps from dividing by zero, and the casts keep the fraction:
    // 1 of 4 steps gives 0.25, where whole numbers would give 0.
    if (questTask.SubTaskCount > 0)
        SetFill(static_cast<float>(questTask.SubTaskCompletedCount) / static_cast<float>(questTask.SubTaskCount));
    if (questTask.SubTaskCount < 2)
        return;
    // The text comes from the active task, or from the reporting task when none is active. The
    // counts are those of the reporting task.
    QuestTask* active = _questTask.Get();
    SetLine((active != nullptr ? *active : questTask).TaskDescriptionLocalizationKey(), questTask.SubTaskCompletedCount,
            questTask.SubTaskCount);
}

void QuestPanel::OnTaskComplete(QuestTask& questTask)
{
    // The quest hears the end first and may have activated its next task already: that one stays.
    if (&questTask != _questTask.Get())
        return;
    _questTask = nullptr;
    // A NEXT_QUEST trigger still waiting in the animator is withdrawn first, so it cannot bring
    // the box back after HIDE.
    if (Engine::Animator* panel = animator.Get())
        panel->ResetTrigger(NEXT_QUEST);
    _subTaskConnection.Reset();
    _taskCompleteConnection.Reset();
    SetTrigger(HIDE);
}

void QuestPanel::OnQuestComplete(Quest& quest)
{
    // Only a mark: the line changes when ShowPendingOrTask next runs, which also clears it.
    _questComplete = true;
    // If a later quest has already started, _quest points to that one and its connection must
    // stay.
    if (_quest.Get() == &quest)
        _taskActivatedConnection.Reset();
    if (_newQuestSystem == nullptr)
        return;
    Quest* next = _newQuestSystem->NextQuest();
    if (next == nullptr)
        return;
    // Compares the givers of the two quests: another container means the player has to go to
    // another giver, which has its own animation.
    const bool otherGiver = _newQuestSystem->QuestContainer(quest) != _newQuestSystem->QuestContainer(*next);
    SetTrigger(otherGiver ? NEXT_QUEST_NPC : NEXT_QUEST);
}

void QuestPanel::OnQuestCompletePopUpClosed(Quest&)
{
    // A quest already in progress no longer needs the call to listen, so the mark is dropped and
    // the line can go to the task.
    if (Quest* last = _quest.Get(); last != nullptr && last->IsQuestInProgress)
        _questStart = false;
    if (_newQuestSystem == nullptr || _newQuestSystem->CurrentQuest() == nullptr)
    {
        SetTrigger(HIDE);
        return;
    }
    SetTrigger(SHOW);
    // Called directly, so the content is set here without waiting for an animation event.
    SetVisual();
}

bool QuestPanel::ShowPendingOrTask(bool currentCount)
{
    // One call uses up at most one mark, completion before start. With both set, the first call
    // shows COME_TO_ME, the second HEAR_ME_OUT and the third the active task.
    if (_questComplete)
    {
        _questComplete = false;
        SetLine(COME_TO_ME);
        return true;
    }
    if (_questStart)
    {
        _questStart = false;
        SetLine(HEAR_ME_OUT);
        return true;
    }
    if (QuestTask* task = _questTask.Get())
    {
        // A new language keeps the steps done so far, while SetVisual asks for 0 to match the bar
        // it has just emptied.
        SetTaskLine(*task, currentCount ? task->SubTaskCompletedCount : 0);
        return true;
    }
    return false;
}

void QuestPanel::SetVisual()
{
    if (_newQuestSystem != nullptr)
        if (Quest* current = _newQuestSystem->CurrentQuest())
            SetPidgeonSprite(*current);
    // Emptied before the line is chosen, so progress of the former task does not stay beside new
    // text.
    SetFill(0.0f);
    ShowPendingOrTask(false);
}

void QuestPanel::OnAnimationEvent(const Engine::AnimationEvent& animationEvent)
{
    // Events with other names are ignored.
    if (animationEvent.functionName == "SetVisual")
        SetVisual();
}

void QuestPanel::OnLanugageChange(int)
{
    // With no mark and no active task the line falls back to the text Start began with.
    if (!ShowPendingOrTask(true))
        SetLine(COME_TO_ME);
}
