/*
 * Checks how grabbing a body part frees it from the animation. The accuracy helper sets the mixer
 * multipliers of the held part's bones to 0 and puts them back to 1 when the part is given up; the
 * tests read those multipliers from the mixer itself. Some tests call the helper directly for each
 * hand. The last one moves a real paw through its controller, so that the grabber and the lift
 * manager make the calls, and measures how far the arm follows.
 */
#include "game/Actors/Support/ActorSceneFixture.h"

#include "Actors/BlendollMixer/BlendollMixer.h"
#include "Actors/Modules/ImposterModule.h"
#include "Actors/Modules/Ragdoll/RagdollBonesAccuracy.h"
#include "Actors/Modules/Ragdoll/RagdollLiftManager.h"
#include "Actors/Modules/Ragdoll/RagdollModule.h"
#include "Player/PlayerLocal/Grabber.h"
#include "Player/PlayerLocal/PawStatePoser.h"
#include "Player/PlayerLocal/SurfaceDetector.h"
#include "Player/PlayerLocal/SurfaceMarker.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <string>

using namespace Engine;

namespace
{
// Two of the town's humanoids standing on a ground slab, with the grabbable body parts and accuracy helper
// their templates carry, and the player's side: a paw on its controller, 0.35 m to the right of the first
// humanoid's right arm and looking at it, bound to a lift manager as the bird's right paw.
const char* Scene = R"(
  {"id": 10, "name": "Ground", "layer": 6, "transform": {"position": [0, -0.5, 0]}, "components": [
    {"type": "BoxCollider", "size": [40, 1, 40]}]},
  {"id": 11, "name": "First", "template": "templates/Humanoid"},
  {"id": 12, "name": "Second", "template": "templates/Humanoid", "transform": {"position": [4, 0, 0]}},
  {"id": 20, "name": "Controller", "transform": {"position": [0, 1, 0], "rotation": [0, -90, 0]}},
  {"id": 21, "name": "Paw", "layer": 8, "transform": {"position": [0, 1, 0], "rotation": [0, -90, 0]},
   "components": [
    {"type": "Rigidbody", "useGravity": false, "mass": 0.2, "drag": 20, "inertiaTensor": [0.0001, 0.0001, 0.0001]},
    {"type": "SphereCollider", "radius": 0.03, "isTrigger": true},
    {"type": "ConfigurableJoint"},
    {"type": "VisualHandPID", "HandController": {"ref": 20}},
    {"type": "PawStatePoser"},
    {"type": "SurfaceDetector", "StartDetectPoint": {"ref": 22}, "WalkEndDetectPoint": {"ref": 23},
     "FlyEndDetectPoint": {"ref": 23}, "PawStatePoser": {"ref": 21, "component": "PawStatePoser"},
     "_detectSurfaceLayers": 1537, "_dynamicOnlyLayers": 1536, "IsFlying": true},
    {"type": "Grabber", "PawStatePoser": {"ref": 21, "component": "PawStatePoser"},
     "_pawColliders": [{"ref": 21, "component": "SphereCollider"}]},
    {"type": "RagdollLiftManager", "RightGrabber": {"ref": 21, "component": "Grabber"}}],
   "children": [
    {"id": 22, "name": "Start"},
    {"id": 23, "name": "End", "transform": {"position": [0, 0, 0.3]}}]})";

class RagdollBonesAccuracyTest : public TestSupport::ActorSceneFixture
{
protected:
    RagdollBonesAccuracy* Accuracy = nullptr;
    RagdollBonesAccuracy* SecondAccuracy = nullptr;
    BlendollMixer* Mixer = nullptr;
    Grabber* Paw = nullptr;
    Transform* Controller = nullptr;

    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(LoadScene(Scene, &error, true)) << error;
        // Both humanoids come from one template and share their bone names, so only the root names
        // tell them apart; everything else is reached from these roots.
        GameObject* first = &Find<RagdollModule>("First")->GetGameObject();
        Accuracy = first->GetComponent<RagdollBonesAccuracy>();
        SecondAccuracy = Find<RagdollBonesAccuracy>("Second");
        ASSERT_NE(Accuracy, nullptr);
        ASSERT_NE(SecondAccuracy, nullptr);
        Mixer = Find<RagdollModule>("First")->GetBlendollMixer();
        ASSERT_NE(Mixer, nullptr);
        Paw = Find<Grabber>("Paw");
        Controller = &Find<Transform>("Controller")->GetTransform();
        Frame();
        // Both far forms are switched off, since the last test grabs an arm of each humanoid; the
        // 30 frames give the bodies half a second to settle.
        Find<ImposterModule>("First")->DeactivateImposter();
        Find<ImposterModule>("Second")->DeactivateImposter();
        Frames(30);
    }

    Rigidbody* Bone(RagdollBonesAccuracy& owner, std::string_view name) const
    {
        // Searches only below the owner, as a scene-wide search by name could return the other
        // humanoid's bone. Inactive bodies are included, and an unknown name gives null.
        for (Rigidbody* body : owner.GetGameObject().GetComponentsInChildren<Rigidbody>(true))
            if (body->GetGameObject().GetName() == name)
                return body;
        return nullptr;
    }
    Rigidbody* Bone(std::string_view name) const { return Bone(*Accuracy, name); }
    // World-space middle of the body's collider, which need not be where the body's own position
    // lies. The body must carry a collider on its own object, as the result is used unchecked.
    static Vector3 CentreOf(const Rigidbody& body) { return body.GetComponent<Collider>()->GetBounds().center; }
    // The first humanoid's mixer multiplier (position) of a body, or -1 when no mixer bone drives it.
    float Multiplier(std::string_view name) const
    {
        for (const BlendollMixer::Bone& bone : Mixer->Bones())
            if (bone.rigidbody.Get() == Bone(name))
                return bone.positionAccuracyMultiplier;
        // Neither of the two values ExpectChanged looks for, so a bone missing from the mixer
        // fails there instead of passing as unchanged.
        return -1.0f;
    }
    // The paw 0.35 m to the right of the arm's middle, looking at it, claws open, brought in until it takes it.
    void TakeArm(const Rigidbody& arm)
    {
        const Vector3 side = CentreOf(arm) + Vector3(0.35f, 0.0f, 0.0f);
        // Controller and paw are put in the same spot, so the paw starts with no gap to close and
        // isn't flung across the scene towards its controller.
        Controller->SetPosition(side);
        Paw->GetTransform().SetPosition(side);
        Paw->PawStatePoserLink.Get()->OpenClaw();
        Frames(2);
        // Closes in by 5 mm a frame for at most 60 frames, so the controller goes from 0.35 m to
        // no nearer than 0.05 m from the arm's middle. It stops on the first grab, but running out
        // is not reported here: callers must check IsGrabbing.
        for (int i = 0; i < 60 && !Paw->IsGrabbing; ++i)
        {
            Controller->SetPosition(Controller->GetPosition() + Vector3(-0.005f, 0.0f, 0.0f));
            Frame();
        }
        Frames(10);
    }
    // Moves the paw's controller 0.29 m out and up over half a second; how far the arm's middle went that way.
    float PullAlong(const Rigidbody& arm)
    {
        const Vector3 armFrom = CentreOf(arm);
        const Vector3 from = Controller->GetPosition();
        const Vector3 pull(0.25f, 0.15f, 0.0f);
        for (int i = 1; i <= 50; ++i)
        {
            // Each target is worked out from the fixed start, so the steps don't add up errors. At
            // frame 15 the offset is half the pull, (0.125, 0.075, 0); from frame 30 it stays at
            // the full 0.29 m, and the last 20 frames let the arm catch up.
            Controller->SetPosition(from + pull * std::min(i / 30.0f, 1.0f));
            Frame();
        }
        // Projects the arm's movement on the pull direction, so drifting sideways adds nothing and
        // moving back counts as negative metres.
        return Dot(CentreOf(arm) - armFrom, Normalize(pull));
    }
    void ExpectChanged(std::initializer_list<std::string_view> changed, const char* when)
    {
        // Checks the bones that are not listed too: those must be at 1. An empty list therefore
        // means that every part has been given back.
        for (const char* name : {"head_phys", "upperArm_L_phys", "lowerArm_L_phys", "upperArm_R_phys",
                                 "lowerArm_R_phys", "upperLeg_L_phys", "upperLeg_R_phys"})
        {
            const bool expected = std::find(changed.begin(), changed.end(), name) != changed.end();
            EXPECT_FLOAT_EQ(Multiplier(name), expected ? 0.0f : 1.0f) << name << " " << when;
        }
    }
};
} // namespace

TEST_F(RagdollBonesAccuracyTest, TheTemplatesPartsAreDrivenByTheMixer)
{
    ASSERT_EQ(Accuracy->BodyParts().size(), 5u);
    for (const auto& part : Accuracy->BodyParts())
        for (const auto& bone : part.Bones)
        {
            ASSERT_NE(bone.Get(), nullptr);
            // A part's bone that the mixer doesn't drive would give -1 here; changing that part's
            // accuracy would then have no effect on it.
            EXPECT_FLOAT_EQ(Multiplier(bone.Get()->GetGameObject().GetName()), 1.0f)
                << bone.Get()->GetGameObject().GetName();
        }
}

TEST_F(RagdollBonesAccuracyTest, EachHandChangesOnePartAndAnotherHandsDifferentPartWaitsItsTurn)
{
    // The steps build on each other. While the left hand holds the head, the right hand's grab of
    // a different part is refused and not remembered; the left hand may move on, which first
    // restores the part it held.
    Accuracy->GrabBodypartAccuracy(Bone("head_phys"), HandType::Left);
    ExpectChanged({"head_phys"}, "left on the head");
    Accuracy->GrabBodypartAccuracy(Bone("upperLeg_R_phys"), HandType::Right);
    ExpectChanged({"head_phys"}, "right on a leg while left holds the head");
    EXPECT_EQ(Accuracy->GrabbedPart(HandType::Right), -1) << "not recorded";
    Accuracy->GrabBodypartAccuracy(Bone("upperLeg_R_phys"), HandType::Left);
    ExpectChanged({"upperLeg_R_phys"}, "left moved to the leg");
    Accuracy->GrabBodypartAccuracy(Bone("lowerArm_L_phys"), HandType::Left);
    ExpectChanged({"upperArm_L_phys", "lowerArm_L_phys"}, "a forearm changes its whole arm");
    Accuracy->GrabBodypartAccuracy(Bone("hips_phys"), HandType::Left);
    ExpectChanged({}, "a body in no part gives the last part back and holds none");
    EXPECT_EQ(Accuracy->GrabbedPart(HandType::Left), -1);
}

TEST_F(RagdollBonesAccuracyTest, APartHeldByBothHandsKeepsItsChangeUntilTheLastHandLetsGo)
{
    // Unlike two different parts, the same part can be held by both hands. It is restored only
    // when no hand is left on it, so a repeated release by the empty right hand must not take it
    // from the left.
    Accuracy->GrabBodypartAccuracy(Bone("head_phys"), HandType::Left);
    Accuracy->GrabBodypartAccuracy(Bone("head_phys"), HandType::Right);
    Accuracy->UngrabBodypartAccuracy(HandType::Right);
    ExpectChanged({"head_phys"}, "the left hand still holds it");
    Accuracy->UngrabBodypartAccuracy(HandType::Right);
    ExpectChanged({"head_phys"}, "an empty hand letting go changes nothing");
    Accuracy->UngrabBodypartAccuracy(HandType::Left);
    ExpectChanged({}, "both hands gone");
}

TEST_F(RagdollBonesAccuracyTest, AnArmTheOpenPawTakesFollowsThePawAndMovingToAnotherActorGivesItBack)
{
    Rigidbody* arm = Bone("upperArm_R_phys");
    ASSERT_NE(arm, nullptr);
    TakeArm(*arm);
    ASSERT_TRUE(Paw->IsGrabbing);
    EXPECT_EQ(Paw->GrabbedObject.Get(), &arm->GetGameObject());
    ExpectChanged({"upperArm_R_phys", "lowerArm_R_phys"}, "the paw holds the right arm");
    // Measured while the arm is still held and its multipliers are 0; the release below would end
    // the pull.
    const float followed = PullAlong(*arm);

    Paw->PawStatePoserLink.Get()->CloseClaw();
    Frames(40);
    ASSERT_FALSE(Paw->IsGrabbing);
    ExpectChanged({"upperArm_R_phys", "lowerArm_R_phys"}, "after the release the part keeps its change");

    // The second humanoid's arm: the first one's arm goes back to its animation. Driven back to its animation
    // as if no paw held it, this arm follows the same pull much less.
    Rigidbody* other = Bone(*SecondAccuracy, "upperArm_R_phys");
    TakeArm(*other);
    ASSERT_TRUE(Paw->IsGrabbing);
    ExpectChanged({}, "the first humanoid is given back its arm");
    ASSERT_EQ(SecondAccuracy->GrabbedPart(HandType::Right), 1);
    // Puts the held arm's multipliers back to 1 without letting go, so the second pull differs
    // from the first in that the animation still drives the arm.
    SecondAccuracy->SetAccuracy(SecondAccuracy->BodyParts()[1], 1.0f, 1.0f);
    const float driven = PullAlong(*other);
    // The fixed minimum is needed beside the ratio: two arms that barely moved could still differ
    // by a factor of two. With 0.05 m followed, the driven arm must stay under 0.025 m.
    EXPECT_GT(followed, 0.04f);
    EXPECT_GT(followed, driven * 2.0f) << "the grabbed arm, free of its animation, goes with the paw";
}
