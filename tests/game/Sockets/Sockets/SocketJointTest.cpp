/*
 * Checks a lock that holds a key with a physics joint: how the key is taken in, what tears it out
 * and what a grab or a disabled lock does to it. Most tests build the world, carry the key in and
 * let it go, then push the key's body or call the lock. Counters fed by the lock's signals show
 * how often each change was raised, and the key's own flags show what state it was left in.
 */
#include "game/Sockets/Sockets/SocketWorld.h"

#include "Sockets/Sockets/SocketJoint.h"

#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"

using namespace Engine;

namespace
{
class SocketJointTest : public TestSupport::SocketWorld
{
protected:
    // The same lock as `Lock`, typed for JointOf. The member hides the engine's type of the same
    // name inside the fixture, so tests have to write Engine::Joint for the type.
    SocketJoint* Joint = nullptr;
    int Hovers = 0;
    int Unhovers = 0;
    int Attaches = 0;
    int Releases = 0;
    // Keeps the signal connections alive as long as the fixture; the callbacks capture `this`, so
    // they must not outlive it.
    std::vector<ScopedConnection> Watches;

    void Build(const std::string& keyExtras = R"(, "_breakForce": 40)")
    {
        SocketWorld::Build("SocketJoint", keyExtras,
                           R"("_rigidbody": {"ref": 20, "component": "Rigidbody"}, "_breakForward": {"ref": 20},)");
        // The cast holds because the base was just asked to build its lock as a "SocketJoint".
        Joint = static_cast<SocketJoint*>(Lock);
        Watches.push_back(Lock->Hovered.Subscribe([this](Socketable*) { ++Hovers; }));
        Watches.push_back(Lock->Unhovered.Subscribe([this](Socketable*) { ++Unhovers; }));
        Watches.push_back(Lock->Attached.Subscribe([this](Socketable*, bool) { ++Attaches; }));
        Watches.push_back(Lock->Unattached.Subscribe([this](Socketable*) { ++Releases; }));
    }

    // Grabs the key into the paw in front of the lock, lets it go there and runs the move-in.
    void CarryInAndRelease()
    {
        Grabber->Grab(*KeyGrip, HandType::Right);
        Frames(3);
        // A failed ASSERT leaves this helper but not the calling test, so callers check again that
        // the lock holds the key.
        ASSERT_TRUE(Holds(Key));
        ASSERT_EQ(Lock->Hovering(), KeySocketable) << "the key in the paw is in the lock's sphere";
        EXPECT_EQ(Attaches, 0) << "a held key with no auto-attach distance waits for the release";
        Grabber->Drop(true, true);
        Frames(12);
    }
};
} // namespace

TEST_F(SocketJointTest, AReleasedKeyMovesInSnapsOntoTheLockAndIsHeldByALockedJoint)
{
    Build();
    CarryInAndRelease();
    ASSERT_TRUE(Lock->Holds(*KeySocketable));
    EXPECT_EQ(Attaches, 1);
    EXPECT_EQ(Hovers, 1);
    EXPECT_TRUE(KeySocketable->IsAttached);
    EXPECT_EQ(KeySocketable->LastSocket.Get(), Lock);
    EXPECT_LT(Distance(KeyTip(), LockPoint()), 2e-3f) << "the key's own attach point lies on the lock's";
    Engine::Joint* joint = Joint->JointOf(*KeySocketable);
    ASSERT_NE(joint, nullptr) << "joined at the end of the move-in";
    EXPECT_EQ(joint->GetConnectedBody(), Key->Rigidbody());
    EXPECT_FALSE(Key->Rigidbody()->IsKinematic()) << "a dynamic body held by the joint";
    // A light nudge does not break the hold.
    Key->Rigidbody()->AddForce(Vector3(0.0f, 0.0f, 5.0f));
    Frames(5);
    EXPECT_TRUE(Lock->Holds(*KeySocketable));
    EXPECT_LT(Distance(KeyTip(), LockPoint()), 5e-3f);
}

// The break force is 40, so a pull of 400 is ten times enough either way and direction alone
// decides. The pull that must hold comes first, as it needs a key still in the lock.
TEST_F(SocketJointTest, AHardPullAlongTheBreakAxisTearsTheKeyOutAndItStaysOutUntilGrabbed)
{
    Build();
    CarryInAndRelease();
    ASSERT_NE(Joint->JointOf(*KeySocketable), nullptr);
    Rigidbody& body = *Key->Rigidbody();
    // Against the break axis (the lock's forward is +z) even a hard pull holds.
    for (int i = 0; i < 5; ++i)
    {
        body.AddForce(Vector3(0.0f, 0.0f, -400.0f));
        Frame();
    }
    EXPECT_TRUE(Lock->Holds(*KeySocketable)) << "the pull points away from the break axis";
    for (int i = 0; i < 5 && Lock->IsAttached(); ++i)
    {
        body.AddForce(Vector3(0.0f, 0.0f, 400.0f));
        Frame();
    }
    EXPECT_FALSE(Lock->IsAttached());
    EXPECT_EQ(Releases, 1);
    EXPECT_EQ(Joint->JointOf(*KeySocketable), nullptr);
    EXPECT_TRUE(KeySocketable->IsForceUnattached);
    EXPECT_TRUE(KeySocketable->IsTrigger()) << "it leaves without colliding";
    // Brought back into the sphere and let lie there, it does not re-attach by itself.
    body.SetIsKinematic(true);
    Key->GetTransform().SetPosition(LockPoint());
    Frames(10);
    EXPECT_FALSE(Lock->IsAttached());
    Grabber->Grab(*KeyGrip, HandType::Right);
    Frames(2);
    EXPECT_FALSE(KeySocketable->IsForceUnattached) << "a grab while hovered clears the mark";
    Grabber->Drop(true, true);
    Frames(12);
    EXPECT_TRUE(Lock->Holds(*KeySocketable));
}

// `extras` goes into the key's JSON through Build; `releasedByGrab` is whether taking hold of the
// seated key frees it.
struct UnbreakableCase
{
    const char* name;
    const char* extras;
    bool releasedByGrab;
};

class UnbreakableKeyTest : public SocketJointTest, public ::testing::WithParamInterface<UnbreakableCase>
{
};

TEST_P(UnbreakableKeyTest, APullNeverBreaksItAndAGrabReleasesItUnlessItNeedsForce)
{
    Build(GetParam().extras);
    CarryInAndRelease();
    ASSERT_TRUE(Lock->Holds(*KeySocketable));
    for (int i = 0; i < 5; ++i)
    {
        Key->Rigidbody()->AddForce(Vector3(0.0f, 0.0f, 2000.0f));
        Frame();
    }
    EXPECT_TRUE(Lock->Holds(*KeySocketable)) << "no break force, no break";
    Grabber->Grab(*KeyGrip, HandType::Right);
    Frames(2);
    EXPECT_EQ(!Lock->Holds(*KeySocketable), GetParam().releasedByGrab);
    // For the first two cases the grab has already emptied the lock, so this call also covers a
    // forced release with nothing held.
    Lock->ForceUnattach(false);
    EXPECT_FALSE(Lock->IsAttached()) << "a forced release always lets go";
}

INSTANTIATE_TEST_SUITE_P(BreakForces, UnbreakableKeyTest,
                         ::testing::Values(UnbreakableCase{"ZeroBreakForce", R"(, "_breakForce": 0)", true},
                                           UnbreakableCase{"DefaultBreakForce", "", true},
                                           UnbreakableCase{"NeedsForceToLeave",
                                                           R"(, "_breakForce": 0, "_needForceToUnattach": true)",
                                                           false}),
                         [](const ::testing::TestParamInfo<UnbreakableCase>& info) { return info.param.name; });

// Release is forbidden before the key goes in, so the key becomes ungrabbable by being attached.
TEST_F(SocketJointTest, ALockThatCannotReleaseMakesTheKeyUngrabbableUntilAForcedReleaseGivesItBack)
{
    Build();
    Lock->SetCanUnattach(false);
    CarryInAndRelease();
    ASSERT_TRUE(Lock->Holds(*KeySocketable));
    EXPECT_FALSE(Key->IsGrabbable());
    Lock->ForceUnattach(false);
    EXPECT_TRUE(Key->IsGrabbable());
}

TEST_F(SocketJointTest, DisablingTheLockReleasesAndUnhoversTheKeyOnce)
{
    Build();
    CarryInAndRelease();
    ASSERT_TRUE(Lock->Holds(*KeySocketable));
    // Turns the colliders into triggers first; otherwise the check after disabling would pass
    // without the unhover restoring anything.
    KeySocketable->MakeCollidersTrigger();
    Lock->SetEnabled(false);
    EXPECT_EQ(Releases, 1);
    EXPECT_EQ(Unhovers, 1);
    EXPECT_FALSE(KeySocketable->IsTrigger()) << "the unhover gave the colliders back";
    // Moved away and the lock enabled again: the unhover is not raised a second time.
    Key->Rigidbody()->SetIsKinematic(true);
    Key->GetTransform().SetPosition(Vector3(5.0f, 0.5f, 0.0f));
    Lock->SetEnabled(true);
    Frames(5);
    EXPECT_EQ(Unhovers, 1);
    EXPECT_EQ(Lock->Hoverings().size(), 0u);
}
