/*
 * Checks how bone and hand poses blend, that the paw pose assets load with enough bones, and how a
 * targeter moves a paw's visual between goals. The two helpers build poses whose only rotation is
 * a curl about X, so a blended rotation can be checked as one angle. The blend tests work on plain
 * values, while the targeter test builds a small scene and must run a frame before it reads the
 * paw's position.
 */
#include "support/RuntimeFixture.h"

#include "GrabSystem/HandPoses/HandsConstraintTargeter.h"
#include "GrabSystem/HandPoses/HandsPoses.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/serialization/SceneSerializer.h"

#include <nlohmann/json.hpp>

using namespace Engine;

namespace
{
using BonePose = HandsPoses::BonePose;
using HandPose = HandsPoses::HandPose;

BonePose Bone(const Vector3& position, float curl, float scale = 1.0f)
{
    BonePose bone;
    bone.localPosition = position;
    bone.localRotation = Euler(curl, 0.0f, 0.0f);
    bone.localScale = Vector3(scale);
    return bone;
}

// Every finger the same bones, curled by `curl` degrees each.
HandPose Hand(float curl, size_t bones = 3)
{
    // One chain is copied into all five fingers, so a bone count of 2 makes every finger too short
    // to blend. The bones sit 0.02 apart along local Z, the first at the origin.
    std::vector<BonePose> finger;
    for (size_t i = 0; i < bones; ++i)
        finger.push_back(Bone({0.0f, 0.0f, 0.02f * static_cast<float>(i)}, curl));
    return HandPose{finger, finger, finger, finger, finger};
}

class HandPosesTest : public TestSupport::RuntimeFixture
{
protected:
    // Runs before the base fixture's destructor, so the scene's objects go while the runtime still
    // exists.
    ~HandPosesTest() override { PersistentScene().DestroyAll(); }
};
} // namespace

TEST_F(HandPosesTest, ABoneBlendStartsAtItsFirstPoseAndRunsPastTheSecondBeyondOne)
{
    const BonePose from = Bone({0.0f, 0.0f, 0.0f}, 0.0f, 1.0f);
    const BonePose to = Bone({0.0f, 0.0f, 1.0f}, 40.0f, 2.0f);
    const BonePose start = from.Lerp(to, 0.0f);
    EXPECT_EQ(start.localPosition, from.localPosition);
    EXPECT_LT(Angle(start.localRotation, from.localRotation), 0.01f);
    // Progress is not clamped: at 1.5 the position reaches z = 1.5, the curl 40 * 1.5 = 60 degrees
    // and the scale 1 + 1.5 * (2 - 1) = 2.5.
    const BonePose past = BonePose::Lerp(from, to, 1.5f);
    EXPECT_LT(Distance(past.localPosition, Vector3(0.0f, 0.0f, 1.5f)), 1e-5f);
    EXPECT_NEAR(Angle(past.localRotation, from.localRotation), 60.0f, 0.05f);
    EXPECT_LT(Distance(past.localScale, Vector3(2.5f)), 1e-5f);

    // Taken from a transform and written back to another, part by part.
    GameObject& bone = PersistentScene().CreateGameObject("Claw");
    // The middle flag withholds the rotation, so the new object keeps its identity turn instead of
    // the 40 degree curl.
    to.ApplyState(bone.GetTransform(), true, false, true);
    const BonePose read(bone.GetTransform());
    EXPECT_EQ(read.localPosition, to.localPosition);
    EXPECT_EQ(read.localScale, to.localScale);
    EXPECT_LT(Angle(read.localRotation, Quaternions::Identity), 0.01f) << "the rotation was left out";
}

TEST_F(HandPosesTest, AHandBlendTakesThreeBonesAFingerEachAtItsOwnProgress)
{
    const std::optional<HandPose> blended = Hand(0.0f, 4).Lerp(Hand(40.0f, 3), {{0.0f, 0.25f, 0.5f, 0.75f, 1.0f}});
    ASSERT_TRUE(blended.has_value());
    // Listed in the order of the progress values above, so finger f blends at f * 0.25.
    const std::vector<BonePose>* fingers[] = {&blended->index, &blended->middle, &blended->ring, &blended->pinky,
                                              &blended->thumb};
    for (size_t f = 0; f < 5; ++f)
    {
        ASSERT_EQ(fingers[f]->size(), 3u) << "a fourth bone is not blended";
        // The last blended bone is read: the pinky (f = 3) at 0.75 of 40 degrees gives 30.
        EXPECT_NEAR(Angle((*fingers[f])[2].localRotation, Quaternions::Identity), 10.0f * static_cast<float>(f), 0.05f)
            << f;
    }
    // A short finger on either side empties the whole result; this call has it in the first hand,
    // the next in the second.
    EXPECT_FALSE(Hand(0.0f, 2).Lerp(Hand(40.0f), 0.5f).has_value()) << "two bones a finger cannot be blended";
    EXPECT_FALSE(HandPose::Lerp(Hand(0.0f), Hand(40.0f, 2), 0.5f, 0.5f, 0.5f, 0.5f, 0.5f).has_value());
}

TEST_F(HandPosesTest, ThePawsPoseAssetsLoadWithThreeBonesAClaw)
{
    for (const char* path : {"records/HandPoses/PawOpen", "records/HandPoses/PawHover", "records/HandPoses/PawClosed",
                             "records/HandPoses/PawGrabProp"})
    {
        std::shared_ptr<const HandsPoses> poses = HandsPoses::Load(Runtime.Assets(), path);
        ASSERT_NE(poses, nullptr) << path;
        // The blend serves as a bone count check, since it has a value only if both hands have at
        // least three bones a finger.
        EXPECT_TRUE(poses->HandRight.Lerp(poses->HandLeft, 0.5f).has_value()) << path;
    }
    EXPECT_EQ(HandsPoses::Load(Runtime.Assets(), "records/HandPoses/Missing"), nullptr);
}

TEST_F(HandPosesTest, TheConstraintTargeterKeepsAPawOnItsDefaultGoalUntilATargetTakesItsPlace)
{
    auto roots = SceneSerializer::Instantiate(nlohmann::json::parse(R"({"objects": [
        {"id": 1, "name": "PawVisual"},
        {"id": 2, "name": "PawGoal", "transform": {"position": [1, 2, 3], "rotation": [0, 45, 0]}},
        {"name": "Bird", "components": [{"type": "HandsConstraintTargeter", "_handRight": {"ref": 1},
          "_handGoalDefaultRight": {"ref": 2}}]},
        {"name": "Perch", "transform": {"position": [-4, 0, 0]}}]})"),
                                              "test.json", PersistentScene(), nullptr, Runtime.Assets());
    Transform& paw = roots[0]->GetTransform();
    Transform& goal = roots[1]->GetTransform();
    auto* targeter = roots[2]->GetComponent<HandsConstraintTargeter>();
    Transform& perch = roots[3]->GetTransform();
    Frame();
    EXPECT_LT(Distance(paw.GetPosition(), goal.GetPosition()), 1e-5f);
    EXPECT_LT(Angle(paw.GetRotation(), goal.GetRotation()), 0.01f);
    // The paw already follows the default goal here, so a null current goal does not mean an idle
    // paw.
    EXPECT_EQ(targeter->HandGoalCurrentRight(), nullptr) << "no current goal before the first target";

    targeter->TargetHandRight(perch);
    Frame();
    EXPECT_EQ(targeter->HandGoalCurrentRight(), &perch);
    EXPECT_LT(Distance(paw.GetPosition(), perch.GetPosition()), 1e-5f);

    // Releasing the target makes the default goal the current one; it does not go back to null.
    targeter->UntargetHandRight();
    goal.SetPosition({5.0f, 0.0f, 0.0f});
    Frame();
    EXPECT_EQ(targeter->HandGoalCurrentRight(), &goal);
    EXPECT_LT(Distance(paw.GetPosition(), goal.GetPosition()), 1e-5f) << "the default goal is followed as it moves";
    // No frame runs before the check, so the goal is recorded by the call itself.
    targeter->TargetHandLeft(perch);
    EXPECT_EQ(targeter->SourceLeft(), &perch) << "a left paw without a visual hand still records its goal";
}
