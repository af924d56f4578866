#include "game/Actors/Support/ActorSceneFixture.h"

#include "Actors/BlendollMixer/BlendollMixer.h"
#include "Actors/BlendollMixer/BlendollMixerExtension.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"

using Engine::Quaternion;
using Engine::Vector3;

namespace
{
// Stands in for the animator: holds the animated child bone at a chosen local rotation every frame,
// between the mixer's per-frame pass and its late pass.
class PoseHolder final : public Engine::Behaviour
{
public:
    void Update() override
    {
        if (Bone)
            Bone->SetLocalRotation(Rotation);
    }
    Engine::Ref<Engine::Transform> Bone;
    Quaternion Rotation{1.0f, 0.0f, 0.0f, 0.0f};
};
BIRDTOWN_REGISTER_COMPONENT(PoseHolder)

// A two-bone skeleton in the air without gravity: the kinematic root follows the animation directly, the
// child is simulated and driven. States: "walk" (child driven, the default) and "limp" (child loose, no
// smoothing), "kinematic" (child kinematic, smoothed over 0.5 s), "lying" (both loose, no drives).
const char* MixerScene = R"(
  {"id": 10, "name": "Mixer", "components": [{"type": "BlendollMixer", "bones": [
      {"name": "root", "parentID": -1, "animTransform": {"ref": 31, "component": "Transform"},
       "physTransform": {"ref": 41, "component": "Transform"}, "rigidbody": {"ref": 41, "component": "Rigidbody"},
       "collider": {"ref": 41, "component": "BoxCollider"}},
      {"name": "child", "parentID": 0, "animTransform": {"ref": 32, "component": "Transform"},
       "physTransform": {"ref": 42, "component": "Transform"}, "rigidbody": {"ref": 42, "component": "Rigidbody"},
       "joint": {"ref": 42, "component": "ConfigurableJoint"}, "collider": {"ref": 42, "component": "BoxCollider"}}],
     "states": [
      {"name": "walk", "bonesStates": [
        {"isKinematic": true, "onlyAnimation": true},
        {"isKinematic": false, "positionAccuracy": 0.3, "rotationAccuracy": 1, "angularLimits": false,
         "rotationDriveSpring": 400, "rotationDriveDamper": 10}]},
      {"name": "limp", "transitionSmooth": 0, "bonesStates": [
        {"isKinematic": true, "onlyAnimation": true},
        {"isKinematic": false, "positionAccuracy": 0.9, "rotationAccuracy": 0.25, "angularLimits": false,
         "positionDriveSpring": 50, "rotationDriveSpring": 20, "rotationDriveDamper": 2}]},
      {"name": "kinematic", "transitionSmooth": 0.5, "bonesStates": [
        {"isKinematic": true, "onlyAnimation": true}, {"isKinematic": true}]},
      {"name": "lying", "transitionSmooth": 0, "bonesStates": [
        {"isKinematic": false, "positionAccuracy": 0, "rotationAccuracy": 0},
        {"isKinematic": false, "positionAccuracy": 0, "rotationAccuracy": 0}]}]},
    {"type": "PoseHolder"}],
   "children": [
     {"id": 31, "name": "AnimRoot", "transform": {"position": [0, 2, 0]}, "children": [
       {"id": 32, "name": "AnimChild", "transform": {"position": [0.5, 0, 0]}}]},
     {"id": 40, "name": "Physical", "children": [
       {"id": 41, "name": "PhysRoot", "transform": {"position": [0, 2, 0]}, "components": [
         {"type": "Rigidbody", "isKinematic": true, "useGravity": false}, {"type": "BoxCollider", "size": [0.2, 0.2, 0.2]}]},
       {"id": 42, "name": "PhysChild", "transform": {"position": [0.5, 2, 0]}, "components": [
         {"type": "Rigidbody", "useGravity": false, "mass": 1}, {"type": "BoxCollider", "size": [0.4, 0.1, 0.1]},
         {"type": "ConfigurableJoint", "connectedBody": {"ref": 41, "component": "Rigidbody"}, "anchor": [0, 0, 0],
          "xMotion": 0, "yMotion": 0, "zMotion": 0, "rotationDriveMode": 1,
          "slerpDrive": {"maximumForce": 1000000}}]}]}]})";

class BlendollMixerTest : public TestSupport::ActorSceneFixture
{
protected:
    BlendollMixer* Mixer = nullptr;
    PoseHolder* Pose = nullptr;
    Engine::Transform* AnimChild = nullptr;
    Engine::Rigidbody* PhysChild = nullptr;

    void SetUp() override
    {
        ASSERT_TRUE(LoadScene(MixerScene));
        Mixer = Find<BlendollMixer>("Mixer");
        Pose = Find<PoseHolder>("Mixer");
        AnimChild = Mixer->Bones()[1].animTransform.Get();
        PhysChild = Find<Engine::Rigidbody>("PhysChild");
        Pose->Bone = AnimChild;
        Frame();
    }

    Quaternion ChildLocalPhysical()
    {
        return Engine::Inverse(Find<Engine::Rigidbody>("PhysRoot")->GetRotation()) * PhysChild->GetRotation();
    }
    // Angle in degrees between two rotations.
    static float Apart(const Quaternion& a, const Quaternion& b) { return Engine::Angle(a, b); }
};
} // namespace

TEST_F(BlendollMixerTest, DrivenBoneTakesTheAnimatedLocalRotationAndIsShownWhereItIs)
{
    Quaternion target = Engine::Euler(0.0f, 0.0f, 40.0f);
    Pose->Rotation = target;
    Frames(120);
    EXPECT_LT(Apart(ChildLocalPhysical(), target), 4.0f) << "the joint's drive follows the animation";
    // Late in the frame the animated bone shows the physical pose.
    EXPECT_LT(Engine::Distance(AnimChild->GetPosition(), PhysChild->GetPosition()), 1e-4f);
}

TEST_F(BlendollMixerTest, ChangeWithoutSmoothingAppliesTheNewDrivesAtOnce)
{
    Mixer->BeginStateTransition("limp");
    BlendollMixer::Bone& child = Mixer->Bones()[1];
    EXPECT_FLOAT_EQ(child.positionAccuracy, 0.9f);
    EXPECT_FLOAT_EQ(child.rotationAccuracy, 0.25f);
    EXPECT_FLOAT_EQ(child.positionDriveSpring, 50.0f);
    EXPECT_FLOAT_EQ(child.rotationDriveSpring, 20.0f);
    EXPECT_FLOAT_EQ(PhysChild->GetComponent<Engine::ConfigurableJoint>()->slerpDrive.positionSpring, 20.0f * 0.25f);
    Frame();
    EXPECT_FLOAT_EQ(child.positionAccuracy, 0.9f) << "no transition blends them back";
}

TEST_F(BlendollMixerTest, SmoothedChangeSwitchesFlagsAtOnceAndBlendsTheShownPose)
{
    Engine::LogCapture log;
    Mixer->BeginStateTransition("nonsense");
    EXPECT_TRUE(log.Contains("There is no state with name 'nonsense'"));
    EXPECT_TRUE(Mixer->IsState("walk"));

    Mixer->BeginStateTransition("kinematic");
    EXPECT_TRUE(PhysChild->IsKinematic());
    float timer = Mixer->States()[2].transitionTimer;
    Mixer->BeginStateTransition("kinematic");
    EXPECT_EQ(Mixer->States()[2].transitionTimer, timer) << "asking again does not restart it";
    Frames(40);
    EXPECT_GE(Mixer->States()[2].transitionTimer, 0.5f);
}

TEST_F(BlendollMixerTest, ReleasedKinematicBoneKeepsTheVelocityItHadWhileAnimated)
{
    Mixer->ChangeStateImmediately("kinematic");
    Frames(2);
    // Moved as the animation would move it: 0.02 m per physics step along z.
    for (int i = 0; i < 5; ++i)
    {
        PhysChild->SetPosition(PhysChild->GetPosition() + Vector3(0.0f, 0.0f, 0.02f));
        Frame(Runtime.GetTime().FixedDeltaTime());
    }
    Mixer->Bones()[1].SetIsKinematic(false);
    float stepVelocity = 0.02f / Runtime.GetTime().FixedDeltaTime();
    EXPECT_NEAR(PhysChild->GetVelocity().z, stepVelocity, stepVelocity * 0.05f);
}

TEST_F(BlendollMixerTest, SwitchedOffSkeletonLeavesTheAnimationShownAndWaitsOnIt)
{
    Find<Engine::Transform>("Physical")->GetGameObject().SetActive(false);
    Quaternion target = Engine::Euler(0.0f, 0.0f, 40.0f);
    Pose->Rotation = target;
    Frames(3);
    EXPECT_LT(Engine::Angle(AnimChild->GetLocalRotation(), target), 0.01f) << "the animated pose is not overwritten";
    EXPECT_LT(Engine::Distance(PhysChild->GetTransform().GetPosition(), AnimChild->GetPosition()), 1e-4f)
        << "the physical bone stands on the animated one";
}

TEST_F(BlendollMixerTest, StillAnimationOnSwitchedOffSkeletonMarksNoBoneMoved)
{
    Find<Engine::Transform>("Physical")->GetGameObject().SetActive(false);
    Pose->Bone = {};
    Frames(2);
    Engine::Transform& physChild = PhysChild->GetTransform();
    AnimChild->ClearHasChanged();
    physChild.ClearHasChanged();
    Frames(2);
    EXPECT_FALSE(AnimChild->HasChanged()) << "the animated bone's place is not written again";
    EXPECT_FALSE(physChild.HasChanged()) << "the physical bone is not placed again where it stands";

    // Nor while the animation moves: it waits for the skeleton to come back.
    AnimChild->SetLocalRotation(Engine::Euler(0.0f, 0.0f, 30.0f));
    Frame();
    EXPECT_FALSE(physChild.HasChanged());
}

// However the skeleton comes back (placed first, as the ragdoll module switches it on, or switched on by
// anything else), its bodies start from the pose the animation shows then, not the one it showed when the
// skeleton went off.
TEST_F(BlendollMixerTest, SkeletonBackStartsFromThePoseTheAnimationShowsNow)
{
    for (const bool placedFirst : {true, false})
    {
        SetUp();
        Engine::GameObject& physical = Find<Engine::Transform>("Physical")->GetGameObject();
        physical.SetActive(false);
        Pose->Rotation = Engine::Euler(0.0f, 0.0f, 50.0f);
        Frames(3);
        const Quaternion shown = AnimChild->GetRotation();
        ASSERT_GT(Engine::Angle(PhysChild->GetTransform().GetRotation(), shown), 10.0f) << "the bone waited";
        if (placedFirst)
        {
            Mixer->PlacePhysicalBones();
            physical.SetActive(true);
            EXPECT_LT(Engine::Angle(PhysChild->GetRotation(), shown), 0.01f) << "the body joins on the pose";
        }
        else
        {
            physical.SetActive(true);
            Mixer->FixedTick(1.0f / 50.0f);
        }
        EXPECT_LT(Engine::Angle(PhysChild->GetTransform().GetRotation(), shown), 0.01f) << placedFirst;
        EXPECT_LT(Engine::Distance(PhysChild->GetTransform().GetPosition(), AnimChild->GetPosition()), 1e-4f)
            << placedFirst;
    }
}

// The skeleton of a far actor is off while the actor walks on and its pose changes; when it comes back, the
// first physics step's joints aim at the pose the animation shows now, not the one it showed when the
// skeleton went off.
TEST_F(BlendollMixerTest, SkeletonBackAfterTheActorWalkedOnAimsAtTheAnimationShownNow)
{
    Engine::GameObject& physical = Find<Engine::Transform>("Physical")->GetGameObject();
    Engine::Transform* animRoot = Find<Engine::Transform>("AnimRoot");
    Frames(10);
    physical.SetActive(false);
    Pose->Rotation = Engine::Euler(0.0f, 0.0f, 60.0f);
    for (int i = 0; i < 20; ++i)
    {
        animRoot->SetPosition(animRoot->GetPosition() + Vector3(0.25f, 0.0f, 0.0f));
        Frame();
    }
    physical.SetActive(true);
    Mixer->FixedTick(1.0f / 50.0f);
    const BlendollMixer::Bone& child = Mixer->Bones()[1];
    EXPECT_LT(Engine::Distance(child.animPosition, AnimChild->GetPosition()), 1e-4f);
    EXPECT_LT(Apart(child.animLocalRotation, Pose->Rotation), 0.01f);
}

// The shown physical pose leaves the animated child off its place on its parent; once the skeleton is off,
// the child goes back there and stays, frame after frame.
TEST_F(BlendollMixerTest, SkeletonSwitchedOffPutsTheAnimatedBonesBackOnTheirPlaces)
{
    PhysChild->SetPosition(PhysChild->GetPosition() + Vector3(0.0f, 0.2f, 0.0f));
    Frame();
    ASSERT_GT(Engine::Distance(AnimChild->GetLocalPosition(), Vector3(0.5f, 0.0f, 0.0f)), 1e-3f)
        << "the physical pose is shown";
    Find<Engine::Transform>("Physical")->GetGameObject().SetActive(false);
    for (int i = 0; i < 3; ++i)
    {
        Frame();
        EXPECT_LT(Engine::Distance(AnimChild->GetLocalPosition(), Vector3(0.5f, 0.0f, 0.0f)), 1e-5f) << i;
    }
}

// Two loose bodies 0.5 m apart, without gravity, joints or drives: what the pushes give each shows after one
// physics step of real Bullet.
const char* LooseScene = R"(
  {"id": 10, "name": "Loose", "components": [{"type": "BlendollMixer", "bones": [
      {"name": "a", "parentID": -1, "animTransform": {"ref": 31, "component": "Transform"},
       "physTransform": {"ref": 41, "component": "Transform"}, "rigidbody": {"ref": 41, "component": "Rigidbody"}},
      {"name": "b", "parentID": 0, "animTransform": {"ref": 32, "component": "Transform"},
       "physTransform": {"ref": 42, "component": "Transform"}, "rigidbody": {"ref": 42, "component": "Rigidbody"}}],
     "states": [{"name": "free", "bonesStates": [
        {"isKinematic": false, "positionAccuracy": 0, "rotationAccuracy": 0, "angularLimits": false},
        {"isKinematic": false, "positionAccuracy": 0, "rotationAccuracy": 0, "angularLimits": false}]}]}],
   "children": [
     {"id": 31, "name": "AnimA", "transform": {"position": [0, 2, 0]}, "children": [
       {"id": 32, "name": "AnimB", "transform": {"position": [0.5, 0, 0]}}]},
     {"id": 41, "name": "BodyA", "transform": {"position": [0, 2, 0]}, "components": [
       {"type": "Rigidbody", "useGravity": false, "mass": 1}, {"type": "SphereCollider", "radius": 0.05}]},
     {"id": 42, "name": "BodyB", "transform": {"position": [0.5, 2, 0]}, "components": [
       {"type": "Rigidbody", "useGravity": false, "mass": 1}, {"type": "SphereCollider", "radius": 0.05}]}]})";

class BlendollMixerForcesTest : public TestSupport::ActorSceneFixture
{
};

// Each body gets the push times 1 - d² (none from 1 m on); Explosion pulls toward its point for a positive
// force, pushes away for a negative one, and gives a body on the point nothing.
TEST_F(BlendollMixerForcesTest, PushesOnTheSkeletonFallOffWithTheSquaredDistance)
{
    struct Case
    {
        const char* name;
        bool explosion;
        Vector3 point;
        float force;
        Vector3 expectedA, expectedB;
    };
    const Vector3 b(0.5f, 2.0f, 0.0f);
    const Case cases[] = {
        {"push at b", false, b, 2.0f, {1.5f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}},
        {"push 1 m beyond b", false, b + Vector3(0.0f, 0.0f, 1.0f), 2.0f, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
        {"pull toward b", true, b, 2.0f, {1.5f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
        {"push away from b", true, b, -2.0f, {-1.5f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases)
    {
        std::string error;
        ASSERT_TRUE(LoadScene(LooseScene, &error)) << error;
        Frame();
        auto* mixer = Find<BlendollMixer>("Loose");
        auto* bodyA = Find<Engine::Rigidbody>("BodyA");
        auto* bodyB = Find<Engine::Rigidbody>("BodyB");
        Vector3 beforeA = bodyA->GetVelocity(), beforeB = bodyB->GetVelocity();
        if (c.explosion)
            BlendollMixerExtension::Explosion(*mixer, c.force, c.point, Engine::ForceMode::VelocityChange);
        else
            BlendollMixerExtension::AddForce(*mixer, Vector3(c.force, 0.0f, 0.0f), c.point,
                                             Engine::ForceMode::VelocityChange);
        Frame(0.021f);
        EXPECT_LT(Engine::Distance(bodyA->GetVelocity() - beforeA, c.expectedA), 1e-3f) << c.name;
        EXPECT_LT(Engine::Distance(bodyB->GetVelocity() - beforeB, c.expectedB), 1e-3f) << c.name;
    }
}

TEST_F(BlendollMixerTest, MovingTheActorToItsLyingRootBoneLeavesThePhysicalSkeletonWhereItLies)
{
    // The physical bones hang below the mixer's object; following them tick after tick must not carry them along.
    Engine::Rigidbody& body = *Mixer->GetGameObject().AddComponent<Engine::Rigidbody>();
    body.SetIsKinematic(true);
    body.SetUseGravity(false);
    Mixer->BeginStateTransition("lying");
    Frame();
    Engine::Transform& physRoot = Find<Engine::Rigidbody>("PhysRoot")->GetTransform();
    const Vector3 lies = physRoot.GetPosition();
    for (int tick = 0; tick < 10; ++tick)
    {
        Mixer->UpdateTransformByRootBone(body);
        Frame();
    }
    EXPECT_LT(Engine::Distance(physRoot.GetPosition(), lies), 0.01f);
    EXPECT_LT(Engine::Distance(Mixer->GetTransform().GetPosition(), lies - Vector3(0.0f, 0.2f, 0.0f)), 0.01f)
        << "the actor stands where the root bone lies, a little below it";
}
