/*
 * Runs the full humanoid template through the physics and checks how its body leaves the animation
 * and comes back to it. In the walk state the hips are kinematic while the upper body is dynamic
 * and driven towards the animated pose, so a hit bends it and the drives then restore it. A debug
 * event switches the same body to a limp ragdoll and back. A last test checks that the root's
 * sensor ignores the body it wraps.
 */
#include "game/Actors/Support/ActorSceneFixture.h"

#include "Actors/BlendollMixer/BlendollMixer.h"
#include "Actors/Modules/ImposterModule.h"
#include "Actors/Modules/Ragdoll/RagdollDebugSwitch.h"
#include "Actors/Modules/Ragdoll/RagdollModule.h"
#include "GameSystems/DebugService/DebugService.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/di/DiContainer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>

namespace
{
// The town's humanoid standing on a ground slab, near the player (its far form off), with the ragdoll
// debug switch beside it.
const char* HumanoidScene = R"(
  {"id": 10, "name": "Ground", "layer": 6, "transform": {"position": [0, -0.5, 0]}, "components": [
    {"type": "BoxCollider", "size": [40, 1, 40]}]},
  {"id": 11, "name": "Pedestrian", "template": "templates/Humanoid"},
  {"id": 12, "name": "Switch", "components": [{"type": "RagdollDebugSwitch"}]})";

class HumanoidRagdollTest : public TestSupport::ActorSceneFixture
{
protected:
    RagdollModule* Ragdoll = nullptr;
    Engine::Rigidbody* Spine = nullptr;

    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(LoadScene(HumanoidScene, &error, true)) << error;
        Ragdoll = Find<RagdollModule>("Pedestrian");
        ASSERT_NE(Ragdoll, nullptr);
        Frame();
        // The far form has to be off before the settling second (60 frames), because the tests
        // start from a body that already stands on its animation.
        Find<ImposterModule>("Pedestrian")->DeactivateImposter();
        Spine = Find<Engine::Rigidbody>("spine_phys");
        ASSERT_NE(Spine, nullptr);
        Frames(60);
    }

    // Where the animation holds the head (bone 2, on the spine): its animated bone.
    Engine::Vector3 AnimatedHead() { return Ragdoll->GetBlendollMixer()->Bones()[2].animPosition; }
};
} // namespace

TEST_F(HumanoidRagdollTest, ThrownBoxSwaysTheDrivenBodyAndItRecovers)
{
    ASSERT_FALSE(Spine->IsKinematic()) << "the walk state drives the upper body physically";
    Engine::Rigidbody* head = Find<Engine::Rigidbody>("head_phys");
    Engine::Vector3 rest = Spine->GetPosition();
    ASSERT_LT(Engine::Distance(head->GetPosition(), AnimatedHead()), 0.05f)
        << "standing, the body follows the animation";

    Engine::GameObject& box = ActiveScene().CreateGameObject("Box");
    // Gravity is off, so the box flies level from 1 m behind the spine; at 12 m/s it covers that
    // metre in about five frames, well inside the 30 that are watched.
    box.GetTransform().SetPosition(rest + Engine::Vector3(0.0f, 0.2f, -1.0f));
    box.AddComponent<Engine::BoxCollider>();
    auto* body = box.AddComponent<Engine::Rigidbody>();
    body->SetMass(8.0f);
    body->SetUseGravity(false);
    body->SetVelocity(Engine::Vector3(0.0f, 0.0f, 12.0f));

    // Keeps the largest gap between the physical and the animated head, since the body may already
    // be swinging back when the loop ends.
    float sway = 0.0f;
    for (int i = 0; i < 30; ++i)
    {
        Frame();
        sway = std::max(sway, Engine::Distance(head->GetPosition(), AnimatedHead()));
    }
    EXPECT_GT(sway, 0.05f) << "the hit bends the upper body off its animated pose";
    // The box goes before the recovery is measured, so it can't lean on the body and hold it off
    // its pose.
    Engine::Object::Destroy(&box);
    Frames(180);
    EXPECT_LT(Engine::Distance(head->GetPosition(), AnimatedHead()), 0.05f) << "the drives bring it back";
    EXPECT_FALSE(Ragdoll->IsRagdoll());
}

TEST_F(HumanoidRagdollTest, DebugPanelSwitchesTheActorsRagdollOnAndOff)
{
    DebugService& debug = Contexts.ProjectContainer().Resolve<DebugService>();
    debug.OnRagdollToggle.Invoke();
    EXPECT_TRUE(Ragdoll->IsRagdoll());
    // A velocity change ignores mass, so the spine gains 3 m/s forward whatever it weighs.
    Spine->AddForce(Engine::Vector3(0.0f, 0.0f, 3.0f), Engine::ForceMode::VelocityChange);
    Frames(120);
    Engine::Rigidbody* hips = Find<Engine::Rigidbody>("hips_phys");
    // The slab is 1 m thick and centred at -0.5, so its top is at y = 0: hips between 0 and 0.5
    // have dropped but not sunk through.
    EXPECT_LT(hips->GetPosition().y, 0.5f) << "the limp body falls to the ground";
    EXPECT_GT(hips->GetPosition().y, 0.0f) << "and lies on it";

    debug.OnRagdollToggle.Invoke();
    EXPECT_FALSE(Ragdoll->IsRagdoll());
    EXPECT_TRUE(Ragdoll->GetBlendollMixer()->IsState("walk"));
    EXPECT_TRUE(hips->IsKinematic());
}

TEST_F(HumanoidRagdollTest, SensorIgnoresEveryPartOfItsOwnBody)
{
    // The root's trigger sensor wraps the bones and the teeth's triggers: it ignores every one of them,
    // so a person never hears itself and its own pairs stop at the physics' first check.
    Engine::GameObject& person = Ragdoll->GetGameObject();
    Engine::Collider* sensor = person.GetComponent<Engine::Collider>();
    ASSERT_NE(sensor, nullptr);
    ASSERT_TRUE(sensor->IsTrigger());
    // Counted so that the loop can't pass by finding no colliders at all.
    int parts = 0;
    for (Engine::Collider* part : person.GetComponentsInChildren<Engine::Collider>(true))
        if (part != sensor)
        {
            ++parts;
            EXPECT_TRUE(Engine::Physics::GetIgnoreCollision(*sensor, *part)) << part->GetGameObject().GetName();
        }
    EXPECT_GE(parts, 14) << "ten bones and four teeth";
}
