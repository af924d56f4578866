/*
 * Checks the measurement of linear and angular speed, both by meters that share a
 * SpeedometerSystem and by the self-contained SpeedometerLocal. The fixture links a job manager, a
 * system and its meters, mover components change the objects, and Frame advances the runtime so
 * that new speeds can be read. Shared components are constructed between BeginBatch and EndBatch,
 * which sets their links before the runtime takes them over. Most tests run the jobs inline for
 * exact values; one switches to worker threads to read in the middle of a frame.
 */
#include "support/RuntimeFixture.h"

#include "GeneralTools/SpeedometerSystem/Speedometer.h"
#include "GeneralTools/SpeedometerSystem/SpeedometerLocal.h"
#include "GeneralTools/SpeedometerSystem/SpeedometerSystem.h"
#include "GeneralTools/UltimateJobManager/UltimateJobManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/serialization/SceneSerializer.h"
#include "engine/ui/text/Text.h"

#include <nlohmann/json.hpp>

#include <functional>

using namespace Engine;
using Velmora::JobManager::UltimateJobManager;

namespace
{
// Moves its object with the physics steps, like a simulated body.
class StepMover final : public Behaviour
{
public:
    void FixedUpdate() override { GetTransform().Translate(PerStep, Space::World); }
    Vector3 PerStep{0.0f};
};

// Places its object by game time before the meters sample it, like a body driven every frame.
class FrameMover final : public Behaviour
{
public:
    static constexpr int ExecutionOrder = -1001;
    // The position comes from the total game time and not from adding up deltas, so rounding
    // errors do not build up. Once the component is disabled, the object stays where it was last
    // put.
    void Update() override { GetTransform().SetPosition(Velocity * GetRuntime().GetTime().GameTime()); }
    Vector3 Velocity{0.0f};
};

// Moves nothing. It is the default mover, so that Meter can add one in every case.
class Still final : public Behaviour
{
};

// Runs a test's callback inside the Update pass, a moment that code calling Frame from outside
// cannot reach. The default callback is an empty lambda because calling an unset std::function
// throws.
class FrameProbe final : public Behaviour
{
public:
    void Update() override { OnFrame(); }
    std::function<void()> OnFrame = [] {};
};

class SpeedometerSystemTest : public TestSupport::RuntimeFixture
{
protected:
    SpeedometerSystemTest()
    {
        // Inline jobs: each frame's measurement is complete at the manager's flush, so values are exact.
        Runtime.Jobs().SetJobWorkerCount(0);
        // Frames of up to 0.5 s are used below. A smaller maximum would cut their delta, and the
        // speeds worked out from those times would no longer match.
        Runtime.GetTime().SetMaximumDeltaTime(1.0f);
        Runtime.Behaviours().BeginBatch();
        GameObject& go = PersistentScene().CreateGameObject("Systems");
        Manager = go.AddComponent<UltimateJobManager>();
        System = go.AddComponent<SpeedometerSystem>();
        // Has to come before EndBatch, so that the system already knows its manager when it
        // starts.
        System->Construct(*Manager);
        Runtime.Behaviours().EndBatch({&go});
    }

    // Creates an object with a mover and a meter tied to the fixture's system. The mover is handed
    // back through the pointer when one is given, so a test can set its speed after the call and
    // before the next frame.
    template <typename TMover = Still> Speedometer& Meter(const char* name, TMover** mover = nullptr)
    {
        Runtime.Behaviours().BeginBatch();
        GameObject& go = PersistentScene().CreateGameObject(name);
        TMover* m = go.AddComponent<TMover>();
        if (mover != nullptr)
            *mover = m;
        Speedometer* meter = go.AddComponent<Speedometer>();
        meter->Construct(*System, nullptr);
        Runtime.Behaviours().EndBatch({&go});
        return *meter;
    }

    // Advances one frame and checks how many physics steps it ran. A failed ASSERT leaves only
    // this helper, so the calling test carries on.
    void FrameWithSteps(float seconds, int expectedSteps)
    {
        Frame(seconds);
        ASSERT_EQ(Runtime.Loop().LastFixedStepCount(), expectedSteps);
    }

    UltimateJobManager* Manager = nullptr;
    SpeedometerSystem* System = nullptr;
};
} // namespace

TEST_F(SpeedometerSystemTest, SpeedIsDistanceOverTheTimeBetweenSamplesWhateverTheStepsPerFrame)
{
    StepMover* stepMover = nullptr;
    Speedometer& stepped = Meter<StepMover>("Stepped", &stepMover);
    stepMover->PerStep = {0.2f, 0.0f, 0.0f}; // 10 units per second at 0.02 s per step
    FrameMover* frameMover = nullptr;
    Speedometer& driven = Meter<FrameMover>("Driven", &frameMover);
    frameMover->Velocity = {0.0f, 0.0f, -4.0f};

    struct Case
    {
        float Seconds;
        int Steps;
    };
    // Frames aligned with the steps, so the stepped body has moved exactly as far as game time went.
    for (const Case& c : {Case{0.02f, 1}, Case{0.04f, 2}, Case{0.02f, 1}, Case{0.06f, 3}})
    {
        SCOPED_TRACE(c.Steps);
        // With steps of 0.02 s, a frame of 0.04 s runs two steps and moves the stepped body 0.4
        // units; 0.4 / 0.04 gives 10 again. Dividing by the length of one step would give 20.
        FrameWithSteps(c.Seconds, c.Steps);
        EXPECT_NEAR(stepped.WorldLinearSpeed(), 10.0f, 1e-3f);
        // The object has no parent, so its local and world speeds agree.
        EXPECT_NEAR(stepped.LocalLinearSpeed(), 10.0f, 1e-3f);
        EXPECT_NEAR(driven.WorldLinearSpeed(), 4.0f, 1e-3f);
    }
    // Frames without a step still measure the body that moves every frame.
    for (float seconds : {0.005f, 0.009f})
    {
        // Both frames together last 0.014 s, less than one step of 0.02 s, so no step falls due in
        // either. The tolerance is wider because a short time magnifies rounding in the position.
        FrameWithSteps(seconds, 0);
        EXPECT_NEAR(driven.WorldLinearSpeed(), 4.0f, 1e-2f);
        EXPECT_NEAR(driven.DirectionGlobal().z, -1.0f, 1e-5f);
    }
}

TEST_F(SpeedometerSystemTest, TurningReadsDegreesPerSecondAndKeepsOriginSpeedAndAxisOnceStopped)
{
    Speedometer& meter = Meter("Turner");
    // The meter registered with no rotation, so 90 degrees within a frame of 0.5 s must read as
    // 180 degrees per second.
    meter.GetTransform().SetRotation(AngleAxis(90.0f, Vectors::Up));
    Frame(0.5f);
    EXPECT_NEAR(meter.WorldAngularSpeed(), 180.0f, 0.05f);
    EXPECT_NEAR(meter.LocalAngularSpeed(), 180.0f, 0.05f);
    EXPECT_NEAR(meter.OriginAngularSpeed(), 180.0f, 0.05f);
    EXPECT_NEAR(meter.AxisAngularSpeed().y, 1.0f, 1e-4f);

    // Nothing turns in this frame. The world and local speeds fall to 0, while the origin speed
    // and the axis keep their last values.
    Frame(0.5f);
    EXPECT_EQ(meter.WorldAngularSpeed(), 0.0f);
    EXPECT_EQ(meter.LocalAngularSpeed(), 0.0f);
    EXPECT_NEAR(meter.OriginAngularSpeed(), 180.0f, 0.05f);
    EXPECT_NEAR(meter.AxisAngularSpeed().y, 1.0f, 1e-4f);
}

TEST_F(SpeedometerSystemTest, NewMeterReadsZeroUntilMeasuredThenMeasuresFromItsStateAtRegistration)
{
    // Time before the meter exists must not count. The later move of 1 unit in 0.1 s reads as 10;
    // over both frames it would read as 5.
    Frame(0.1f);
    Speedometer& meter = Meter("Late");
    // Moved after registration, so the distance is taken from the position held at registration,
    // the origin.
    meter.GetTransform().SetPosition({1.0f, 0.0f, 0.0f});
    EXPECT_EQ(meter.WorldLinearSpeed(), 0.0f);
    Speedometer::SpeedometerData data;
    // No sample has been taken yet, which the return value reports; the speed alone could not tell
    // this from standing still.
    EXPECT_FALSE(System->TryGetData(meter, data));
    Frame(0.1f);
    EXPECT_NEAR(meter.WorldLinearSpeed(), 10.0f, 1e-3f);
    EXPECT_NEAR(meter.DirectionGlobal().x, 1.0f, 1e-5f);
    EXPECT_TRUE(System->TryGetData(meter, data));
    // Standing still: no speed, and the directions are zero once measured again.
    Frame(0.1f);
    EXPECT_EQ(meter.WorldLinearSpeed(), 0.0f);
    EXPECT_EQ(meter.DirectionGlobal(), Vector3(0.0f));
    EXPECT_EQ(meter.DirectionLocal(), Vector3(0.0f));
}

TEST_F(SpeedometerSystemTest, RemovalSwapsTheLastMeterIntoTheHoleAndItKeepsItsValues)
{
    FrameMover* m = nullptr;
    // Each call points m at the newest mover, so its velocity has to be set before the next call.
    Speedometer& a = Meter("A", &m);
    m->Velocity = {1, 0, 0};
    Speedometer& b = Meter("B", &m);
    m->Velocity = {2, 0, 0};
    Speedometer& c = Meter("C", &m);
    m->Velocity = {3, 0, 0};
    Frame(0.1f);
    a.SetEnabled(false);
    EXPECT_EQ(System->Count(), 2);
    // C was last, in slot 2, and now fills the slot that A left. Its index has to follow, or it
    // would read values that belong to another meter.
    EXPECT_EQ(c.ElementIndex(), 0);
    EXPECT_NEAR(c.WorldLinearSpeed(), 3.0f, 1e-3f);
    EXPECT_NEAR(b.WorldLinearSpeed(), 2.0f, 1e-3f);
    EXPECT_EQ(a.WorldLinearSpeed(), 0.0f) << "a disabled meter reads 0";
    // The earlier position must have moved along with C. Measured against the one A left in that
    // slot, C would seem to jump across the gap between them.
    Frame(0.1f);
    EXPECT_NEAR(c.WorldLinearSpeed(), 3.0f, 1e-3f);
}

TEST_F(SpeedometerSystemTest, MeterDisabledBeforeItsFirstMeasurementLeavesTheStores)
{
    Speedometer& meter = Meter("Brief");
    // No frame has run yet, so the meter leaves while it is registered but still unmeasured.
    meter.SetEnabled(false);
    EXPECT_EQ(System->Count(), 0);
    meter.SetEnabled(true);
    EXPECT_EQ(System->Count(), 1) << "registered once, not twice";
    Object::Destroy(&meter.GetGameObject());
    // The count is read after a frame, by which time the destruction has been carried out.
    Frame(0.1f);
    EXPECT_EQ(System->Count(), 0);
    // One more frame checks that the system also runs with no meters at all.
    Frame(0.1f);
}

TEST_F(SpeedometerSystemTest, MeterEnabledBeforeTheSystemIsReadyStaysUnmeasured)
{
    Runtime.Behaviours().BeginBatch();
    GameObject& go = PersistentScene().CreateGameObject("Later");
    // Constructed but inactive, so the system is not ready when the meter below is enabled.
    go.SetActive(false);
    auto* later = go.AddComponent<SpeedometerSystem>();
    later->Construct(*Manager);
    Runtime.Behaviours().EndBatch({&go});
    GameObject& meterObject = PersistentScene().CreateGameObject("Early");
    Speedometer* meter = meterObject.AddComponent<Speedometer>();
    meter->Construct(*later, nullptr);
    // Announced only after Construct, so the meter has its system when it is enabled.
    Runtime.Behaviours().OnComponentAdded(*meter);

    go.SetActive(true);
    EXPECT_TRUE(later->IsSystemReady());
    // Becoming ready does not pick up meters that were enabled earlier. Such a meter has to be
    // disabled and enabled again to register.
    EXPECT_EQ(later->Count(), 0);
    meter->SetEnabled(false);
    meter->SetEnabled(true);
    EXPECT_EQ(later->Count(), 1);
}

TEST_F(SpeedometerSystemTest, AfterDisposeEveryMeterReadsZero)
{
    FrameMover* m = nullptr;
    Speedometer& meter = Meter("Moving", &m);
    m->Velocity = {5, 0, 0};
    Frame(0.1f);
    ASSERT_GT(meter.WorldLinearSpeed(), 0.0f);
    System->Dispose();
    EXPECT_EQ(meter.WorldLinearSpeed(), 0.0f);
    // Toggling a meter whose system is disposed must neither fail nor bring the system back, and
    // the manager's count stays 0.
    meter.SetEnabled(false);
    meter.SetEnabled(true);
    Frame(0.1f);
    EXPECT_EQ(Manager->RegisteredCount(), 0);
}

TEST_F(SpeedometerSystemTest, FramePassReadersSeeCompleteSamplesWhileMetersComeAndGoOnWorkers)
{
    // The request is capped at what the machine allows, so the test also runs where fewer than
    // four workers are available.
    Runtime.Jobs().SetJobWorkerCount(std::min(4, JobSystem::JobWorkerMaximumCount()));
    std::vector<Speedometer*> meters;
    for (int i = 0; i < 200; ++i)
    {
        FrameMover* m = nullptr;
        meters.push_back(&Meter("M", &m));
        m->Velocity = {0, 6, 0};
    }
    // Gives every meter a first sample. Without it the meters would read 0 and the probe's check
    // for 6 would fail.
    Frame(0.02f);
    int checked = 0;
    FrameProbe* probe = PersistentScene().CreateGameObject("Probe").AddComponent<FrameProbe>();
    probe->OnFrame = [&]
    {
        // Read while this frame's job may still run: always a whole earlier sample.
        for (Speedometer* meter : meters)
            if (meter->IsEnabled())
            {
                EXPECT_NEAR(meter->WorldLinearSpeed(), 6.0f, 1e-2f);
                ++checked;
            }
    };
    Runtime.Behaviours().OnComponentAdded(*probe);
    const float frames[] = {0.005f, 0.02f, 0.04f, 0.01f, 0.03f};
    for (int i = 0; i < 20; ++i)
    {
        // Odd passes disable meters 7, 21, 35 and so on up to 133, so the last meters are moved
        // into freed slots while the probe keeps reading the rest.
        meters[static_cast<size_t>(i * 7 % 200)]->SetEnabled(i % 2 == 0);
        // The frame length changes from pass to pass, so a distance paired with the time of
        // another frame would not give 6.
        Frame(frames[i % 5]);
    }
    // Guards against a probe that never ran, in which case the checks above would pass without
    // testing anything.
    EXPECT_GT(checked, 0);
}

TEST_F(SpeedometerSystemTest, LocalMeterMeasuresItsOwnObjectOverTheTimeSinceItsLastChange)
{
    GameObject& go = PersistentScene().CreateGameObject("Local");
    auto* mover = go.AddComponent<FrameMover>();
    mover->Velocity = {0, 0, 2};
    auto* meter = go.AddComponent<SpeedometerLocal>();
    Runtime.Behaviours().OnComponentAdded(*meter);
    for (float seconds : {0.01f, 0.04f, 0.02f})
    {
        Frame(seconds);
        EXPECT_NEAR(meter->WorldLinearSpeed, 2.0f, 1e-3f);
        EXPECT_NEAR(meter->DirectionGlobal.z, 1.0f, 1e-5f);
    }
    // The four frames add up to 0.17 s, so 30 degrees give about 176.5 per second. Dividing by the
    // last frame's 0.1 s alone would give 300.
    go.GetTransform().SetRotation(AngleAxis(30.0f, Vectors::Up));
    mover->SetEnabled(false);
    Frame(0.1f);
    // 30 degrees over the 0.17 s since the rotation was last taken (at creation).
    EXPECT_NEAR(meter->WorldAngularSpeed, 30.0f / 0.17f, 0.05f);
    // The position last changed in the frame before, and with the mover off it did not change in
    // this one.
    EXPECT_EQ(meter->WorldLinearSpeed, 0.0f);
}

TEST_F(SpeedometerSystemTest, LocalMeterShowsItsSpeedsInTheTextsThatAreSet)
{
    // Only the world linear and the local angular readouts are wired; the other two are left empty.
    nlohmann::json document = {
        {"objects",
         {{{"id", 1},
           {"name", "Local"},
           {"components",
            {{{"type", "SpeedometerLocal"},
              {"_worldLinearSpeedDebug", {{"ref", 2}, {"component", "Text"}}},
              {"_localAngularSpeedDebug", {{"ref", 3}, {"component", "Text"}}}}}}},
          {{"id", 2}, {"name", "WorldReadout"}, {"components", {{{"type", "RectTransform"}}, {{"type", "Text"}}}}},
          {{"id", 3}, {"name", "PanelReadout"}, {"components", {{{"type", "RectTransform"}}, {{"type", "Text"}}}}}}}};
    // Held open until the mover is added, so that the loaded components and the mover start
    // together.
    Runtime.Behaviours().BeginBatch();
    auto roots =
        Engine::SceneSerializer::Instantiate(document, "test.json", PersistentScene(), nullptr, Runtime.Assets());
    auto* mover = roots[0]->AddComponent<FrameMover>();
    mover->Velocity = {0, 0, 2};
    Runtime.Behaviours().EndBatch(roots);
    // The index counts root objects in document order, so 1 is the object with id 2 and 2 is the
    // one with id 3.
    auto text = [&](size_t root) { return roots[root]->GetComponent<Text>()->GetText(); };

    Frame(0.25f);
    EXPECT_EQ(text(1), "2");
    EXPECT_EQ(text(2), "0");
    // The rotation was last taken at creation, two frames of 0.25 s ago, so 45 degrees / 0.5 s
    // shows as 90 and not as 180.
    roots[0]->GetTransform().SetLocalRotation(AngleAxis(45.0f, Vectors::Up));
    mover->SetEnabled(false);
    Frame(0.25f);
    EXPECT_EQ(text(1), "0");
    // Compared as a number, because rounding may add digits to the text.
    EXPECT_NEAR(std::stof(text(2)), 90.0f, 1e-3f);
}

TEST_F(SpeedometerSystemTest, StartCapacityAboveTheLimitIsLoggedAndTheLimitIsUsed)
{
    nlohmann::json document = {
        {"objects",
         {{{"name", "Big"},
           {"components", {{{"type", "SpeedometerSystem"}, {"_startSpeedometersCapacity", 2000000000}}}}}}}};
    Engine::LogCapture log;
    Runtime.Behaviours().BeginBatch();
    auto roots =
        Engine::SceneSerializer::Instantiate(document, "test.json", PersistentScene(), nullptr, Runtime.Assets());
    Runtime.Behaviours().EndBatch(roots);
    auto* big = roots.front()->GetComponent<SpeedometerSystem>();
    EXPECT_TRUE(big->IsSystemReady());
    // The field itself is lowered to the limit, and the system still becomes ready in spite of the
    // bad setting.
    EXPECT_EQ(big->_startSpeedometersCapacity, SpeedometerSystem::MaxStartCapacity);
    EXPECT_TRUE(log.Contains(
        "[SpeedometerSystem] _startSpeedometersCapacity 2000000000 is above the limit of 65536; 65536 is used"));
}
