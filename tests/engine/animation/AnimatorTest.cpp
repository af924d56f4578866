// In this file, in order:
//   playback and cross-fades; transitions by conditions and exit time; clip events
//   root motion (transform, kinematic body, turns); override controllers
//   layers (override masks, additive), blend trees, parameters, update modes, disabling
//   blend shapes, skinning, the IK pass, culling modes, 2D blend trees
//   the AnimationSystem sampling many animators in jobs
//   rebinding: a controller swapped from an event, bones added later; start events,
//   cycle offsets, mirrored states

#include "AnimationTestRig.h"

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/AnimatorOverrideController.h"
#include "engine/math/Mathf.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/assets/Mesh.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/render/components/SkinnedMeshRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Engine;
using namespace AnimationTesting;

namespace
{

// Checks each axis by itself, so a failure shows which one is off.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class AnimatorTest : public AnimatorFixture
{
};

} // namespace

TEST_F(AnimatorTest, PlayingSamplesTheClipAtTheStateTime)
{
    // The curves rise 1 m and turn 45 degrees per second, so the expected values below can be read
    // off the time: 0.5 s gives y 1.5, 22.5 degrees and a normalised time of 0.25.
    auto raise = std::make_shared<AnimationClip>("Raise");
    raise->SetLength(2.0f);
    raise->SetPositionCurve("Hips/Arm", {0.0f, 2.0f}, {{0.0f, 1.0f, 0.0f}, {0.0f, 3.0f, 0.0f}});
    raise->SetRotationCurve("Hips/Arm", {0.0f, 2.0f}, {Quaternions::Identity, Euler(0.0f, 90.0f, 0.0f)});
    // "Rest" is listed first and is the state the animator starts in, so Play is needed to reach
    // "Raise".
    Anim->SetRuntimeAnimatorController(Controller({PoseClip("Rest", "Hips/Arm", {0, 1, 0}), raise}));
    Anim->Play("Raise");

    Anim->Evaluate(0.5f);
    ExpectNear(Arm->GetLocalPosition(), {0.0f, 1.5f, 0.0f});
    EXPECT_NEAR(Angle(Arm->GetLocalRotation(), Euler(0.0f, 22.5f, 0.0f)), 0.0f, 0.05f);
    EXPECT_NEAR(Anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f, 1e-5f);

    Anim->Evaluate(3.0f); // past the end of a clip that does not loop: holds the last key
    ExpectNear(Arm->GetLocalPosition(), {0.0f, 3.0f, 0.0f});
    AnimatorStateInfo info = Anim->GetCurrentAnimatorStateInfo(0);
    // The state time runs on though the pose is held: 3.5 s of a 2 s clip is 1.75, not clamped to
    // 1.
    EXPECT_NEAR(info.normalizedTime, 1.75f, 1e-5f);
    EXPECT_FLOAT_EQ(info.length, 2.0f);
    EXPECT_TRUE(info.IsName("Raise"));
    // A state answers both to its own name and to the name with its layer in front.
    EXPECT_TRUE(info.IsName("Base Layer.Raise"));
    EXPECT_FALSE(info.IsName("Rest"));

    // Bones no clip names keep what code gave them.
    Leg->SetLocalPosition({7.0f, 0.0f, 0.0f});
    Anim->Evaluate(0.1f);
    ExpectNear(Leg->GetLocalPosition(), {7.0f, 0.0f, 0.0f});
}

TEST_F(AnimatorTest, CrossFadeWeightsFollowTheTransitionTime)
{
    struct Case
    {
        bool fixed;
        float duration;  // normalised (of A's 2 s) or seconds
        float step;      // seconds evaluated after the cross-fade starts
        float expectedX; // A puts the arm at x 0, B at x 2
        bool stillFading;
    };
    // The normalised duration counts in lengths of the state being left. In the first case 0.25 of
    // A's 2 s is a 0.5 s fade, so 0.25 s is half way and x is 1; measured by B's 1 s the fade
    // would already be over.
    const Case cases[] = {
        {false, 0.25f, 0.25f, 1.0f, true},                                   // 0.5 s fade, half way
        {false, 0.25f, 0.5f, 2.0f, false},                                   // done
        {false, 0.5f, 0.25f, 0.5f, true},                                    // 1 s fade, a quarter
        {true, 0.4f, 0.1f, 0.5f, true},                                      // 0.4 s fade, a quarter
        {true, 0.4f, 0.3f, 1.5f, true},    {true, 0.0f, 0.01f, 2.0f, false}, // no fade: at once
    };
    for (const Case& c : cases)
    {
        // A new controller for each case brings the animator back to A with no fade running.
        Anim->SetRuntimeAnimatorController(
            Controller({PoseClip("A", "Hips/Arm", {0, 1, 0}, 2.0f), PoseClip("B", "Hips/Arm", {2, 1, 0}, 1.0f)}));
        // Evaluating zero seconds puts A in place without moving its time, so the fade starts from
        // a state that is playing.
        Anim->Evaluate(0.0f);
        if (c.fixed)
            Anim->CrossFadeInFixedTime("B", c.duration);
        else
            Anim->CrossFade("B", c.duration);
        Anim->Evaluate(c.step);
        EXPECT_NEAR(Arm->GetLocalPosition().x, c.expectedX, 1e-4f) << c.fixed << " " << c.duration << " " << c.step;
        EXPECT_EQ(Anim->IsInTransition(0), c.stillFading) << c.fixed << " " << c.duration << " " << c.step;
        if (c.stillFading)
        {
            EXPECT_TRUE(Anim->GetCurrentAnimatorStateInfo(0).IsName("A"));
            EXPECT_TRUE(Anim->GetNextAnimatorStateInfo(0).IsName("B"));
        }
        else
        {
            // When the fade ends the target becomes the current state, and the info on a next
            // state is marked as not valid.
            EXPECT_TRUE(Anim->GetCurrentAnimatorStateInfo(0).IsName("B"));
            EXPECT_FALSE(Anim->GetNextAnimatorStateInfo(0).valid);
        }
    }
}

TEST_F(AnimatorTest, InterruptingACrossFadeLeavesTheStateWithTheLargerShare)
{
    // The second fade starts from one state, not from a mix of two. After 0.7 s of a 1 s fade B
    // has 70 percent and becomes the state that is left; after 0.3 s A still has the larger share
    // and stays.
    for (auto [progress, source] : {std::pair{0.7f, "B"}, std::pair{0.3f, "A"}})
    {
        Anim->SetRuntimeAnimatorController(
            Controller({PoseClip("A", "Hips/Arm", {0, 1, 0}), PoseClip("B", "Hips/Arm", {2, 1, 0}),
                        PoseClip("C", "Hips/Arm", {4, 1, 0})}));
        Anim->CrossFadeInFixedTime("B", 1.0f);
        Anim->Evaluate(progress);
        Anim->CrossFadeInFixedTime("C", 1.0f);
        EXPECT_TRUE(Anim->GetCurrentAnimatorStateInfo(0).IsName(source)) << progress;
        EXPECT_TRUE(Anim->GetNextAnimatorStateInfo(0).IsName("C")) << progress;
    }
}

TEST_F(AnimatorTest, CrossFadeIntoThePlayingStateRestartsIt)
{
    Anim->SetRuntimeAnimatorController(Controller({PoseClip("A", "Hips/Arm", {0, 1, 0}, 2.0f)}));
    Anim->Evaluate(1.0f);
    // The target is the state already playing, at 1 s. After the 0.2 s fade and 0.1 s more the
    // restarted state is at 0.3 s, or 0.15 of 2 s; a state that had just gone on would show 0.65.
    Anim->CrossFadeInFixedTime("A", 0.2f);
    EXPECT_TRUE(Anim->IsInTransition(0));
    Anim->Evaluate(0.3f);
    EXPECT_FALSE(Anim->IsInTransition(0));
    EXPECT_NEAR(Anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.15f, 1e-5f);
    // Play of the state already shown, without a time, changes nothing.
    Anim->Play("A");
    EXPECT_NEAR(Anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.15f, 1e-5f);
}

TEST_F(AnimatorTest, ConditionsAndExitTimeDriveTransitions)
{
    using Type = AnimatorControllerParameterType;
    // The states are indexed in the order of the clips: 0 Idle, 1 Walk, 2 Jump. The transitions
    // set no duration, and the checks expect the new state to be current within the evaluation
    // that takes the transition.
    Anim->SetRuntimeAnimatorController(Controller(
        {PoseClip("Idle", "Hips/Arm", {0, 1, 0}), PoseClip("Walk", "Hips/Arm", {1, 1, 0}),
         PoseClip("Jump", "Hips/Arm", {2, 1, 0}, 1.0f, false)},
        {Parameter("Go", Type::Trigger), Parameter("Speed", Type::Float), Parameter("Jumping", Type::Bool)},
        [](AnimatorController& c)
        {
            auto& states = c.EditLayer(0).states;
            AnimatorStateTransition toWalk;
            toWalk.destination = "Walk";
            toWalk.conditions = {{"Go", AnimatorConditionMode::If, 0.0f}};
            states[0].transitions.push_back(toWalk);
            AnimatorStateTransition back;
            back.destination = "Idle";
            // All conditions of a transition must hold together, so this one needs the trigger and
            // a speed below 0.5.
            back.conditions = {{"Go", AnimatorConditionMode::If, 0.0f}, {"Speed", AnimatorConditionMode::Less, 0.5f}};
            states[1].transitions.push_back(back);
            AnimatorStateTransition land;
            land.destination = "Idle";
            // This transition has no condition: reaching 0.8 of the jump is enough.
            land.hasExitTime = true;
            land.exitTime = 0.8f;
            states[2].transitions.push_back(land);
            AnimatorStateTransition jump;
            jump.destination = "Jump";
            jump.conditions = {{"Jumping", AnimatorConditionMode::If, 0.0f}};
            // Belongs to the layer and not to a state, so it can be taken from whichever state is
            // playing.
            c.EditLayer(0).anyStateTransitions.push_back(jump);
        }));

    // A trigger fires one transition and is used up by it.
    Anim->SetTrigger("Go");
    Anim->SetFloat("Speed", 1.0f);
    Anim->Evaluate(0.1f);
    EXPECT_TRUE(Anim->GetCurrentAnimatorStateInfo(0).IsName("Walk"));
    // GetBool also reads a trigger, which shows here that the transition has cleared it.
    EXPECT_FALSE(Anim->GetBool("Go"));
    // The speed condition of the way back now holds, so just the used-up trigger keeps the
    // animator in Walk.
    Anim->SetFloat("Speed", 0.0f);
    Anim->Evaluate(0.1f);
    EXPECT_TRUE(Anim->GetCurrentAnimatorStateInfo(0).IsName("Walk"));
    // A trigger reset before the evaluation fires nothing.
    Anim->SetTrigger("Go");
    Anim->ResetTrigger("Go");
    Anim->Evaluate(0.1f);
    EXPECT_TRUE(Anim->GetCurrentAnimatorStateInfo(0).IsName("Walk"));
    // A trigger whose other condition fails stays set until it can fire.
    Anim->SetFloat("Speed", 1.0f);
    Anim->SetTrigger("Go");
    Anim->Evaluate(0.1f);
    // The failed attempt must not consume the trigger: it is still set here and fires below, once
    // the speed has dropped, with no new SetTrigger.
    EXPECT_TRUE(Anim->GetBool("Go"));
    Anim->SetFloat("Speed", 0.0f);
    Anim->Evaluate(0.1f);
    EXPECT_TRUE(Anim->GetCurrentAnimatorStateInfo(0).IsName("Idle"));

    // Any-state transition, then the exit time of the state it enters.
    Anim->SetBool("Jumping", true);
    Anim->Evaluate(0.1f);
    EXPECT_TRUE(Anim->GetCurrentAnimatorStateInfo(0).IsName("Jump"));
    // Cleared before the jump ends, or the any-state transition could send the animator from Idle
    // straight back into Jump.
    Anim->SetBool("Jumping", false);
    Anim->Evaluate(0.7f); // normalised 0.7: not yet
    EXPECT_TRUE(Anim->GetCurrentAnimatorStateInfo(0).IsName("Jump"));
    Anim->Evaluate(0.2f); // crosses 0.8
    EXPECT_TRUE(Anim->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

TEST_F(AnimatorTest, EventsFireOncePerLoopCrossing)
{
    auto step = PoseClip("Step", "Hips/Arm", {0, 1, 0}, 1.0f, true);
    // Added in the reverse of their time order, yet the checks expect "start" before "mid": events
    // are raised by time, not in the order of adding.
    step->AddEvent({0.5f, "Step", "mid", 0.0f, 0, nullptr, 0.0f});
    step->AddEvent({0.0f, "Step", "start", 0.0f, 0, nullptr, 0.0f});
    auto* recorder = Body->AddComponent<EventRecorder>();
    Anim->SetRuntimeAnimatorController(Controller({step}));

    struct Case
    {
        float delta;
        std::vector<std::string> expected; // events raised by this evaluation
    };
    // The rows build on each other, as the state time runs on from one to the next: 0.4, 0.6, 0.6,
    // 1.4, 1.6, 3.6. The last step passes 2.0, 2.5, 3.0 and 3.5, which gives four events in that
    // order.
    const Case cases[] = {
        {0.4f, {"Step:start"}},                                       // entering fires the event at 0
        {0.2f, {"Step:mid"}},                                         // 0.6
        {0.0f, {}},                                                   // no time passes: nothing again
        {0.8f, {"Step:start"}},                                       // 1.4: the next loop's start
        {0.2f, {"Step:mid"}},                                         // 1.6
        {2.0f, {"Step:start", "Step:mid", "Step:start", "Step:mid"}}, // 3.6: two loops crossed
    };
    for (const Case& c : cases)
    {
        // Emptied so that each row sees the events of its own evaluation alone.
        recorder->Received.clear();
        Anim->Evaluate(c.delta);
        EXPECT_EQ(recorder->Received, c.expected) << c.delta;
    }
}

TEST_F(AnimatorTest, EventAtTheEndOfAClipThatDoesNotLoopFiresOnce)
{
    auto once = PoseClip("Once", "Hips/Arm", {0, 1, 0}, 1.0f, false);
    // The event sits exactly at the clip's length, the last time that is still allowed.
    once->AddEvent({1.0f, "DisableObject", "", 0.0f, 0, nullptr, 0.0f});
    auto* recorder = Body->AddComponent<EventRecorder>();
    Anim->SetRuntimeAnimatorController(Controller({once}));
    Anim->Evaluate(0.9f);
    EXPECT_TRUE(recorder->Received.empty());
    // Goes from 0.9 to 1.1 and so passes the end. The two steps after it reach 1.6 and 2.1; the
    // last one passes a second whole length, where a looping clip would raise the event again.
    Anim->Evaluate(0.2f);
    Anim->Evaluate(0.5f);
    Anim->Evaluate(0.5f);
    EXPECT_EQ(recorder->Received, std::vector<std::string>{"DisableObject:"});
}

TEST_F(AnimatorTest, RootMotionMovesTheBodyAlongItsFacing)
{
    auto walk = std::make_shared<AnimationClip>("Walk");
    walk->SetLength(1.0f);
    walk->SetLooping(true);
    walk->SetRootMotion(true);
    // The empty path means the animator's own object, and with root motion on, this curve is read
    // as movement: 2 m per second along the body's forward axis.
    walk->SetPositionCurve("", {0.0f, 1.0f}, {{0, 0, 0}, {0, 0, 2}});
    Anim->SetRuntimeAnimatorController(Controller({walk}));
    Body->GetTransform().SetRotation(Euler(0.0f, 90.0f, 0.0f)); // facing +X
    Anim->applyRootMotion = true;

    // A quarter second of 2 m/s is 0.5 m. The clip moves along Z, and the 90 degree turn of the
    // body makes that world X. Velocity is the delta over the time: 0.5 / 0.25 = 2.
    Anim->Evaluate(0.25f);
    ExpectNear(Body->GetTransform().GetPosition(), {0.5f, 0.0f, 0.0f});
    ExpectNear(Anim->deltaPosition(), {0.5f, 0.0f, 0.0f});
    ExpectNear(Anim->velocity(), {2.0f, 0.0f, 0.0f});
    // Runs from 0.25 to 1.25: 1.5 m up to the end of the clip and 0.5 m of the next loop make 2 m.
    // The difference of the two sampled positions alone would be zero.
    Anim->Evaluate(1.0f); // across the loop: a whole clip's motion, no jump back
    ExpectNear(Body->GetTransform().GetPosition(), {2.5f, 0.0f, 0.0f});

    // Off: the motion is computed but the body stays.
    Anim->applyRootMotion = false;
    // rootPosition tells where the body would have gone: 2.5 + 0.5 = 3.
    Anim->Evaluate(0.25f);
    ExpectNear(Body->GetTransform().GetPosition(), {2.5f, 0.0f, 0.0f});
    ExpectNear(Anim->rootPosition(), {3.0f, 0.0f, 0.0f});

    // A move receiver takes the motion over: the body stays and the receiver reads it.
    Anim->applyRootMotion = true;
    // Having a receiver on the object is enough to stop the automatic move, even with
    // applyRootMotion on.
    auto* receiver = Body->AddComponent<MoveRecorder>();
    Anim->Evaluate(0.25f);
    ExpectNear(Body->GetTransform().GetPosition(), {2.5f, 0.0f, 0.0f});
    ASSERT_EQ(receiver->Deltas.size(), 1u);
    ExpectNear(receiver->Deltas[0], {0.5f, 0.0f, 0.0f});
}

TEST_F(AnimatorTest, RootMotionMovesAKinematicBodyInThePhysicsSteps)
{
    Runtime.AddSubsystem(std::make_unique<PhysicsSystem>(Runtime));
    Runtime.GetTime().SetFixedDeltaTime(0.02f);
    auto* body = Body->AddComponent<Rigidbody>();
    // A kinematic body is not moved by forces, so the movement measured below comes from the
    // animator.
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    auto walk = std::make_shared<AnimationClip>("Walk");
    walk->SetLength(1.0f);
    walk->SetLooping(true);
    walk->SetRootMotion(true);
    walk->SetPositionCurve("", {0.0f, 1.0f}, {{0, 0, 0}, {0, 0, 2}});
    Anim->SetRuntimeAnimatorController(Controller({walk}));
    // Makes the animator advance in the fixed physics steps, not once per frame.
    Anim->SetUpdateMode(AnimatorUpdateMode::AnimatePhysics);
    Anim->applyRootMotion = true;
    // The steps taken are counted, because a 0.02 s frame need not hold exactly one 0.02 s step
    // once rounding adds up. Each step is worth 0.02 s x 2 m/s = 0.04 m.
    int steps = 0;
    for (int i = 0; i < 25; ++i)
    {
        Frame(0.02f);
        steps += Runtime.Loop().LastFixedStepCount();
    }
    // 2 m/s for every step taken; the body carries the transform with it.
    EXPECT_NEAR(body->GetPosition().z, 0.04f * static_cast<float>(steps), 1e-3f);
    EXPECT_NEAR(Body->GetTransform().GetPosition().z, 0.04f * static_cast<float>(steps), 1e-3f);
    EXPECT_NEAR(body->GetVelocity().z, 2.0f, 1e-2f);
}

TEST_F(AnimatorTest, RootMotionTurnsTheBody)
{
    auto turn = std::make_shared<AnimationClip>("Turn");
    turn->SetLength(1.0f);
    turn->SetRootMotion(true);
    turn->SetRotationCurve("", {0.0f, 1.0f}, {Quaternions::Identity, Euler(0.0f, 90.0f, 0.0f)});
    // The position stays at zero, so the turn is tested without any movement mixed in.
    turn->SetPositionCurve("", {0.0f, 1.0f}, {{0, 0, 0}, {0, 0, 0}});
    Anim->SetRuntimeAnimatorController(Controller({turn}));
    Anim->applyRootMotion = true;
    // Two half steps of 45 degrees: the second turn must be added to the first, not replace it.
    Anim->Evaluate(0.5f);
    EXPECT_NEAR(Angle(Body->GetTransform().GetRotation(), Euler(0.0f, 45.0f, 0.0f)), 0.0f, 0.05f);
    Anim->Evaluate(0.5f);
    EXPECT_NEAR(Angle(Body->GetTransform().GetRotation(), Euler(0.0f, 90.0f, 0.0f)), 0.0f, 0.05f);
}

TEST_F(AnimatorTest, OverrideControllerSwapsAClipByName)
{
    auto controller = Controller({PoseClip("Hit", "Hips/Arm", {1, 1, 0}, 1.0f)});
    auto overrides = std::make_shared<AnimatorOverrideController>(controller);
    Anim->SetRuntimeAnimatorController(overrides);
    Anim->Evaluate(0.1f);
    EXPECT_NEAR(Arm->GetLocalPosition().x, 1.0f, 1e-5f);

    // Set is called while the state plays, and the next evaluation must use the new clip and its 3
    // s length without the controller being assigned again.
    overrides->Set("Hit", PoseClip("Punch", "Hips/Arm", {5, 1, 0}, 3.0f));
    Anim->Evaluate(0.1f);
    EXPECT_NEAR(Arm->GetLocalPosition().x, 5.0f, 1e-5f);
    EXPECT_FLOAT_EQ(Anim->GetCurrentAnimatorStateInfo(0).length, 3.0f);
    EXPECT_EQ(overrides->GetEffectiveClip("Hit")->Name(), "Punch");
    EXPECT_TRUE(Anim->GetCurrentAnimatorStateInfo(0).IsName("Hit")); // the state keeps its name

    // A copy made over an override starts with its overrides.
    auto copy = std::make_shared<AnimatorOverrideController>(overrides);
    EXPECT_EQ(copy->GetEffectiveClip("Hit")->Name(), "Punch");
    // An override made over another override refers to the plain controller below it and does not
    // stack on the first one.
    EXPECT_EQ(copy->Controller(), controller.get());

    // Setting null takes the override away, so the clip the controller was built with, at x 1,
    // plays again.
    overrides->Set("Hit", nullptr);
    Anim->Evaluate(0.1f);
    EXPECT_NEAR(Arm->GetLocalPosition().x, 1.0f, 1e-5f);
}

TEST_F(AnimatorTest, OverrideOverThePlayingControllerKeepsStateAndParameters)
{
    using Type = AnimatorControllerParameterType;
    auto controller =
        Controller({PoseClip("Idle", "Hips/Arm", {0, 1, 0}, 2.0f), PoseClip("Grab", "Hips/Arm", {1, 1, 0})},
                   {Parameter("Grab", Type::Bool)});
    Anim->SetRuntimeAnimatorController(controller);
    Anim->SetBool("Grab", true);
    Anim->Evaluate(0.5f);
    // Wraps the controller that is now playing. As the states and parameters underneath are the
    // same, assigning it must not restart anything: 0.5 s of the 2 s idle still reads 0.25.
    auto overrides = std::make_shared<AnimatorOverrideController>(Anim->GetRuntimeAnimatorController());
    overrides->SetName(controller->Name() + " (Instance)");
    Anim->SetRuntimeAnimatorController(overrides);
    EXPECT_TRUE(Anim->GetBool("Grab"));
    EXPECT_NEAR(Anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f, 1e-5f);
    EXPECT_EQ(Anim->GetRuntimeAnimatorController()->Name(), "Test (Instance)");
}

TEST_F(AnimatorTest, OverrideLayersBlendByWeightInsideTheirMask)
{
    auto base = std::make_shared<AnimationClip>("Base");
    base->SetLength(1.0f);
    base->SetPositionCurve("Hips/Arm", {0.0f}, {{0, 1, 0}});
    // Both clips move the leg, but to different heights, so its position shows which layer wrote
    // it.
    base->SetPositionCurve("Hips/Leg", {0.0f}, {{0, -2, 0}});
    auto upper = std::make_shared<AnimationClip>("Upper");
    upper->SetLength(1.0f);
    upper->SetPositionCurve("Hips/Arm", {0.0f}, {{4, 1, 0}});
    upper->SetPositionCurve("Hips/Leg", {0.0f}, {{0, -8, 0}});
    Anim->SetRuntimeAnimatorController(Controller({base}, {},
                                                  [&](AnimatorController& c)
                                                  {
                                                      AnimatorControllerLayer& layer = c.AddLayer("Upper Body");
                                                      layer.defaultWeight = 0.5f;
                                                      // The mask lists what the layer may touch. The leg
                                                      // is not on it, so the -8 of the upper clip must not
                                                      // show.
                                                      layer.mask = {"Hips/Arm"};
                                                      AnimatorState state;
                                                      state.name = "Upper";
                                                      state.clip = upper;
                                                      layer.states.push_back(state);
                                                  }));
    // Half weight puts the arm half way from the base layer's x 0 to the upper layer's 4.
    Anim->Evaluate(0.1f);
    ExpectNear(Arm->GetLocalPosition(), {2.0f, 1.0f, 0.0f});
    ExpectNear(Leg->GetLocalPosition(), {0.0f, -2.0f, 0.0f}); // outside the mask
    EXPECT_EQ(Anim->GetLayerIndex("Upper Body"), 1);

    // A weight set at run time replaces the layer's default from the next evaluation on: 1 shows
    // the upper clip alone, 0 the base alone.
    Anim->SetLayerWeight(1, 1.0f);
    Anim->Evaluate(0.1f);
    ExpectNear(Arm->GetLocalPosition(), {4.0f, 1.0f, 0.0f});
    Anim->SetLayerWeight(1, 0.0f);
    Anim->Evaluate(0.1f);
    ExpectNear(Arm->GetLocalPosition(), {0.0f, 1.0f, 0.0f});
    Anim->SetLayerWeight(0, 0.0f); // the base layer always plays in full
    EXPECT_FLOAT_EQ(Anim->GetLayerWeight(0), 1.0f);
}

TEST_F(AnimatorTest, AdditiveLayersAddTheirChangeFromTheFirstFrame)
{
    auto base = PoseClip("Base", "Hips/Arm", {1, 1, 0});
    auto nod = std::make_shared<AnimationClip>("Nod");
    nod->SetLength(1.0f);
    // The clip starts far from zero at (5, 5, 5), so the test can tell the change from the pose:
    // adding half of the pose itself at 0.5 s would give x 4 and y 3.5 where 1.5 and 1 are
    // expected.
    nod->SetPositionCurve("Hips/Arm", {0.0f, 1.0f}, {{5, 5, 5}, {7, 5, 5}});
    Anim->SetRuntimeAnimatorController(Controller({base}, {},
                                                  [&](AnimatorController& c)
                                                  {
                                                      AnimatorControllerLayer& layer = c.AddLayer("Additive");
                                                      layer.defaultWeight = 0.5f;
                                                      layer.blendingMode = AnimatorLayerBlendingMode::Additive;
                                                      AnimatorState state;
                                                      state.name = "Nod";
                                                      state.clip = nod;
                                                      layer.states.push_back(state);
                                                  }));
    Anim->Evaluate(0.5f); // the nod has moved +1 in x from its first frame; half of it is added
    ExpectNear(Arm->GetLocalPosition(), {1.5f, 1.0f, 0.0f});
}

TEST_F(AnimatorTest, BlendTreeMixesChildrenByParameter)
{
    using Type = AnimatorControllerParameterType;
    auto still = PoseClip("Still", "Hips/Arm", {0, 1, 0}, 1.0f);
    auto run = PoseClip("Run", "Hips/Arm", {2, 1, 0}, 0.5f);
    Anim->SetRuntimeAnimatorController(
        Controller({}, {Parameter("Speed", Type::Float)},
                   [&](AnimatorController& c)
                   {
                       AnimatorControllerLayer& layer = c.EditLayer(0);
                       AnimatorState state;
                       state.name = "Move";
                       state.blendTree = std::make_shared<BlendTree>();
                       state.blendTree->parameter = "Speed";
                       // The children are given with the higher threshold first, so the blend must
                       // not rely on the order of the list.
                       state.blendTree->children = {{run, 1.0f, {}, 1.0f}, {still, 0.0f, {}, 1.0f}};
                       layer.states.push_back(state);
                   }));
    // Inside the thresholds the mix is linear: speed 0.25 gives a quarter of Run's x 2, which is
    // 0.5. Outside them, at -1 and 3, the nearest child plays alone and nothing is extrapolated.
    const std::pair<float, float> cases[] = {{-1.0f, 0.0f}, {0.25f, 0.5f}, {0.5f, 1.0f}, {3.0f, 2.0f}};
    for (auto [speed, x] : cases)
    {
        Anim->SetFloat("Speed", speed);
        Anim->Evaluate(0.1f);
        EXPECT_NEAR(Arm->GetLocalPosition().x, x, 1e-4f) << speed;
    }
    // The state's length follows the weights: half way between 1 s and 0.5 s.
    Anim->SetFloat("Speed", 0.5f);
    EXPECT_NEAR(Anim->GetCurrentAnimatorStateInfo(0).length, 0.75f, 1e-4f);
}

TEST_F(AnimatorTest, ParametersByNameHashAndAlias)
{
    using Type = AnimatorControllerParameterType;
    auto clip = PoseClip("A", "Hips/Arm", {0, 1, 0}, 1.0f);
    Anim->SetRuntimeAnimatorController(
        Controller({clip}, {Parameter("RunSpeed", Type::Float), Parameter("Count", Type::Int)},
                   [](AnimatorController& c) { c.EditLayer(0).states[0].speedParameter = "RunSpeed"; }));
    // Must stay usable in a constant expression; a hash worked out at run time alone would not
    // compile here.
    constexpr int RunSpeed = Animator::StringToHash("RunSpeed");
    // Set by hash and read back by name: both reach the same parameter.
    Anim->SetFloat(RunSpeed, 2.0f);
    EXPECT_FLOAT_EQ(Anim->GetFloat("RunSpeed"), 2.0f);
    Anim->speed = 0.5f;
    Anim->Evaluate(0.2f); // 0.2 s x animator 0.5 x state multiplier 2
    EXPECT_NEAR(Anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.2f, 1e-5f);

    // An alias ties a further id to an existing parameter, so writing through the id changes
    // "Count".
    Anim->AddParameterAlias(826826890, "Count");
    Anim->SetInteger(826826890, 3);
    EXPECT_EQ(Anim->GetInteger("Count"), 3);
    // A kind mismatch or an unknown id changes nothing.
    Anim->SetFloat("Count", 9.0f);
    Anim->SetBool(12345, true);
    EXPECT_EQ(Anim->GetInteger("Count"), 3);
    EXPECT_EQ(Animator::StringToHash("Base Layer.Idle"), AnimatorHash::StringToHash("Base Layer.Idle"));
    // Names differ by case.
    EXPECT_NE(Animator::StringToHash("Idle"), Animator::StringToHash("idle"));
}

TEST_F(AnimatorTest, UpdateModesPickTheirClock)
{
    // With a 10 s clip the normalised time times 10 is the time in seconds that the animator has
    // advanced.
    Anim->SetRuntimeAnimatorController(Controller({PoseClip("A", "Hips/Arm", {0, 1, 0}, 10.0f)}));
    // Smaller than the 0.05 s frames, so frames and physics steps differ in number and it shows
    // which of them drives the animator.
    Runtime.GetTime().SetFixedDeltaTime(0.02f);
    Frame(0.05f);
    float normal = Anim->GetCurrentAnimatorStateInfo(0).normalizedTime * 10.0f;
    EXPECT_NEAR(normal, 0.05f, 1e-5f);

    Anim->SetUpdateMode(AnimatorUpdateMode::AnimatePhysics);
    int steps = 0;
    for (int i = 0; i < 10; ++i)
    {
        Frame(0.05f);
        steps += Runtime.Loop().LastFixedStepCount();
    }
    // The time gathered in the first mode is taken off, so the rest must match the fixed steps
    // counted, at 0.02 s each.
    float physics = Anim->GetCurrentAnimatorStateInfo(0).normalizedTime * 10.0f - normal;
    EXPECT_NEAR(physics, 0.02f * static_cast<float>(steps), 1e-4f);

    Anim->SetUpdateMode(AnimatorUpdateMode::UnscaledTime);
    // At time scale 0 the scaled clock stands still, so any progress below has to come from the
    // unscaled one.
    Runtime.GetTime().SetTimeScale(0.0f);
    float before = Anim->GetCurrentAnimatorStateInfo(0).normalizedTime;
    Frame(0.05f);
    EXPECT_NEAR((Anim->GetCurrentAnimatorStateInfo(0).normalizedTime - before) * 10.0f, 0.05f, 1e-5f);
}

TEST_F(AnimatorTest, DisablingForgetsTheStateUnlessAskedToKeepIt)
{
    Anim->SetRuntimeAnimatorController(
        Controller({PoseClip("A", "Hips/Arm", {0, 1, 0}), PoseClip("B", "Hips/Arm", {1, 1, 0})}));
    for (bool keep : {false, true})
    {
        // Both rounds start B and switch the animator off and on. Without the flag it is back in
        // its first state A, with it still in B.
        Anim->keepAnimatorStateOnDisable = keep;
        Anim->Play("B");
        // A frame passes before and after switching off, so the animator has really played B and
        // has really been off for a frame.
        Frame();
        Anim->SetEnabled(false);
        Frame();
        Anim->SetEnabled(true);
        EXPECT_EQ(Anim->GetCurrentAnimatorStateInfo(0).IsName("B"), keep) << keep;
    }
}

TEST_F(AnimatorTest, ClipCurvesDriveBlendShapesByName)
{
    // A direct child of the animator's object, so the curve path is just "Face".
    auto& face = PersistentScene().CreateGameObject("Face", &Body->GetTransform());
    auto mesh = std::make_shared<Mesh>("Face");
    mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    std::vector<int> triangle{0, 1, 2};
    mesh->SetTriangles(triangle, 0);
    // Smile is added first and has index 0, Blink index 1. The curve names "Blink", so the name
    // has to be looked up: a binding that took the first shape would move Smile.
    ASSERT_TRUE(mesh->AddBlendShapeFrame("Smile", 100.0f, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}));
    ASSERT_TRUE(mesh->AddBlendShapeFrame("Blink", 100.0f, {{0, 0, 0}, {0, 0, 0}, {0, 1, 0}}));
    auto* renderer = face.AddComponent<SkinnedMeshRenderer>();
    renderer->SetSharedMesh(mesh);
    auto blink = std::make_shared<AnimationClip>("Blink");
    blink->SetLength(1.0f);
    blink->SetFloatCurve(ClipProperty::BlendShape, "Face", "Blink", {0.0f, 1.0f}, {0.0f, 80.0f});
    Anim->SetRuntimeAnimatorController(Controller({blink}));
    // Half way from 0 to 80 is a weight of 40.
    Anim->Evaluate(0.5f);
    EXPECT_NEAR(renderer->GetBlendShapeWeight(1), 40.0f, 1e-3f);
    EXPECT_FLOAT_EQ(renderer->GetBlendShapeWeight(0), 0.0f);
}

TEST_F(AnimatorTest, SkinnedMeshFollowsTheAnimatedBones)
{
    // One triangle bound to the arm at its rest pose, one vertex on the hand.
    auto mesh = std::make_shared<Mesh>("Sleeve");
    // The first two vertices lie at the arm's rest height, y 1, and the third at the hand's, y 3.
    mesh->SetVertices({{0, 1, 0}, {0.5f, 1, 0}, {0, 3, 0}});
    std::vector<int> triangle{0, 1, 2};
    mesh->SetTriangles(triangle, 0);
    // The bone index is left at 0, which is the arm in the bone list below; the hand is entry 1.
    BoneWeight arm;
    arm.Weight = {1.0f, 0.0f, 0.0f, 0.0f};
    BoneWeight hand;
    hand.BoneIndex = {1, 0, 0, 0};
    hand.Weight = {1.0f, 0.0f, 0.0f, 0.0f};
    mesh->SetBoneWeights({arm, arm, hand});
    // Taken while the skeleton is still at rest, so it has to come before the first evaluation.
    // The order must match SetBones, because a vertex refers to its bone by position in these
    // lists.
    mesh->SetBindPoses({Arm->WorldToLocalMatrix(), Hand->WorldToLocalMatrix()});
    auto* renderer = Body->AddComponent<SkinnedMeshRenderer>();
    renderer->SetSharedMesh(mesh);
    renderer->SetBones({Arm, Hand});

    auto lift = std::make_shared<AnimationClip>("Lift");
    lift->SetLength(1.0f);
    lift->SetPositionCurve("Hips/Arm", {0.0f}, {{0, 2, 0}});
    // The forearm turns 90 degrees about Z, which swings the hand from 1 m above it to 1 m beside
    // it. That is why the hand's x must end up close to 1 or -1.
    lift->SetRotationCurve("Hips/Arm/Fore", {0.0f}, {Euler(0.0f, 0.0f, 90.0f)});
    Anim->SetRuntimeAnimatorController(Controller({lift}));
    Anim->Evaluate(0.1f);

    // The body stands at the origin without rotation, so the baked vertices can be compared with
    // world positions directly.
    Mesh baked("Baked");
    renderer->BakeMesh(baked);
    const auto& v = baked.GetVertices();
    ASSERT_EQ(v.size(), 3u);
    ExpectNear(v[0], {0.0f, 2.0f, 0.0f});  // moved up with the arm
    ExpectNear(v[2], Hand->GetPosition()); // carried round by the turned forearm
    EXPECT_GT(std::abs(Hand->GetPosition().x), 0.9f);
}

TEST_F(AnimatorTest, IKPassLetsComponentsPinAHandAndTurnTheHead)
{
    auto& head = PersistentScene().CreateGameObject("Head", Hips);
    head.GetTransform().SetLocalPosition({0.0f, 2.0f, 0.0f});
    Anim->SetHumanBone(HumanBodyBones::Hips, Hips);
    Anim->SetHumanBone(HumanBodyBones::RightUpperArm, Arm);
    Anim->SetHumanBone(HumanBodyBones::RightLowerArm, Fore);
    Anim->SetHumanBone(HumanBodyBones::RightHand, Hand);
    Anim->SetHumanBone(HumanBodyBones::Head, &head.GetTransform());
    // A slight bend at the elbow gives the solver a plane to bend in; three joints in a straight
    // line do not define one.
    Fore->SetLocalRotation(Euler(-10.0f, 0.0f, 0.0f));
    // Drives the leg alone, so no clip writes the arm or the head and what the IK pass does to
    // them remains visible.
    auto pose = PoseClip("Pose", "Hips/Leg", {0, -1, 0});
    Anim->SetRuntimeAnimatorController(Controller({pose}, {},
                                                  [&](AnimatorController& c)
                                                  {
                                                      c.EditLayer(0).ikPass = true;
                                                      AnimatorControllerLayer& second = c.AddLayer("Second");
                                                      second.ikPass = true;
                                                      // A state without a clip: the second layer adds no
                                                      // pose but still has to get its own IK call, as the
                                                      // list {0, 1} shows.
                                                      AnimatorState empty;
                                                      empty.name = "Empty";
                                                      second.states.push_back(empty);
                                                  }));
    auto* setter = Body->AddComponent<IKSetter>();
    // Within reach: from the arm at (0, 1, 0) the distance is about 1.64 m, and upper arm and
    // forearm together are 2 m long. A goal farther off could not be met by the hand.
    setter->Goal = {1.0f, 2.2f, 0.5f};
    Anim->SetLookAtPosition({5.0f, 2.0f, 0.0f});
    // As the parts of this test use it, the third argument weighs the head, the fourth the eyes,
    // and the fifth is the clamp.
    Anim->SetLookAtWeight(1.0f, 0.0f, 1.0f, 0.0f, 0.0f);

    Anim->Evaluate(0.1f);
    EXPECT_EQ(setter->Layers, (std::vector<int>{0, 1}));
    ExpectNear(Hand->GetPosition(), setter->Goal, 1e-3f);
    EXPECT_EQ(Anim->GetBoneTransform(HumanBodyBones::RightHand), Hand);
    EXPECT_TRUE(Anim->IsHuman());
    // The body faced +Z; the head now faces the point to its right.
    ExpectNear(head.GetTransform().Forward(), {1.0f, 0.0f, 0.0f}, 1e-3f);

    // A clamp of 0.5 stops the turn at 90 degrees: a point behind is not reached.
    head.GetTransform().SetLocalRotation(Quaternions::Identity);
    // Straight behind the head at the same height, so the full turn would be 180 degrees and the
    // clamp lets half of it through.
    Anim->SetLookAtPosition({0.0f, 2.0f, -5.0f});
    Anim->SetLookAtWeight(1.0f, 0.0f, 1.0f, 0.0f, 0.5f);
    Anim->Evaluate(0.1f);
    EXPECT_NEAR(Angle(head.GetTransform().GetRotation(), Quaternions::Identity), 90.0f, 0.5f);

    // Eyes alone: the eye turns to the point, the head stays.
    auto& eye = PersistentScene().CreateGameObject("LeftEye", &head.GetTransform());
    eye.GetTransform().SetLocalPosition({-0.1f, 0.1f, 0.1f});
    head.GetTransform().SetLocalRotation(Quaternions::Identity);
    Anim->SetHumanBone(HumanBodyBones::LeftEye, &eye.GetTransform());
    // At the eye's own height of 2.1, and from the eye at (-0.1, 2.1, 0.1) as far to the left as
    // forward, so the eye turns 45 degrees to the left.
    Anim->SetLookAtPosition({-3.0f, 2.1f, 3.0f});
    Anim->SetLookAtWeight(1.0f, 0.0f, 0.0f, 1.0f, 0.0f);
    Anim->Evaluate(0.1f);
    EXPECT_NEAR(Angle(head.GetTransform().GetRotation(), Quaternions::Identity), 0.0f, 1e-3f);
    ExpectNear(eye.GetTransform().Forward(), Normalize(Vector3(-3.0f, 2.1f, 3.0f) - eye.GetTransform().GetPosition()),
               1e-3f);
}

TEST_F(AnimatorTest, CullingModesStopWorkWhileNothingIsSeen)
{
    auto& shape = PersistentScene().CreateGameObject("Shape", &Body->GetTransform());
    shape.AddComponent<MeshRenderer>(); // never drawn here, so never visible
    Anim->SetRuntimeAnimatorController(Controller({PoseClip("A", "Hips/Arm", {3, 1, 0}, 10.0f)}));
    struct Case
    {
        AnimatorCullingMode mode;
        bool advances;
        bool writes;
    };
    // The two culling modes differ in the clock: CullUpdateTransforms lets the state time run on
    // but leaves the bones, CullCompletely stops both.
    const Case cases[] = {
        {AnimatorCullingMode::AlwaysAnimate, true, true},
        {AnimatorCullingMode::CullUpdateTransforms, true, false},
        {AnimatorCullingMode::CullCompletely, false, false},
    };
    for (const Case& c : cases)
    {
        // Rebind keeps the state time, so `before` is read anew in each round and not taken to be
        // zero.
        Anim->Rebind();
        // Put back to x 0, because the clip's x of 3 would otherwise remain from an earlier round
        // and look like a write.
        Arm->SetLocalPosition({0.0f, 1.0f, 0.0f});
        Anim->cullingMode = c.mode;
        float before = Anim->GetCurrentAnimatorStateInfo(0).normalizedTime;
        Anim->Evaluate(1.0f);
        EXPECT_EQ(Anim->GetCurrentAnimatorStateInfo(0).normalizedTime > before, c.advances) << static_cast<int>(c.mode);
        EXPECT_EQ(Arm->GetLocalPosition().x == 3.0f, c.writes) << static_cast<int>(c.mode);
    }
}

TEST_F(AnimatorTest, TwoDimensionalBlendTreeWeighsTheNearestDirections)
{
    using Type = AnimatorControllerParameterType;
    // Arm x shows the blend: centre 0, right 4, forward 8 (z), left -4.
    auto centre = PoseClip("Centre", "Hips/Arm", {0, 1, 0});
    auto right = PoseClip("Right", "Hips/Arm", {4, 1, 0});
    auto forward = PoseClip("Forward", "Hips/Arm", {0, 1, 8});
    auto left = PoseClip("Left", "Hips/Arm", {-4, 1, 0});
    Anim->SetRuntimeAnimatorController(Controller({}, {Parameter("X", Type::Float), Parameter("Y", Type::Float)},
                                                  [&](AnimatorController& c)
                                                  {
                                                      AnimatorState state;
                                                      state.name = "Strafe";
                                                      state.blendTree = std::make_shared<BlendTree>();
                                                      state.blendTree->type = BlendTreeType::SimpleDirectional2D;
                                                      state.blendTree->parameter = "X";
                                                      state.blendTree->parameterY = "Y";
                                                      // In a 2D tree the child's position in the plane
                                                      // counts, so the threshold, the second value, is 0
                                                      // for all of them.
                                                      state.blendTree->children = {{centre, 0.0f, {0.0f, 0.0f}, 1.0f},
                                                                                   {right, 0.0f, {1.0f, 0.0f}, 1.0f},
                                                                                   {forward, 0.0f, {0.0f, 1.0f}, 1.0f},
                                                                                   {left, 0.0f, {-1.0f, 0.0f}, 1.0f}};
                                                      c.EditLayer(0).states.push_back(state);
                                                  }));
    struct Case
    {
        Vector2 input;
        Vector3 expected;
    };
    // Full inputs show one child alone. Half inputs share the weight with the centre: (-0.5, 0)
    // gives half of left's -4, so x is -2, and (0, 0.5) gives half of forward's 8, so z is 4.
    const Case cases[] = {
        {{0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}},   {{1.0f, 0.0f}, {4.0f, 1.0f, 0.0f}}, {{0.0f, 1.0f}, {0.0f, 1.0f, 8.0f}},
        {{-0.5f, 0.0f}, {-2.0f, 1.0f, 0.0f}}, {{0.0f, 0.5f}, {0.0f, 1.0f, 4.0f}},
    };
    for (const Case& c : cases)
    {
        Anim->SetFloat("X", c.input.x);
        Anim->SetFloat("Y", c.input.y);
        Anim->Evaluate(0.1f);
        ExpectNear(Arm->GetLocalPosition(), c.expected, 1e-3f);
    }
}

namespace
{
// Goes without the shared skeleton, so the animators counted are just the ones the test makes.
class AnimationSystemTest : public TestSupport::RuntimeFixture
{
};
} // namespace

TEST_F(AnimationSystemTest, ManyAnimatorsSampledInJobsPoseEachSkeleton)
{
    // Without worker threads the sampling could not run in parallel and the test would pass
    // without testing that.
    ASSERT_GT(Runtime.Jobs().JobWorkerCount(), 0);
    auto raise = std::make_shared<AnimationClip>("Raise");
    raise->SetLength(4.0f);
    raise->SetPositionCurve("Arm", {0.0f, 4.0f}, {{0, 0, 0}, {0, 4, 0}});
    // One controller serves all 40 animators, so the playback time must be kept per animator and
    // not in the controller or the clip.
    auto controller = Controller({raise});
    std::vector<Transform*> arms;
    std::vector<Animator*> animators;
    for (int i = 0; i < 40; ++i)
    {
        GameObject& body = PersistentScene().CreateGameObject("Body" + std::to_string(i));
        arms.push_back(&PersistentScene().CreateGameObject("Arm", &body.GetTransform()).GetTransform());
        auto* animator = body.AddComponent<Animator>();
        animator->SetRuntimeAnimatorController(controller);
        // Play takes the start as a normalised time. The last body starts at 0.39 of 4 s, or 1.56
        // s, and ends near 2.06 s, well before the end of the clip. Different starts reveal a pose
        // written to the wrong skeleton.
        animator->Play("Raise", 0, 0.01f * static_cast<float>(i)); // each a little further on
        animators.push_back(animator);
    }
    EXPECT_EQ(AnimationSystem::Of(Runtime).Animators().size(), 40u);
    Frames(30, 1.0f / 60.0f);
    for (size_t i = 0; i < arms.size(); ++i)
    {
        // 0.5 s in, plus the start offset (0.04 s per 0.01 of a 4 s clip); one metre per second.
        float expected = 0.5f + 0.04f * static_cast<float>(i);
        EXPECT_NEAR(arms[i]->GetLocalPosition().y, expected, 1e-3f) << i;
    }
}

namespace
{
// Gives its animator another controller from inside an event.
class ControllerSwapper final : public Behaviour, public IAnimationEventReceiver
{
public:
    // Notes the event before the swap, so the list shows how many events arrived even though the
    // controller changes inside the call.
    void OnAnimationEvent(const AnimationEvent& e) override
    {
        Received.push_back(e.functionName);
        // Next is given away here, so the component is good for a single event; the test makes
        // sure that no second one arrives.
        GetComponent<Animator>()->SetRuntimeAnimatorController(std::move(Next));
    }
    std::shared_ptr<RuntimeAnimatorController> Next;
    std::vector<std::string> Received;
};
} // namespace

TEST_F(AnimatorTest, EventThatSwapsTheControllerEndsThatEvaluationsEvents)
{
    auto clip = PoseClip("A", "Hips/Arm", {0, 1, 0});
    // Both events lie at the same time, so a single evaluation passes both. The first one swaps
    // the controller, and the second, which belongs to the old clip, must then be dropped.
    clip->AddEvent({0.1f, "First", "", 0.0f, 0, nullptr, 0.0f});
    clip->AddEvent({0.1f, "Second", "", 0.0f, 0, nullptr, 0.0f});
    Anim->SetRuntimeAnimatorController(Controller({clip}));
    // With this reference gone, the swap inside the event can free the clip whose events are just
    // being raised, so the animator must not read it after the call unless it holds it itself.
    clip.reset(); // the old controller holds the only reference
    auto* swapper = Body->AddComponent<ControllerSwapper>();
    swapper->Next = Controller({PoseClip("B", "Hips/Arm", {1, 1, 0})});
    Anim->Evaluate(0.2f);
    EXPECT_EQ(swapper->Received, std::vector<std::string>{"First"});
    // The new controller takes over in the next evaluation, where B puts the arm at x 1.
    Anim->Evaluate(0.1f);
    EXPECT_NEAR(Arm->GetLocalPosition().x, 1.0f, 1e-5f);
}

TEST_F(AnimatorTest, RebindPicksUpBonesAddedLaterAndKeepsThePlayback)
{
    auto wag = std::make_shared<AnimationClip>("Wag");
    wag->SetLength(2.0f);
    wag->SetPositionCurve("Hips/Tail", {0.0f}, {{0, 0, -1}});
    Anim->SetRuntimeAnimatorController(Controller({wag}));
    Anim->Evaluate(0.5f);
    // Created after the controller was bound, when the path "Hips/Tail" led to no object. A
    // missing bone is no error: the curve just has no effect.
    Transform& tail = PersistentScene().CreateGameObject("Tail", Hips).GetTransform();
    Anim->Evaluate(0.1f);
    EXPECT_EQ(tail.GetLocalPosition(), Vector3(0.0f)); // not bound yet
    Anim->Rebind();
    // 0.5 + 0.1 s of a 2 s clip is 0.3, so binding anew has not restarted the state.
    EXPECT_NEAR(Anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.3f, 1e-5f);
    Anim->Evaluate(0.1f);
    ExpectNear(tail.GetLocalPosition(), {0.0f, 0.0f, -1.0f});
}

TEST_F(AnimatorTest, StartEventOfAStateEnteredByCrossFadeFiresOnce)
{
    auto from = PoseClip("From", "Hips/Arm", {0, 1, 0});
    auto to = PoseClip("To", "Hips/Arm", {1, 1, 0});
    to->AddEvent({0.0f, "Begin", "", 0.0f, 0, nullptr, 0.0f});
    auto* recorder = Body->AddComponent<EventRecorder>();
    Anim->SetRuntimeAnimatorController(Controller({from, to},
                                                  {Parameter("Go", AnimatorControllerParameterType::Trigger)},
                                                  [](AnimatorController& c)
                                                  {
                                                      AnimatorStateTransition go;
                                                      go.destination = "To";
                                                      // The fade lasts several steps, during which "To" is
                                                      // first the next state and then the current one. The
                                                      // start event must come when the state is entered
                                                      // and not once more when the fade completes.
                                                      go.duration = 0.5f;
                                                      go.fixedDuration = true;
                                                      go.conditions = {{"Go", AnimatorConditionMode::If, 0.0f}};
                                                      c.EditLayer(0).states[0].transitions.push_back(go);
                                                  }));
    Anim->Evaluate(0.1f);
    Anim->SetTrigger("Go");
    // Long enough to finish the 0.5 s fade and go on a little, yet not into the next cycle of
    // "To", which loops and would rightly raise the event again.
    for (int i = 0; i < 10; ++i)
        Anim->Evaluate(0.1f);
    EXPECT_EQ(recorder->Received, std::vector<std::string>{"Begin:"});
}

TEST_F(AnimatorTest, CycleOffsetShiftsWhereTheStateSamplesItsCycle)
{
    auto cycle = std::make_shared<AnimationClip>("Cycle");
    cycle->SetLength(1.0f);
    cycle->SetLooping(true);
    cycle->SetPositionCurve("Hips/Arm", {0.0f, 1.0f}, {{0, 1, 0}, {4, 1, 0}});
    Anim->SetRuntimeAnimatorController(
        Controller({cycle}, {Parameter("CycleOffset", AnimatorControllerParameterType::Float)},
                   [](AnimatorController& c) { c.EditLayer(0).states[0].cycleOffsetParameter = "CycleOffset"; }));
    Anim->SetFloat("CycleOffset", 0.5f);
    // Sampled at 0.25 + 0.5 = 0.75 of the cycle, so x is 3. The offset moves the sampling point
    // alone; the state time reported below stays 0.25.
    Anim->Evaluate(0.25f);
    EXPECT_NEAR(Arm->GetLocalPosition().x, 3.0f, 1e-4f); // 0.25 + 0.5 of the way
    EXPECT_NEAR(Anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f, 1e-5f);
    Anim->Evaluate(0.5f); // wraps: 1.25 -> 0.25
    EXPECT_NEAR(Arm->GetLocalPosition().x, 1.0f, 1e-4f);
}

TEST_F(AnimatorTest, MirroredStatesSwapLeftAndRight)
{
    auto& left = PersistentScene().CreateGameObject("LeftHand", Hips).GetTransform();
    auto& right = PersistentScene().CreateGameObject("RightHand", Hips).GetTransform();
    // The rest positions are set before the controller, so they are the pose the animator falls
    // back on when a curve no longer drives a hand.
    left.SetLocalPosition({-1.0f, 0.0f, 0.0f});
    right.SetLocalPosition({1.0f, 0.0f, 0.0f});
    auto wave = std::make_shared<AnimationClip>("Wave");
    wave->SetLength(1.0f);
    // Mirroring flips the side as well as the bone: x changes sign and so does the turn about Y,
    // which makes (-1, 2, 0.5) with 30 degrees into (1, 2, 0.5) with -30.
    wave->SetPositionCurve("Hips/LeftHand", {0.0f}, {{-1, 2, 0.5f}}); // left hand raised and forward
    wave->SetRotationCurve("Hips/LeftHand", {0.0f}, {Euler(0.0f, 30.0f, 0.0f)});
    Anim->SetRuntimeAnimatorController(Controller({wave}, {Parameter("Mirror", AnimatorControllerParameterType::Bool)},
                                                  [](AnimatorController& c)
                                                  { c.EditLayer(0).states[0].mirrorParameter = "Mirror"; }));
    Anim->Evaluate(0.1f);
    ExpectNear(left.GetLocalPosition(), {-1.0f, 2.0f, 0.5f});
    // Without mirroring no curve drives the right hand, so it stays at rest.
    ExpectNear(right.GetLocalPosition(), {1.0f, 0.0f, 0.0f});

    Anim->SetBool("Mirror", true);
    Anim->Evaluate(0.1f);
    ExpectNear(right.GetLocalPosition(), {1.0f, 2.0f, 0.5f}); // the right hand does it instead
    EXPECT_NEAR(Angle(right.GetLocalRotation(), Euler(0.0f, -30.0f, 0.0f)), 0.0f, 0.05f);
    ExpectNear(left.GetLocalPosition(), {-1.0f, 0.0f, 0.0f}); // back to its bind pose
}

TEST_F(AnimatorTest, AStateTimeThatRunsOffToInfinityIsNotTakenAndSamplingItGivesTheFirstKey)
{
    // Sampled directly, without an animator, to test the curve's own handling of bad times.
    ClipCurve curve;
    curve.property = ClipProperty::LocalPosition;
    curve.times = {0.0f, 1.0f, 2.0f};
    // The values lie flat, three floats per key for a position, so the first key is (1, 0, 0) and
    // the x of 1 identifies it.
    curve.values = {1, 0, 0, 2, 0, 0, 3, 0, 0};
    // Comparisons with NaN are false, so a search for the right key pair needs a defined outcome
    // for it. Plus infinity also gives the first key here, not the last.
    for (float time : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                       -std::numeric_limits<float>::infinity()})
    {
        float out[3] = {};
        curve.Sample(time, out);
        EXPECT_EQ(out[0], 1.0f) << time;
    }

    // Each finite as loaded, the speed times its multiplier is not.
    auto raise = std::make_shared<AnimationClip>("Raise");
    raise->SetLength(2.0f);
    raise->SetPositionCurve("Hips/Arm", {0.0f, 2.0f}, {{0.0f, 1.0f, 0.0f}, {0.0f, 3.0f, 0.0f}});
    Anim->SetRuntimeAnimatorController(Controller({raise}, {Parameter("Boost", AnimatorControllerParameterType::Float)},
                                                  [](AnimatorController& c)
                                                  {
                                                      // Close to the largest float, about 3.4e38.
                                                      // Multiplied by the 100 set below it overflows to
                                                      // infinity.
                                                      c.EditLayer(0).states[0].speed = 3e38f;
                                                      c.EditLayer(0).states[0].speedParameter = "Boost";
                                                  }));
    Anim->SetFloat("Boost", 100.0f);
    // Several frames, because an infinite time taken over in one of them would spoil the following
    // ones as well.
    for (int frame = 0; frame < 3; ++frame)
        Anim->Evaluate(0.5f);
    EXPECT_TRUE(std::isfinite(Anim->GetCurrentAnimatorStateInfo(0).normalizedTime));
    // The step was refused, so the state is still at its start and the arm holds the first key, y
    // 1.
    ExpectNear(Arm->GetLocalPosition(), {0.0f, 1.0f, 0.0f});
}
