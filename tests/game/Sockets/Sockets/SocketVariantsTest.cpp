/*
 * Runs the other socket kinds and the helper components in the same key-and-lock world: a simple
 * socket, one with several attach points, a key attached at start and a hint object. Each test
 * names the socket type in Build and splices in the extra JSON it needs, then plays grabs, drops
 * and forced attaches through the grabber and the lock. The extra objects share one file with the
 * key (id 10) and the lock (id 20), so they refer to them by id and must not reuse the ids taken
 * there.
 */
#include "game/Sockets/Sockets/SocketWorld.h"

#include "Sockets/Sockets/SocketAttachOnStart.h"
#include "Sockets/Sockets/SocketHint.h"
#include "Sockets/Sockets/SocketJointMultiple.h"
#include "Sockets/Sockets/SocketSimple.h"

#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"

using namespace Engine;

namespace
{
// A further key at x, with object id `id` and its tip `id` + 1.
std::string MoreKey(int id, float x)
{
    // Each key uses up two ids, so 30 also takes 31 for its tip, and callers have to space their
    // ids by at least two. The text starts with a comma because it follows another object in the
    // list. Layer 9 matches the lock's pickup mask, 512 = 1 << 9.
    const std::string n = std::to_string(id);
    return R"(, {"id": )" + n + R"(, "name": "Key)" + n + R"(", "layer": 9, "transform": {"position": [)" +
           std::to_string(x) + R"(, 0.5, 0]}, "components": [
      {"type": "Rigidbody", "useGravity": false}, {"type": "BoxCollider", "size": [0.1, 0.1, 0.3]},
      {"type": "Pickup", "IsAttractable": true, "AttachTime": 0.1, "_mainGrip": {"ref": )" +
           n + R"(, "component": "GripBase"}}, {"type": "GripBase"},
      {"type": "Socketable", "_type": "CageKey", "_socketAttachPoint": {"ref": )" +
           std::to_string(id + 1) + R"(}}],
     "children": [{"id": )" +
           std::to_string(id + 1) + R"(, "name": "Tip", "transform": {"position": [0, 0, 0.1]}}]})";
}

class SocketVariantsTest : public TestSupport::SocketWorld
{
};
} // namespace

TEST_F(SocketVariantsTest, ASimpleSocketSnapsAReleasedKeyInKinematicallyAndAGrabTakesItOutDynamic)
{
    Build("SocketSimple");
    // The controller rests 0.2 m from the centre of the 0.4 m sphere, so the grabbed key hovers
    // without the paw being moved.
    Grabber->Grab(*KeyGrip, HandType::Right);
    Frames(3);
    ASSERT_EQ(Lock->Hovering(), KeySocketable);
    Grabber->Drop(true, true);
    Frames(3);
    ASSERT_TRUE(Lock->Holds(*KeySocketable));
    EXPECT_TRUE(Key->Rigidbody()->IsKinematic());
    EXPECT_LT(Distance(KeyTip(), LockPoint()), 1e-3f) << "snapped onto the point without a move-in";
    Frames(10);
    EXPECT_LT(Distance(KeyTip(), LockPoint()), 1e-3f) << "and it stays";

    Grabber->Grab(*KeyGrip, HandType::Right);
    Frames(2);
    EXPECT_FALSE(Lock->IsAttached());
    EXPECT_FALSE(Key->Rigidbody()->IsKinematic());
    // The key was spawned as a root object, so after the grab it must be a root again and not hang
    // under the lock.
    EXPECT_EQ(Key->GetTransform().GetParent(), nullptr);
}

TEST_F(SocketVariantsTest, AMultiPointSocketJointsEachKeyAtItsOwnPointAndRefusesWhenFull)
{
    // SecondPoint is a root object at (0.4, 1, -3.25). The lock's own AttachPoint works out at the
    // same height and depth, -3.3 + 0.05 = -3.25, so the two points lie 0.4 apart along x and a
    // key at the wrong one misses the 2e-3 tolerance by far.
    Build("SocketJointMultiple", "",
          R"("_rigidbody": {"ref": 20, "component": "Rigidbody"}, "_attachPoints": [{"ref": 22}, {"ref": 25}],)",
          MoreKey(30, -3.0f) + R"(, {"id": 25, "name": "SecondPoint", "transform": {"position": [0.4, 1, -3.25]}})" +
              MoreKey(40, -4.0f));
    // The cast is valid because Build was given this very type name for the lock's component.
    auto* socket = static_cast<SocketJointMultiple*>(Lock);
    Socketable* second = PersistentScene().Find("Key30")->GetComponent<Socketable>();
    Transform* secondPoint = &PersistentScene().Find("SecondPoint")->GetTransform();
    EXPECT_EQ(socket->MaxAttachedCount(), 2);

    // Both move in within the same frames: each to its own point.
    socket->ForceAttach(*KeySocketable);
    socket->ForceAttach(*second);
    Frames(12);
    ASSERT_TRUE(socket->Holds(*KeySocketable));
    ASSERT_TRUE(socket->Holds(*second));
    EXPECT_LT(Distance(KeyTip(), LockPoint()), 2e-3f);
    EXPECT_LT(Distance(second->SocketAttachPoint()->GetPosition(), secondPoint->GetPosition()), 2e-3f);
    ASSERT_NE(socket->JointOf(*KeySocketable), nullptr);
    ASSERT_NE(socket->JointOf(*second), nullptr);
    // With both points taken there is no free one to offer, so the result is null. Once the first
    // key is out, further down, the same call returns the point it left.
    EXPECT_EQ(socket->GetAttachTransform(), nullptr);
    Frames(20);
    // A joint is a constraint solved by physics, so the tolerance is wider here than right after
    // the move-in.
    EXPECT_LT(Distance(second->SocketAttachPoint()->GetPosition(), secondPoint->GetPosition()), 5e-3f)
        << "the second key's joint holds it at its own point";

    // Full: a third key stays out, until a point is free again.
    Socketable* third = PersistentScene().Find("Key40")->GetComponent<Socketable>();
    socket->ForceAttach(*third);
    EXPECT_FALSE(socket->Holds(*third));
    EXPECT_EQ(socket->SocketablesCount(), 2);
    // The key has to be named, as two are attached. Its joint is gone within the call, before any
    // frame has run.
    socket->ForceUnattach(*KeySocketable, false);
    EXPECT_EQ(socket->JointOf(*KeySocketable), nullptr);
    EXPECT_EQ(socket->GetAttachTransform(), Lock->GetTransform().Find("AttachPoint"));
    socket->ForceAttach(*third);
    Frames(12);
    EXPECT_TRUE(socket->Holds(*third));
    EXPECT_LT(Distance(third->SocketAttachPoint()->GetPosition(), LockPoint()), 2e-3f) << "into the freed point";
}

TEST_F(SocketVariantsTest, AnAttachOnStartKeyIsInAtStartFollowsTheSocketAndStopsFollowingOnceGrabbed)
{
    // With freezing off the key stays dynamic, so it is not held by being kinematic when the lock
    // moves; the starter's _followSocket is what is under test. No attach is called here: the
    // starter does it.
    Build("Socket", "", R"("_freezeOnAttach": false,)", R"(,
        {"id": 40, "name": "Starter", "components": [{"type": "SocketAttachOnStart",
          "_socket": {"ref": 20, "component": "Socket"}, "_socketable": {"ref": 10, "component": "Socketable"},
          "_followSocket": true}]})");
    auto* starter = PersistentScene().Find("Starter")->GetComponent<Velmora::VR::SocketAttachOnStart>();
    Frames(8);
    ASSERT_TRUE(Lock->Holds(*KeySocketable)) << "attached at start";
    Lock->GetTransform().SetPosition(Vector3(0.5f, 1.2f, -3.3f));
    Frames(3);
    EXPECT_LT(Distance(KeyTip(), LockPoint()), 2e-3f) << "a dynamic key glued to the moved socket";

    Grabber->Grab(*KeyGrip, HandType::Right);
    Frames(2);
    EXPECT_FALSE(starter->IsEnabled()) << "a grab ends the follow";
    // Put back by force, the key is in the same socket as at the start, which shows that attaching
    // alone does not switch the follow on again.
    Lock->ForceAttach(*KeySocketable);
    Frames(3);
    EXPECT_FALSE(starter->IsEnabled()) << "and it stays ended after the key is put back";

    // Works on the disabled component as well: it empties the lock and drops the starter's own
    // reference to the socket.
    starter->Unattach();
    EXPECT_FALSE(Lock->IsAttached());
    EXPECT_EQ(starter->GetSocket(), nullptr);
}

TEST_F(SocketVariantsTest, AHintShowsWhileTheKeyIsHeldUntilTheFirstAttach)
{
    // The arrow is authored inactive, so whenever it is active the hint component has switched it
    // on.
    Build("Socket", "", "", R"(,
        {"id": 40, "name": "Hint", "components": [{"type": "SocketHint", "_pickup": {"ref": 10, "component": "Pickup"},
          "_socket": {"ref": 20, "component": "Socket"}, "_hintObject": {"ref": 41},
          "_makePickupUngrabbableAfterAttach": true}],
         "children": [{"id": 41, "name": "Arrow", "active": false}]})");
    GameObject& arrow = PersistentScene().Find("Hint")->GetTransform().Find("Arrow")->GetGameObject();
    // Held far from the lock, then let go there.
    Controller->SetPosition(Vector3(3.0f, 1.0f, 0.0f));
    Frames(2);
    Grabber->Grab(*KeyGrip, HandType::Right);
    Frames(2);
    EXPECT_TRUE(arrow.ActiveSelf()) << "holding the key shows the hint";
    Grabber->Drop(true, true);
    Frames(2);
    EXPECT_FALSE(arrow.ActiveSelf()) << "let go, it hides";

    Grabber->Grab(*KeyGrip, HandType::Right);
    // Back to 0.2 m from the sphere's centre with the key in the paw; this time the drop attaches
    // it.
    Controller->SetPosition(Vector3(0.0f, 1.0f, -3.5f));
    Frames(3);
    EXPECT_TRUE(arrow.ActiveSelf());
    Grabber->Drop(true, true);
    Frames(3);
    ASSERT_TRUE(Lock->Holds(*KeySocketable));
    EXPECT_FALSE(arrow.ActiveSelf());
    EXPECT_FALSE(Key->IsGrabbable()) << "once in, it can no longer be taken";
    EXPECT_FALSE(Key->IsAttractable);
    Lock->ForceUnattach(false);
    // The attach made the key ungrabbable. Without restoring that, the next Grab could be refused
    // and the last check would say nothing about the hint.
    Key->SetIsGrabbable(true);
    Grabber->Grab(*KeyGrip, HandType::Right);
    Frames(2);
    EXPECT_FALSE(arrow.ActiveSelf()) << "after the first attach the hint never shows again";
}
