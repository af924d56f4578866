// Head hits swell the face step by step up to a limit and healing takes it back; body hits start bruises
// only from their threshold. The swelling is read on the bone copier the controller drives.
#include "game/Actors/Support/ActorSceneFixture.h"

#include "Actors/Modules/Bruises/BruisesController.h"
#include "Actors/Modules/Ragdoll/CopyBonePhysics.h"

#include "engine/math/Random.h"

using Velmora::Actors::BruisesController;

namespace
{
// A face with a cheek area and a swelling cheek bone, both at (0.05, 1.6, 0.1).
constexpr const char* Face = R"({"id": 10, "name": "Face", "components": [
    {"type": "GameObjectContext", "installers": [{"ref": 10, "component": "Actor"}]},
    {"type": "Actor"}, {"type": "BodyReferencesModule"},
    {"type": "BruisesController",
     "_bruiseShapes": [{"_blendshape": 12, "_point": {"ref": 11, "component": "Transform"}}],
     "_bruiseBones": [{"_bone": {"ref": 12, "component": "CopyBonePhysics"}}]}],
  "children": [
    {"id": 11, "name": "Cheek", "transform": {"position": [0.05, 1.6, 0.1]}},
    {"id": 12, "name": "CheekCopier", "components": [{"type": "CopyBonePhysics",
        "_animBone": {"ref": 11, "component": "Transform"}}]}]})";

class BruisesControllerTest : public TestSupport::ActorSceneFixture
{
protected:
    BruisesController* Bruises = nullptr;
    CopyBonePhysics* Bone = nullptr;

    void SetUp() override
    {
        // Seeded before the load because the bone's random turn has already been drawn when SetUp
        // ends; the fixed seed is there to make the runs repeatable.
        Engine::Random::Seed(7);
        std::string error;
        ASSERT_TRUE(LoadScene(Face, &error)) << error;
        Frame();
        Bruises = Find<BruisesController>("Face");
        Bone = Find<CopyBonePhysics>("CheekCopier");
        ASSERT_NE(Bruises, nullptr);
        ASSERT_NE(Bone, nullptr);
    }
    // The impulse points along x alone, so its length equals the number passed in and can be set
    // right at the threshold.
    static HitParams Punch(const Engine::Vector3& at, float impulse)
    {
        return HitParams({}, ImpactType::None, {}, at, Engine::Vector3(impulse, 0.0f, 0.0f), 1.0f, -1);
    }
    // The hit point is 0.05 in front of the cheek at z = 0.1, well within the bone's reach, and
    // the default impulse of 4 is just enough to count.
    void HitCheek(int times, float impulse = 4.0f)
    {
        for (int i = 0; i < times; ++i)
            Bruises->OnHeadHit(Punch({0.05f, 1.6f, 0.15f}, impulse));
    }
    // Takes t as the share of the full effect, from 0 to 1. Size and turn both grow linearly with
    // it: t = 0.4 means a scale of 1.2 on each axis and four tenths of the bone's drawn turn.
    void ExpectSwelling(float t, const char* what)
    {
        const Engine::Vector3 turn = Bruises->Bones()[0].RotationOffset;
        EXPECT_NEAR(Bone->Scale().x, 1.0f + 0.5f * t, 1e-5) << what;
        EXPECT_NEAR(Bone->Scale().y, 1.0f + 0.5f * t, 1e-5) << what;
        EXPECT_NEAR(Bone->Scale().z, 1.0f + 0.5f * t, 1e-5) << what;
        EXPECT_NEAR(Engine::Distance(Bone->RotationOffset(), turn * t), 0.0f, 1e-4) << what;
    }
};
} // namespace

TEST_F(BruisesControllerTest, HeadHitsSwellTheFaceStepByStepUpToTheLimit)
{
    const Engine::Vector3 turn = Bruises->Bones()[0].RotationOffset;
    for (float axis : {turn.x, turn.y, turn.z})
        EXPECT_LE(std::abs(axis), 30.0f) << "the turn is drawn within the range";
    // With a zero turn the rotation checks in ExpectSwelling would pass for any t, so the turn has
    // to be real before they mean something.
    EXPECT_GT(Engine::Magnitude(turn), 0.0f);

    HitCheek(3, 3.99f);
    ExpectSwelling(0.0f, "below the threshold nothing counts");
    // This point is 0.1001 from the cheek. The impulse of 10 is far over the threshold, so
    // distance is the reason left for the hit not to count.
    Bruises->OnHeadHit(Punch({0.05f, 1.6f, 0.2001f}, 10.0f));
    ExpectSwelling(0.0f, "beyond the bone's reach");

    HitCheek(5);
    ExpectSwelling(0.5f, "five hits of ten");
    EXPECT_FLOAT_EQ(Bruises->Shapes()[0].Hits, 5.0f);
    HitCheek(5);
    ExpectSwelling(1.0f, "the full effect");
    HitCheek(1);
    ExpectSwelling(1.0f, "an eleventh hit changes nothing");
    // The count itself stops at 10, not just the visible swelling, so an extra hit does not have
    // to be healed away later.
    EXPECT_FLOAT_EQ(Bruises->Shapes()[0].Hits, 10.0f);
}

TEST_F(BruisesControllerTest, HealingTakesHitsOffNearbySwellingsAndStopsAtNone)
{
    HitCheek(2);
    Bruises->HealShapes({0.05f, 1.6f, 0.1f}, 0.05f, 3.0f);
    ExpectSwelling(0.0f, "three off two leaves none");
    EXPECT_FLOAT_EQ(Bruises->Shapes()[0].Hits, 0.0f);

    // Four hits after the heal also show that it left no debt: a count of -1 would now stand at 3
    // and give 0.3 instead of 0.4.
    HitCheek(4);
    // The heal point is 0.6 below the cheek with a radius of 0.05, so it cannot touch the
    // swelling.
    Bruises->HealShapes({0.05f, 1.0f, 0.1f}, 0.05f, 3.0f);
    ExpectSwelling(0.4f, "healing far away leaves it");
}
