/*
 * Runs whole frames through the runtime fixture and checks what the frame loop calls, in which
 * order and how often. Behaviours and steps record their calls in counters or lists, which are
 * compared after each run. The failure tests throw from callbacks, steps, posted work and
 * routines, and expect one log entry per throw while the rest of the frame carries on. Work that
 * repeats is run again in the next frame even if it threw, but a routine that threw is dropped.
 */
#include "support/RuntimeFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Engine;

namespace
{
class StepCounter : public Behaviour
{
public:
    int Fixed = 0;
    int Frames = 0;
    void FixedUpdate() override { ++Fixed; }
    void Update() override { ++Frames; }
};

// Records every life-cycle callback it gets (into a list that outlives it) and throws from the one
// named in Fail.
class Faulty : public Behaviour
{
public:
    // Note compares this with the callback name; a value that matches none makes the object a
    // plain recorder.
    std::string Fail;
    // Not owned. The list must outlive the object because OnDisable and OnDestroy still write to
    // it; null turns recording off.
    std::vector<std::string>* Calls = nullptr;
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    // Records before throwing, so a failing call still appears in the list. With Fail set to
    // Update, the exception text is "Update failed".
    void Note(const std::string& callback)
    {
        if (Calls != nullptr)
            Calls->push_back(callback);
        if (callback == Fail)
            throw std::runtime_error(callback + " failed");
    }
};

class FrameLoopTest : public TestSupport::RuntimeFixture
{
protected:
    // The object is deactivated before the component is added, so Awake and OnEnable wait until
    // the caller has set Calls and activates it.
    Faulty& MakeFaulty(const std::string& name, const std::string& fail)
    {
        GameObject& go = PersistentScene().CreateGameObject(name);
        go.SetActive(false);
        Faulty& faulty = *go.AddComponent<Faulty>();
        faulty.Fail = fail;
        return faulty;
    }
};
} // namespace

TEST_F(FrameLoopTest, AccumulatorGivesZeroOneOrSeveralPhysicsSteps)
{
    auto* counter = PersistentScene().CreateGameObject("Counter").AddComponent<StepCounter>();
    Runtime.GetTime().SetFixedDeltaTime(0.02f);
    struct Case
    {
        float Delta;
        int Steps;
    };
    // Accumulated: 0.01, 0.02, 0.07, 0.075, 0.12.
    const Case cases[] = {{0.01f, 0}, {0.01f, 1}, {0.05f, 2}, {0.005f, 0}, {0.045f, 3}};
    // A frame runs one step for each multiple of 0.02 that the total reaches. From 0.02 to 0.07
    // the multiples go from 1 to 3, giving 2 steps; from 0.075 to 0.12 they go from 3 to 6, giving
    // 3. The remainder carries over, so the cases depend on their order.
    for (const Case& c : cases)
    {
        int before = counter->Fixed;
        Frame(c.Delta);
        EXPECT_EQ(counter->Fixed - before, c.Steps) << "delta " << c.Delta;
        EXPECT_EQ(Runtime.Loop().LastFixedStepCount(), c.Steps);
    }
    EXPECT_EQ(counter->Frames, 5);
}

TEST_F(FrameLoopTest, StagesRunInOrderAndTimeScaleSlowsGameTime)
{
    std::vector<std::string> order;
    // The steps are registered out of running order on purpose: the stage decides first, then the
    // number within the stage, lowest first. FrameEnd runs before Render.
    Runtime.Loop().AddStep(FrameStage::Render, 0, [&] { order.push_back("render"); });
    Runtime.Loop().AddStep(FrameStage::FrameEnd, 0, [&] { order.push_back("frame end"); });
    Runtime.Loop().AddStep(FrameStage::Late, 5, [&] { order.push_back("late 5"); });
    Runtime.Loop().AddStep(FrameStage::Late, -5, [&] { order.push_back("late -5"); });
    auto removed = Runtime.Loop().AddStep(FrameStage::Culling, 0, [&] { order.push_back("culling"); });
    Runtime.Loop().RemoveStep(removed);
    Frame();
    EXPECT_EQ(order, (std::vector<std::string>{"late -5", "late 5", "frame end", "render"}));

    Runtime.GetTime().SetTimeScale(0.0001f);
    float before = Runtime.GetTime().GameTime();
    Frame(1.0f / 3.0f);
    // Game time advances by the frame's delta times the scale, about 0.0000333 here, while the
    // unscaled delta stays at a third of a second.
    EXPECT_NEAR(Runtime.GetTime().GameTime() - before, 1.0f / 3.0f * 0.0001f, 1e-7f);
    EXPECT_NEAR(Runtime.GetTime().UnscaledDeltaTime(), 1.0f / 3.0f, 1e-6f);
}

// A callback that throws is logged under its class with its object and costs only itself: the witness
// after it in the same pass runs, and the thrower gets every later callback as if nothing had happened.
TEST_F(FrameLoopTest, ThrowingBehaviourCallbackIsLoggedAndTheFrameGoesOn)
{
    Runtime.GetTime().SetFixedDeltaTime(0.02f);
    for (const char* callback :
         {"Awake", "OnEnable", "Start", "FixedUpdate", "Update", "LateUpdate", "OnDisable", "OnDestroy"})
    {
        SCOPED_TRACE(callback);
        LogCapture log;
        // Declared inside the loop, so each callback name starts with empty lists; the objects
        // writing to them are destroyed before the iteration ends.
        std::vector<std::string> faultyCalls;
        std::vector<std::string> witnessCalls;
        Faulty& faulty = MakeFaulty("Thrower", callback);
        Faulty& witness = MakeFaulty("Witness", "");
        faulty.Calls = &faultyCalls;
        witness.Calls = &witnessCalls;
        faulty.GetGameObject().SetActive(true);
        witness.GetGameObject().SetActive(true);
        // The frames are as long as a fixed step, so that FixedUpdate is reached as well as the
        // per-frame callbacks.
        Frames(2, 0.02f);
        Object::Destroy(&faulty.GetGameObject());
        Object::Destroy(&witness.GetGameObject());
        Frame(0.02f);
        // Equal lists show that the throw cost the thrower no later callback, since the witness
        // went through the same frames without throwing.
        EXPECT_EQ(faultyCalls, witnessCalls);
        EXPECT_EQ(witnessCalls.back(), "OnDestroy");
        // The number of throws depends on the callback: Update is called every frame, Awake once.
        // The log must hold exactly that many entries and no others.
        const auto thrown = std::count(faultyCalls.begin(), faultyCalls.end(), callback);
        EXPECT_EQ(log.Count(std::string("[Faulty] ") + callback + " of 'Thrower' threw: " + callback + " failed"),
                  thrown);
        EXPECT_EQ(log.Entries().size(), static_cast<size_t>(thrown));
    }
}

TEST_F(FrameLoopTest, ThrowingStepsPostedWorkAndRoutinesAreLoggedAndLaterWorkRuns)
{
    LogCapture log;
    std::vector<std::string> ran;
    Runtime.Loop().AddStep(
        FrameStage::Late, 0, [] { throw std::runtime_error("step failed"); }, "Faulty step");
    Runtime.Loop().AddStep(FrameStage::Late, 1, [&] { ran.push_back("late step"); });
    Runtime.Loop().AddStep(FrameStage::FrameEnd, 0, [&] { ran.push_back("frame end step"); });
    // Throws an int, which has no what() text, so the log gets a fixed description instead.
    Runtime.MainThread().Post([] { throw 7; });
    Runtime.MainThread().Post([&] { ran.push_back("posted"); });
    Faulty& host = MakeFaulty("Host", "");
    host.GetGameObject().SetActive(true);
    // The captures live in the lambda object and not in the coroutine, so failing and steady must
    // stay in scope for as long as their routines are resumed.
    auto failing = [&]() -> Routine
    {
        // The throw comes after a suspension, so it happens when a frame resumes the routine.
        co_await WaitForNextFrame{};
        throw std::runtime_error("routine failed");
    };
    auto steady = [&]() -> Routine
    {
        for (;;)
        {
            co_await WaitForNextFrame{};
            ran.push_back("routine");
        }
    };
    host.StartRoutine(failing());
    host.StartRoutine(steady());

    Frame();
    EXPECT_EQ(ran, (std::vector<std::string>{"posted", "routine", "late step", "frame end step"}));
    EXPECT_TRUE(log.Contains("[FrameLoop] Step 'Faulty step' of the Late stage threw: step failed"));
    EXPECT_TRUE(log.Contains("[MainThreadDispatcher] Posted work threw: an exception that is not a std::exception"));
    EXPECT_TRUE(log.Contains("[Faulty] A routine of 'Host' threw: routine failed"));
    // The failed routine has been removed; the endless one is still active.
    EXPECT_EQ(Runtime.Routines().ActiveCount(), 1u);

    ran.clear();
    Frame();
    // Posted work runs once, so it is missing from the second frame.
    EXPECT_EQ(ran, (std::vector<std::string>{"routine", "late step", "frame end step"}));
    // The faulty step stays registered and throws in both frames, while the failed routine is not
    // resumed again.
    EXPECT_EQ(log.Count("step failed"), 2);
    EXPECT_EQ(log.Count("routine failed"), 1);
}
