/*
 * Takes a pedestrian through the chain of being knocked out, standing up, panicking and returning
 * to idle, with ragdoll physics running. SetUp makes it a coward standing idle, and each test then
 * forces the state it starts from and lets the machine go on by itself. What a state takes away,
 * such as walking, looking or the collider, must be back once it ends, also when it is cut short.
 * The bird's place, its hiding and a grip on a limb are the outside conditions that delay or
 * redirect the chain.
 */
#include "game/NPC/Support/PedestrianSceneFixture.h"

#include "Actors/Modules/Attention/AttentionModule.h"
#include "Actors/Modules/LocomotionAnimator/LocomotionAnimatorModule.h"
#include "Actors/Modules/Ragdoll/RagdollModule.h"
#include "Actors/Modules/Scripts/AnimatorModule.h"
#include "Actors/Modules/Scripts/BodyReferencesModule.h"
#include "Actors/Modules/StateMachine/ActorStates/ActorKnockoutState.h"
#include "Actors/Modules/StateMachine/Base/ActorStates.h"
#include "Actors/Modules/StateMachine/Base/ActorStatesBase.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckAgent.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckArea.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckSystem.h"
#include "GrabSystem/Grips/GripBase.h"
#include "GrabSystem/Pickup.h"
#include "NPC/States/ActorPanicRunState.h"
#include "NPC/States/Idle/IdleStateBase.h"

#include "engine/animation/AnimatorHash.h"
#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"

using Velmora::Actors::ActorStatesBase;
using Velmora::Zoo::Actors::ActorCharacter;
using Velmora::Zoo::Actors::ActorStates;

namespace
{

class KnockoutStandupPanicRunTest : public TestSupport::PedestrianSceneFixture
{
protected:
    RagdollModule* Ragdoll = nullptr;
    Velmora::Actors::AttentionModule* Attention = nullptr;
    Velmora::Actors::LocomotionAnimatorModule* Locomotion = nullptr;
    Velmora::Actors::AnimatorModule* Animator = nullptr;

    void SetUp() override
    {
        LoadPedestrian();
        Ragdoll = &Pedestrian->GetModule<RagdollModule>();
        Attention = &Pedestrian->GetModule<Velmora::Actors::AttentionModule>();
        Locomotion = &Pedestrian->GetModule<Velmora::Actors::LocomotionAnimatorModule>();
        Animator = &Pedestrian->GetModule<Velmora::Actors::AnimatorModule>();
        // The character decides what follows the stand-up. With a coward the tests can expect
        // flight, or the return to idle while the bird hides.
        Personality->SetCharacter(ActorCharacter::Coward);
        Machine->ChangeState(ActorStates::IdleStanding);
        Run(0.5f);
    }

    // How long the knocked-out body has lain calm. Without a knock-out state the answer is -1,
    // which cannot be mistaken for a time that was just reset to 0.
    float StillTime()
    {
        Velmora::Actors::ActorKnockoutState* state = nullptr;
        return Machine->TryGetState(ActorStatesBase::Knockout, state) ? state->CalmTime() : -1.0f;
    }
    // Seconds until the machine leaves `state`, at most `limit`.
    float TimeIn(int state, float limit)
    {
        // Frames are counted at 60 a second. The result is 0 if the machine is not in the state at
        // all, and about the limit if it never left, so callers check the state afterwards too.
        int frames = 0;
        while (Machine->IsState(state) && frames < static_cast<int>(limit * 60.0f))
        {
            Frame();
            ++frames;
        }
        return frames / 60.0f;
    }
    bool PlaysStandUp(const char* name)
    {
        // The hash is taken from the full path, layer name first, as in "Base Layer.StandUpFront".
        return Animator->IsState("Base Layer",
                                 {Engine::AnimatorHash::StringToHash((std::string("Base Layer.") + name).c_str())});
    }
};

} // namespace

TEST_F(KnockoutStandupPanicRunTest, TheKnockOutTakesWalkingLookingAndTheColliderAndGivesThemBack)
{
    int knockedOut = 0;
    Hub->OnPedestrianKnockedOut.Subscribe(
        [&](Velmora::Actors::Actor* actor)
        {
            EXPECT_EQ(actor, Pedestrian);
            // Counting the calls shows that one knock-out is announced once, not merely that it is
            // announced.
            ++knockedOut;
        });
    auto* collider = Pedestrian->GetGameObject().GetComponent<Engine::CapsuleCollider>();
    const auto& pickups = Pedestrian->GetModule<Velmora::Actors::BodyReferencesModule>().Pickups();
    Machine->ChangeState(ActorStatesBase::Knockout);
    EXPECT_TRUE(Ragdoll->IsRagdoll());
    EXPECT_FALSE(Locomotion->IsEnabled());
    EXPECT_FALSE(Attention->IsEnabled());
    EXPECT_FALSE(collider->IsEnabled());
    ASSERT_FALSE(pickups.empty());
    // While it lies there, every limb can be pulled in by the paw.
    for (const auto& pickup : pickups)
        EXPECT_TRUE(pickup->IsAttractable);
    EXPECT_EQ(knockedOut, 1);

    Machine->ChangeState(ActorStates::IdleStanding);
    EXPECT_TRUE(Locomotion->IsEnabled());
    EXPECT_TRUE(Attention->IsEnabled());
    EXPECT_TRUE(collider->IsEnabled());
    EXPECT_TRUE(Ragdoll->IsRagdoll()) << "the ragdoll ends on a later physics step";
    // The ragdoll lags behind the state, so a few frames must pass before it can be checked.
    Frames(3);
    EXPECT_FALSE(Ragdoll->IsRagdoll());
}

TEST_F(KnockoutStandupPanicRunTest, TheBodyStandsUpOnlyAfterLyingStillAndFreeForFiveSeconds)
{
    Machine->ChangeState(ActorStatesBase::Knockout);
    Engine::Rigidbody* root = Ragdoll->RootBone();
    ASSERT_NE(root, nullptr);
    // Sliding keeps the still time at zero.
    for (int i = 0; i < 120; ++i)
    {
        // Set again before every frame, because contact and damping would otherwise slow the body
        // down and let it count as still.
        root->SetVelocity({1.5f, 0.0f, 0.0f});
        Frame();
        ASSERT_LT(StillTime(), 0.05f) << "frame " << i;
    }
    // Held by the paw, it never gets up.
    Pickup* limb = Pedestrian->GetModule<Velmora::Actors::BodyReferencesModule>().Pickups().front().Get();
    GripBase* grip = limb->GetComponent<GripBase>();
    ASSERT_NE(grip, nullptr);
    grip->GrabRight(nullptr);
    // 8 s is well past the 5 s of lying still, so only the hold can be what keeps it down.
    Run(8.0f);
    EXPECT_TRUE(Machine->IsState(ActorStatesBase::Knockout));
    grip->DropRight();
    grip->OnEndUngrab(false);
    // Measured from the release. At least 5 s shows that the time spent in the paw does not count,
    // and the 2 s above that leave room for settling.
    float lying = TimeIn(ActorStatesBase::Knockout, 10.0f);
    EXPECT_GE(lying, 5.0f);
    EXPECT_LT(lying, 7.0f) << "released, it settles and gets up";
    EXPECT_TRUE(Machine->IsState(ActorStatesBase::Standup));
}

TEST_F(KnockoutStandupPanicRunTest, TheStandUpWaitsUntilTheHomeSpotIsUnwatchedThenGetsUpThereAndFlees)
{
    struct Case
    {
        const char* Name;
        Engine::Quaternion Lying;
        const char* Clip;
    };
    const Case cases[] = {
        {"face down", Engine::Euler(90.0f, 0.0f, 0.0f), "StandUpFront"},
        {"on its back", Engine::Euler(-90.0f, 0.0f, 0.0f), "StandUpBack"},
    };
    auto* idle = dynamic_cast<Velmora::Zoo::Actors::IdleStateBase*>(Machine->IdleState());
    ASSERT_NE(idle, nullptr);
    Engine::Transform* home = idle->TargetPoint();
    ASSERT_NE(home, nullptr);
    for (const Case& c : cases)
    {
        // Both cases share one scene, so each begins by putting the actor back on its feet where
        // the last one left it.
        Machine->ChangeState(ActorStates::IdleStanding);
        Run(0.2f);
        // The home spot is 4 m from where the actor falls, and the bird stands on it.
        const Engine::Vector3 fell = Animator->Root().GetPosition();
        const Engine::Vector3 spot = fell + Engine::Vector3(4.0f, 0.0f, 0.0f);
        // The idle state's own point is moved, as this is the spot where the stand-up is to
        // happen.
        home->SetPosition(spot);
        Bird->SetPosition(spot + Engine::Vector3(0.5f, 0.2f, 0.0f));
        Machine->ChangeState(ActorStatesBase::Knockout);
        Engine::Rigidbody* root = Ragdoll->RootBone();
        // Slightly under 5 s to allow for the rounding to whole frames.
        ASSERT_GT(TimeIn(ActorStatesBase::Knockout, 12.0f), 4.9f) << c.Name;
        ASSERT_TRUE(Machine->IsState(ActorStatesBase::Standup)) << c.Name;
        // 2 s is longer than the 1.7 s the getting up takes, so still being in the state means
        // that it has not begun.
        Run(2.0f);
        EXPECT_TRUE(Machine->IsState(ActorStatesBase::Standup)) << c.Name << ": watched, it stays where it fell";
        EXPECT_GT(Engine::Distance(Animator->Root().GetPosition(), spot), 2.0f) << c.Name;
        // Turned only now, right before the bird leaves, so that the body has no time to roll over
        // before the clip is chosen by the way it lies.
        root->SetRotation(c.Lying);
        Bird->SetPosition({0.0f, 1.0f, 60.0f});
        Frames(2);
        EXPECT_LT(Engine::Distance(Animator->Root().GetPosition(), spot), 0.3f) << c.Name;
        EXPECT_TRUE(PlaysStandUp(c.Clip)) << c.Name;
        float standing = TimeIn(ActorStatesBase::Standup, 3.0f);
        // Counted from the moment the spot became unwatched, so the long wait before it is not
        // included.
        EXPECT_NEAR(standing, 1.7f, 0.1f) << c.Name;
        EXPECT_EQ(Machine->CurrentStateID(), ActorStates::ActorPanicRun) << c.Name << ": a coward flees";
    }
}

TEST_F(KnockoutStandupPanicRunTest, ACowardStandingUpWhileTheBirdHidesReturnsToIdleAndLooksAroundAgain)
{
    auto& hideZone = ActiveScene().CreateGameObject("HideZone");
    auto* area = hideZone.AddComponent<DistanceCheckArea>();
    // The hide zone's entry is reported directly, without moving the bird or running the distance
    // checks.
    Wanted->OnAgentInHideArea(*Bird->GetGameObject().GetComponent<DistanceCheckAgent>(), *area);
    Machine->ChangeState(ActorStatesBase::Standup);
    EXPECT_FALSE(Attention->IsEnabled());
    TimeIn(ActorStatesBase::Standup, 3.0f);
    EXPECT_EQ(Machine->CurrentStateID(), ActorStates::ReturnToIdle);
    // Cut short by a state that leaves the looking alone, the stand-up still gives it back.
    Machine->ChangeState(ActorStatesBase::Standup);
    // Standing idle does not touch attention here, so finding it enabled shows that the stand-up
    // gave it back on leaving.
    Machine->ChangeState(ActorStates::IdleStanding);
    EXPECT_TRUE(Attention->IsEnabled());
}

TEST_F(KnockoutStandupPanicRunTest, APanicRunChangesItsGoalEveryOneToTwoSecondsAndEndsAfterTenWithTheReturn)
{
    Velmora::Zoo::Actors::ActorPanicRunState* run = nullptr;
    ASSERT_TRUE(Machine->TryGetState(ActorStates::ActorPanicRun, run));
    Machine->ChangeState(ActorStates::ActorPanicRun);
    EXPECT_EQ(Locomotion->RunFactor(), 1.0f);
    EXPECT_FALSE(Attention->IsEnabled());
    Engine::Vector3 goal = run->Target()->GetPosition();
    int changes = 0;
    int frames = 0;
    // The cap of 12 s lies above the expected 10 s, so a run that is too long shows in the time
    // check instead of hanging the test.
    while (Machine->IsState(ActorStates::ActorPanicRun) && frames < 60 * 12)
    {
        Frame();
        ++frames;
        // The goal is one transform that gets moved, so a new goal is noticed by comparing
        // positions.
        if (Engine::Distance(run->Target()->GetPosition(), goal) > 1e-4f)
        {
            ++changes;
            goal = run->Target()->GetPosition();
            Engine::Vector3 root = Animator->Root().GetPosition();
            // Heights are set to 0, which leaves the distance on the ground. The actor may have
            // moved a little since the goal was set, hence the spare half metre.
            EXPECT_LT(Engine::Distance(Engine::Vector3(goal.x, 0, goal.z), Engine::Vector3(root.x, 0, root.z)), 10.5f);
        }
    }
    EXPECT_NEAR(frames / 60.0f, 10.0f, 0.1f);
    // Over 10 s, gaps of 2 s give 5 changes and gaps of 1 s give 10, and one more is allowed at
    // the edge.
    EXPECT_GE(changes, 5);
    EXPECT_LE(changes, 11);
    EXPECT_EQ(Machine->CurrentStateID(), ActorStates::ReturnToIdle);
    EXPECT_EQ(Locomotion->RunFactor(), 0.0f);
}
