/*
 * Checks the cage's opening sequence in a small world built from JSON, with the unlock event
 * counted throughout. A key in the lock starts a timed sequence, a restored cage jumps straight to
 * its final state, and a cage without a key stays shut.
 */
#include "game/Sockets/Sockets/SocketWorld.h"

#include "Interactables/Cages/RireCageLogic.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"

#include <gtest/gtest.h>

namespace
{

// The socket world's lock (id 20) as the lock of a cage with a door and a caged bird on a path of two nodes.
class RireCageLogicTest : public TestSupport::SocketWorld
{
protected:
    RireCageLogic* Cage = nullptr;
    int Unlocks = 0;
    // Holds the subscription for as long as the fixture lives. It is declared after the counter
    // and so destroyed before it, which keeps the callback from outliving the number it raises.
    Engine::ScopedConnection Counting;

    void SetUp() override
    {
        // The text pieces are spliced into the socket world's own JSON, hence the trailing comma
        // in the first and the leading one in the second. References 20 and 22 point to objects of
        // that world, and 30 to 35 are added here.
        Build("SocketJoint", "", R"("_socketType": "CageLock",)", R"(,
            {"id": 30, "name": "Cage", "transform": {"position": [0, 0, -3]}, "components": [
              {"type": "RireCageLogic", "_lockSocket": {"ref": 20, "component": "SocketJoint"},
               "_keyAttachPoint": {"ref": 22}, "_door": {"ref": 31}, "_rire": {"ref": 32}, "_rireAnimator": {"ref": 32, "component": "Animator"}, "_key": {"ref": 33},
               "_rirePath": [{"ref": 34}, {"ref": 35}]}],
             "children": [
              {"id": 31, "name": "Door"}, {"id": 32, "name": "Rire", "components": [{"type": "Animator"}]}, {"id": 33, "name": "KeyModel"},
              {"id": 34, "name": "Path0", "transform": {"position": [0, 3, 0]}},
              {"id": 35, "name": "Path1", "transform": {"position": [0, 6, 5]}}]})");
        Cage = PersistentScene().FindObjectOfType<RireCageLogic>();
        ASSERT_NE(Cage, nullptr);
        Counting = Cage->OnCageUnlocked.Subscribe([this](IRireCageLogic&) { ++Unlocks; });
    }
    float DoorAngle() const { return Cage->Door()->GetLocalEulerAngles().z; }
    // Adding a half rounds to the nearest frame, so 2.1 s gives 126 frames even if the product
    // falls just short of 126.
    void Run(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }
};

TEST_F(RireCageLogicTest, AKeyInTheLockTurnsItThenTheLockGoesTheDoorOpensAndTheBirdFliesOff)
{
    Lock->ForceAttach(*KeySocketable);
    Frame();
    EXPECT_FALSE(Key->IsGrabbable()) << "the key stays in the lock";
    EXPECT_FALSE(Key->IsAttractable);
    // Counted from the attachment, the checks fall at about 2.1 s with the lock gone, 3.1 s with
    // the unlock counted, 5.6 s with the door fully open and 8.6 s with the bird gone.
    Run(2.1f);
    EXPECT_FALSE(Lock->GetGameObject().ActiveSelf()) << "the lock vanished after the turn and the shake";
    EXPECT_EQ(Unlocks, 0) << "not before the door opens";
    Run(1.0f);
    EXPECT_EQ(Unlocks, 1);
    EXPECT_LT(DoorAngle(), 119.0f) << "the door is still swinging";
    Run(2.5f);
    EXPECT_NEAR(DoorAngle(), RireCageLogic::DoorOpenAngle, 0.5f);
    EXPECT_GT(Cage->Rire()->GetPosition().y, 1.0f) << "the bird is on its way up its path";
    Run(3.0f);
    EXPECT_FALSE(Cage->Rire()->GetGameObject().ActiveSelf()) << "and gone";
    EXPECT_EQ(Unlocks, 1);
}

TEST_F(RireCageLogicTest, ACageRestoredOpenShowsItselfOpenAndCountsNothingAgain)
{
    Cage->Open(true);
    EXPECT_EQ(Unlocks, 0) << "what counted it then holds the count";
    EXPECT_NEAR(DoorAngle(), RireCageLogic::DoorOpenAngle, 0.01f);
    EXPECT_FALSE(Cage->Rire()->GetGameObject().ActiveSelf());
    EXPECT_FALSE(Lock->GetGameObject().ActiveSelf());
    EXPECT_FALSE(Cage->GetTransform().Find("KeyModel")->GetGameObject().ActiveSelf());
    // Opening with a key counts after about 3 s, so 4 s is long enough to catch an event that
    // comes late.
    Run(4.0f);
    EXPECT_EQ(Unlocks, 0);
}

TEST_F(RireCageLogicTest, OpeningWithoutAKeyAmongItsPartsDoesNothing)
{
    // No key was attached beforehand, so this call must not start the sequence, and 4 s outlasts
    // the time a real opening needs to count.
    Cage->Open(false);
    Run(4.0f);
    EXPECT_EQ(Unlocks, 0);
    EXPECT_TRUE(Lock->GetGameObject().ActiveSelf());
}

} // namespace
