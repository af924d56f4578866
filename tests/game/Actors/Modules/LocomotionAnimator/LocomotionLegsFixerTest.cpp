#include "game/Actors/Support/ActorSceneFixture.h"

#include "Actors/Modules/LocomotionAnimator/LocomotionLegsFixer.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/serialization/AssetDatabase.h"

#include <nlohmann/json.hpp>

using namespace Engine;
using Velmora::Actors::LocomotionLegsFixer;

namespace
{
constexpr int IdShift = 1000;

// Moves every id and reference of a template's object up, so it can sit inline beside the scene's own ids.
void ShiftIds(nlohmann::json& node)
{
    if (node.is_object())
    {
        for (auto& [key, value] : node.items())
            if ((key == "id" || key == "ref") && value.is_number_integer())
                value = value.get<int>() + IdShift;
            else
                ShiftIds(value);
    }
    else if (node.is_array())
        for (nlohmann::json& item : node)
            ShiftIds(item);
}

// The town's humanoid on a ground slab, its legs fixer given a locomotion bone (a child of the root) whose
// local x and y the test sets as the animations would.
class LocomotionLegsFixerTest : public TestSupport::ActorSceneFixture
{
protected:
    LocomotionLegsFixer* Fixer = nullptr;
    Animator* Body = nullptr;
    Transform* Bone = nullptr;
    CapsuleCollider* Capsule = nullptr;

    void SetUp() override
    {
        nlohmann::json humanoid = Runtime.Assets().LoadJson("templates/Humanoid")["objects"][0];
        humanoid["name"] = "Pedestrian";
        humanoid["children"].push_back({{"id", 999}, {"name", "LocomotionBone"}});
        for (nlohmann::json& component : humanoid["components"])
            if (component["type"] == "LocomotionLegsFixer")
                component["_locomotionBone"] = {{"ref", 999}};
        ShiftIds(humanoid);
        std::string objects = R"({"id": 10, "name": "Ground", "layer": 6, "transform": {"position": [0, -0.5, 0]},
            "components": [{"type": "BoxCollider", "size": [60, 1, 60]}]},)" +
                              humanoid.dump();
        std::string error;
        ASSERT_TRUE(LoadScene(objects, &error, true)) << error;
        Frame();
        Fixer = Find<LocomotionLegsFixer>("Pedestrian");
        ASSERT_NE(Fixer, nullptr);
        Body = Fixer->GetGameObject().GetComponent<Animator>();
        Capsule = Fixer->GetGameObject().GetComponent<CapsuleCollider>();
        Bone = &Find<Transform>("LocomotionBone")->GetTransform();
    }

    Transform& Foot(HumanBodyBones bone) const { return *Body->GetBoneTransform(bone); }
    // The fixer's work of one IK pass, over feet the test has posed.
    void Pass(int times = 1)
    {
        for (int i = 0; i < times; ++i)
            Fixer->LegUpdate(false);
    }
};
} // namespace

TEST_F(LocomotionLegsFixerTest, APlantedFootStaysWhileTheOtherFollowsTheAnimation)
{
    Transform& left = Foot(HumanBodyBones::LeftFoot);
    Transform& right = Foot(HumanBodyBones::RightFoot);
    Bone->SetLocalPosition({1.0f, 0.0f, 0.0f});
    Pass(30);
    const Vector3 planted = Body->GetIKPosition(AvatarIKGoal::LeftFoot);
    EXPECT_NEAR(planted.x, left.GetPosition().x, 1e-3f);

    // The body slides half a metre; the animated feet go with it.
    left.SetPosition(left.GetPosition() + Vector3(0.5f, 0.0f, 0.3f));
    right.SetPosition(right.GetPosition() + Vector3(0.5f, 0.0f, 0.3f));
    Pass(30);
    Vector3 leftGoal = Body->GetIKPosition(AvatarIKGoal::LeftFoot);
    EXPECT_FLOAT_EQ(leftGoal.x, planted.x);
    EXPECT_FLOAT_EQ(leftGoal.z, planted.z);
    EXPECT_NEAR(Body->GetIKPosition(AvatarIKGoal::RightFoot).x, right.GetPosition().x, 1e-3f);
    EXPECT_EQ(Body->GetIKPositionWeight(AvatarIKGoal::LeftFoot), 1.0f);

    // Lifting the contact lets the left foot catch up with its animation.
    Bone->SetLocalPosition({0.0f, 0.0f, 0.0f});
    Pass(60);
    EXPECT_NEAR(Body->GetIKPosition(AvatarIKGoal::LeftFoot).x, left.GetPosition().x, 1e-3f);

    // With force-ignore nothing is planted at all.
    Fixer->SetIsForceIgnore(true);
    Bone->SetLocalPosition({1.0f, 1.0f, 0.0f});
    left.SetPosition(left.GetPosition() + Vector3(0.2f, 0.0f, 0.0f));
    Fixer->LegUpdate(Fixer->IsForceIgnore());
    EXPECT_NEAR(Body->GetIKPosition(AvatarIKGoal::LeftFoot).x, left.GetPosition().x, 1e-5f);
}

TEST_F(LocomotionLegsFixerTest, CrouchShortensTheLegsAndTheCapsuleAndStandingRestoresThem)
{
    const float standing = Capsule->GetHeight();
    Transform& hips = Foot(HumanBodyBones::Hips);
    Transform& left = Foot(HumanBodyBones::LeftFoot);
    const float root = Body->GetAvatarRoot().GetPosition().y;

    struct Case
    {
        float weight;
        float capsule; // expected capsule height
        float legLength;
    };
    // The template's standing leg length is the code default of 1 m; full crouch is 0.5 m and 1.3 m.
    for (const Case& c : {Case{2.0f, 1.3f, 0.5f}, Case{0.5f, (standing + 1.3f) * 0.5f, 0.75f}})
    {
        Fixer->Crouch(c.weight);
        EXPECT_NEAR(Capsule->GetHeight(), c.capsule, 1e-5f) << c.weight;
        // A foot animated far below is held at the leg length under the hips.
        left.SetPosition({left.GetPosition().x, root - 1.0f, left.GetPosition().z});
        Pass();
        EXPECT_NEAR(Body->GetIKPosition(AvatarIKGoal::LeftFoot).y, hips.GetPosition().y - c.legLength, 1e-4f)
            << c.weight;
    }

    Fixer->Crouch(0.0f);
    EXPECT_FLOAT_EQ(Capsule->GetHeight(), standing);
    // Placing is off again: the floor is the avatar root.
    left.SetPosition({left.GetPosition().x, root - 1.0f, left.GetPosition().z});
    Pass();
    EXPECT_NEAR(Body->GetIKPosition(AvatarIKGoal::LeftFoot).y, root, 1e-4f);
}
