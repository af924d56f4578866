#include "support/RuntimeFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

using namespace Engine;

namespace
{
class Host : public Behaviour
{
};

class RoutineTest : public TestSupport::RuntimeFixture
{
protected:
    GameObject& Object = PersistentScene().CreateGameObject("Host");
    Host& HostBehaviour = *Object.AddComponent<Host>();
    std::vector<std::string> Steps;

    Routine Waits()
    {
        Steps.push_back("start");
        co_await WaitForNextFrame{};
        Steps.push_back("next frame");
        co_await WaitForSeconds{0.125f};
        Steps.push_back("0.125 s");
        co_await WaitForFixedUpdate{};
        Steps.push_back("fixed");
        co_await WaitForEndOfFrame{};
        Steps.push_back("end of frame");
    }

    Routine Child(int& counter)
    {
        ++counter;
        co_await WaitForNextFrame{};
        ++counter;
    }

    Routine Parent(int& counter)
    {
        co_await Child(counter);
        Steps.push_back("child done");
        co_await Child(counter);
        Steps.push_back("both done");
    }

    Routine Forever(int& counter)
    {
        for (;;)
        {
            ++counter;
            co_await WaitForNextFrame{};
        }
    }
};
} // namespace

TEST_F(RoutineTest, FirstStepRunsInsideStartThenWaitsResumeAtTheirPoints)
{
    HostBehaviour.StartRoutine(Waits());
    EXPECT_EQ(Steps, (std::vector<std::string>{"start"}));
    // Frames of 1/32 s keep the sums exact.
    Frame(0.03125f);
    EXPECT_EQ(Steps.back(), "next frame");
    Frames(3, 0.03125f);
    EXPECT_EQ(Steps.back(), "next frame") << "0.09375 s of game time is not yet 0.125 s";
    Frame(0.03125f);
    EXPECT_EQ(Steps.back(), "0.125 s");
    Frame(0.03125f);
    EXPECT_EQ(Steps.back(), "end of frame") << "fixed step and end of frame both come within the next frame";
    EXPECT_EQ(Runtime.Routines().ActiveCount(), 0u);
}

TEST_F(RoutineTest, GameSecondsFollowTimeScaleRealSecondsDoNot)
{
    Runtime.GetTime().SetTimeScale(0.5f);
    bool game = false;
    bool real = false;
    auto gameWait = [&]() -> Routine {
        co_await WaitForSeconds{0.1f};
        game = true;
    };
    auto realWait = [&]() -> Routine {
        co_await WaitForSecondsRealtime{0.1f};
        real = true;
    };
    HostBehaviour.StartRoutine(gameWait());
    HostBehaviour.StartRoutine(realWait());
    Frames(6, 0.02f);
    EXPECT_TRUE(real);
    EXPECT_FALSE(game);
    Frames(5, 0.02f);
    EXPECT_TRUE(game);
}

TEST_F(RoutineTest, NestedRoutinesRunToTheirEnd)
{
    int counter = 0;
    HostBehaviour.StartRoutine(Parent(counter));
    EXPECT_EQ(counter, 1);
    Frame();
    EXPECT_EQ(counter, 3);
    EXPECT_EQ(Steps, (std::vector<std::string>{"child done"}));
    Frame();
    EXPECT_EQ(counter, 4);
    EXPECT_EQ(Steps.back(), "both done");
}

TEST_F(RoutineTest, StopsByHandleOnDeactivationAndDestroyButNotOnDisable)
{
    int a = 0;
    int b = 0;
    RoutineHandle handleA = HostBehaviour.StartRoutine(Forever(a));
    HostBehaviour.StartRoutine(Forever(b));
    Frame();
    EXPECT_EQ(a, 2);
    HostBehaviour.StopRoutine(handleA);
    HostBehaviour.SetEnabled(false);
    Frame();
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 3) << "disabling the host alone keeps its routines";
    Object.SetActive(false);
    Frame();
    EXPECT_EQ(b, 3);
    EXPECT_EQ(Runtime.Routines().ActiveCount(), 0u);
}

TEST_F(RoutineTest, PredicateWaitsAndRefusalOnInactiveHost)
{
    bool flag = false;
    bool done = false;
    auto waiter = [&]() -> Routine {
        co_await WaitUntil{[&] { return flag; }};
        done = true;
    };
    HostBehaviour.StartRoutine(waiter());
    Frames(3);
    EXPECT_FALSE(done);
    flag = true;
    Frame();
    EXPECT_TRUE(done);

    Object.SetActive(false);
    LogCapture log;
    int counter = 0;
    EXPECT_FALSE(HostBehaviour.StartRoutine(Forever(counter)));
    EXPECT_EQ(counter, 0);
    EXPECT_TRUE(log.Contains("inactive"));
}
