/*
 * Loads a small scene from JSON and checks that its installers bind the job tools and that the
 * components using them work. The scene context runs six installers, which name scene instances or
 * a template; the test then resolves the tools from the scene container and steps frames to read
 * the follower, the speed meter and the task queue. The context system has to be added before the
 * scene is loaded, since it supplies the scene container.
 */
#include "support/RuntimeFixture.h"

#include "GameSystems/TaskScheduler/TaskScheduler.h"
#include "GeneralTools/FollowService/FollowScript.h"
#include "GeneralTools/FollowService/FollowService.h"
#include "GeneralTools/OverlapSphereFactory/OverlapSphereFactory.h"
#include "GeneralTools/RaycastFactory/RaycastFactory.h"
#include "GeneralTools/SpeedometerSystem/Speedometer.h"
#include "GeneralTools/SpeedometerSystem/SpeedometerSystem.h"
#include "GeneralTools/UltimateJobManager/UltimateJobManager.h"

#include "engine/core/GameObject.h"
#include "engine/di/ContextSystem.h"

#include <nlohmann/json.hpp>

using namespace Engine;

namespace
{
class JobToolsSceneTest : public TestSupport::RuntimeFixture
{
protected:
    ContextSystem& Contexts =
        Runtime.AddSubsystem(std::make_unique<ContextSystem>(Runtime, "templates/ProjectContext"));
};

// A scene composed the way the game's scenes are: a scene context whose installers bind the job tools,
// the scene instances they name, a follower and a speed meter.
const char* SceneDocument = R"({"objects": [
  {"id": 1, "name": "SceneContext",
   "components": [{"type": "SceneContext", "installers": [
     {"ref": 2, "component": "UltimateJobManagerInstaller"},
     {"ref": 2, "component": "SpeedometerSystemInstaller"},
     {"ref": 2, "component": "FollowInstaller"},
     {"ref": 2, "component": "TaskSchedulerInstaller"},
     {"ref": 2, "component": "RaycastFactoryInstaller"},
     {"ref": 2, "component": "OverlapSphereFactoryInstaller"}]}],
   "children": [
     {"id": 2, "name": "Installers", "components": [
       {"type": "UltimateJobManagerInstaller", "_instance": {"ref": 3}},
       {"type": "SpeedometerSystemInstaller", "_speedometerSystem": "templates/SpeedometerSystem"},
       {"type": "FollowInstaller", "instance": {"ref": 4}},
       {"type": "TaskSchedulerInstaller"},
       {"type": "RaycastFactoryInstaller", "_raycastFactory": {"ref": 8}},
       {"type": "OverlapSphereFactoryInstaller", "_overlapSphereFactory": {"ref": 8}}]}]},
  {"id": 3, "name": "UltimateJobManager", "components": [{"type": "UltimateJobManager"}]},
  {"id": 4, "name": "FollowService", "components": [{"type": "FollowService"}]},
  {"id": 5, "name": "Target", "transform": {"position": [4, 0, 0]}},
  {"id": 6, "name": "Follower", "components": [
    {"type": "FollowScript", "FollowTarget": {"ref": 5, "component": "Transform"}, "UpdateType": "Update",
     "IsFollowPosition": true}]},
  {"id": 7, "name": "Meter", "components": [{"type": "Speedometer"}]},
  {"id": 8, "name": "PhysicsQueries", "components": [
    {"type": "RaycastFactory", "initialCapacity": 64}, {"type": "OverlapSphereFactory", "hitsPerOverlap": 5}]}
]})";
} // namespace

TEST_F(JobToolsSceneTest, InstallersBindTheJobToolsAndTheirUsersWorkInTheScene)
{
    ASSERT_TRUE(Runtime.Scenes().LoadSceneDocument("JobToolsScene", nlohmann::json::parse(SceneDocument)));
    DiContainer& container = Contexts.SceneContainer();
    auto& manager = container.Resolve<Velmora::JobManager::UltimateJobManager>();
    auto& speedometers = container.Resolve<SpeedometerSystem>();
    // The speedometer system comes from a template, unlike the tools referenced as scene objects,
    // and its instance is placed under the installers' object.
    EXPECT_EQ(speedometers.GetTransform().GetParent()->GetGameObject().GetName(), "Installers");
    EXPECT_TRUE(speedometers.IsSystemReady());
    EXPECT_EQ(manager.RegisteredCount(), 3) << "speed meters and both query factories";
    EXPECT_NE(container.TryResolve<RaycastFactory>(), nullptr);
    EXPECT_NE(container.TryResolve<OverlapSphereFactory>(), nullptr);
    EXPECT_EQ(speedometers.Count(), 1) << "the scene's meter registered when it was enabled";
    // The leading :: names the global class, so a type of the same name in Engine, opened by the
    // using directive, cannot make this ambiguous.
    auto& tasks = container.Resolve<::TaskScheduler>();
    EXPECT_NE(container.TryResolve<FollowService>(), nullptr);

    Scene& scene = *Runtime.Scenes().ActiveScene();
    Speedometer* meter = scene.FindObjectsOfType<Speedometer>().front();
    FollowScript* follower = scene.FindObjectsOfType<FollowScript>().front();
    int ran = 0;
    // Both actions are queued before any frame runs, and they capture ran by reference, so it has
    // to outlive the queue's use of them.
    tasks.PushAction([&ran] { ++ran; });
    tasks.PushAction([&ran] { ++ran; });

    // Inline jobs: each measurement is complete at the job manager's flush, so reads after a frame are exact.
    Runtime.Jobs().SetJobWorkerCount(0);
    // Does two jobs: the follower, which starts at the default position, is brought to its target
    // at x = 4, and the meter gets a first position to measure from.
    Frame(0.02f);
    EXPECT_EQ(follower->GetTransform().GetPosition().x, 4.0f);
    meter->GetTransform().SetPosition({0, 0, 1});
    Frame(0.02f);
    // The meter moved 1 unit along z in a 0.02 s frame, and 1 / 0.02 = 50. The next frame has no
    // movement, so the speed drops straight to zero with no smoothing.
    EXPECT_NEAR(meter->WorldLinearSpeed(), 50.0f, 1e-2f);
    Frame(0.02f);
    EXPECT_EQ(meter->WorldLinearSpeed(), 0.0f);
    // Three frames have run by now, enough for both queued actions, and neither has run twice.
    EXPECT_EQ(ran, 2) << "one action per physics step through the scene container";
}
