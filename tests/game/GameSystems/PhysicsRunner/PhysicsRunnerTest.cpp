/*
 * Checks who steps the physics: while a PhysicsRunner exists and its flag is set, each fixed frame
 * simulates once, and with the flag cleared or the runner gone the bodies stand still. The fixture
 * adds a PhysicsSystem to the runtime, and Step() advances by one physics step, so results can be
 * compared with hand-computed motion. Further tests cover the installer's binding and the collider
 * pairs that SelfCollisionDeactivator switches.
 */
#include "support/RuntimeFixture.h"

#include "GameSystems/PhysicsRunner/PhysicsRunner.h"
#include "GameSystems/PhysicsRunner/PhysicsRunnerInstaller.h"
#include "Sockets/Utils/SelfCollisionDeactivator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/di/DiContainer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace
{

// Counts the contact callbacks its object receives.
class ContactCounter : public Behaviour
{
public:
    int Count = 0;
    void OnCollisionEnter(const Collision&) override { ++Count; }
    void OnCollisionStay(const Collision&) override { ++Count; }
};

class PhysicsRunnerTest : public TestSupport::RuntimeFixture
{
protected:
    // The runtime owns the subsystem through the unique_ptr; the fixture keeps a reference for
    // reading mode, step count and ignored pairs.
    PhysicsSystem& Physics = Runtime.AddSubsystem(std::make_unique<PhysicsSystem>(Runtime));

    Rigidbody& FallingBall(const Vector3& position)
    {
        GameObject& go = PersistentScene().CreateGameObject("Ball");
        go.GetTransform().SetPosition(position);
        go.AddComponent<SphereCollider>();
        return *go.AddComponent<Rigidbody>();
    }
    PhysicsRunner& Runner()
    {
        return *PersistentScene().CreateGameObject("PhysicsRunner").AddComponent<PhysicsRunner>();
    }
    // A frame of 0.02 s yields exactly one physics step, which the expected step counts and
    // distances rely on.
    void Step() { Frame(0.02f); }
};

} // namespace

TEST_F(PhysicsRunnerTest, TakesOverTheStepAndSimulatesOncePerPhysicsStep)
{
    Rigidbody& ball = FallingBall(Vector3(0.0f, 10.0f, 0.0f));
    PhysicsRunner& runner = Runner();
    EXPECT_EQ(Physics.GetSimulationMode(), SimulationMode::Script);
    EXPECT_TRUE(runner.NeedToUpdatePhysics());
    for (int i = 0; i < 3; ++i)
        Step();
    EXPECT_EQ(Physics.StepCount(), 3u);
    // Three steps of 0.02 s under gravity, as the engine itself would step.
    EXPECT_NEAR(ball.GetVelocity().y, -3.0f * 9.81f * 0.02f, 1e-4f);
    // Velocity is updated before position, so three steps fall by (1 + 2 + 3) * 9.81 * 0.02 * 0.02
    // = 0.0235, leaving the ball near 9.9765.
    EXPECT_NEAR(ball.GetTransform().GetPosition().y, 10.0f - 6.0f * 9.81f * 0.02f * 0.02f, 1e-4f);
}

TEST_F(PhysicsRunnerTest, ClearedFlagFreezesBodiesAndResumesWithoutCatchUp)
{
    GameObject& floor = PersistentScene().CreateGameObject("Floor");
    floor.GetTransform().SetPosition(Vector3(0.0f, -0.5f, 0.0f));
    // Centred at y = -0.5 with height 1, the floor has its top face at y = 0 and reaches 5 units
    // out, so it lies under both balls.
    floor.AddComponent<BoxCollider>()->SetSize(Vector3(10.0f, 1.0f, 10.0f));
    auto* floorContacts = floor.AddComponent<ContactCounter>();
    Rigidbody& resting = FallingBall(Vector3(3.0f, 0.5f, 0.0f));
    // This ball stays near y = 10 for the whole test, so the contacts counted on the floor come
    // from the resting ball.
    Rigidbody& ball = FallingBall(Vector3(0.0f, 10.0f, 0.0f));
    PhysicsRunner& runner = Runner();
    Step();
    Step();
    // Without contacts before the freeze, an unchanged count afterwards would prove nothing.
    ASSERT_GT(floorContacts->Count, 0);

    runner.SetNeedToUpdatePhysics(false);
    float frozenAt = ball.GetTransform().GetPosition().y;
    // After two steps the velocity is -0.3924. The resumed step makes it -0.5886 and moves the
    // ball by -0.0118, where a catch-up over the frozen frames would move it much further.
    Vector3 frozenVelocity = ball.GetVelocity();
    int contacts = floorContacts->Count;
    for (int i = 0; i < 20; ++i)
        Step();
    EXPECT_FLOAT_EQ(ball.GetTransform().GetPosition().y, frozenAt);
    EXPECT_EQ(floorContacts->Count, contacts);
    EXPECT_EQ(resting.GetTransform().GetPosition(), Vector3(3.0f, 0.5f, 0.0f));

    runner.SetNeedToUpdatePhysics(true);
    Step();
    // One step further, not twenty-one.
    float expected = frozenAt + (frozenVelocity.y - 9.81f * 0.02f) * 0.02f;
    EXPECT_NEAR(ball.GetTransform().GetPosition().y, expected, 1e-4f);
    EXPECT_GT(floorContacts->Count, contacts);
}

TEST_F(PhysicsRunnerTest, ScriptModeOutlivesTheRunner)
{
    PhysicsRunner& runner = Runner();
    Object::Destroy(&runner.GetGameObject());
    // A frame runs between Destroy and the creation of the ball, so that the runner is gone before
    // there is a body to move.
    Step();
    Rigidbody& ball = FallingBall(Vector3(0.0f, 10.0f, 0.0f));
    Step();
    EXPECT_EQ(Physics.GetSimulationMode(), SimulationMode::Script);
    // If the engine had gone back to stepping by itself, the ball would have fallen in the last
    // frame.
    EXPECT_FLOAT_EQ(ball.GetTransform().GetPosition().y, 10.0f);
}

TEST_F(PhysicsRunnerTest, InstallerBindsTheSceneRunnerEagerly)
{
    PhysicsRunner& runner = Runner();
    auto* installer = runner.GetGameObject().AddComponent<PhysicsRunnerInstaller>();
    installer->physicsRunner = &runner;
    DiContainer container(Runtime);
    installer->InstallBindings(container);
    EXPECT_EQ(&container.Resolve<PhysicsRunner>(), &runner);

    LogCapture log;
    // With its physicsRunner field left unset, the installer must log and bind nothing, which is
    // why TryResolve is used here instead of Resolve.
    auto* empty = PersistentScene().CreateGameObject("Empty").AddComponent<PhysicsRunnerInstaller>();
    DiContainer other(Runtime);
    empty->InstallBindings(other);
    EXPECT_TRUE(log.Contains("[PhysicsRunnerInstaller]"));
    EXPECT_EQ(other.TryResolve<PhysicsRunner>(), nullptr);
}

TEST_F(PhysicsRunnerTest, SelfCollisionDeactivatorSwitchesTheHierarchyPairs)
{
    GameObject& root = PersistentScene().CreateGameObject("Ragdoll");
    auto* torso = root.AddComponent<BoxCollider>();
    GameObject& arm = PersistentScene().CreateGameObject("Arm", &root.GetTransform());
    auto* armCollider = arm.AddComponent<SphereCollider>();
    GameObject& hidden = PersistentScene().CreateGameObject("Hidden", &root.GetTransform());
    // The child is inactive before the deactivator first runs, so its collider must be left out of
    // the ignored pairs.
    hidden.SetActive(false);
    auto* hiddenCollider = hidden.AddComponent<SphereCollider>();

    auto* deactivator = root.AddComponent<SelfCollisionDeactivator>();
    Step();
    EXPECT_TRUE(Physics.GetIgnoreCollision(*torso, *armCollider));
    EXPECT_TRUE(Physics.GetIgnoreCollision(*armCollider, *torso));
    EXPECT_FALSE(Physics.GetIgnoreCollision(*torso, *hiddenCollider));
    Object::Destroy(deactivator);
    Step();

    auto* restorer = root.AddComponent<SelfCollisionDeactivator>();
    // The field is set after AddComponent and before the next frame, so the component must read it
    // no earlier than that frame. False turns the pair's collisions back on.
    restorer->deactivate = false;
    Step();
    EXPECT_FALSE(Physics.GetIgnoreCollision(*torso, *armCollider));

    // One collider, or none, is nothing to do.
    GameObject& single = PersistentScene().CreateGameObject("Single");
    single.AddComponent<BoxCollider>();
    single.AddComponent<SelfCollisionDeactivator>();
    // These two objects have no pair to switch; the frame has to pass without trouble.
    PersistentScene().CreateGameObject("None").AddComponent<SelfCollisionDeactivator>();
    Step();
}
