#include "support/RuntimeFixture.h"

#include "Actors/Modules/StateMachine/Base/ActorStates.h"
#include "Police/Drones/HelicopterFollowState.h"
#include "Police/Drones/HelicopterModule.h"
#include "Police/States/Guns/ActorHelicopterFightState.h"

#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"

#include <random>

using namespace Engine;
using Velmora::Zoo::Actors::ActorStates;
using Velmora::Zoo::Actors::ActorStatesBase;

namespace
{
constexpr int Hung = ActorStates::HelicopterHung;
constexpr int KnockOut = ActorStatesBase::Knockout;
constexpr int Idle = ActorStates::IdleStanding;
constexpr int Panic = ActorStates::ActorPanicRun;

class HelicopterModuleTest : public TestSupport::RuntimeFixture
{
protected:
    HelicopterModule* Crew = nullptr;
    int Ends = 0;
    Engine::ScopedConnection EndConnection;

    void SetUp() override
    {
        Crew = PersistentScene().CreateGameObject("Helicopter").AddComponent<HelicopterModule>();
        EndConnection = Crew->SubscribeOnEnd([this] { ++Ends; });
    }
};

TEST_F(HelicopterModuleTest, CountsTheSoldiersOnTheRopesAndEndsWhenTheLastIsOff)
{
    struct Step
    {
        int previous;
        int next;
        int alive;
        int ends;
    };
    const Step steps[] = {
        {Idle, Hung, 1, 0},     {Idle, Hung, 2, 0},     // both hung
        {Hung, KnockOut, 1, 0}, {KnockOut, Idle, 1, 0}, // one knocked out; getting up off the rope is no change
        {Idle, Hung, 2, 0},                             // hung again, counted again
        {Hung, Panic, 1, 0},                            // taken off another way still counts as off
        {Hung, KnockOut, 0, 1},                         // the last one down ends the fight once
        {KnockOut, Idle, 0, 1}, {Hung, KnockOut, 0, 1}, // nothing more to end, and no count below zero
    };
    for (const Step& step : steps)
    {
        Crew->OnSoldierStateChanged(step.previous, step.next);
        EXPECT_EQ(Crew->AliveSoldiersCount(), step.alive) << step.previous << " -> " << step.next;
        EXPECT_EQ(Ends, step.ends) << step.previous << " -> " << step.next;
    }
}

TEST_F(HelicopterModuleTest, ASoldierNeverHungNeverEndsTheFight)
{
    Crew->OnSoldierStateChanged(Idle, KnockOut);
    Crew->OnSoldierStateChanged(KnockOut, Idle);
    EXPECT_EQ(Crew->AliveSoldiersCount(), 0);
    EXPECT_EQ(Ends, 0);
}

TEST(HelicopterFollowGoalTest, HoversAboveTheBirdHeadsForItWhenFarAndTurnsItsSideWhenNear)
{
    const Vector3 bird(0.0f, 0.0f, 0.0f);
    const Vector3 forward = Vectors::Forward;
    struct Case
    {
        const char* name;
        Vector3 helicopter;
        Vector3 destination;
        Vector3 lookingAlong;
    };
    const Case cases[] = {
        // 10 m to the bird's left: beyond the 7 m threshold it faces the bird flat.
        {"far to the left", {-10.0f, 0.0f, 0.0f}, {-5.0f, 5.0f, 5.0f}, {1.0f, 0.0f, 0.0f}},
        // Far above and behind: still flat, the height of the line ignored.
        {"far above behind",
         {0.0f, 20.0f, -20.0f},
         {0.0f, 5.0f + 5.0f * 0.7071068f, 5.0f - 5.0f * 0.7071068f},
         {0.0f, 0.0f, 1.0f}},
        // 5 m to the left: it turns so the bird is on its right.
        {"near to the left", {-5.0f, 0.0f, 0.0f}, {-5.0f, 5.0f, 5.0f}, {0.0f, 0.0f, 1.0f}},
    };
    for (const Case& c : cases)
    {
        const HelicopterFollowState::Goal goal =
            HelicopterFollowState::FollowGoal(bird, forward, c.helicopter, 5.0f, 5.0f, 7.0f);
        EXPECT_NEAR(Distance(goal.destination, c.destination), 0.0f, 1e-4f) << c.name;
        EXPECT_NEAR(Distance(goal.rotation * Vectors::Forward, c.lookingAlong), 0.0f, 1e-4f) << c.name;
        if (std::string(c.name).starts_with("near"))
        {
            const Vector3 right = goal.rotation * Vectors::Right;
            EXPECT_GT(Dot(right, Normalize(bird - c.helicopter)), 0.99f) << "the bird is on its right";
        }
    }
}

TEST(HelicopterVolleyTest, ThePelletBoundIsDrawnAnewAtEveryTest)
{
    // With the bound drawn from [3, 6) at every test, 3 pellets come with 1/3, 4 with 4/9 and 5 with 2/9.
    std::mt19937 random(7);
    int counts[7] = {};
    const int volleys = 90000;
    for (int i = 0; i < volleys; ++i)
        ++counts[ActorHelicopterFightState::PelletCount(
            {3, 6}, [&](int low, int high) { return std::uniform_int_distribution<int>(low, high - 1)(random); })];
    EXPECT_EQ(counts[0] + counts[1] + counts[2] + counts[6], 0);
    EXPECT_NEAR(counts[3] / double(volleys), 1.0 / 3.0, 0.01);
    EXPECT_NEAR(counts[4] / double(volleys), 4.0 / 9.0, 0.01);
    EXPECT_NEAR(counts[5] / double(volleys), 2.0 / 9.0, 0.01);
    EXPECT_EQ(ActorHelicopterFightState::PelletCount({0, 0}, [](int low, int) { return low; }), 0)
        << "an empty range fires no pellet";
}
} // namespace
