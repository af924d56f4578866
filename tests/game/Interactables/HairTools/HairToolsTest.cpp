// The hair tools' own rules: the length the clipper leaves by distance, the colliders it keeps listed
// (its layers only, once each, none destroyed), and that neither tool works unless the paw holds it.
#include "game/Actors/Support/ActorSceneFixture.h"

#include "Interactables/HairTools/HairClipper.h"
#include "Interactables/HairTools/HairGrower.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace
{
class HairToolsTest : public TestSupport::ActorSceneFixture
{
protected:
    // Builds the scene and fills the two pointers, which stay null until a test calls it. One
    // object named Clipper carries both tools and the Pickup they refer to, so both lookups use
    // the same name. BaldClipper has no pickup reference and serves only the length test.
    void Load()
    {
        std::string error;
        // The mask 1024 is 1 << 10, so it admits Head and Cheek on layer 10, while Lamp on layer 0
        // has bit 1 and 1024 & 1 is 0.
        ASSERT_TRUE(LoadScene(R"({"id": 10, "name": "Clipper", "components": [
                {"type": "Rigidbody", "isKinematic": true},
                {"type": "BoxCollider", "size": [0.05, 0.05, 0.2]},
                {"type": "Pickup", "_mainGrip": {"ref": 10, "component": "GripCollider"}},
                {"type": "GripCollider"},
                {"type": "HairClipper", "_pickup": {"ref": 10, "component": "Pickup"},
                 "_cutPoint": {"ref": 10, "component": "Transform"}, "_layerMask": 1024},
                {"type": "HairGrower", "_pickup": {"ref": 10, "component": "Pickup"}}]},
            {"id": 14, "name": "BaldClipper", "components": [{"type": "HairClipper", "_distanceToBald": 0.06}]},
            {"id": 11, "name": "Head", "layer": 10, "components": [{"type": "BoxCollider"}]},
            {"id": 12, "name": "Cheek", "layer": 10, "components": [{"type": "SphereCollider"}]},
            {"id": 13, "name": "Lamp", "layer": 0, "components": [{"type": "BoxCollider"}]})",
                              &error))
            << error;
        Frame();
        Clipper = Find<HairClipper>("Clipper");
        Grower = Find<HairGrower>("Clipper");
        ASSERT_NE(Clipper, nullptr);
        ASSERT_NE(Grower, nullptr);
    }
    Engine::Collider* ColliderOf(const std::string& name) { return Find<Engine::Collider>(name); }

    HairClipper* Clipper = nullptr;
    HairGrower* Grower = nullptr;
};
} // namespace

TEST_F(HairToolsTest, TheNearerTheBladeTheShorterTheHairItLeaves)
{
    Load();
    const HairClipper* bald = Find<HairClipper>("BaldClipper");
    ASSERT_NE(bald, nullptr);
    struct Case
    {
        const HairClipper* Tool;
        float Distance;
        float Left;
    };
    // The expected lengths fit ten times the distance, held between 0.1 and 1: 0.05 gives 0.5, 0.2
    // would give 2 and stops at 1, and 0 still leaves 0.1. For the bald clipper 0.05 lies under
    // its 0.06 limit and drops to 0.1 instead of 0.5, while 0.07 is past it and gives 0.7.
    const Case cases[] = {
        {Clipper, 0.05f, 0.5f}, {Clipper, 0.2f, 1.0f}, {Clipper, 0.0f, 0.1f}, {bald, 0.05f, 0.1f}, {bald, 0.07f, 0.7f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.Tool->LengthLeft(c.Distance), c.Left, 1e-5)
            << (c.Tool == bald ? "bald below 0.06, " : "") << "at " << c.Distance;
}

TEST_F(HairToolsTest, TheClipperListsItsLayersOnceAndDropsWhatIsDestroyed)
{
    Load();
    Clipper->TriggerEntered(ColliderOf("Head"));
    Clipper->TriggerEntered(ColliderOf("Head"));
    Clipper->TriggerEntered(ColliderOf("Lamp"));
    Clipper->TriggerEntered(ColliderOf("Cheek"));
    EXPECT_EQ(Clipper->ListedColliders(), 2u) << "the lamp's layer is not the clipper's; the head counts once";

    Engine::Object::Destroy(&ColliderOf("Cheek")->GetGameObject());
    Frame();
    // The count is read after both a frame and a cut, so the test does not fix which of the two
    // drops the destroyed entry.
    Clipper->Cut(1.0f);
    EXPECT_EQ(Clipper->ListedColliders(), 1u) << "a collider destroyed inside the trigger leaves the list";
    // Head entered twice but was listed once, so a single exit has to empty the list.
    Clipper->TriggerExited(ColliderOf("Head"));
    EXPECT_EQ(Clipper->ListedColliders(), 0u);
}

TEST_F(HairToolsTest, ToolsLyingAroundDoNotSwitchOn)
{
    Load();
    Clipper->Use();
    EXPECT_FALSE(Clipper->IsOn());
    // With a matching collider inside the trigger, a false IsCutting cannot be put down to there
    // being nothing to cut.
    Clipper->TriggerEntered(ColliderOf("Head"));
    Clipper->OnHit();
    EXPECT_FALSE(Clipper->IsCutting());

    Grower->Use();
    EXPECT_FALSE(Grower->IsSpraying()) << "a dropped grower does not spray";
    // The extra frames would catch a spray that starts later than the press.
    for (int i = 0; i < 5; ++i)
        Frame();
    EXPECT_FALSE(Grower->IsSpraying());
}
