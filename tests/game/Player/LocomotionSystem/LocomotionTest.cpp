#include "game/Player/BirdBodyFixture.h"

#include "Player/LocomotionSystem/LocomotionState.h"

#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

#include <string>
#include <vector>

using namespace Engine;
using BirdTestSupport::BirdBodyFixture;
using Velmora::VR::Locomotion::Locomotion;
using Velmora::VR::Locomotion::LocomotionState;

namespace
{
std::vector<std::string> gLog;

// A state whose entry test and update the test scripts; every call goes to gLog as "<name>.<call>".
class ScriptedState : public LocomotionState
{
public:
    bool Enter = false;
    bool ClearInUpdate = false;
    // Written to the body's velocity x in each update (0: nothing written).
    float VelocityX = 0.0f;
    int Initialized = 0;

    void Initialize(Locomotion& locomotion) override
    {
        LocomotionState::Initialize(locomotion);
        ++Initialized;
    }
    bool CanEnterState(const Vector2&) override
    {
        gLog.push_back(Name() + ".test");
        return Enter;
    }
    void OnUpdate(const Vector2&) override
    {
        gLog.push_back(Name() + ".update");
        if (VelocityX != 0.0f)
            _locomotion->Rigidbody()->SetVelocity({VelocityX, 0.0f, 0.0f});
        if (ClearInUpdate)
            IsCanEnterOrActive = false;
    }
    void OnExit() override { gLog.push_back(Name() + ".exit"); }

private:
    std::string Name() const { return GetComponentType().Name; }
};
class ScriptedStateA final : public ScriptedState
{
};
class ScriptedStateB final : public ScriptedState
{
};
} // namespace

BIRDTOWN_REGISTER_COMPONENT(ScriptedStateA)
BIRDTOWN_REGISTER_COMPONENT(ScriptedStateB)

namespace
{
class LocomotionTest : public BirdBodyFixture
{
protected:
    void SetUp() override { gLog.clear(); }

    Locomotion& TwoStateBird()
    {
        Locomotion& bird = SpawnBird({{{"type", "ScriptedStateA"}}, {{"type", "ScriptedStateB"}}});
        A = bird.GetComponent<ScriptedStateA>();
        B = bird.GetComponent<ScriptedStateB>();
        return bird;
    }
    // Runs exactly one physics step and returns what the states were told in it.
    std::vector<std::string> Step()
    {
        gLog.clear();
        Frame(Runtime.GetTime().FixedDeltaTime());
        return gLog;
    }

    ScriptedStateA* A = nullptr;
    ScriptedStateB* B = nullptr;
};
} // namespace

TEST_F(LocomotionTest, EveryStateIsTestedEachStepAndExitsComeOnceAfterAllUpdates)
{
    Locomotion& bird = TwoStateBird();
    bird.SetUseGravity(false);
    using Log = std::vector<std::string>;

    A->Enter = B->Enter = true;
    A->VelocityX = 1.0f;
    B->VelocityX = 2.0f;
    EXPECT_EQ(Step(),
              (Log{"ScriptedStateA.test", "ScriptedStateA.update", "ScriptedStateB.test", "ScriptedStateB.update"}));
    // Both ran; the later state's write stands.
    EXPECT_NEAR(bird.Rigidbody()->GetVelocity().x, 2.0f, 1e-4f);

    A->Enter = false;
    EXPECT_EQ(Step(),
              (Log{"ScriptedStateA.test", "ScriptedStateB.test", "ScriptedStateB.update", "ScriptedStateA.exit"}));
    // A state that is not running gets no exit for a failing test.
    EXPECT_EQ(Step(), (Log{"ScriptedStateA.test", "ScriptedStateB.test", "ScriptedStateB.update"}));

    // An update that clears its own flag ends the state in that step; the next step tests and updates it
    // again, and as it did not run before that step, no second exit comes.
    B->ClearInUpdate = true;
    EXPECT_EQ(Step(),
              (Log{"ScriptedStateA.test", "ScriptedStateB.test", "ScriptedStateB.update", "ScriptedStateB.exit"}));
    EXPECT_EQ(Step(), (Log{"ScriptedStateA.test", "ScriptedStateB.test", "ScriptedStateB.update"}));
}

TEST_F(LocomotionTest, TwoStatesOfOneTypeKeepTheBodyOff)
{
    Locomotion& bird = SpawnBird({{{"type", "ScriptedStateA"}}, {{"type", "ScriptedStateA"}}});
    EXPECT_FALSE(bird.IsActive());
    EXPECT_EQ(Input.Enables, 0);
    for (ScriptedStateA* state : bird.GetGameObject().GetComponentsInChildren<ScriptedStateA>())
        EXPECT_EQ(state->Initialized, 0);
    Step();
    EXPECT_TRUE(gLog.empty());
}

TEST_F(LocomotionTest, SwitchingOnGivesBackTheVelocityFromSwitchOff)
{
    // Up in the air with no gravity, the body keeps whatever velocity it has.
    Locomotion& bird = SpawnBird(nlohmann::json::array(), {{"UseGravity", false}}, {0.0f, 5.0f, 0.0f});
    ASSERT_TRUE(bird.IsActive());
    EXPECT_EQ(Input.Enables, 1);
    bird.Rigidbody()->SetVelocity({3.0f, 0.0f, 0.0f});
    Run(0.2f);
    bird.SetLocomotionActivity(false, false);
    EXPECT_TRUE(bird.Rigidbody()->IsKinematic());
    // Switching off with affectColliders false leaves the colliders on.
    EXPECT_TRUE(bird.BodyCollider()->IsEnabled());
    Run(0.5f); // frames of a kinematic, unmoving body
    EXPECT_NEAR(bird.LastFrameActiveVelocity().x, 3.0f, 1e-3f);
    bird.SetLocomotionActivity(true, true);
    Frame();
    EXPECT_NEAR(bird.Rigidbody()->GetVelocity().x, 3.0f, 1e-3f);

    bird.SetLocomotionActivity(false, true);
    EXPECT_FALSE(bird.BodyCollider()->IsEnabled());
    EXPECT_FALSE(bird.BellyCollider()->IsEnabled());
}

TEST_F(LocomotionTest, TheGravityForceNeedsBothSwitches)
{
    struct Case
    {
        bool UpdateLocomotionVelocity;
        bool UseGravity;
        float FallSpeedAfterHalfASecond;
    };
    const Case cases[] = {{true, true, 2.4525f * 0.5f}, {false, true, 0.0f}, {true, false, 0.0f}};
    float x = 0.0f;
    for (const Case& c : cases)
    {
        Locomotion& bird = SpawnBird(nlohmann::json::array(), {{"UseGravity", c.UseGravity}}, {x += 5.0f, 20.0f, 0.0f});
        bird.UpdateLocomotionVelocity = c.UpdateLocomotionVelocity;
        Run(0.5f);
        EXPECT_NEAR(-bird.Rigidbody()->GetVelocity().y, c.FallSpeedAfterHalfASecond, 0.05f)
            << c.UpdateLocomotionVelocity << " " << c.UseGravity;
        // The ground probe still runs: nothing under a bird 20 m up.
        EXPECT_FALSE(bird.IsGrounded());
    }
}

TEST_F(LocomotionTest, CameraInputTurnsTheBodyAndPitchesThePivotWithinItsRange)
{
    Locomotion& bird = SpawnBird(nlohmann::json::array());
    Run(0.5f);
    EXPECT_TRUE(bird.IsGrounded());
    Input.Camera = {90.0f, 120.0f}; // degrees per second
    Run(0.5f);
    EXPECT_NEAR(bird.HorizontalRotation(), 45.0f, 1.0f);
    EXPECT_NEAR(EulerAngles(bird.GetTransform().GetRotation()).y, 45.0f, 1.0f);
    // Pitch is clamped to the 30 degree range.
    EXPECT_FLOAT_EQ(bird.VerticalRotation(), -30.0f);

    // A switched-off body still turns.
    bird.SetLocomotionActivity(false, false);
    Input.Camera = {-90.0f, -240.0f};
    Run(0.5f);
    EXPECT_NEAR(bird.HorizontalRotation(), 0.0f, 1.0f);
    EXPECT_FLOAT_EQ(bird.VerticalRotation(), 30.0f);
}

TEST_F(LocomotionTest, AMarkedObjectsCollidersIgnoreTheBodysCapsules)
{
    Locomotion& bird = SpawnBird(nlohmann::json::array());
    auto roots = Spawn(nlohmann::json::parse(R"({"objects": [
        {"name": "Ghostly", "components": [{"type": "BoxCollider"}, {"type": "LocomotionBodyIgnoreMarker"}],
         "children": [{"name": "Part", "components": [{"type": "SphereCollider"}]}]},
        {"name": "Solid", "components": [{"type": "BoxCollider"}]}]})"));
    Frame();
    for (Collider* collider : roots[0]->GetComponentsInChildren<Collider>())
    {
        EXPECT_TRUE(Engine::Physics::GetIgnoreCollision(*collider, *bird.BodyCollider()));
        EXPECT_TRUE(Engine::Physics::GetIgnoreCollision(*collider, *bird.BellyCollider()));
    }
    EXPECT_FALSE(Engine::Physics::GetIgnoreCollision(*roots[1]->GetComponent<Collider>(), *bird.BodyCollider()));
}
