/*
 * Runs a job manager through whole runtime frames and checks when it asks its registered systems
 * for jobs, starts those jobs and waits for them. A fake system returns the handle of a slow job
 * and logs its name, while a probe behaviour on the manager's own object looks at the job state
 * from inside each physics step. Tests register systems, set the probe's callback, run frames of a
 * chosen length, then compare what the probe saw with the manager's state after the frame. Frame
 * length decides how many physics steps run before the frame pass that asks for new jobs.
 */
#include "support/RuntimeFixture.h"

#include "GeneralTools/UltimateJobManager/UltimateJobManager.h"

#include "engine/core/GameObject.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

using namespace Engine;
using Velmora::JobManager::IJobManageable;
using Velmora::JobManager::UltimateJobManager;

namespace
{
// A system that schedules one slow job per frame (or nothing) and records when it was asked.
class SlowSystem final : public IJobManageable
{
public:
    SlowSystem(JobSystem& jobs, std::vector<char>& log, char name, bool schedules = true)
        : _jobs(jobs), _log(log), _name(name), _schedules(schedules)
    {
    }

    JobHandle ScheduleJob() override
    {
        _log.push_back(_name);
        ++Asked;
        if (!_schedules)
            return {};
        // A fresh flag per job: a late finisher of an earlier frame cannot pass for this one.
        DoneFlag = std::make_shared<std::atomic<bool>>(false);
        // The job captures its own copy of the shared pointer and not the system, so it can still
        // finish after a later call has replaced DoneFlag or after the system is gone.
        auto done = DoneFlag;
        return _jobs.Schedule(
            [done]
            {
                // Long enough that a missing wait shows; correctness never depends on it.
                std::this_thread::sleep_for(std::chrono::milliseconds(25));
                done->store(true);
            });
    }

    // Looks at the newest job only, because each scheduling call swaps the flag.
    bool Done() const { return DoneFlag->load(); }

    int Asked = 0;
    // Starts as a real flag holding false, so a step that runs before the first request can call
    // Done().
    std::shared_ptr<std::atomic<bool>> DoneFlag = std::make_shared<std::atomic<bool>>(false);

private:
    JobSystem& _jobs;
    std::vector<char>& _log;
    char _name;
    bool _schedules;
};

// Default-order physics-step code: records what it sees each step.
class StepProbe final : public Behaviour
{
public:
    void FixedUpdate() override
    {
        // Empty until a test sets it, so frames may run without a probe callback.
        if (OnStep)
            OnStep();
    }
    std::function<void()> OnStep;
};

class UltimateJobManagerTest : public TestSupport::RuntimeFixture
{
protected:
    UltimateJobManagerTest()
    {
        Runtime.Behaviours().BeginBatch();
        GameObject& go = PersistentScene().CreateGameObject("Jobs");
        Manager = go.AddComponent<UltimateJobManager>();
        Probe = go.AddComponent<StepProbe>();
        Runtime.Behaviours().EndBatch({&go});
    }

    // Runs one frame of `seconds` and checks how many physics steps it held.
    void FrameWithSteps(float seconds, int expectedSteps)
    {
        Frame(seconds);
        ASSERT_EQ(Runtime.Loop().LastFixedStepCount(), expectedSteps);
    }

    UltimateJobManager* Manager = nullptr;
    StepProbe* Probe = nullptr;
    // One log shared by the systems of a test, which makes the order between different systems
    // visible.
    std::vector<char> Asked;
};
} // namespace

TEST_F(UltimateJobManagerTest, JobsOfAFrameAreCompleteBeforeOtherCodeOfTheNextStepsAndWaitedOnce)
{
    SlowSystem system(Runtime.Jobs(), Asked, 'A');
    Manager->Register(system);
    std::vector<bool> doneAtSteps;
    std::vector<bool> scheduledAtSteps;
    Probe->OnStep = [&]
    {
        doneAtSteps.push_back(system.Done());
        scheduledAtSteps.push_back(Manager->IsScheduled());
    };

    FrameWithSteps(0.02f, 1); // this step runs before the first frame pass: nothing to wait for yet
    EXPECT_TRUE(Manager->IsScheduled());
    // The first step saw an unfinished state by design, so its readings are dropped before the
    // real check.
    doneAtSteps.clear();
    scheduledAtSteps.clear();
    FrameWithSteps(0.04f, 2);
    EXPECT_EQ(doneAtSteps, (std::vector<bool>{true, true}));
    // The first step waited and went idle; the second found nothing to wait for.
    EXPECT_EQ(scheduledAtSteps, (std::vector<bool>{false, false}));
    EXPECT_TRUE(Manager->IsScheduled()) << "the frame pass after the steps scheduled again";

    doneAtSteps.clear();
    FrameWithSteps(0.02f, 1);
    EXPECT_EQ(doneAtSteps, (std::vector<bool>{true}));
    // Three frames give three requests, although the second frame held two steps: asking goes by
    // frame, not by step.
    EXPECT_EQ(system.Asked, 3);
}

TEST_F(UltimateJobManagerTest, FramesWithoutPhysicsStepsAskAgainWithoutWaiting)
{
    SlowSystem system(Runtime.Jobs(), Asked, 'A');
    Manager->Register(system);
    FrameWithSteps(0.005f, 0);
    FrameWithSteps(0.005f, 0);
    EXPECT_EQ(system.Asked, 2);
    // The second request replaced the first handle; handles do not pile up over frames without
    // steps.
    EXPECT_EQ(Manager->Handles().Length(), 1);
    EXPECT_TRUE(Manager->IsScheduled());
    std::vector<bool> seen;
    Probe->OnStep = [&] { seen.push_back(system.Done()); };
    // Unused time carries over: 0.005 + 0.005 + 0.01 adds up to the 0.02 that one step takes.
    FrameWithSteps(0.01f, 1);
    EXPECT_EQ(seen, (std::vector<bool>{true}));
}

TEST_F(UltimateJobManagerTest, OneFlushHandsTheDeferredJobsToTheWorkers)
{
    SlowSystem system(Runtime.Jobs(), Asked, 'A');
    JobHandle scheduled = system.ScheduleJob();
    // Longer than the job's 25 ms, so a job that had started at once would be complete by now.
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    EXPECT_FALSE(scheduled.IsCompleted()) << "ScheduleJob alone never starts the work";

    Manager->Register(system);
    FrameWithSteps(0.005f, 0);
    // The manager's flush started both the job above and this frame's job; nobody waits for them here.
    for (int i = 0; i < 200 && !(scheduled.IsCompleted() && Manager->Handles()[0].IsCompleted()); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The polling gives up after 200 sleeps of 5 ms, about one second, so a job that never starts
    // fails here and does not hang the test.
    EXPECT_TRUE(scheduled.IsCompleted());
    EXPECT_TRUE(Manager->Handles()[0].IsCompleted());
}

TEST_F(UltimateJobManagerTest, SystemsAreAskedInRegistrationOrderDuplicatesIncluded)
{
    SlowSystem a(Runtime.Jobs(), Asked, 'A');
    SlowSystem idle(Runtime.Jobs(), Asked, 'B', false);
    SlowSystem c(Runtime.Jobs(), Asked, 'C');
    Manager->Register(a);
    Manager->Register(idle);
    Manager->Register(c);
    Manager->Register(a);
    FrameWithSteps(0.005f, 0);
    EXPECT_EQ(Asked, (std::vector<char>{'A', 'B', 'C', 'A'}));
    EXPECT_EQ(Manager->Handles().Length(), 4) << "empty handles keep their place";

    Asked.clear();
    // Removes only the first entry of a system registered twice: A B C A becomes B C A. Removing a
    // system that was never registered changes nothing.
    Manager->Unregister(a);
    SlowSystem stranger(Runtime.Jobs(), Asked, 'X');
    Manager->Unregister(stranger);
    FrameWithSteps(0.005f, 0);
    EXPECT_EQ(Asked, (std::vector<char>{'B', 'C', 'A'}));
    EXPECT_EQ(Manager->RegisteredCount(), 3);
}

TEST_F(UltimateJobManagerTest, JobOfAnUnregisteredSystemIsStillWaitedForInTheNextStep)
{
    SlowSystem system(Runtime.Jobs(), Asked, 'A');
    Manager->Register(system);
    FrameWithSteps(0.005f, 0);
    // The job is already scheduled at this point, and its handle stays with the manager although
    // the system leaves the list.
    Manager->Unregister(system);
    std::vector<bool> seen;
    Probe->OnStep = [&] { seen.push_back(system.Done()); };
    FrameWithSteps(0.02f, 1);
    EXPECT_EQ(seen, (std::vector<bool>{true}));
    EXPECT_EQ(system.Asked, 1);
    // The frame pass after the step found nobody to ask, so the handle list was rebuilt empty.
    EXPECT_EQ(Manager->Handles().Length(), 0);
}

TEST_F(UltimateJobManagerTest, DisposeDropsTheHandlesWithoutWaiting)
{
    SlowSystem system(Runtime.Jobs(), Asked, 'A');
    Manager->Register(system);
    FrameWithSteps(0.005f, 0);
    Manager->Dispose();
    EXPECT_FALSE(Manager->IsScheduled());
    EXPECT_FALSE(Manager->Handles().IsCreated());
    // The step and the frame pass both run after the disposal and must cope with handles that no
    // longer exist.
    FrameWithSteps(0.02f, 1);
    EXPECT_EQ(system.Asked, 1) << "a disposed manager asks nobody";
}
