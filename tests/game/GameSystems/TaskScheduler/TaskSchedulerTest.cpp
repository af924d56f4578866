/*
 * Checks a queue that runs one pushed action per physics step, in push order. The scheduler comes
 * from a container set up by its installer, and the tests step it by ticking that container, not
 * by running frames. Actions record numbers in Ran, which shows their order.
 */
#include "support/RuntimeFixture.h"

#include "GameSystems/TaskScheduler/TaskScheduler.h"
#include "GameSystems/TaskScheduler/TaskSchedulerInstaller.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/di/DiContainer.h"

#include <vector>

using namespace Engine;

namespace
{
class TaskSchedulerTest : public TestSupport::RuntimeFixture
{
protected:
    // Binds, then creates the eager bindings, and returns the same container so that the member
    // initializer below can resolve from it.
    static DiContainer& Installed(DiContainer& container, Scene& scene)
    {
        scene.CreateGameObject("Installers").AddComponent<TaskSchedulerInstaller>()->InstallBindings(container);
        container.ResolveEagerBindings();
        return container;
    }

    // Has to stay above Scheduler: members are initialized in declaration order, and Scheduler is
    // resolved from this container.
    DiContainer Container{Runtime};
    // Ticked by the container that made it: the physics-step tick of its context.
    ::TaskScheduler& Scheduler = Installed(Container, PersistentScene()).Resolve<::TaskScheduler>();
    std::vector<int> Ran;
};
} // namespace

TEST_F(TaskSchedulerTest, OneActionPerPhysicsStepInPushOrder)
{
    for (int i = 1; i <= 5; ++i)
        Scheduler.PushAction([this, i] { Ran.push_back(i); });
    // Six steps for five actions; the last one ticks an empty queue and must change nothing.
    for (int step = 1; step <= 6; ++step)
    {
        Container.FixedTick();
        EXPECT_EQ(static_cast<int>(Ran.size()), std::min(step, 5));
    }
    EXPECT_EQ(Ran, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(Scheduler.PendingCount(), 0);
}

// Action 1 pushes 3 while 2 is already waiting, so 3 goes behind 2 and does not run in the same
// step.
TEST_F(TaskSchedulerTest, AnActionPushedByAnActionWaitsBehindTheQueue)
{
    Scheduler.PushAction(
        [this]
        {
            Ran.push_back(1);
            Scheduler.PushAction([this] { Ran.push_back(3); });
        });
    Scheduler.PushAction([this] { Ran.push_back(2); });
    Container.FixedTick();
    EXPECT_EQ(Ran, (std::vector<int>{1}));
    Container.FixedTick();
    Container.FixedTick();
    EXPECT_EQ(Ran, (std::vector<int>{1, 2, 3}));
}

TEST_F(TaskSchedulerTest, EmptyActionsAreRefused)
{
    LogCapture log;
    Scheduler.PushAction({});
    EXPECT_TRUE(log.Contains("[TaskScheduler] An empty action was pushed and dropped"));
    EXPECT_EQ(Scheduler.PendingCount(), 0);
    // The refused action left nothing behind, so this tick meets an empty queue.
    Container.FixedTick();
}
