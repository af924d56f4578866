// The combo service over the game's real records (records/Police/Combo: cap x3, 5 s multiplier), the player
// record and the routine service, driven frame by frame.
#include "support/RuntimeFixture.h"

#include "GameSystems/CoroutineService/CoroutineService.h"
#include "GameSystems/PlayerLocalData/PlayerLocalDataManager.h"
#include "GameSystems/RecordService/RecordService.h"
#include "GameSystems/RemoteConfig/BrisvaneConfig.h"
#include "Police/Combo/ComboEntity.h"
#include "Police/Combo/ComboRepository.h"
#include "Police/Combo/ComboService.h"
#include "UI/Revive/ReviveService.h"

#include "engine/core/GameObject.h"
#include "engine/di/ContextSystem.h"
#include "engine/di/DiContainer.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace
{

// Wires a combo service by hand and records what it announces, so a test can send star changes and
// hits and then read Scored, Ended, MultiplierEnds and Ticks. Member order matters: Player and
// Records are resolved from Contexts, which must therefore come first, and Combo is declared after
// Revive, so it is destroyed before it.
class ComboServiceTest : public TestSupport::RuntimeFixture
{
protected:
    Engine::ContextSystem& Contexts =
        Runtime.AddSubsystem(std::make_unique<Engine::ContextSystem>(Runtime, "templates/ProjectContext"));
    PlayerLocalDataManager& Player = Contexts.ProjectContainer().Resolve<PlayerLocalDataManager>();
    RecordService& Records = Contexts.ProjectContainer().Resolve<RecordService>();
    CoroutineService* Routines = nullptr;
    ReviveService Revive;
    ComboRepository Repository;
    ComboService Combo;
    // Copied while the fixture is constructed, before a test body changes the shared config.
    // TearDown puts it back, so that a changed MayhemStars or MayhemQuest does not reach the next
    // test.
    RemoteGameConfig SavedConfig = BrisvaneConfig::remoteConfig;

    std::vector<int> Scored;
    std::vector<ComboContext> Ended;
    int MultiplierEnds = 0;
    std::vector<float> Ticks;

    void SetUp() override
    {
        Routines = PersistentScene().CreateGameObject("Routines").AddComponent<CoroutineService>();
        Repository.Construct(&Records);
        // The first, third and fifth dependencies are left null, so whatever these tests reach in
        // the service has to work without them.
        Combo.Construct(nullptr, &Player, nullptr, Routines, nullptr, &Records, &Revive);
        Combo.Initialize();
        Combo.OnCombo.Subscribe([this](const ComboViewContext& hit) { Scored.push_back(hit.Points); });
        Combo.OnEnded.Subscribe([this](const ComboContext& end) { Ended.push_back(end); });
        Combo.OnMultiplierEnded.Subscribe([this] { ++MultiplierEnds; });
        Combo.OnMultiplierTick.Subscribe([this](float fill) { Ticks.push_back(fill); });
    }
    void TearDown() override
    {
        Combo.Dispose();
        BrisvaneConfig::remoteConfig = SavedConfig;
    }

    const ComboEntity& Police() { return *Repository.Get("Police"); }
    // Jumps from no stars to five. This begins a combo only if the threshold and the quest in the
    // config allow it, and it leaves a combo that is already running untouched.
    void Start() { Combo.OnWantedLevelChanged(0, 5); }
};

TEST_F(ComboServiceTest, AComboStartsAtMayhemStarsAndEndsOnlyWhenTheStarsReachZero)
{
    BrisvaneConfig::remoteConfig.MayhemStars = 3;
    Combo.OnWantedLevelChanged(0, 1);
    Combo.OnWantedLevelChanged(1, 0);
    Combo.OnWantedLevelChanged(0, 2);
    Combo.Combo(Police());
    EXPECT_TRUE(Scored.empty()) << "below the mayhem stars a hit neither scores nor counts";
    EXPECT_EQ(Combo.GetComboAmount("Police"), 0);
    EXPECT_TRUE(Ended.empty()) << "1 -> 0 without a combo ends nothing";

    Combo.OnWantedLevelChanged(2, 3);
    Combo.Combo(Police());
    Combo.OnWantedLevelChanged(3, 1);
    Combo.Combo(Police());
    // The second hit lands at one star and still counts. Its 38 fits 25 x 1.5 = 37.5 rounded to
    // the even neighbour, and 25 + 38 gives the total of 63 below.
    EXPECT_EQ(Scored, (std::vector<int>{25, 38})) << "falling below the mayhem stars keeps the combo";
    ASSERT_TRUE(Ended.empty());

    Combo.OnWantedLevelChanged(1, 0);
    ASSERT_EQ(Ended.size(), 1u);
    EXPECT_FALSE(Ended[0].PlayerDeath);
    EXPECT_EQ(Ended[0].CurrentPoints, 63);
    EXPECT_EQ(Ended[0].ComboDictionary.at("Police"), 2);
    EXPECT_EQ(Combo.Points(), 63) << "an escape keeps the total until Reset";
    Combo.Combo(Police());
    EXPECT_EQ(Scored.size(), 2u) << "idle again";
}

TEST_F(ComboServiceTest, TheProductRoundsHalfToEven)
{
    struct Case
    {
        float multiplier;
        int points;
        int expected;
    };
    // Four of the products are exact ties: 4.5 goes down to 4, 7.5 up to 8, 2.5 down to 2 and 12.5
    // down to 12. Rounding half up would give 5, 8, 3 and 13. The multipliers are exact in binary,
    // so float error does not decide a case.
    const Case cases[] = {{1.5f, 3, 4}, {1.5f, 5, 8}, {2.5f, 1, 2}, {1.25f, 10, 12}, {1.0f, 10, 10}};
    for (const Case& c : cases)
    {
        Combo.Reset();
        Start();
        // A hit worth nothing builds the multiplier the case needs.
        Combo.Combo(ComboEntity{"Step", 0, c.multiplier - 1.0f, ""});
        ASSERT_FLOAT_EQ(Combo.Multipliers(), c.multiplier);
        Combo.Combo(ComboEntity{"Case", c.points, 0.0f, ""});
        EXPECT_EQ(Scored.back(), c.expected) << c.multiplier << " x " << c.points;
        // Closes the combo, so that none is running when the next case starts its own.
        Combo.EndCombo(false);
    }
}

TEST_F(ComboServiceTest, TheMultiplierGrowsToItsCapAndFallsBackAfterTheDurationWithoutHits)
{
    Start();
    // A hit scores with the multiplier built so far and raises it afterwards, so the factors run
    // 1, 1.5, 2, 2.5, 3. The sixth hit would score 35 at x3.5 without the cap.
    for (int i = 0; i < 6; ++i)
        Combo.Combo(ComboEntity{"Step", 10, 0.5f, ""});
    EXPECT_EQ(Scored, (std::vector<int>{10, 15, 20, 25, 30, 30}));
    EXPECT_FLOAT_EQ(Combo.Multipliers(), 3.0f);
    EXPECT_EQ(Combo.GetComboAmount("Step"), 6);
    ASSERT_FALSE(Ticks.empty()) << "the first hit ticks at once";
    EXPECT_TRUE(Combo.IsMultiplierActive());

    Frames(4 * 60);
    EXPECT_FLOAT_EQ(Combo.Multipliers(), 3.0f) << "no gradual decay";
    // This hit adds nothing to the multiplier, so it tests the refill alone. The 290 frames after
    // it are about 4.83 seconds at 60 a second, just short of the limit, although nearly 9 seconds
    // have passed since the multiplier last grew. Twenty more frames make about 5.17 seconds and
    // pass it.
    Combo.Combo(ComboEntity{"Step", 10, 0.0f, ""});
    Frames(4 * 60 + 50);
    EXPECT_EQ(MultiplierEnds, 0) << "every hit refills the timer";
    Frames(20);
    EXPECT_EQ(MultiplierEnds, 1);
    EXPECT_FLOAT_EQ(Combo.Multipliers(), 1.0f);
    EXPECT_FALSE(Routines->IsRunning(ComboService::COMBO_COROUTINE_ID));
    // Another second shows that the end is announced once and not again on later frames.
    Frames(60);
    EXPECT_EQ(MultiplierEnds, 1);

    // Losing the multiplier does not end the combo: the next hit scores without a new Start, at x1
    // again. The count is taken first because the tick must arrive inside the call, with no frame
    // run in between.
    const size_t ticks = Ticks.size();
    Combo.Combo(ComboEntity{"Step", 10, 0.5f, ""});
    EXPECT_EQ(Scored.back(), 10);
    EXPECT_EQ(Ticks.size(), ticks + 1) << "a new timer ticks at once";
    // A freshly filled timer reports 5 x 0.25 = 1.25, so a listener cannot take 1 as the upper
    // limit of this value.
    EXPECT_NEAR(Ticks.back(), 5.0f * 0.25f, 0.01f);
}

TEST_F(ComboServiceTest, AnEndStopsTheTimerResetsTheMultiplierAndSavesOnlyABetterScore)
{
    Player.SaveHighScore(50);
    Start();
    Combo.Combo(ComboEntity{"Step", 25, 1.0f, ""});
    Combo.Combo(ComboEntity{"Step", 25, 1.0f, ""});
    Combo.OnWantedLevelChanged(5, 0);
    ASSERT_EQ(Ended.size(), 1u);
    // 25 x 1 + 25 x 2 = 75. The end event carries the old best although the new one is stored by
    // the time the call returns, so a listener can tell a new record by comparing the two.
    EXPECT_EQ(Ended[0].CurrentPoints, 75);
    EXPECT_EQ(Ended[0].HighScore, 50) << "the best before this combo";
    EXPECT_EQ(Player.Data().HighScore, 75);
    EXPECT_FALSE(Routines->IsRunning(ComboService::COMBO_COROUTINE_ID));
    EXPECT_FALSE(Combo.IsMultiplierActive());

    // The next combo scores its first hit at x1, with a fresh timer.
    Combo.Reset();
    Start();
    Combo.Combo(ComboEntity{"Step", 75, 0.0f, ""});
    EXPECT_EQ(Scored.back(), 75);
    EXPECT_TRUE(Routines->IsRunning(ComboService::COMBO_COROUTINE_ID));
    Combo.EndCombo(false);
    EXPECT_EQ(Ended.back().HighScore, 75);
    EXPECT_EQ(Player.Data().HighScore, 75) << "an equal score saves nothing new";
}

TEST_F(ComboServiceTest, EachComboAfterAnEscapeStartsFromNothingAndTheBestComparesSingleCombos)
{
    Player.SaveHighScore(50);
    // Reset is not called between rounds, so Start itself must clear the total and the counts that
    // the last escape left readable. Four rounds are needed to expose a total that carries over:
    // 16 points each would make 48 after three, still under the stored 50, and 64 after four.
    for (int combo = 0; combo < 4; ++combo)
    {
        Start();
        EXPECT_EQ(Combo.Points(), 0) << "combo " << combo;
        EXPECT_EQ(Combo.GetComboAmount("Step"), 0) << "combo " << combo;
        Combo.Combo(ComboEntity{"Step", 8, 0.0f, ""});
        Combo.Combo(ComboEntity{"Step", 8, 0.0f, ""});
        Combo.OnWantedLevelChanged(5, 0);
        ASSERT_EQ(Ended.size(), static_cast<size_t>(combo + 1));
        EXPECT_EQ(Ended.back().CurrentPoints, 16) << "combo " << combo;
        EXPECT_EQ(Ended.back().ComboDictionary.at("Step"), 2) << "combo " << combo;
        EXPECT_EQ(Combo.Points(), 16) << "the ended combo's total stays readable";
    }
    EXPECT_EQ(Player.Data().HighScore, 50) << "no single combo beat the stored best";

    // Stars rising again while a combo runs do not restart it.
    Start();
    Combo.Combo(ComboEntity{"Step", 8, 0.0f, ""});
    Combo.OnWantedLevelChanged(5, 2);
    Combo.OnWantedLevelChanged(2, 5);
    EXPECT_EQ(Combo.Points(), 8);
}

TEST_F(ComboServiceTest, AFinalDeathEndsARunningComboAsCaughtAndClearsTheTotals)
{
    // The service was given Revive in SetUp and hears of the failure through it. With no combo
    // running, the failure must not announce an end.
    Revive.FailedRevive();
    EXPECT_TRUE(Ended.empty()) << "no combo ran";

    Start();
    Combo.Combo(Police());
    Combo.Combo(*Repository.Get("Pedestrian"));
    EXPECT_EQ(Repository.Get("Pedestrian"), Repository.Get("Pedestrian")) << "one shared entry per record";
    // Unlike an escape, which leaves the total readable, this end clears total, multiplier and
    // counts before the call returns. The context handed to listeners therefore needs its own copy
    // of the counts, which is what the check on ComboDictionary proves.
    Revive.FailedRevive();
    ASSERT_EQ(Ended.size(), 1u);
    EXPECT_TRUE(Ended[0].PlayerDeath);
    EXPECT_EQ(Ended[0].CurrentPoints, 25 + 15);
    EXPECT_EQ(Ended[0].ComboDictionary, (std::map<std::string, int>{{"Pedestrian", 1}, {"Police", 1}}))
        << "the counts outlive the reset that follows";
    EXPECT_EQ(Combo.Points(), 0);
    EXPECT_FLOAT_EQ(Combo.Multipliers(), 1.0f);
    EXPECT_EQ(Combo.GetComboAmount("Police"), 0);
    EXPECT_FALSE(Combo.IsStarted());
}

TEST_F(ComboServiceTest, BeforeTheMayhemQuestIsDoneNoComboStartsOrEnds)
{
    BrisvaneConfig::remoteConfig.MayhemQuest = "quest_mayhem";
    // Refused because the quest is still open, and the hit that follows is dropped with it. The
    // stars are sent again after the quest is completed, since this test does not expect
    // completion alone to start a combo.
    Start();
    Combo.Combo(Police());
    EXPECT_TRUE(Scored.empty());
    Player.ChangeQuestCompleted("quest_mayhem");
    Start();
    Combo.Combo(Police());
    EXPECT_EQ(Scored.size(), 1u);
}

} // namespace
