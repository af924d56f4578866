/*
 * Drives a moving platform through real physics steps and distance checks, and records the enter
 * and exit events it raises on the hub. The fixture builds one platform that swings between its
 * start and a far end and watches one agent type in one area. Tests then step frames, move agents
 * in and out of the areas and compare the recorded events. The last test builds a second platform
 * with its settings left out.
 */
#include "GameSystems/DebugService/TestPlatform.h"
#include "GameSystems/EventSystem/GameplayEventSystem.h"
#include "game/GeneralTools/DevTools/DevToolsTestSupport.h"
#include "game/GeneralTools/DistanceCheckSystem/DistanceCheckFixture.h"

#include "engine/core/Log.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace
{

constexpr int BirdAgent = 1;
constexpr int PedestrianAgent = 2;

class TestPlatformTest : public TestSupport::DistanceCheckFixture
{
protected:
    void SetUp() override
    {
        DistanceCheckFixture::SetUp();
        Runtime.AddSubsystem(std::make_unique<Engine::PhysicsSystem>(Runtime));
        Hub.OnMovingPlatformEnter.Subscribe([this](Engine::Rigidbody* rb) { Raised.push_back({"enter", rb}); });
        Hub.OnMovingPlatformExit.Subscribe([this](Engine::Rigidbody* rb) { Raised.push_back({"exit", rb}); });

        // Two areas 50 units apart, of which the platform watches only the first. The second lets
        // a test put the right agent type in the wrong place.
        Deck = &MakeArea("Deck", AreaFormType::Sphere, {0.0f, 0.0f, 0.0f}, Engine::Vector3(2.0f));
        MakeArea("Street", AreaFormType::Sphere, {50.0f, 0.0f, 0.0f}, Engine::Vector3(2.0f));

        Engine::GameObject& farEnd = PersistentScene().CreateGameObject("FarEnd");
        farEnd.GetTransform().SetPosition({4.0f, 0.0f, 0.0f});
        farEnd.GetTransform().SetEulerAngles({0.0f, 90.0f, 0.0f});

        Engine::GameObject& platform = PersistentScene().CreateGameObject("Platform");
        // Kept inactive until the body, the fields and Construct are in place, so the platform has
        // all it needs when it is first enabled.
        platform.SetActive(false);
        Body = platform.AddComponent<Engine::Rigidbody>();
        Body->SetIsKinematic(true);
        Platform = platform.AddComponent<TestPlatform>();
        // The numbers under "ref" are keys into the map at the end of the call: 1 is the far end
        // and 2 is the object that holds the deck area.
        DevToolsTestSupport::ReadFields(*Platform,
                                        {{"_targetTransform", {{"ref", 1}}},
                                         {"_duration", 1.0},
                                         {"_checkAgentType", BirdAgent},
                                         {"_distanceCheckArea", {{"ref", 2}}}},
                                        {{1, &farEnd}, {2, &Deck->GetGameObject()}});
        Platform->Construct(*System, Hub);
        platform.SetActive(true);
    }

    // Steps whole frames of one physics step each for `seconds`.
    void Run(float seconds)
    {
        // Adding 0.5 rounds to the nearest whole step. A quotient that lands just under 25 for
        // half a second would otherwise be cut to 24.
        for (int i = 0; i < static_cast<int>(seconds / 0.02f + 0.5f); ++i)
            Frame(0.02f);
    }

    GameplayEventSystem Hub;
    std::vector<std::pair<std::string, Engine::Rigidbody*>> Raised;
    DistanceCheckArea* Deck = nullptr;
    Engine::Rigidbody* Body = nullptr;
    TestPlatform* Platform = nullptr;
};

TEST_F(TestPlatformTest, SwingsToTheFarEndPoseAndBackForEver)
{
    // One crossing takes the duration of 1 second, so half a second leaves the body well between x
    // = 0 and x = 4. The limits are wide so as not to depend on the exact easing.
    Run(0.5f);
    EXPECT_GT(Body->GetPosition().x, 0.5f);
    EXPECT_LT(Body->GetPosition().x, 3.5f);
    Run(0.5f);
    EXPECT_NEAR(Body->GetPosition().x, 4.0f, 0.05f);
    EXPECT_NEAR(Engine::EulerAngles(Body->GetRotation()).y, 90.0f, 1.0f);

    // The body follows its moves one physics step late, so look at the turning points over a window.
    auto extreme = [this](float seconds, bool lowest)
    {
        // Starts from the current position, so the result covers the whole window including its
        // first moment.
        float found = Body->GetPosition().x;
        for (int i = 0; i < static_cast<int>(seconds / 0.02f + 0.5f); ++i)
        {
            Frame(0.02f);
            found = lowest ? std::min(found, Body->GetPosition().x) : std::max(found, Body->GetPosition().x);
        }
        return found;
    };
    // The first window runs from 1.0 to 2.2 seconds and contains the return to the start at 2.0.
    // The second runs on to 3.2 and contains the next arrival at the far end at 3.0.
    EXPECT_NEAR(extreme(1.2f, true), 0.0f, 0.05f) << "back at the start";
    EXPECT_NEAR(extreme(1.0f, false), 4.0f, 0.05f) << "and out again";
}

TEST_F(TestPlatformTest, OnlyTheWatchedAgentTypeInTheWatchedAreaBoardsAndLeaves)
{
    DistanceCheckAgent& pedestrian = MakeAgent("Pedestrian", {0.0f, 0.0f, 0.0f}, PedestrianAgent);
    DistanceCheckAgent& strayBird = MakeAgent("StrayBird", {50.0f, 0.0f, 0.0f}, BirdAgent);
    Frames(3);
    EXPECT_TRUE(Raised.empty()) << "another agent type on the deck, and the bird type in another area";

    DistanceCheckAgent& bird = MakeAgent("Bird", {0.0f, 0.0f, 0.0f}, BirdAgent);
    Frames(3);
    // x = 20 lies outside both areas, so all three agents leave one. Only the bird's visit to the
    // deck may show up, as one enter and one exit.
    MoveTo(bird, {20.0f, 0.0f, 0.0f});
    MoveTo(pedestrian, {20.0f, 0.0f, 0.0f});
    MoveTo(strayBird, {20.0f, 0.0f, 0.0f});
    Frames(3);
    using Row = std::pair<std::string, Engine::Rigidbody*>;
    EXPECT_EQ(Raised, (std::vector<Row>{{"enter", Body}, {"exit", Body}}));
}

// The platform was already enabled once in SetUp, so this also covers listening twice: a leftover
// subscription would record the exit two times. The enter missed while disabled is not made up for
// later.
TEST_F(TestPlatformTest, ADisabledPlatformHearsNothingAndEnablingAgainHearsOnce)
{
    Platform->SetEnabled(false);
    DistanceCheckAgent& bird = MakeAgent("Bird", {0.0f, 0.0f, 0.0f}, BirdAgent);
    Frames(3);
    EXPECT_TRUE(Raised.empty());

    Platform->SetEnabled(true);
    MoveTo(bird, {20.0f, 0.0f, 0.0f});
    Frames(3);
    using Row = std::pair<std::string, Engine::Rigidbody*>;
    EXPECT_EQ(Raised, (std::vector<Row>{{"exit", Body}}));
}

TEST_F(TestPlatformTest, WithoutADurationItStaysPutAndSaysWhy)
{
    Engine::GameObject& still = PersistentScene().CreateGameObject("Still");
    still.SetActive(false);
    still.AddComponent<Engine::Rigidbody>()->SetIsKinematic(true);
    // No fields are read in, so the target and the duration are absent while the rigid body is
    // present.
    auto* platform = still.AddComponent<TestPlatform>();
    platform->Construct(*System, Hub);
    // Started before activation, because the complaint is logged when the platform comes alive.
    Engine::LogCapture log;
    still.SetActive(true);
    Frames(5);
    EXPECT_TRUE(log.Contains("[TestPlatform] 'Still' needs a rigid body, a target transform and a duration above 0"));
    EXPECT_EQ(still.GetTransform().GetPosition(), Engine::Vector3(0.0f));
}

} // namespace
