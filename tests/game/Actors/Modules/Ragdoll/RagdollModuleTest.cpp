/*
 * Checks the switch between animated actor and ragdoll on a small two-bone skeleton. Starting the
 * ragdoll detaches the skeleton, frees its bodies and stops the animator; ending it reverses this,
 * subject to two other states: the far form keeps the animator off, and the culling's last report
 * decides whether the skeleton stays active. Further tests cover a bone that is held when the
 * ragdoll starts, the throttling of hits on a body part, and culling reports that come before the
 * modules have started.
 */
#include "game/Actors/Support/ActorSceneFixture.h"
#include "game/Actors/Support/ActorTestParts.h"

#include "Actors/Modules/ImposterModule.h"
#include "Actors/Modules/Ragdoll/ActorBone.h"
#include "Actors/Modules/Ragdoll/HitReciever/RagdollHitReciever.h"
#include "Actors/Modules/Ragdoll/RagdollModule.h"
#include "Actors/Modules/Scripts/AnimatorModule.h"
#include "GrabSystem/Grips/GripBase.h"
#include "GrabSystem/Pickup.h"
#include "Player/HitReciever/HitRecieverBase.h"
#include "Plugins/ColorCulling/ColorCullingOcclude.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

#include <tuple>

using Velmora::Actors::AnimatorModule;

namespace
{
// An actor standing at the origin whose physical skeleton is a hips bone and an arm bone with a pickup,
// jointed to the hips, 1 m above the ground plane; the body part "Head" relays a collider receiver's hits.
const char* RagdollScene = R"(
  {"id": 10, "name": "A", "components": [
    {"type": "GameObjectContext", "installers": [{"ref": 10, "component": "Actor"}]}, {"type": "Actor"},
    {"type": "Rigidbody", "isKinematic": true},
    {"type": "BodyReferencesModule", "_rigidbody": {"ref": 10, "component": "Rigidbody"}},
    {"type": "ImposterModule", "_cullingGroupElement": {"ref": 12, "component": "ColorCullingOcclude"}},
    {"type": "Animator"}, {"type": "AnimatorModule", "_animator": {"ref": 10, "component": "Animator"}},
    {"type": "RagdollModule", "physicsRoot": {"ref": 20}, "_animator": {"ref": 10, "component": "AnimatorModule"},
     "colorCullingOcclude": {"ref": 12, "component": "ColorCullingOcclude"},
     "_bones": [{"ref": 21, "component": "ActorBone"}, {"ref": 22, "component": "ActorBone"}]}],
   "children": [
     {"id": 12, "name": "Body", "components": [{"type": "ColorCullingOcclude"}]},
     {"id": 13, "name": "Machine", "components": [{"type": "StateMachineModule",
       "_firstState": {"ref": 14, "component": "ProbeState"}}],
      "children": [{"id": 14, "name": "Idle", "components": [{"type": "ProbeState", "id": 0}]}]},
     {"id": 15, "name": "Head", "components": [{"type": "HitReciever"},
       {"type": "RagdollHitReciever", "_hits": [{"ref": 15, "component": "HitReciever"}]}]},
     {"id": 20, "name": "PhysicsRoot", "children": [
       {"id": 21, "name": "Hips", "transform": {"position": [0, 1, 0]}, "components": [
         {"type": "Rigidbody", "isKinematic": true, "mass": 10}, {"type": "BoxCollider", "size": [0.3, 0.2, 0.2]},
         {"type": "ActorBone"}],
        "children": [{"id": 22, "name": "Arm", "transform": {"position": [0.4, 0, 0]}, "components": [
          {"type": "Rigidbody", "isKinematic": true, "mass": 2}, {"type": "BoxCollider", "size": [0.3, 0.1, 0.1]},
          {"type": "Pickup"}, {"type": "GripBase"}, {"type": "ActorBone"},
          {"type": "ConfigurableJoint", "connectedBody": {"ref": 21, "component": "Rigidbody"},
           "anchor": [-0.2, 0, 0]}]}]}]}]})";

class RagdollModuleTest : public TestSupport::ActorSceneFixture
{
protected:
    RagdollModule* Ragdoll = nullptr;
    Engine::Rigidbody* Hips = nullptr;
    Engine::Rigidbody* Arm = nullptr;
    Pickup* ArmPickup = nullptr;

    void SetUp() override
    {
        ASSERT_TRUE(LoadScene(RagdollScene));
        Frames(2);
        Ragdoll = Find<RagdollModule>("A");
        Hips = Find<Engine::Rigidbody>("Hips");
        Arm = Find<Engine::Rigidbody>("Arm");
        ArmPickup = Find<Pickup>("Arm");
        ASSERT_NE(Ragdoll, nullptr);
    }

    // Hands the culling report straight to the component, so no camera is needed. Band 0 is the
    // nearest one.
    void SeeActor(bool visible, int band)
    {
        ColorCullingEvent e;
        e.isVisible = visible;
        e.currentDistance = band;
        Find<ColorCullingOcclude>("Body")->OnStateChange(e);
    }
};
} // namespace

TEST_F(RagdollModuleTest, RagdollSimulatesTheSkeletonApartFromTheActorAndAnimationTakesItBack)
{
    // Taken before the ragdoll starts, because the hips have no parent while it runs and the root
    // could not be reached through them.
    Engine::Transform* physicsRoot = Hips->GetTransform().GetParent();
    // With the far form on, the animator would stay off after the ragdoll ends, and the check for
    // it further down would fail.
    Find<ImposterModule>("A")->DeactivateImposter();
    Ragdoll->ActivateRagdoll();
    EXPECT_TRUE(Ragdoll->IsRagdoll());
    EXPECT_FALSE(Hips->IsKinematic());
    EXPECT_FALSE(Arm->IsKinematic());
    EXPECT_EQ(Hips->GetTransform().GetParent(), nullptr) << "the skeleton leaves the actor's hierarchy";
    EXPECT_FALSE(Find<AnimatorModule>("A")->IsEnabled());
    EXPECT_FALSE(Find<AnimatorModule>("A")->IsAnimatorEnabled());

    // Half a second of free fall covers about 1.2 m, enough to bring the hips from 1 m to below
    // 0.5 m.
    Frames(30);
    Engine::Vector3 actor = Find<Engine::Rigidbody>("A")->GetPosition();
    EXPECT_LT(Hips->GetPosition().y, 0.5f) << "the hips fall";
    // The actor's body is expected 0.2 m below the hips, give or take 0.15 m: with the hips at 0.1
    // it must lie between -0.25 and 0.05.
    EXPECT_NEAR(actor.y, Hips->GetPosition().y - 0.2f, 0.15f) << "the actor's body follows under the root bone";

    Ragdoll->DeactivateRagdoll();
    EXPECT_TRUE(Hips->IsKinematic());
    EXPECT_TRUE(Arm->IsKinematic());
    EXPECT_EQ(Hips->GetTransform().GetParent(), physicsRoot);
    EXPECT_TRUE(Find<AnimatorModule>("A")->IsAnimatorEnabled());
    // No report has said that this actor is visible, so its skeleton is switched off as soon as
    // the hips are back under it.
    EXPECT_FALSE(physicsRoot->GetGameObject().ActiveSelf()) << "an actor not seen up close has no skeleton";
}

TEST_F(RagdollModuleTest, BoneHeldWhenTheRagdollStartsFallsOnceItIsLetGo)
{
    // The paw's side of a grab and a release, as the grabber makes them.
    GripBase* grip = ArmPickup->GetComponent<GripBase>();
    auto grab = [&] { grip->GrabRight(nullptr); };
    auto release = [&]
    {
        // Ends the grip's hold first and then reports the end of the ungrab; the arm is checked
        // only after both calls.
        grip->DropRight();
        grip->OnEndUngrab(false);
    };
    // The grab has to come before the ragdoll starts: the start must leave a held bone kinematic
    // while it frees the others, and the later release must free it.
    grab();
    Ragdoll->ActivateRagdoll();
    EXPECT_TRUE(Arm->IsKinematic()) << "the paw holds the arm";
    EXPECT_FALSE(Hips->IsKinematic());
    release();
    EXPECT_FALSE(Arm->IsKinematic()) << "released, the arm falls with the body";
    Ragdoll->DeactivateRagdoll();
    // The same grab and release again, now with the ragdoll off: the arm is kinematic like the
    // rest of the animated skeleton, and letting go must not drop it.
    grab();
    release();
    EXPECT_TRUE(Arm->IsKinematic()) << "out of ragdoll a release changes nothing";
}

TEST_F(RagdollModuleTest, FarActorStaysWithoutAnimatorAndASeenActorKeepsItsSkeleton)
{
    // The far form is left on here, unlike in the first test, while the report says visible in
    // band 0. This shows that the animator follows the far form and the skeleton follows the
    // culling report.
    SeeActor(true, 0);
    Ragdoll->ActivateRagdoll();
    ASSERT_TRUE(Find<ImposterModule>("A")->IsImposter());
    Ragdoll->DeactivateRagdoll();
    EXPECT_FALSE(Find<AnimatorModule>("A")->IsAnimatorEnabled()) << "a far actor keeps its animator off";
    // Works only after the ragdoll has ended, as the hips have no parent during it.
    Engine::GameObject& physicsRoot = Hips->GetTransform().GetParent()->GetGameObject();
    EXPECT_TRUE(physicsRoot.ActiveSelf()) << "visible in the nearest band";
    SeeActor(true, 1);
    EXPECT_FALSE(physicsRoot.ActiveSelf());
}

TEST_F(RagdollModuleTest, BodyPartHitsAreThrottledOnGameTimeExceptWeaponLikeOnes)
{
    auto* receiver = Find<HitRecieverBase>("Head");
    int passed = 0;
    Find<RagdollHitReciever>("Head")->OnHit.Subscribe([&](HitParams) { ++passed; });
    auto hit = [&](ImpactType type)
    {
        HitParams params;
        params.ImpactType = type;
        receiver->Hit(params);
    };
    struct Case
    {
        ImpactType type;
        int passesOfTwo;
    };
    for (Case c : {Case{ImpactType::Poop, 1}, Case{ImpactType::Water, 1}, Case{ImpactType::Gun, 2},
                   Case{ImpactType::BalloonGreen, 2}, Case{ImpactType::None, 1}})
    {
        Frames(15); // 0.25 s: the previous case's throttle has run out
        passed = 0;
        // Both hits fall in the same frame, so no game time passes between them. A throttled type
        // such as Water lets the first through and drops the second, giving 1; Gun skips the
        // throttle and gives 2.
        hit(c.type);
        hit(c.type);
        EXPECT_EQ(passed, c.passesOfTwo) << "impact type " << static_cast<int>(c.type);
    }
}

// A pooled actor is made switched off and sent out later; the culling's first report on it can come before
// the modules' start, and the skeleton must still follow it.
TEST_F(RagdollModuleTest, AnActorReportedBeforeItsStartKeepsItsSkeletonOnlyIfSeenUpClose)
{
    // Both conditions are needed: of the four combinations, only visible and in band 0 keeps the
    // skeleton.
    for (auto [visible, band, keeps] : {std::tuple{false, 1, false}, std::tuple{false, 0, false},
                                        std::tuple{true, 1, false}, std::tuple{true, 0, true}})
    {
        // Made and switched off before its first frame, as the actor pool makes its actors.
        ASSERT_TRUE(LoadScene(RagdollScene));
        // Looked up by name again for each case, because the pointers from SetUp belong to the
        // scene that was loaded first.
        Engine::GameObject& actor = Find<Engine::Transform>("A")->GetGameObject();
        actor.SetActive(false);
        Frames(2);
        actor.SetActive(true);
        // Sent after the actor is switched on but before the next frame runs, which puts the
        // report ahead of the modules' start.
        SeeActor(visible, band);
        Frames(2);
        EXPECT_EQ(Find<Engine::Transform>("PhysicsRoot")->GetGameObject().ActiveSelf(), keeps)
            << "visible " << visible << ", band " << band;
    }
}
