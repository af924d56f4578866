#pragma once
// The HUD's quest panel: the portrait of the current quest's giver, one line of text and a progress bar. Between
// quests the line asks the player to a giver ("ComeToMe"), at a quest's start to listen ("HearMeOut"), and while
// a task runs it shows the task's text with done/count for tasks of two or more steps. It shows and hides itself
// through its animator's triggers; its next-mission animation refreshes the line while the box is out of sight.
// A scene component on the HUD; main thread only.

#include "engine/animation/IAnimationEventReceiver.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <string>
#include <vector>

namespace Engine
{
class Animator;
class Image;
class Text;
} // namespace Engine
class LanguageService;
class NewQuestSystem;
class PlayerHealth;
class Quest;
class QuestCompletePopUp;
class QuestTask;
class SlicedFilledImage;

class QuestPanel final : public Engine::Behaviour, public Engine::IAnimationEventReceiver
{
public:
    static constexpr const char* COME_TO_ME = "ComeToMe";
    static constexpr const char* HEAR_ME_OUT = "HearMeOut";

    QuestPanel();
    void Construct(NewQuestSystem* newQuestSystem, LanguageService* languageService, PlayerHealth* playerHealth);
    void Serialize(Engine::Archive& archive) override;
    void Start() override;
    void OnDestroy() override;

    void SetPidgeonSprite(Quest& quest);
    void OnDeath();
    void OnRevive();
    void OnQuestSystemInit();
    void OnQuestStart(Quest& quest);
    void OnTaskActivated(QuestTask& task);
    void OnSubTaskComplete(QuestTask& questTask);
    void OnTaskComplete(QuestTask& questTask);
    void OnQuestComplete(Quest& quest);
    void OnQuestCompletePopUpClosed(Quest& quest);
    void SetVisual();
    // The "SetVisual" event of the next-mission animation, where the box is out of sight.
    void OnAnimationEvent(const Engine::AnimationEvent& animationEvent) override;
    // The argument is not read: the localisation already answers in the new language.
    void OnLanugageChange(int systemLanguage);

    QuestTask* ActiveTask() const { return _questTask.Get(); }

private:
    // Shows the text of `key`, followed by `done`/`count` when `count` is given. The line remembers them, so a
    // table that arrives after the line was set (the remote configuration's) rewrites it.
    void SetLine(const std::string& key, int done = -1, int count = -1);
    void RefreshLine();
    void SetFill(float fill);
    void SetTrigger(int trigger);
    // The task's text alone for a task of one step, else followed by `done`/count.
    void SetTaskLine(QuestTask& task, int done);
    // The line for a newly shown panel or a new language: a pending flag's text, else the active task's.
    bool ShowPendingOrTask(bool currentCount);

    Engine::Ref<QuestCompletePopUp> questCompletePopUp;
    Engine::Ref<Engine::Image> pigeonImage;
    Engine::Ref<Engine::Text> taskDescription;
    Engine::Ref<SlicedFilledImage> fillImage;
    Engine::Ref<Engine::Animator> animator;

    NewQuestSystem* _newQuestSystem = nullptr;
    LanguageService* _languageService = nullptr;
    PlayerHealth* _playerHealth = nullptr;

    int NEXT_QUEST_NPC = 0;
    int NEXT_QUEST = 0;
    int HIDE = 0;
    int SHOW = 0;

    bool _questComplete = false;
    bool _questStart = false;
    Engine::Ref<QuestTask> _questTask;
    Engine::Ref<Quest> _quest;

    std::vector<Engine::ScopedConnection> _connections;
    Engine::ScopedConnection _initConnection;
    Engine::ScopedConnection _taskActivatedConnection;
    Engine::ScopedConnection _subTaskConnection;
    Engine::ScopedConnection _taskCompleteConnection;
    Engine::ScopedConnection _textsLoadedConnection;

    // What the line shows: a localisation key and, for tasks of several steps, done over count (-1 for none).
    std::string _lineKey;
    int _lineDone = -1;
    int _lineCount = -1;
};
