#include "support/TownWithPublisherSdk.h"

#include "GameSystems/PlayerLocalData/PlayerLocalDataManager.h"
#include "GameSystems/SaveLoadService/SaveLoadService.h"
#include "Player/LocomotionSystem/Locomotion.h"
#include "Player/PlayerDamage/PlayerHealth.h"
#include "PublisherSDK/BrisvaneAds.h"
#include "PublisherSDK/BrisvaneLocalization.h"
#include "QuestSystem/Quest.h"
#include "QuestSystem/QuestContainer.h"
#include "QuestSystem/QuestTask.h"
#include "UI/HUD/GameUserInterfaceFacade.h"
#include "UI/HUD/QuestPanel.h"
#include "UI/Localisation/LanguageService.h"
#include "UI/QuestComplete/QuestCompletePopUp.h"

#include "platform/android/PublisherPluginStandIn.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/components/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/text/Text.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using namespace Engine;

namespace
{

// The town's quests played as a person plays them, by the HUD alone: stick drags over ten frames or more and
// presses of 100-200 ms. The device's language is German; each run starts from a fresh record.
// The device's locale, set before the runtime reads it and put back after.
class GermanDevice
{
protected:
    GermanDevice()
    {
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
            if (const char* value = std::getenv(name))
                _savedLocale.emplace_back(name, value);
        unsetenv("LC_ALL");
        unsetenv("LC_MESSAGES");
        setenv("LANG", "de_DE.UTF-8", 1);
    }
    ~GermanDevice()
    {
        unsetenv("LANG");
        for (const auto& [name, value] : _savedLocale)
            setenv(name.c_str(), value.c_str(), 1);
    }

private:
    std::vector<std::pair<std::string, std::string>> _savedLocale;
};

class QuestsInTownTest : public GermanDevice, public TestSupport::TownWithPublisherSdkFixture
{
protected:
    void BeforeTownLoads() override
    {
        for (const std::string& id : _completed)
            Records().ChangeQuestCompleted(id);
        TownWithPublisherSdkFixture::BeforeTownLoads();
    }

    // Degrees the view must turn to face `target` from the bird (the camera behind it sees a near target at
    // another angle): right and up positive.
    Vector2 TurnTo(const Vector3& target)
    {
        const Vector3 forward = Camera::Main(Runtime)->GetTransform().Forward();
        const Vector3 to = target - Bird->GetTransform().GetPosition();
        const float yaw = Mathf::DeltaAngle(std::atan2(forward.x, forward.z) * Mathf::Rad2Deg,
                                            std::atan2(to.x, to.z) * Mathf::Rad2Deg);
        const float pitchNow = std::atan2(forward.y, std::hypot(forward.x, forward.z)) * Mathf::Rad2Deg;
        const float pitchWanted = std::atan2(to.y, std::hypot(to.x, to.z)) * Mathf::Rad2Deg;
        return {yaw, pitchWanted - pitchNow};
    }
    // Turns the view towards `target` with drags of ten frames or more, as a thumb turns it.
    void TurnTowards(const Vector3& target, float tolerance)
    {
        for (int i = 0; i < 8; ++i)
        {
            const Vector2 turn = TurnTo(target);
            if (std::abs(turn.x) < tolerance && std::abs(turn.y) < tolerance)
                return;
            DragFreeScreen({std::clamp(turn.x * 4.0f, -120.0f, 120.0f), std::clamp(turn.y * 4.0f, -60.0f, 60.0f)}, 10);
        }
    }
    float Distance(const Vector3& target) const { return Magnitude(target - Bird->GetTransform().GetPosition()); }
    float GroundDistance(const Vector3& target) const
    {
        Vector3 d = target - Bird->GetTransform().GetPosition();
        d.y = 0.0f;
        return Magnitude(d);
    }
    // Flies at `target` with the stick held, turning with drags on the way, until `arrived` holds or `seconds`
    // of game time pass; whether it held.
    template <typename F> bool FlyTowards(const Vector3& target, float seconds, F arrived)
    {
        if (!Bird->IsFlying())
            TakeOff();
        FindStick();
        const int frames = static_cast<int>(seconds * 60.0f);
        float held = 0.0f;
        for (int frame = 0; frame < frames && !arrived(); frame += 30)
        {
            TurnTowards(target, 8.0f);
            const float distance = Distance(target);
            const float radii = distance > 4.0f ? 1.0f : 0.3f;
            if (radii != held)
                HoldStick(held = radii);
            Run(distance > 4.0f ? 0.4f : 0.2f);
        }
        ReleaseStick();
        return arrived();
    }
    // Flies until the bird is within `within` of `target` on the ground plane and a metre of its height.
    bool FlyTo(const Vector3& target, float within, float seconds = 30.0f)
    {
        return FlyTowards(target, seconds,
                          [&] {
                              return GroundDistance(target) < within &&
                                     std::abs(Bird->GetTransform().GetPosition().y - target.y) < 1.0f;
                          });
    }

    // The HUD popped in and the flow offering its quest; the level events of the start forgotten.
    void Settle()
    {
        Frames(30);
        ASSERT_NO_FATAL_FAILURE(FindStick());
        Platform::PublisherPluginStandIn::Install(Runtime).ClearEvents();
    }
    PlayerLocalDataManager& Records() { return Contexts.ProjectContainer().Resolve<PlayerLocalDataManager>(); }
    LanguageService& Languages() { return Contexts.ProjectContainer().Resolve<LanguageService>(); }
    // The player record as the save holds it.
    nlohmann::json StoredRecord()
    {
        return Contexts.ProjectContainer()
            .Resolve<SaveLoadService>()
            .Load<nlohmann::json>(PlayerLocalDataManager::PLAYER_LOCAL_DATA)
            .value_or(nlohmann::json::object());
    }
    // The level events sent, as "name level".
    std::vector<std::string> LevelEvents()
    {
        std::vector<std::string> events;
        for (const auto& event : Platform::PublisherPluginStandIn::Install(Runtime).Events())
            if (event.Name.rfind("level_", 0) == 0)
                events.push_back(event.Name + " " +
                                 std::to_string(nlohmann::json::parse(event.Json).at("level").get<int>()));
        return events;
    }
    QuestContainer& Giver(const char* name)
    {
        GameObject* giver = Town->Find(name);
        if (giver == nullptr || giver->GetComponent<QuestContainer>() == nullptr)
            throw std::runtime_error(name);
        return *giver->GetComponent<QuestContainer>();
    }
    GameObject& Marker(QuestContainer& giver) { return giver.GetTransform().Find("AreaMarker")->GetGameObject(); }
    Text& BubbleText(QuestContainer& giver)
    {
        return *giver.GetTransform().Find("Briefing/Bubble/BubbleText")->GetGameObject().GetComponent<Text>();
    }
    // By name under `under` (a root or part of the town), inactive objects included.
    GameObject& Named(const char* name, const char* under = nullptr)
    {
        std::function<GameObject*(Transform&)> search = [&](Transform& at) -> GameObject*
        {
            if (at.GetGameObject().GetName() == name)
                return &at.GetGameObject();
            for (int i = 0; i < at.ChildCount(); ++i)
                if (GameObject* found = search(*at.GetChild(i)))
                    return found;
            return nullptr;
        };
        std::vector<GameObject*> roots =
            under != nullptr ? std::vector<GameObject*>{&Named(under)} : Town->RootObjects();
        for (GameObject* root : roots)
            if (GameObject* found = search(root->GetTransform()))
                return *found;
        ADD_FAILURE() << name;
        throw std::runtime_error(name);
    }
    void TapOn(const char* name, const char* under)
    {
        Tap(ScreenOf(*Named(name, under).GetComponent<RectTransform>()), 4);
    }
    std::string TextOf(const char* name, const char* under)
    {
        return Named(name, under).GetComponent<Text>()->GetText();
    }

    std::vector<std::string> _completed;
};

TEST_F(QuestsInTownTest, AFreshGermanPlayerFliesToThePigeonWhichTypesItsBriefingAndStartsTheTask)
{
    ASSERT_NO_FATAL_FAILURE(Settle());
    // German, the device's language, is chosen at the first start and saved with the record.
    const int german = Languages().Language();
    EXPECT_NE(german, LanguageService::English);
    EXPECT_EQ(Records().Data().Language, german);
    EXPECT_EQ(StoredRecord().value("Language", -1), german);

    QuestContainer& giver = Giver("PigeonGiver_0");
    Quest& quest = *giver.GetQuests().front();
    ASSERT_EQ(quest.QuestID, "quest_pigeon_droppings");
    QuestTask& task = *quest.Tasks.front();
    EXPECT_TRUE(Marker(giver).ActiveInHierarchy());

    // The bird flies to the pigeon; its bubble types the briefing a few letters a frame.
    const Vector3 pigeon = giver.GetTransform().GetPosition();
    ASSERT_TRUE(FlyTowards(pigeon + Vector3(0, 1, 0), 60.0f, [&] { return giver.IsShowingDialogue(); }))
        << "the bird reaches the pigeon within a minute";
    EXPECT_EQ(LevelEvents(), std::vector<std::string>{"level_start 1"});
    Text& bubble = BubbleText(giver);
    std::set<int> shown;
    ASSERT_TRUE(RunUntil(10.0f,
                         [&]
                         {
                             if (bubble.GetGameObject().ActiveInHierarchy())
                                 shown.insert(bubble.GetMaxVisibleCharacters());
                             return shown.size() > 10;
                         }))
        << "the bubble's text grows over many frames";
    EXPECT_EQ(bubble.GetText().rfind("Gurr!", 0), 0u) << bubble.GetText();
    ASSERT_TRUE(RunUntil(30.0f, [&] { return task.IsActivated; }));
    EXPECT_TRUE(quest.IsQuestInProgress);
    EXPECT_FALSE(task.HintPoints.empty()) << "people to drop on are marked";
}

TEST_F(QuestsInTownTest, DroppingsOnPedestriansCompleteTheQuestWhosePopUpTriplesTheRewardForOneWatchedAd)
{
    ASSERT_NO_FATAL_FAILURE(Settle());
    QuestContainer& giver = Giver("PigeonGiver_0");
    Quest& quest = *giver.GetQuests().front();
    QuestTask& task = *quest.Tasks.front();
    ASSERT_TRUE(FlyTowards(giver.GetTransform().GetPosition() + Vector3(0, 1, 0), 60.0f,
                           [&] { return giver.IsShowingDialogue(); }));
    ASSERT_TRUE(RunUntil(30.0f, [&] { return task.IsActivated; }));
    ASSERT_EQ(task.HintPoints.size(), 3u);
    auto* popUp = Town->FindObjectOfType<QuestCompletePopUp>(true);
    ASSERT_NE(popUp, nullptr);
    // What the publisher had been told when the pop-up came up.
    std::vector<std::string> sentAtPopUp;
    bool popUpSeen = false;

    // The bird hovers over each marked pedestrian in turn, as the pedestrian tests put it there, and drops on it
    // with the HUD's button; one that walked out from under the dropping is dropped on again.
    const std::vector<Transform*> pedestrians = {task.HintPoints[0].Point.Get(), task.HintPoints[1].Point.Get(),
                                                 task.HintPoints[2].Point.Get()};
    const int before = Records().Data().Money;
    if (!Bird->IsFlying())
    {
        ASSERT_NO_FATAL_FAILURE(TakeOff());
    }
    for (int attempt = 0; attempt < 12 && !quest.IsQuestCompleted; ++attempt)
    {
        Transform& pedestrian = *pedestrians[static_cast<size_t>(task.SubTaskCompletedCount) % pedestrians.size()];
        PlaceBird(pedestrian.GetPosition() + Vector3(0, 4.0f, 0));
        Run(0.3f);
        Press(Hud->PoopButton(), 0.15f);
        RunUntil(1.5f,
                 [&]
                 {
                     if (!popUpSeen && popUp->GetGameObject().ActiveInHierarchy())
                     {
                         popUpSeen = true;
                         sentAtPopUp = LevelEvents();
                     }
                     return popUpSeen;
                 });
    }
    ASSERT_TRUE(quest.IsQuestCompleted) << task.SubTaskCompletedCount << " of 3 droppings counted";
    EXPECT_EQ(task.SubTaskCompletedCount, 3);
    ASSERT_TRUE(RunUntil(5.0f, [&] { return popUpSeen = popUpSeen || popUp->GetGameObject().ActiveInHierarchy(); }));
    if (sentAtPopUp.empty())
        sentAtPopUp = LevelEvents();
    EXPECT_EQ(sentAtPopUp, (std::vector<std::string>{"level_start 1", "level_complete 1"}))
        << "the level is complete before the pop-up opens";

    // The pop-up counts the quest's reward up, then offers the ad.
    bool closed = false;
    popUp->OnClosed.Subscribe([&](Quest&) { closed = true; });
    const std::string reward = fmt::format("+{}<sprite=0>", quest.MoneyReward);
    int changes = 0;
    std::string last = TextOf("Money", "QuestCompletePopUp");
    ASSERT_TRUE(RunUntil(5.0f,
                         [&]
                         {
                             if (TextOf("Money", "QuestCompletePopUp") != last)
                             {
                                 last = TextOf("Money", "QuestCompletePopUp");
                                 ++changes;
                             }
                             return Named("AdButton", "QuestCompletePopUp").ActiveSelf();
                         }));
    EXPECT_EQ(TextOf("Money", "QuestCompletePopUp"), reward);
    EXPECT_GT(changes, 10) << "counted up over the frames";

    // The stand-in's rewarded ad triples the reward; a second watched result pays nothing more.
    ASSERT_TRUE(RunUntil(20.0f, [] { return BrisvaneAds::rewardedFetched; })) << "the stand-in loads a rewarded ad";
    TapOn("AdButton", "QuestCompletePopUp");
    ASSERT_TRUE(RunUntil(30.0f, [&] { return closed; })) << "the watched ad closes the pop-up";
    EXPECT_EQ(Records().Data().Money - before, 3 * quest.MoneyReward);
    popUp->AdWatched(true);
    Run(0.5f);
    EXPECT_EQ(Records().Data().Money - before, 3 * quest.MoneyReward) << "a second watched result pays nothing";
}

// The same town for a player who has done the first quest.
class SecondQuestInTownTest : public QuestsInTownTest
{
protected:
    SecondQuestInTownTest() { _completed = {"quest_pigeon_droppings"}; }
};

TEST_F(SecondQuestInTownTest, ADeathDuringItFailsItsLevelOnceAndTheSettingsChangeThePanelAtOnce)
{
    ASSERT_NO_FATAL_FAILURE(Settle());
    // The first quest replayed as done from the save: its award is back and its giver offers the next quest.
    QuestContainer& giver = Giver("PigeonGiver_0");
    Quest& second = *giver.GetQuests()[1];
    ASSERT_TRUE(giver.GetQuests().front()->IsQuestCompleted);
    EXPECT_NE(Town->Find("DroppingsTrophy"), nullptr);
    EXPECT_TRUE(giver.CanGiveQuest());
    EXPECT_TRUE(Marker(giver).ActiveInHierarchy());
    ASSERT_TRUE(FlyTowards(giver.GetTransform().GetPosition() + Vector3(0, 1, 0), 60.0f,
                           [&] { return giver.IsShowingDialogue(); }));
    ASSERT_TRUE(RunUntil(30.0f, [&] { return second.IsQuestInProgress; }));
    EXPECT_EQ(LevelEvents(), std::vector<std::string>{"level_start 2"});

    // The bird flies into the death zone.
    const Vector3 death = Town->Find("DeathZone")->GetTransform().GetPosition();
    ASSERT_TRUE(FlyTowards(death, 30.0f, [&] { return BirdHealth->IsDead(); }));
    ASSERT_TRUE(RunUntil(10.0f, [&] { return LevelEvents().size() > 1; }));
    Run(2.0f);
    EXPECT_EQ(LevelEvents(), (std::vector<std::string>{"level_start 2", "level_fail 2"}));
    EXPECT_TRUE(second.IsQuestInProgress) << "a death does not stop the quest";

    // The language picker on the settings screen rewrites the panel's line in the frame of the tap.
    const int german = Languages().Language();
    KeepBirdAlive = true;
    Run(1.0f);
    const std::string line = TextOf("Line", "QuestPanel");
    TapOn("SettingsButton", "HUD");
    Frames(10);
    ASSERT_TRUE(Named("LanguageChanger").ActiveInHierarchy());
    TapOn("Next", "LanguageChanger");
    EXPECT_NE(TextOf("Line", "QuestPanel"), line);
    EXPECT_NE(Records().Data().Language, german);
}

TEST_F(QuestsInTownTest, ThePanelShowsTheFirstTasksLineSoonAfterTheBriefingEnds)
{
    ASSERT_NO_FATAL_FAILURE(Settle());
    EXPECT_EQ(TextOf("Line", "QuestPanel"), BrisvaneLocalization::GetLocalizedText(QuestPanel::COME_TO_ME))
        << "the invitation in German, though the text table came after the panel had set its line";
    EXPECT_FALSE(BrisvaneLocalization::keyNotFound);

    QuestContainer& giver = Giver("PigeonGiver_0");
    Quest& quest = *giver.GetQuests().front();
    QuestTask& task = *quest.Tasks.front();
    ASSERT_TRUE(FlyTowards(giver.GetTransform().GetPosition() + Vector3(0, 1, 0), 60.0f,
                           [&] { return giver.IsShowingDialogue(); }));
    ASSERT_TRUE(RunUntil(30.0f, [&] { return quest.IsQuestInProgress; }));
    ASSERT_TRUE(RunUntil(30.0f, [&] { return task.IsActivated; })) << "the briefing ends";
    std::string line = BrisvaneLocalization::GetLocalizedText(task.TaskDescriptionLocalizationKey());
    ASSERT_FALSE(BrisvaneLocalization::keyNotFound) << task.TaskDescriptionLocalizationKey();
    if (task.SubTaskCount >= 2)
        line = fmt::format("{} {}/{}", line, task.SubTaskCompletedCount, task.SubTaskCount);
    EXPECT_TRUE(RunUntil(1.5f, [&] { return TextOf("Line", "QuestPanel") == line; }))
        << "shown: " << TextOf("Line", "QuestPanel") << "; wanted: " << line;
    Run(0.5f);
    EXPECT_NEAR(Named("Box", "QuestPanel").GetTransform().GetLocalScale().x, 1.0f, 0.01f) << "the box is back";
}

} // namespace
