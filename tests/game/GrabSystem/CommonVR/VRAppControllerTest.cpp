/*
 * Checks which component advances the physics and at what frame rate, by counting simulation steps
 * over a known number of frames. With a separate runner in the scene the controller must leave the
 * stepping to it, otherwise time would run at double speed; alone, with automatic simulation off,
 * it has to step itself. The controller is read only after its spawn batch has closed, since its
 * settings are applied by then.
 */
#include "support/RuntimeFixture.h"

#include "GrabSystem/CommonVR/VRAppController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/serialization/SceneSerializer.h"
#include "engine/window/FramePacer.h"

#include <nlohmann/json.hpp>

#include <cmath>

using namespace Engine;

namespace
{
class VRAppControllerTest : public TestSupport::RuntimeFixture
{
protected:
    PhysicsSystem& Physics = Runtime.AddSubsystem(std::make_unique<PhysicsSystem>(Runtime));

    ~VRAppControllerTest() override { PersistentScene().DestroyAll(); }

    // Looks the controller up by type and not by index, so the JSON may list other objects before
    // it. The result is null if there is no controller, which is why the tests assert it first.
    Velmora::VR::VRAppController* Spawn(const char* text)
    {
        Runtime.Behaviours().BeginBatch();
        auto roots = SceneSerializer::Instantiate(nlohmann::json::parse(text), "app.json", PersistentScene(), nullptr,
                                                  Runtime.Assets());
        Runtime.Behaviours().EndBatch(roots);
        return PersistentScene().FindObjectOfType<Velmora::VR::VRAppController>();
    }
};
} // namespace

TEST_F(VRAppControllerTest, BesideThePhysicsRunnerEachFixedStepSimulatesOnceAtTheAskedRate)
{
    auto* controller = Spawn(R"({"objects": [
        {"name": "Runner", "components": [{"type": "PhysicsRunner"}]},
        {"name": "App", "components": [{"type": "VRAppController", "_autoPhysicsUpdate": false}]}]})");
    ASSERT_NE(controller, nullptr);
    EXPECT_FALSE(controller->StepsPhysics()) << "the runner owns the stepping";
    // In script mode the simulation advances only when some code asks for it, so exactly one
    // component has to do the asking.
    EXPECT_EQ(Physics.GetSimulationMode(), SimulationMode::Script);
    // The fixed step matches the frame rate of 60 below it, which is what lets the step count be
    // compared with the frame count.
    EXPECT_FLOAT_EQ(Runtime.GetTime().FixedDeltaTime(), 1.0f / 60.0f);
    EXPECT_EQ(Runtime.GetTime().TargetFrameRate(), 60);
    EXPECT_EQ(FramePacer::Ensure(Runtime).VSyncCount(), 0);
    // Steps taken earlier are left out by counting from here.
    const uint64_t before = Physics.StepCount();
    Frames(60, 1.0f / 60.0f);
    // One second at 60 steps a second: about 60 steps, never the doubled count of two steppers.
    EXPECT_LE(std::llabs(static_cast<long long>(Physics.StepCount() - before) - 60), 1);
}

// Here the step follows the frame and not the fixed clock, so ten frames must give ten steps
// exactly, with no slack.
TEST_F(VRAppControllerTest, AloneItStepsByTheFrameWhenAutomaticSimulationIsOff)
{
    auto* controller = Spawn(R"({"objects": [
        {"name": "App", "components": [{"type": "VRAppController", "_autoPhysicsUpdate": false, "_overrideFPS": false}]}]})");
    ASSERT_NE(controller, nullptr);
    EXPECT_TRUE(controller->StepsPhysics());
    EXPECT_EQ(FramePacer::Ensure(Runtime).VSyncCount(), 1) << "vertical sync is left alone without the override";
    // The baseline is taken after the spawn, so only the ten frames below are counted.
    const uint64_t before = Physics.StepCount();
    Frames(10, 1.0f / 60.0f);
    EXPECT_EQ(Physics.StepCount() - before, 10u);
}
