#pragma once
// Runs the town's quests: keeps one current quest (the first of `quests` the player has not completed), enables
// the givers that hold it and marks them, starts it when the bird enters an enabled giver's zone, keeps the hint
// markers on the active task, reports level start, complete and fail (a death during a quest) to the publisher
// SDK, and enables the next quest's givers only once the reward pop-up has closed. It saves nothing itself.
// Scene component bound by QuestSystemInstaller; initialises in Start; main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/InterfaceRef.h"
#include "engine/core/Ref.h"

#include <vector>

class IHintTargeter;
class IQuestCompletePopUp;
class IQuestContainer;
class IPlayerDeathSource;
class Quest;
class QuestTask;

class NewQuestSystem final : public Engine::Behaviour
{
public:
    // The player's health, through the death source it is bound as.
    void Construct(IPlayerDeathSource* playerHealth);
    void Serialize(Engine::Archive& archive) override;
    void Start() override;
    void OnDestroy() override;

    // Starts the current quest from the giver whose zone the bird entered.
    void StartQuest(IQuestContainer& container);
    // Makes the quest current and follows it without briefing, analytics or OnQuestStart.
    void StartQuest(Quest& quest);
    // The first gathered giver that holds the quest, or none.
    IQuestContainer* QuestContainer(const Quest& quest) const;
    // Index in `quests` of the first quest with the same QuestID; 0 when none has it. Level numbers are this + 1.
    int QuestIndex(const Quest& quest) const;
    // The first quest of `quests` not completed, or none.
    Quest* NextQuest() const;
    void SetCurrentQuest();

    Quest* CurrentQuest() const { return _currentQuest.Get(); }
    IQuestContainer* CurrentQuestContainer() const { return _currentQuestContainer.Get(); }
    std::vector<IQuestContainer*> QuestContainers() const;
    const std::vector<Engine::Ref<Quest>>& Quests() const { return quests; }
    bool IsInitialized() const { return _initialized; }

    Engine::Event<> OnInitialized;
    Engine::Event<Quest&> OnQuestStart;
    Engine::Event<Quest&> OnQuestComplete;

private:
    void EnableCurrentQuestContainers();
    void OnQuestZoneEntered(IQuestContainer& container);
    void SubscribeCurrentQuest();
    void UnsubscribeQuest();
    void RefreshHints(QuestTask& task);
    void OnCurrentQuestCompleted(Quest& quest);
    void OnPopUpClosed();
    void OnPlayerDeath();
    IHintTargeter* HintTargeter() const;

    std::vector<Engine::Ref<Quest>> quests;
    // Scene references to the pop-up and the hint targeter, read through their interfaces.
    Engine::Ref<Engine::Component> questCompletePopUp;
    Engine::Ref<Engine::Component> _hintTargeter;

    std::vector<Engine::InterfaceRef<IQuestContainer>> _questContainers;
    Engine::Ref<Quest> _currentQuest;
    Engine::InterfaceRef<IQuestContainer> _currentQuestContainer;
    Engine::InterfaceRef<IPlayerDeathSource> _playerHealth;
    bool _initialized = false;

    std::vector<Engine::ScopedConnection> _containerConnections;
    std::vector<Engine::ScopedConnection> _questConnections;
    Engine::ScopedConnection _deathConnection;
    Engine::ScopedConnection _popUpClosedConnection;
};
