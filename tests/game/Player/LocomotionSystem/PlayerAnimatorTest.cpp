/*
 * Feeds PlayerAnimator shown velocities, grabs and attacks, and reads back animator parameters,
 * the attack rig's weight and the leg override controller. SetUp spawns and binds the grabber
 * before it spawns the model, because the container injects each spawned root and can hand out
 * only what is bound by then. The tests raise attacks on the shared service, grab through the
 * grabber or call the driver directly, then run frames wherever a value moves over time.
 */
#include "support/RuntimeFixture.h"

#include "GrabSystem/Grips/GripBase.h"
#include "GrabSystem/Managers/HandsGrabber.h"
#include "Player/LocomotionSystem/PlayerAnimator.h"
#include "Weapons/Attack/PlayerAttackService.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorOverrideController.h"
#include "engine/animation/Rig.h"
#include "engine/core/GameObject.h"
#include "engine/di/DiContainer.h"
#include "engine/serialization/AssetDatabase.h"
#include "engine/serialization/SceneSerializer.h"

#include <nlohmann/json.hpp>

using namespace Engine;
using Velmora::VR::Locomotion::PlayerAnimator;

namespace
{
// The bird's model with its real leg and wing controllers, the attack rig, and the animator wired to a
// grabber and an attack service.
class PlayerAnimatorTest : public TestSupport::RuntimeFixture
{
protected:
    // The container disposes what it holds when it goes, so the service it was given outlives it.
    PlayerAttackService Attacks;
    DiContainer Container{Runtime};
    HandsGrabber* Grabber = nullptr;
    GripBase* Held = nullptr;
    PlayerAnimator* Driver = nullptr;
    Animator* Legs = nullptr;
    Animator* Wings = nullptr;
    Rig* AttackRig = nullptr;

    void SetUp() override
    {
        Container.Bind<AssetDatabase>().FromInstance(Runtime.Assets());
        Container.BindInterfacesAndSelfTo<PlayerAttackService>().FromInstance(Attacks);
        auto grabber = Spawn(R"({"objects": [{"name": "Paw", "components": [{"type": "HandsGrabber"}]},
              {"name": "Held", "components": [{"type": "Rigidbody"}, {"type": "Pickup"}, {"type": "GripBase"}]}]})");
        Held = grabber.back()->GetComponent<GripBase>();
        Grabber = grabber.front()->GetComponent<HandsGrabber>();
        // The grabber comes from a scene of its own, so it can be bound only after that spawn and
        // must be bound before the model with PlayerAnimator is spawned and injected below.
        Container.BindInterfacesAndSelfTo<HandsGrabber>().FromInstance(*Grabber);
        auto roots = Spawn(R"({"objects": [{"id": 1, "name": "Model", "components": [
              {"type": "Animator", "controller": "animators/BirdLegs"},
              {"type": "PlayerAnimator", "legAnimator": {"ref": 1, "component": "Animator"},
               "wingAnimator": {"ref": 3, "component": "Animator"}, "attackRig": {"ref": 4, "component": "Rig"}}],
            "children": [
              {"id": 2, "name": "Hips", "children": [{"name": "LegL"}, {"name": "LegR"},
                {"id": 3, "name": "Spine", "components": [{"type": "Animator", "controller": "animators/BirdWings"}],
                 "children": [{"name": "WingL"}, {"name": "WingR"}]}]},
              {"id": 4, "name": "AttackRig", "components": [{"type": "Rig", "weight": 0}]}]}]})");
        Driver = roots.front()->GetComponent<PlayerAnimator>();
        Legs = roots.front()->GetComponent<Animator>();
        Wings = roots.front()->GetTransform().Find("Hips/Spine")->GetGameObject().GetComponent<Animator>();
        AttackRig = roots.front()->GetTransform().Find("AttackRig")->GetGameObject().GetComponent<Rig>();
        ASSERT_NE(Wings, nullptr);
    }
    ~PlayerAnimatorTest() override { PersistentScene().DestroyAll(); }

    // Injects the roots between instantiation and EndBatch, so their components exist when the
    // container fills them and have their services before the batch is closed.
    std::vector<GameObject*> Spawn(const char* text)
    {
        Runtime.Behaviours().BeginBatch();
        auto roots = SceneSerializer::Instantiate(nlohmann::json::parse(text), "test.json", PersistentScene(), nullptr,
                                                  Runtime.Assets());
        for (GameObject* root : roots)
            Container.InjectGameObject(*root);
        Runtime.Behaviours().EndBatch(roots);
        return roots;
    }
    // Converts seconds to frames at 60 per second. Adding 0.5 rounds to the nearest count, so a
    // float product just below a whole number does not lose a frame; 0.15 s gives 9.
    void Run(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }
};
} // namespace

TEST_F(PlayerAnimatorTest, TheShownVelocityMovesAtTenPerSecondAndSpeedsTheWings)
{
    // At 10 per second, 0.25 s brings the shown value to 2.5. The next 0.3 s could add 3 more, but
    // the value stops at its target of 5.
    Driver->UpdateAnimationMovementSpeed({0.0f, 0.0f, 5.0f});
    Run(0.25f);
    EXPECT_NEAR(Legs->GetFloat(PlayerAnimator::ForwardVelocity), 2.5f, 0.01f);
    Run(0.3f);
    EXPECT_FLOAT_EQ(Legs->GetFloat(PlayerAnimator::ForwardVelocity), 5.0f);

    struct Case
    {
        Vector3 Shown;
        // The expected values follow 0.25 + 0.75 * length, capped at 1: a length of 0.5 gives
        // 0.625, (0.6, 0.8, 0) has length 1 and gives 1, and length 4 gives no more.
        float WingSpeed;
    };
    // The vertical part counts too.
    const Case cases[] = {{{0, 0, 0}, 0.25f}, {{0, 0.5f, 0}, 0.625f}, {{0.6f, 0.8f, 0}, 1.0f}, {{0, 0, 4}, 1.0f}};
    for (const Case& c : cases)
    {
        Driver->UpdateAnimationMovementSpeed(c.Shown);
        // One second is enough for the shown velocity to arrive; the largest change, from 5 down
        // to 0 in the first case, takes half a second.
        Run(1.0f);
        EXPECT_NEAR(Wings->GetFloat(PlayerAnimator::WingSpeed), c.WingSpeed, 1e-4f);
    }
}

TEST_F(PlayerAnimatorTest, AnAttackBlendsTheRigInHoldsAndOutOverTheHitClip)
{
    Frame();
    // The weight is checked before another frame runs, so the blend has to begin inside the event
    // call itself.
    Attacks.OnAttack.Invoke(nullptr, false);
    // The hit clip is 0.4 s: 0.04 s in, 0.32 s held, 0.04 s out.
    EXPECT_GT(AttackRig->GetWeight(), 0.0f);
    Run(0.1f);
    EXPECT_FLOAT_EQ(AttackRig->GetWeight(), 1.0f);
    // Brings the total to about 0.35 s, just before the blend out begins at 0.36 s; the 0.15 s
    // after that passes the clip's end at 0.4 s.
    Run(0.25f);
    EXPECT_FLOAT_EQ(AttackRig->GetWeight(), 1.0f);
    Run(0.15f);
    EXPECT_FLOAT_EQ(AttackRig->GetWeight(), 0.0f);
}

TEST_F(PlayerAnimatorTest, HoldingSomethingOrALockKeepsTheRigStill)
{
    Frame();
    Grabber->Grab(*Held, HandType::Right);
    EXPECT_TRUE(Legs->GetBool(PlayerAnimator::Grab));
    Attacks.OnAttack.Invoke(nullptr, false);
    Run(0.2f);
    EXPECT_EQ(AttackRig->GetWeight(), 0.0f);
    Grabber->Drop(true, true);
    EXPECT_FALSE(Legs->GetBool(PlayerAnimator::Grab));

    // The variable's address serves as the key of the lock. Denials under one key are counted:
    // after two denials and one allowance an attack still leaves the rig at 0, and the second
    // allowance frees it.
    int scope = 0;
    Driver->DenyHitAnimation(&scope);
    Driver->DenyHitAnimation(&scope);
    Driver->AllowHitAnimation(&scope);
    Attacks.OnAttack.Invoke(nullptr, false);
    Run(0.2f);
    EXPECT_EQ(AttackRig->GetWeight(), 0.0f);
    Driver->AllowHitAnimation(&scope);
    Attacks.OnAttack.Invoke(nullptr, false);
    Run(0.2f);
    EXPECT_FLOAT_EQ(AttackRig->GetWeight(), 1.0f);
}

TEST_F(PlayerAnimatorTest, TheOverrideControllerIsMadeOnceAndKeepsTheRigWeights)
{
    Frame();
    // A weight of 0.3 is neither of the end values 0 and 1, so a controller swap that reset or
    // completed the blend would show.
    AttackRig->SetWeight(0.3f);
    AnimatorOverrideController* overrides = Driver->LegAnimatorOverrides();
    ASSERT_NE(overrides, nullptr);
    EXPECT_EQ(overrides->Name(), "BirdLegs (Instance)");
    EXPECT_EQ(Legs->GetRuntimeAnimatorController().get(), overrides);
    EXPECT_FLOAT_EQ(AttackRig->GetWeight(), 0.3f);
    EXPECT_EQ(Driver->LegAnimatorOverrides(), overrides);
    // An empty paw's attack plays the controller's own hit clip.
    Attacks.OnAttack.Invoke(nullptr, false);
    // Get finds no override for the clip, while GetEffectiveClip falls back to the clip of the
    // underlying controller.
    EXPECT_EQ(overrides->Get("Hit"), nullptr);
    ASSERT_NE(overrides->GetEffectiveClip("Hit"), nullptr);
}
