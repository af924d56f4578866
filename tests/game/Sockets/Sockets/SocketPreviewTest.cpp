/*
 * Follows the lock's two preview shapes, the outline and the fill, while a key is grabbed, brought
 * near, attached or kept out by another key. The scene is built in the fixture's constructor, so
 * tests start with the key and lock in place.
 */
#include "game/Sockets/Sockets/SocketWorld.h"

#include "Sockets/Sockets/Socket.h"

#include "engine/physics/Rigidbody.h"

using namespace Engine;

namespace
{
class SocketPreviewTest : public TestSupport::SocketWorld
{
protected:
    SocketPreviewTest() { Build("Socket"); }
};
} // namespace

TEST_F(SocketPreviewTest, GrabbingTheKeyShowsTheOutlineHoveringShowsTheFillAndTheAttachHidesBoth)
{
    EXPECT_FALSE(Shown("Outline"));
    EXPECT_FALSE(Shown("Fill"));
    Grabber->Grab(*KeyGrip, HandType::Right);
    Frames(3);
    EXPECT_TRUE(Shown("Outline"));
    EXPECT_TRUE(Shown("Fill")) << "in the paw, the key is inside the lock's sphere";
    Grabber->Drop(true, true);
    Frames(3);
    ASSERT_TRUE(Lock->Holds(*KeySocketable));
    EXPECT_FALSE(Shown("Outline"));
    EXPECT_FALSE(Shown("Fill"));
}

TEST_F(SocketPreviewTest, WhileTheLockIsOccupiedTheOutlineWaitsUntilTheOccupantIsTakenOut)
{
    // A second key of the same kind sits in the lock.
    Spawn(R"({"objects": [{"name": "Spare", "layer": 9, "transform": {"position": [-3, 0.5, 0]}, "components": [
        {"type": "Rigidbody", "useGravity": false}, {"type": "BoxCollider", "size": [0.1, 0.1, 0.3]},
        {"type": "Pickup"}, {"type": "Socketable", "_type": "CageKey"}]}]})");
    Socketable* spare = nullptr;
    // With two Socketables in the scene, the one that isn't the fixture's key must be the spare.
    for (Socketable* socketable : PersistentScene().FindObjectsOfType<Socketable>())
        if (socketable != KeySocketable)
            spare = socketable;
    // Attached by force, since the spare starts three units away and would not be hovered.
    Lock->ForceAttach(*spare);
    Frames(2);
    Grabber->Grab(*KeyGrip, HandType::Right);
    Frames(3);
    EXPECT_FALSE(Shown("Outline")) << "the lock is taken";
    Lock->ForceUnattach(*spare, false);
    Frames(2);
    EXPECT_TRUE(Shown("Outline")) << "empty again, it shows where the held key goes";
    Grabber->Drop(true, true);
    // Moved off before another frame runs, so the dropped key has no chance to be taken into the
    // empty lock.
    Key->Rigidbody()->SetIsKinematic(true);
    Key->GetTransform().SetPosition(Vector3(5.0f, 0.5f, 0.0f));
    Frames(2);
    EXPECT_FALSE(Shown("Outline")) << "nothing fitting is held";
}
