// The game's knife template with its animator controller: grabbed, it opens; each hit press while held spins it;
// let go, it folds at once.
#include "game/Player/BirdBodyFixture.h"

#include "GrabSystem/Grips/GripBase.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"

using namespace Engine;

namespace
{
class KnifeAnimatorTest : public BirdTestSupport::BirdBodyFixture
{
protected:
    Animator* Knife = nullptr;
    GripBase* Grip = nullptr;

    void SetUp() override
    {
        GameObject* knife = Spawn({{"objects", {{{"template", "templates/weapons/Knife"}}}}})[0];
        Knife = knife->GetComponent<Animator>();
        Grip = knife->GetComponent<GripBase>();
        ASSERT_TRUE(Knife != nullptr && Grip != nullptr);
        // One frame lets the controller settle in its first state before a test asks for it.
        Frame();
    }
    bool In(const char* state) const { return Knife->GetCurrentAnimatorStateInfo(0).IsName(state); }
    // Looks at the state being blended in, which In does not report until the transition is over.
    bool Entering(const char* state) const { return Knife->GetNextAnimatorStateInfo(0).IsName(state); }
    // Rounds to whole frames at 60 per second: 0.1 s gives 6 and 0.5 s gives 30.
    void Run(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }
};
} // namespace

TEST_F(KnifeAnimatorTest, GrabbedItOpensSpinsOnEachHitPressAndLetGoItFoldsAtOnce)
{
    EXPECT_TRUE(In("Closed"));
    // The same event is raised in all three phases, so only the grip's state decides whether the
    // knife spins.
    Input.Hit.Invoke();
    Run(0.1f);
    EXPECT_TRUE(In("Closed")) << "a knife lying about does not spin";

    Grip->GrabRight(nullptr);
    Grip->OnEndGrab(false);
    Frame();
    // After one frame the blend may still be running or already be done, so either answer counts.
    EXPECT_TRUE(Entering("Opening") || In("Opening"));
    Run(0.5f);
    EXPECT_TRUE(In("Open"));

    Input.Hit.Invoke();
    Frame();
    EXPECT_TRUE(In("Knife Spin"));
    Run(0.5f);
    EXPECT_TRUE(In("Open")) << "back open after the spin";

    Grip->DropRight();
    Grip->OnEndUngrab(false);
    Frame();
    // A cross-fade would still show the old state as current here, with Closing only as the next
    // one.
    EXPECT_TRUE(In("Closing")) << "no cross-fade";
    Input.Hit.Invoke();
    Frame();
    EXPECT_FALSE(In("Knife Spin")) << "let go, the hit button no longer spins it";
}
