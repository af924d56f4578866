#pragma once
// Small stand-ins for the quest flow's neighbours, each writing what happens to it into one shared log: a task
// kind counted by hand, an award, a giver whose briefing activates the first task at once, the reward pop-up
// and the hint markers.

#include "QuestSystem/Awards/TaskAward.h"
#include "QuestSystem/HintSystem/IHintTargeter.h"
#include "QuestSystem/IQuestCompletePopUp.h"
#include "QuestSystem/IQuestContainer.h"
#include "QuestSystem/QuestTask.h"
#include "QuestSystem/Tasks/IRireCageLogic.h"

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

#include <string>
#include <vector>

namespace QuestTestKinds
{
// Everything the stand-ins do, in order; cleared by the fixtures.
std::vector<std::string>& Log();
} // namespace QuestTestKinds

class PlayerLocalDataManager;

class QuestTestTask final : public QuestTask
{
public:
    void Init() override;
    void GetHintPoints() override;
    void ActivateTask() override;
    void DeactivateTask() override;
    // One counted world event, ending the task once the count is reached.
    void Count();
    bool Watching = false;
};

class QuestTestAward final : public TaskAward
{
public:
    void Serialize(Engine::Archive& archive) override;
    void Init(QuestTask&) override {}
    void EraseData() override {}
    void GetAward() override;
    void OnTaskActivated(QuestTask& task, bool fromSaveFile) override;
    std::string Label;
};

class QuestTestGiver final : public Engine::Behaviour, public IQuestContainer
{
public:
    void Construct(PlayerLocalDataManager& playerLocalDataManager);
    void Serialize(Engine::Archive& archive) override;

    void Init() override;
    const std::vector<Engine::Ref<Quest>>& GetQuests() const override { return _quests; }
    bool HasQuest(const Quest& quest) const override;
    bool IsIntroductory() const override { return _isIntroductory; }
    bool IsCompleted() const override { return _isCompleted; }
    void SetCompleted(bool completed) override { _isCompleted = completed; }
    bool CanGiveQuest() const override { return _canGiveQuest; }
    void EnableContainer() override { _canGiveQuest = true; }
    void DisableContainer() override { _canGiveQuest = false; }
    void StartQuest(Quest& quest) override;
    Engine::Transform* HintTransform() const override { return &GetTransform(); }
    Engine::AssetPath Icon() const override { return {}; }
    Engine::AssetPath PidgeonSprite() const override { return {}; }
    bool IsStoryContainer() const override { return _isStoryContainer; }
    Engine::GameObject* StoryTasksParent() const override { return _storyTasksParent.Get(); }

    // The bird entering the zone: only a giver that can give a quest reports it.
    void EnterZone();

private:
    std::vector<Engine::Ref<Quest>> _quests;
    bool _isIntroductory = false;
    bool _isCompleted = false;
    bool _canGiveQuest = false;
    bool _isStoryContainer = false;
    Engine::Ref<Engine::GameObject> _storyTasksParent;
    PlayerLocalDataManager* _playerLocalDataManager = nullptr;
};

class QuestTestPopUp final : public Engine::Behaviour, public IQuestCompletePopUp
{
};

class QuestTestCage final : public Engine::Behaviour, public IRireCageLogic
{
public:
    Engine::Event<IRireCageLogic&>& CageUnlockedEvent() override { return Unlocked; }
    void Open(bool instant) override;
    Engine::Event<IRireCageLogic&> Unlocked;
    int OpenedAtOnce = 0;
};

class QuestTestHints final : public Engine::Behaviour, public IHintTargeter
{
public:
    void ActivateHintTargets(const std::vector<HintPoint>& points) override;
    void DeactivateAll() override;
    std::vector<HintPoint> Shown;
};
