/*
 * Drives a quest from offer to reward through events. Start lets the givers replay saved progress,
 * picks the current quest and offers it; a zone entry leads to StartQuest, which withdraws the
 * offers, follows the quest's events and hands over to the giver's briefing. While the quest runs,
 * its task events redraw the hint markers. Its completion moves _currentQuest on, but the new
 * offer waits for OnPopUpClosed. Givers, pop-up, targeter and death source are reached through
 * interfaces and tested for null at use.
 */
#include "QuestSystem/NewQuestSystem.h"

#include "QuestSystem/HintSystem/IHintTargeter.h"
#include "QuestSystem/IQuestCompletePopUp.h"
#include "QuestSystem/IQuestContainer.h"
#include "QuestSystem/Quest.h"
#include "QuestSystem/QuestTask.h"

#include "GameSystems/AudioManager/IPlayerDeathSource.h"
#include "PublisherSDK/Brisvane.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/serialization/Archive.h"

#include <algorithm>

BIRDTOWN_REGISTER_COMPONENT(NewQuestSystem)

void NewQuestSystem::Construct(IPlayerDeathSource* playerHealth)
{
    _playerHealth = playerHealth;
}

void NewQuestSystem::Serialize(Engine::Archive& archive)
{
    archive.Field("quests", quests);
    archive.Field("questCompletePopUp", questCompletePopUp);
    archive.Field("_hintTargeter", _hintTargeter);
    // The fields are typed as plain components, so a wrong reference is caught here, on reading,
    // rather than later as a silent null from dynamic_cast. An empty reference passes.
    if (archive.IsReading())
    {
        if (questCompletePopUp && dynamic_cast<IQuestCompletePopUp*>(questCompletePopUp.Get()) == nullptr)
            archive.Fail("questCompletePopUp", "the referenced component is not a quest-complete pop-up");
        if (_hintTargeter && dynamic_cast<IHintTargeter*>(_hintTargeter.Get()) == nullptr)
            archive.Fail("_hintTargeter", "the referenced component is not a hint targeter");
    }
}

// Null both for an empty reference and for a component of another kind, so callers test the result
// before use.
IHintTargeter* NewQuestSystem::HintTargeter() const
{
    return dynamic_cast<IHintTargeter*>(_hintTargeter.Get());
}

// Builds a fresh list of the givers that still exist, in the order they were gathered. Callers can
// loop over it without testing for null.
std::vector<IQuestContainer*> NewQuestSystem::QuestContainers() const
{
    std::vector<IQuestContainer*> containers;
    for (const Engine::InterfaceRef<IQuestContainer>& container : _questContainers)
        if (IQuestContainer* c = container.Get())
            containers.push_back(c);
    return containers;
}

void NewQuestSystem::Start()
{
    // A quest without tasks could never end (its briefing has no first task to activate), so the flow would wait
    // on it for good: such quests, and missing ones, are left out.
    std::erase_if(quests,
                  [](const Engine::Ref<Quest>& quest)
                  {
                      if (!quest)
                          Engine::Log::Error("[NewQuestSystem] A quest of the list is missing");
                      else if (quest->Tasks.empty())
                          Engine::Log::Error("[NewQuestSystem] Quest '{}' has no tasks and is left out",
                                             quest->QuestID);
                      return !quest || quest->Tasks.empty();
                  });
    _questContainers.clear();
    _containerConnections.clear();
    for (IQuestContainer* container : GetScene().FindObjectsOfType<IQuestContainer>(false))
    {
        _questContainers.emplace_back(container);
        // Init replays the giver's completed quests, so it has to run for the gathered givers
        // before SetCurrentQuest below reads IsQuestCompleted; otherwise a finished quest could be
        // offered again.
        container->Init();
        _containerConnections.push_back(
            container->OnQuestZoneEntered.Subscribe([this](IQuestContainer& c) { OnQuestZoneEntered(c); }));
    }
    SetCurrentQuest();
    EnableCurrentQuestContainers();
    // Set before the event, so a listener that asks IsInitialized already gets true, and the
    // current quest is chosen by then.
    _initialized = true;
    OnInitialized.Invoke();
    if (IPlayerDeathSource* health = _playerHealth.Get())
        _deathConnection = health->PlayerDied().Subscribe([this] { OnPlayerDeath(); });
    if (auto* popUp = dynamic_cast<IQuestCompletePopUp*>(questCompletePopUp.Get()))
        _popUpClosedConnection = popUp->OnClosed.Subscribe([this](Quest&) { OnPopUpClosed(); });
}

// The handlers capture this, so their connections are dropped before the component goes away.
void NewQuestSystem::OnDestroy()
{
    _deathConnection.Reset();
    _popUpClosedConnection.Reset();
    _containerConnections.clear();
    UnsubscribeQuest();
}

// List order decides, not the order of completion: with the first and third of four quests
// completed, the second is returned, and once that is done, the fourth.
Quest* NewQuestSystem::NextQuest() const
{
    for (const Engine::Ref<Quest>& quest : quests)
        if (quest && !quest->IsQuestCompleted)
            return quest.Get();
    return nullptr;
}

void NewQuestSystem::SetCurrentQuest()
{
    _currentQuest = NextQuest();
}

// Compares QuestID rather than the object. The third entry gives 2 and is reported as level 3; an
// unknown quest gives 0 and shares level 1 with the first.
int NewQuestSystem::QuestIndex(const Quest& quest) const
{
    for (size_t i = 0; i < quests.size(); ++i)
        if (quests[i] && quests[i]->QuestID == quest.QuestID)
            return static_cast<int>(i);
    return 0;
}

IQuestContainer* NewQuestSystem::QuestContainer(const Quest& quest) const
{
    for (const Engine::InterfaceRef<IQuestContainer>& ref : _questContainers)
        if (IQuestContainer* container = ref.Get(); container != nullptr && container->HasQuest(quest))
            return container;
    return nullptr;
}

// Offers the current quest in two passes: introductory givers first, then the others only if the
// first pass enabled none. Each enabled giver adds one hint point, and the points are shown
// together at the end.
void NewQuestSystem::EnableCurrentQuestContainers()
{
    std::vector<HintPoint> points;
    Quest* current = _currentQuest.Get();
    std::vector<IQuestContainer*> containers = QuestContainers();
    auto enable = [&](IQuestContainer& container)
    {
        container.EnableContainer();
        points.emplace_back(container.HintTransform(), HintType::Quest, 0.0f, container.Icon());
    };
    auto offers = [&](const IQuestContainer& container)
    { return current != nullptr && !container.IsCompleted() && container.HasQuest(*current); };

    bool introductoryEnabled = false;
    for (IQuestContainer* container : containers)
        if (container->IsIntroductory() && offers(*container))
        {
            enable(*container);
            introductoryEnabled = true;
        }
    for (IQuestContainer* container : containers)
    {
        // With one introductory and two ordinary givers holding the quest, only the introductory
        // one is enabled and the two are disabled. Once it is completed, offers() rejects it and
        // the same call enables the ordinary pair.
        if (introductoryEnabled)
        {
            if (!container->IsIntroductory())
                container->DisableContainer();
        }
        else if (offers(*container))
            enable(*container);
    }
    // Called even when no giver was enabled, for example after the last quest; the list is then
    // empty.
    if (IHintTargeter* hints = HintTargeter())
        hints->ActivateHintTargets(points);
}

void NewQuestSystem::OnQuestZoneEntered(IQuestContainer& container)
{
    Quest* current = _currentQuest.Get();
    if (current == nullptr || !container.HasQuest(*current))
        return;
    // Remembered so that OnCurrentQuestCompleted can check whether this giver has quests left.
    _currentQuestContainer = &container;
    StartQuest(container);
}

void NewQuestSystem::StartQuest(IQuestContainer& container)
{
    Quest* quest = _currentQuest.Get();
    if (quest == nullptr)
        return;
    // Every giver is disabled, not just this one, so that another holder of the same quest can't
    // start it a second time while it runs.
    for (IQuestContainer* each : QuestContainers())
        each->DisableContainer();
    if (IHintTargeter* hints = HintTargeter())
        hints->DeactivateAll();
    Brisvane::LevelStart(QuestIndex(*quest) + 1, "");
    // Followed before the giver is asked, so a giver that activates the first task at once is heard too.
    SubscribeCurrentQuest();
    container.StartQuest(*quest);
    OnQuestStart.Invoke(*quest);
}

void NewQuestSystem::StartQuest(Quest& quest)
{
    for (IQuestContainer* each : QuestContainers())
        each->DisableContainer();
    if (IHintTargeter* hints = HintTargeter())
        hints->DeactivateAll();
    if (QuestContainer(quest) == nullptr)
        return;
    _currentQuest = &quest;
    SubscribeCurrentQuest();
}

// Drops the former subscriptions first, so calling this twice for one quest doesn't make its
// handlers run twice. Task activation, changed hint points and subtask progress or reversal all
// lead to the same redraw.
void NewQuestSystem::SubscribeCurrentQuest()
{
    UnsubscribeQuest();
    Quest* quest = _currentQuest.Get();
    if (quest == nullptr)
        return;
    auto refresh = [this](QuestTask& task) { RefreshHints(task); };
    _questConnections.push_back(quest->OnTaskActivated.Subscribe(refresh));
    _questConnections.push_back(quest->OnTaskHintPointsUpdated.Subscribe(refresh));
    _questConnections.push_back(quest->OnSubTaskCompleted.Subscribe(refresh));
    _questConnections.push_back(quest->OnSubTaskReverted.Subscribe(refresh));
    // The handler holds a Ref instead of a bare pointer, so it can tell whether the quest still
    // exists when the event arrives.
    Engine::Ref<Quest> followed(quest);
    _questConnections.push_back(quest->OnQuestCompleted.Subscribe(
        [this, followed]
        {
            if (followed)
                OnCurrentQuestCompleted(*followed);
        }));
}

void NewQuestSystem::UnsubscribeQuest()
{
    _questConnections.clear();
}

// Clears before showing, so points of the previous task or of finished subtasks don't stay beside
// the new ones.
void NewQuestSystem::RefreshHints(QuestTask& task)
{
    if (IHintTargeter* hints = HintTargeter())
    {
        hints->DeactivateAll();
        hints->ActivateHintTargets(task.HintPoints);
    }
}

// The order matters: OnQuestComplete is raised while CurrentQuest and CurrentQuestContainer still
// name the finished quest and its giver. Only afterwards does the current quest move on and the
// giver get forgotten.
void NewQuestSystem::OnCurrentQuestCompleted(Quest& quest)
{
    UnsubscribeQuest();
    Brisvane::LevelComplete(QuestIndex(quest) + 1, "");
    OnQuestComplete.Invoke(quest);
    if (IHintTargeter* hints = HintTargeter())
        hints->DeactivateAll();
    if (IQuestContainer* container = _currentQuestContainer.Get())
    {
        const std::vector<Engine::Ref<Quest>>& held = container->GetQuests();
        // The giver is closed only when the count equals its whole list: with two quests held and
        // one completed, 1 is not 2 and it can still be enabled for the other.
        long done = std::count_if(held.begin(), held.end(),
                                  [](const Engine::Ref<Quest>& q) { return q && q->IsQuestCompleted; });
        if (done == static_cast<long>(held.size()))
            container->SetCompleted(true);
    }
    SetCurrentQuest();
    _currentQuestContainer.Reset();
}

void NewQuestSystem::OnPopUpClosed()
{
    EnableCurrentQuestContainers();
}

void NewQuestSystem::OnPlayerDeath()
{
    if (Quest* quest = _currentQuest.Get())
        Brisvane::LevelFail(QuestIndex(*quest) + 1, "");
}
