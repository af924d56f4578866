/*
 * Drives one wanted system through gameplay events, sensor reports, zones and direct calls, and
 * checks its level, its star count and its announcements. The level is a fraction from 0 to 5 and
 * the stars are a whole number kept beside it, so the two can differ. Make builds the system and
 * has to run before a test uses Wanted. Two clocks are in play: Tick passes hand-made time for the
 * calm-down, while Frames advances the runtime for the hidden delay. Changes and MaxReached gather
 * what the system announces.
 */
#include "game/GeneralTools/DistanceCheckSystem/DistanceCheckFixture.h"

#include "GameSystems/EventSystem/GameplayEventSystem.h"
#include "GameSystems/RemoteConfig/BrisvaneConfig.h"
#include "Police/Wanted/WantedSystem.h"

#include "engine/di/DiContainer.h"
#include "engine/serialization/SceneSerializer.h"

#include <nlohmann/json.hpp>

#include <utility>
#include <vector>

using namespace Engine;

namespace
{
// Zone and agent values of the content's enum lists.
constexpr int PlayerAgent = 1;
constexpr int HideZone = 4;
constexpr int WantedZone = 5;

// A flat factor of 1: every increase adds exactly its value.
constexpr const char* FlatCurve = R"("_levelIncreaseProportion": [{"time": 0, "value": 1}, {"time": 1, "value": 1}])";

// One wanted system on the real distance-check system and a gameplay hub; the test drives the tick with its
// own frame times (no tick service), and the bird is a distance-check agent it moves.
// The hub is game-wide: it outlives the runtime's scenes.
struct GameWideHub
{
    GameplayEventSystem Hub;
};

// GameWideHub is the first base, so Hub is constructed before the runtime and destroyed after it.
// Swapping the bases would reverse that.
class WantedSystemTest : public GameWideHub, public TestSupport::DistanceCheckFixture
{
protected:
    DiContainer Container{Runtime};
    WantedSystem* Wanted = nullptr;
    // Pairs of old and new star count in the order announced, beginning with the (0, 0) of the
    // start unless a test clears them.
    std::vector<std::pair<int, int>> Changes;
    int MaxReached = 0;
    // Read when the fixture is constructed, before Make overwrites the global setting; TearDown
    // puts it back so that one test's balance does not reach the next.
    bool SavedLegacy = BrisvaneConfig::remoteConfig.UseLegacyBalance;
    // Stand-ins for sensors: the wanted system only compares the pointers.
    int SensorTokens[2] = {};
    // Two elements of one array give two distinct addresses. No sensor lives there, so these
    // pointers must not be dereferenced.
    SensorModuleBase* SensorA = reinterpret_cast<SensorModuleBase*>(&SensorTokens[0]);
    SensorModuleBase* SensorB = reinterpret_cast<SensorModuleBase*>(&SensorTokens[1]);

    // The bindings have to stand before Make, which injects from this container.
    void SetUp() override
    {
        DistanceCheckFixture::SetUp();
        Container.Bind<GameplayEventSystem>().FromInstance(Hub);
        Container.Bind<DistanceCheckSystem>().FromInstance(*System);
    }
    void TearDown() override { BrisvaneConfig::remoteConfig.UseLegacyBalance = SavedLegacy; }

    // `extraObjects` join the wanted system's document (id 1 is the wanted system's object).
    void Make(bool legacy, const std::string& extraFields = "", const std::string& extraObjects = "")
    {
        // Set before the object exists, so the system finds the chosen balance when it starts.
        BrisvaneConfig::remoteConfig.UseLegacyBalance = legacy;
        // Zones are given by name here but by number in MakeArea, so these names and the constants
        // above must stand for the same zones.
        std::string fields = R"("type": "WantedSystem", "_playerAgentType": "Player", "_hideZoneType": "Hide",
                                "_wantedZoneType": "Wanted")";
        // The comma is added here, so callers pass their fields without a leading one.
        if (!extraFields.empty())
            fields += ", " + extraFields;
        Runtime.Behaviours().BeginBatch();
        auto roots = SceneSerializer::Instantiate(
            nlohmann::json::parse(R"({"objects": [{"id": 1, "name": "Wanted", "components": [{)" + fields + "}]}" +
                                  (extraObjects.empty() ? "" : ", " + extraObjects) + "]}"),
            "test.json", PersistentScene(), nullptr, Runtime.Assets());
        // Injected while the batch is still open, so the hub and the distance-check system are in
        // place before the batch ends.
        Container.InjectGameObject(*roots.front());
        Runtime.Behaviours().EndBatch(roots);
        Wanted = roots.front()->GetComponent<WantedSystem>();
        // Subscribed before the first frame; any later and the (0, 0) announced at the start would
        // be missed.
        Wanted->OnWantedLevelChanged.Subscribe([this](int from, int to) { Changes.emplace_back(from, to); });
        Wanted->OnMaxWantedLevelReached.Subscribe([this] { ++MaxReached; });
        Frame();
    }
    // Moves reach the areas' events two frames later.
    void Settle()
    {
        Step();
        Step();
    }
    // Passes count times delta seconds. The tests use 0.125 and 0.5, which a float holds exactly,
    // so the elapsed time gathers no rounding error.
    void Tick(int count, float delta)
    {
        for (int i = 0; i < count; ++i)
            Wanted->Tick(delta);
    }
};
} // namespace

TEST(WantedIncreaseCurveTest, LegacyCurveFollowsItsWeightedBezierAndHoldsItsEnds)
{
    const AnimationCurve curve = WantedSystem::LegacyIncreaseCurve();
    EXPECT_FLOAT_EQ(curve.Evaluate(0.0f), 1.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(1.0f), 0.05238037f);
    EXPECT_FLOAT_EQ(curve.Evaluate(-0.5f), 1.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(1.7f), 0.05238037f);
    // Control points: key 1's out handle at 0.044847 of the interval, key 2's in handle at 0.595 back.
    const float x1 = 0.044847243f, y1 = 1.0f + 0.044847243f * -23.125345f;
    const float x2 = 1.0f - 0.5950712f, y2 = 0.05238037f - 0.5950712f * -0.033742767f;
    // u is the Bezier parameter, not the time. The test computes both x and y from u, and Evaluate
    // has to find the same y from x alone.
    for (float u : {0.1f, 0.25f, 0.5f, 0.8f})
    {
        const float a = (1 - u) * (1 - u) * (1 - u), b = 3 * (1 - u) * (1 - u) * u, c = 3 * (1 - u) * u * u,
                    d = u * u * u;
        // The first control point has x 0, so its weight a drops out; the last has x 1, so d
        // stands alone.
        const float x = b * x1 + c * x2 + d;
        const float y = a + b * y1 + c * y2 + d * 0.05238037f;
        EXPECT_NEAR(curve.Evaluate(x), y, 1e-4f) << "u " << u;
    }
    // This is the point at u 0.5, where x comes to 0.2937 and y to about 0.145.
    EXPECT_NEAR(curve.Evaluate(0.2937f), 0.1449f, 1e-3f) << "steep at first: a fifth of the way the factor is 0.14";
}

// A half goes to the even count: 1.5 gives two stars, but 2.5 stays at two. When rounding up adds
// a star, the level is held at half a star below it: 2 + 0.51 gives three stars and a level of
// 2.5. Below 1 there is no star, even at 0.99.
TEST_F(WantedSystemTest, StarsFollowTheLevelAsIncreasesRoundIt)
{
    struct Case
    {
        float setFirst; // < 0: none
        std::vector<float> increases;
        int stars;
        float level;
        // When the increases change no star, this is still the announcement of the set before
        // them: 2 + 0.5 leaves (0, 2).
        std::pair<int, int> lastChange;
    };
    const Case cases[] = {
        {-1, {0.99f}, 0, 0.99f, {0, 0}}, {-1, {0.99f, 0.01f}, 1, 1.0f, {0, 1}},
        {1, {0.49f}, 1, 1.49f, {0, 1}},  {1, {0.5f}, 2, 1.5f, {1, 2}},
        {2, {0.5f}, 2, 2.5f, {0, 2}},    {2, {0.51f}, 3, 2.5f, {2, 3}},
        {4, {0.5f}, 4, 4.5f, {0, 4}},    {4, {0.6f}, 5, 4.5f, {4, 5}},
        {-1, {2.3f}, 2, 2.3f, {0, 2}},   {-1, {1.0f, 0.4f, 2.3f}, 4, 3.5f, {1, 4}},
        {3, {9.0f}, 5, 5.0f, {3, 5}}, // capped at the maximum, not lifted past it
    };
    Make(false, FlatCurve);
    for (const Case& c : cases)
    {
        // All cases share one system, so each starts again from zero; this set also announces,
        // which is where the (0, 0) of the first case comes from.
        Wanted->SetWantedLevel(0.0f);
        if (c.setFirst >= 0)
            Wanted->SetWantedLevel(c.setFirst);
        for (float value : c.increases)
            Wanted->IncreaseWantedLevel(value);
        SCOPED_TRACE(testing::Message() << "set " << c.setFirst << ", last increase " << c.increases.back());
        EXPECT_EQ(Wanted->WantedLevel(), c.stars);
        EXPECT_FLOAT_EQ(Wanted->Level(), c.level);
        EXPECT_EQ(Changes.back(), c.lastChange);
    }
}

TEST_F(WantedSystemTest, EverySetAnnouncesAndIsClampedToTheStarRange)
{
    Make(true);
    EXPECT_EQ(Changes, (std::vector<std::pair<int, int>>{{0, 0}})) << "the start announces (0, 0)";
    Wanted->SetWantedLevel(2.0f);
    Wanted->SetWantedLevel(2.0f);
    EXPECT_EQ(Changes.back(), std::make_pair(2, 2));
    // One from the start and one from each set, although the second set changed nothing.
    EXPECT_EQ(Changes.size(), 3u);

    // Clamped to 5, which reaches the maximum for the first time; the set to 5 below is the
    // second.
    Wanted->SetWantedLevel(7.5f);
    EXPECT_EQ(Wanted->WantedLevel(), 5);
    EXPECT_FLOAT_EQ(Wanted->Level(), 5.0f);
    Wanted->SetWantedLevel(5.0f);
    EXPECT_EQ(MaxReached, 2) << "every set at the maximum raises it";
    Wanted->IncreaseWantedLevel(1.0f);
    Wanted->IncreaseWantedLevel(1.0f);
    EXPECT_EQ(MaxReached, 2) << "increases at the maximum do not";

    Wanted->SetWantedLevel(-3.0f);
    EXPECT_EQ(Wanted->WantedLevel(), 0);
    EXPECT_FLOAT_EQ(Wanted->Level(), 0.0f);
}

// The set made by the listener takes effect, but it is not announced while the outer announcement
// is still running. Without that guard, a listener that sets the level could go on calling itself.
TEST_F(WantedSystemTest, AnAnnouncementIsNotRaisedAgainFromItsOwnListeners)
{
    Make(false, FlatCurve);
    Changes.clear();
    Wanted->OnWantedLevelChanged.Subscribe(
        [this](int, int to)
        {
            if (to == 2)
                Wanted->SetWantedLevel(3.0f);
        });
    Wanted->SetWantedLevel(2.0f);
    EXPECT_EQ(Changes, (std::vector<std::pair<int, int>>{{0, 2}}));
    EXPECT_EQ(Wanted->WantedLevel(), 3);
    Wanted->SetWantedLevel(1.0f);
    // The count went from 2 to 3 in silence, so the old value reported here is 3, a number no
    // listener has been told before.
    EXPECT_EQ(Changes.back(), std::make_pair(3, 1)) << "the next announcement starts from the changed count";
}

TEST_F(WantedSystemTest, NewModeWithoutASceneCurveStillRises)
{
    Make(false);
    Wanted->IncreaseWantedLevel(0.5f);
    EXPECT_FLOAT_EQ(Wanted->Level(), 0.5f) << "factor 1 at level 0";
    // The factor has fallen below 1 by now, so the second 0.5 adds something but less than 0.5.
    Wanted->IncreaseWantedLevel(0.5f);
    EXPECT_GT(Wanted->Level(), 0.5f);
    EXPECT_LT(Wanted->Level(), 1.0f);
}

TEST_F(WantedSystemTest, MisdeedsOnTheHubRaiseTheLevelByTheirValues)
{
    Make(true);
    Hub.InvokeOnPooped(PoopableType::Actor);
    EXPECT_FLOAT_EQ(Wanted->Level(), 0.01f) << "legacy curve is 1 at level 0";
    const float before = Wanted->Level();
    Hub.InvokeOnPooped(PoopableType::Statue);
    // The curve is read at the level's share of the maximum: 0.01 / 5 is 0.002, where the factor
    // is about 0.95.
    EXPECT_FLOAT_EQ(Wanted->Level() - before, 0.01f * WantedSystem::LegacyIncreaseCurve().Evaluate(before / 5.0f));

    // One shot alarming three actors counts once.
    const float beforeShot = Wanted->Level();
    // The argument tells the shots apart: three calls with 4 are one shot, and the lower 3 further
    // down is taken for an older one.
    for (int i = 0; i < 3; ++i)
        Hub.InvokeOnActorShotTriggered(4.0f);
    // The level is already above zero, so the factor is a little under 1; the tolerance allows for
    // that but not for a second count.
    EXPECT_NEAR(Wanted->Level() - beforeShot, 0.01f, 0.001f);
    Hub.InvokeOnActorShotTriggered(3.0f);
    EXPECT_NEAR(Wanted->Level() - beforeShot, 0.01f, 0.001f) << "an older shot adds nothing";

    struct Case
    {
        const char* what;
        std::function<void()> raise;
        int stars;
    };
    const Case cases[] = {
        {"police", [this] { Hub.InvokeOnPlayerKnockOutActor(ActorType::Police); }, 2},
        {"helicopter SWAT", [this] { Hub.InvokeOnPlayerKnockOutActor(ActorType::HelicopterSWAT); }, 2},
        {"vehicle", [this] { Hub.InvokeOnPlayerKnockOutVehicle(); }, 2},
        {"drone", [this] { Hub.InvokeOnPlayerKnockOutDrone(); }, 4},
        {"mayor", [this] { Hub.InvokeOnPlayerKnockOutActor(ActorType::Mayor); }, 5},
    };
    for (const Case& c : cases)
    {
        // At level 0 the legacy factor is 1, so each misdeed counts with its full value.
        Wanted->SetWantedLevel(0.0f);
        c.raise();
        EXPECT_EQ(Wanted->WantedLevel(), c.stars) << c.what;
    }
}

TEST_F(WantedSystemTest, LegacyCalmDownWaitsForUnseenTimeThenDropsStarsBelowTheNextWhole)
{
    Make(true);
    Wanted->SetWantedLevel(3.0f);
    Wanted->IncreaseWantedLevel(0.0f); // restarts the cooldown as any misdeed does
    Changes.clear();
    Wanted->OnPlayerDetected(SensorA);
    // Five seconds in sight, longer than the 3 s cooldown, so a clock that ran while the bird is
    // seen would show as a drop.
    Tick(40, 0.125f);
    EXPECT_FLOAT_EQ(Wanted->Level(), 3.25f) << "seen: a detection lifts to the whole + 0.25 and time stands still";
    Wanted->OnPlayerLost(SensorA);
    Tick(23, 0.125f);
    EXPECT_FLOAT_EQ(Wanted->Level(), 3.25f) << "2.875 s unseen";
    // Two ticks pass but only one lowers the level, by 0.0125; the other completes the 3 s.
    Tick(2, 0.125f);
    EXPECT_FLOAT_EQ(Wanted->Level(), 3.25f - 0.1f * 0.125f) << "calm-down from 3 s on, at 0.1/s";

    Wanted->BlockLevelDecrease(true);
    Tick(10, 0.125f);
    EXPECT_FLOAT_EQ(Wanted->Level(), 3.25f - 0.1f * 0.125f);
    Wanted->BlockLevelDecrease(false);
    // The level falls on the very first tick after the block, so blocking does not restart the
    // cooldown.
    Tick(1, 0.125f);
    EXPECT_FLOAT_EQ(Wanted->Level(), 3.25f - 0.2f * 0.125f);
    // Neither the lift to 3.25 nor the slow fall leaves the third star, so nothing is announced.
    EXPECT_TRUE(Changes.empty());
}

// Each tick of 0.5 s at 0.25 a second takes 0.125, and all these values are exact in a float, so
// the test can stop right on a whole level and one tick past it.
TEST_F(WantedSystemTest, HideZoneCalmDownDropsAStarOnlyBelowTheWholeAndTheLastAtZero)
{
    Make(false);
    DistanceCheckAgent& bird = MakeAgent("Bird", {50, 0, 0}, PlayerAgent);
    MakeArea("Hide", AreaFormType::Sphere, {0, 0, 0}, {4, 4, 4}, HideZone);
    Settle();
    Wanted->SetWantedLevel(3.0f);
    Changes.clear();
    Tick(20, 0.5f);
    EXPECT_FLOAT_EQ(Wanted->Level(), 3.0f) << "the new balance never calms outside hide zones";

    MoveTo(bird, {0, 0, 0});
    Settle();
    ASSERT_TRUE(Wanted->IsInsideHideZone());
    // Eight ticks take 1.0 off the level, from 3 to 2.
    Tick(8, 0.5f);
    EXPECT_FLOAT_EQ(Wanted->Level(), 2.0f);
    EXPECT_EQ(Wanted->WantedLevel(), 3) << "exactly 2.0 keeps three stars";
    // At 1.875 the level is below 2, and only now does the third star go.
    Tick(1, 0.5f);
    EXPECT_EQ(Wanted->WantedLevel(), 2);
    EXPECT_EQ(Changes, (std::vector<std::pair<int, int>>{{3, 2}}));
    Tick(7, 0.5f);
    EXPECT_EQ(Wanted->WantedLevel(), 2) << "1.0 keeps two";
    Tick(1, 0.5f);
    EXPECT_EQ(Changes.back(), std::make_pair(2, 1));
    Tick(7, 0.5f);
    EXPECT_FLOAT_EQ(Wanted->Level(), 0.0f);
    EXPECT_EQ(Wanted->WantedLevel(), 1) << "one star is never dropped by the calm-down";
    // The level cannot fall any further, so the last star needs a tick of its own after 0 has been
    // reached.
    Tick(1, 0.5f);
    EXPECT_EQ(Wanted->WantedLevel(), 0) << "cleared once the level is at 0";
    EXPECT_EQ(Changes.back(), std::make_pair(1, 0));
    Tick(3, 0.5f);
    EXPECT_FLOAT_EQ(Wanted->Level(), 0.0f);
    EXPECT_EQ(Changes.size(), 3u) << "no announcement for the level held at 0";
    Hub.InvokeOnPooped(PoopableType::Actor);
    EXPECT_EQ(Wanted->Level(), 0.0f) << "still in the hide zone";
}

// The sizes are diameters, so along x zone A covers -3 to 3 and zone B covers -1 to 5. The bird
// starts in both, is only in B at 4 and in neither at 9. A plain flag cleared on the first exit
// would fail at 4.
TEST_F(WantedSystemTest, OverlappingHideZonesKeepTheBirdHiddenUntilItLeavesTheLast)
{
    Make(true, FlatCurve);
    DistanceCheckAgent& bird = MakeAgent("Bird", {0, 0, 0}, PlayerAgent);
    MakeArea("HideA", AreaFormType::Sphere, {0, 0, 0}, {6, 6, 6}, HideZone);
    MakeArea("HideB", AreaFormType::Sphere, {2, 0, 0}, {6, 6, 6}, HideZone);
    Settle();
    ASSERT_TRUE(Wanted->IsInsideHideZone());
    Hub.InvokeOnPooped(PoopableType::Actor);
    Hub.InvokeOnPlayerKnockOutActor(ActorType::Police);
    // Not just misdeeds but also a direct set is refused here.
    Wanted->SetWantedLevel(4.0f);
    EXPECT_EQ(Wanted->Level(), 0.0f) << "nothing raises the level inside a hide zone";

    MoveTo(bird, {4, 0, 0}); // out of A, still in B
    Settle();
    EXPECT_TRUE(Wanted->IsInsideHideZone());
    Hub.InvokeOnPooped(PoopableType::Actor);
    EXPECT_EQ(Wanted->Level(), 0.0f);

    MoveTo(bird, {9, 0, 0});
    Settle();
    EXPECT_FALSE(Wanted->IsInsideHideZone());
    Hub.InvokeOnPooped(PoopableType::Actor);
    EXPECT_FLOAT_EQ(Wanted->Level(), 0.01f);
}

TEST_F(WantedSystemTest, WantedZoneForcesTwoStarsExceptInsideAHideZone)
{
    Make(true);
    DistanceCheckAgent& bird = MakeAgent("Bird", {50, 0, 0}, PlayerAgent);
    MakeArea("Wanted", AreaFormType::Sphere, {0, 0, 0}, {4, 4, 4}, WantedZone);
    MakeArea("Hide", AreaFormType::Sphere, {20, 0, 0}, {4, 4, 4}, HideZone);
    // Along x the hide zone covers 18 to 22 and this one 20.5 to 24.5, so at 19 the bird is only
    // hidden and at 21 it is in both.
    MakeArea("WantedBesideHide", AreaFormType::Sphere, {22.5f, 0, 0}, {4, 4, 4}, WantedZone);
    Settle();
    MoveTo(bird, {0, 0, 0});
    Settle();
    EXPECT_TRUE(Wanted->IsInsideWantedZone());
    EXPECT_EQ(Wanted->WantedLevel(), 2);
    // These 12.5 s are well past the 3 s cooldown, so only the zone can be holding the level.
    Tick(100, 0.125f);
    EXPECT_FLOAT_EQ(Wanted->Level(), 2.0f) << "the legacy calm-down stops inside a wanted zone";

    MoveTo(bird, {50, 0, 0});
    Settle();
    // Cleared while the bird is outside the zones, so a level above 0 at the end could only come
    // from the last entry.
    Wanted->SetWantedLevel(0.0f);
    MoveTo(bird, {19, 0, 0});
    Settle();
    MoveTo(bird, {21, 0, 0}); // into the wanted zone while still in the hide zone
    Settle();
    EXPECT_TRUE(Wanted->IsInsideHideZone());
    EXPECT_TRUE(Wanted->IsInsideWantedZone());
    EXPECT_EQ(Wanted->Level(), 0.0f);
}

// The delay runs on the runtime's frames, so the test uses Frames and not Tick. It lasts more than
// 40 frames and at most 65, and these counts are chosen on either side of it.
TEST_F(WantedSystemTest, HiddenDelayStartsWithTheLastLossAndADetectionCancelsIt)
{
    Make(true);
    EXPECT_TRUE(Wanted->IsHidden());
    Wanted->OnPlayerDetected(SensorA);
    Wanted->OnPlayerDetected(SensorB);
    EXPECT_FALSE(Wanted->IsHidden());
    Wanted->OnPlayerLost(SensorA);
    Frames(90);
    EXPECT_FALSE(Wanted->IsHidden()) << "another sensor still sees the bird";

    Wanted->OnPlayerLost(SensorB);
    Frames(40);
    Wanted->OnPlayerDetected(SensorA);
    Frames(90);
    EXPECT_FALSE(Wanted->IsHidden()) << "a detection within the delay cancels it";

    Wanted->OnPlayerLost(SensorA);
    Frames(40);
    Wanted->OnPlayerLost(SensorB); // never reported seeing: tolerated, and restarts the countdown
    // Now 80 frames after the loss of A but only 40 after that of B; had the second report not
    // restarted the countdown, the bird would be hidden already.
    Frames(40);
    EXPECT_FALSE(Wanted->IsHidden());
    Frames(25);
    EXPECT_TRUE(Wanted->IsHidden());
}

TEST_F(WantedSystemTest, NewModeMaximumTurnsTheHideZonesOffAndTheStarsStay)
{
    // The zone is part of the same document because _hideZones refers to it by id; an area from
    // MakeArea could not be named there.
    Make(false, std::string(FlatCurve) + R"(, "_hideZones": [{"ref": 2, "component": "DistanceCheckArea"}])",
         R"({"id": 2, "name": "Hide", "transform": {"scale": [4, 4, 4]},
             "components": [{"type": "DistanceCheckArea", "AreaFormType": "Sphere", "AreaZoneType": "Hide"}]})");
    DistanceCheckAgent& bird = MakeAgent("Bird", {20, 0, 0}, PlayerAgent);
    Settle();
    // With the flat curve all 9 would be added, so one call goes straight to the maximum, and
    // reaching it disables the listed zone.
    Wanted->IncreaseWantedLevel(9.0f);
    EXPECT_EQ(Wanted->WantedLevel(), 5);
    EXPECT_EQ(MaxReached, 1);
    auto* hide = PersistentScene().Find("Hide")->GetComponent<DistanceCheckArea>();
    EXPECT_FALSE(hide->IsEnabled());
    MoveTo(bird, {0, 0, 0});
    Settle();
    EXPECT_FALSE(Wanted->IsInsideHideZone()) << "the bird can no longer hide";
    // Fifty seconds at the centre of the disabled zone, where an active one would have drained all
    // five stars.
    Tick(100, 0.5f);
    EXPECT_EQ(Wanted->WantedLevel(), 5);
    EXPECT_FLOAT_EQ(Wanted->Level(), 5.0f);
}

TEST_F(WantedSystemTest, LegacyFallBelowTheMaximumLetsItBeReachedAgain)
{
    Make(true);
    DistanceCheckAgent& bird = MakeAgent("Bird", {20, 0, 0}, PlayerAgent);
    MakeArea("Hide", AreaFormType::Sphere, {0, 0, 0}, {4, 4, 4}, HideZone);
    Settle();
    Wanted->SetWantedLevel(5.0f);
    ASSERT_EQ(MaxReached, 1);
    MoveTo(bird, {0, 0, 0});
    Settle();
    // All nine ticks count, 9 * 0.125 = 1.125. Eight would stop at exactly 4.0, which still keeps
    // five stars.
    Tick(9, 0.5f); // 0.25/s in the shelter, cooldown or not: 3.875
    EXPECT_EQ(Wanted->WantedLevel(), 4);
    EXPECT_FALSE(Wanted->IsMaxLevelReached());
    // Back out first, since nothing raises the level inside the hide zone.
    MoveTo(bird, {20, 0, 0});
    Settle();
    Hub.InvokeOnPlayerKnockOutDrone();
    // The legacy factor is small this high up, but even at its lowest, about 0.052, 20 still adds
    // more than one whole level.
    Wanted->IncreaseWantedLevel(20.0f);
    EXPECT_EQ(Wanted->WantedLevel(), 5);
    // Falling below five stars armed the announcement again, so the second arrival counts.
    EXPECT_EQ(MaxReached, 2);
}

TEST_F(WantedSystemTest, DisabledItHearsNothingAndEnabledAgainHearsEachMisdeedOnce)
{
    Make(true);
    Wanted->SetEnabled(false);
    Hub.InvokeOnPooped(PoopableType::Actor);
    EXPECT_EQ(Wanted->Level(), 0.0f);
    Wanted->SetEnabled(true);
    Hub.InvokeOnPooped(PoopableType::Actor);
    // Exactly one misdeed: hearing it twice would give about 0.0195, and making up for the one
    // missed while disabled would also show.
    EXPECT_FLOAT_EQ(Wanted->Level(), 0.01f);
}
