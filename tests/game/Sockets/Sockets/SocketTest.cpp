/*
 * Exercises one socket and one key through forced and automatic attaching, trigger switching,
 * release and scale tweens. The tests build the world first, since its pointers are null until
 * then, drive the lock, the grabber or the transforms directly, run some frames and read the state
 * back. A check made straight after an action, with no frame between, pins what the call itself
 * does; one made after Frames covers what physics and the sphere overlap bring later.
 */
#include "game/Sockets/Sockets/SocketWorld.h"

#include "Sockets/Sockets/Socket.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"

using namespace Engine;

namespace
{
class SocketTest : public TestSupport::SocketWorld
{
protected:
    int Unhovers = 0;
    // Destroyed before ~SocketWorld tears the objects down, so the connection is gone before the
    // counter it writes to.
    std::vector<ScopedConnection> Watches;

    // Hides SocketWorld::Build and takes the socket's JSON first, the key's second, the reverse of
    // the base order. Unhovers counts from here on, so nothing raised while the world is built is
    // included.
    void Build(const std::string& socketFlags, const std::string& keyExtras = "")
    {
        SocketWorld::Build("Socket", keyExtras, socketFlags);
        Watches.push_back(Lock->Unhovered.Subscribe([this](Socketable*) { ++Unhovers; }));
    }
};
} // namespace

TEST_F(SocketTest, AForcedAttachPlacesTheKeyAtOnceAndAFrozenKeyFollowsAMovingSocket)
{
    Build(R"("_changeIsTrigger": true,)");
    bool forced = false;
    auto watch = Lock->Attached.Subscribe([&](Socketable*, bool f) { forced = f; });
    Lock->ForceAttach(*KeySocketable);
    EXPECT_TRUE(forced);
    EXPECT_LT(Distance(KeyTip(), LockPoint()), 1e-4f) << "placed within the call";
    EXPECT_TRUE(KeySocketable->IsTrigger());
    Frames(3);
    EXPECT_TRUE(Key->Rigidbody()->IsKinematic()) << "frozen at the attach pose";
    // One metre sideways, far more than the 1e-4 tolerance, so a key left behind would fail the
    // check.
    Lock->GetTransform().SetPosition(Vector3(1.0f, 1.0f, -3.3f));
    Frames(2);
    EXPECT_LT(Distance(KeyTip(), LockPoint()), 1e-4f) << "carried along with the socket";
}

TEST_F(SocketTest, AHeldKeyWithAnAutoAttachDistanceAttachesOnlyCloseAndNotAgainUntilItWasFar)
{
    Build("", R"(, "_autoAttachDistance": 0.1)");
    Grabber->Grab(*KeyGrip, HandType::Right);
    Frames(3);
    ASSERT_EQ(Lock->Hovering(), KeySocketable);
    EXPECT_FALSE(Lock->IsAttached()) << "0.2 m from the centre is farther than 0.1 m";
    // The paw brings it within 0.1 m of the detection centre.
    Controller->SetPosition(Vector3(0.0f, 1.0f, -3.25f));
    Frames(3);
    ASSERT_TRUE(Lock->Holds(*KeySocketable));
    EXPECT_FALSE(Holds(Key)) << "the socket took it from the paw";
    EXPECT_TRUE(KeySocketable->IsAutoAttached);
    Frames(10);
    Grabber->Grab(*KeyGrip, HandType::Right);
    Frames(2);
    EXPECT_FALSE(Lock->IsAttached()) << "grabbing it again pulls it out";
    Frames(5);
    EXPECT_FALSE(Lock->IsAttached()) << "still close, but it must first be farther than its distance";
    // Carried out past its distance while still in the sphere, then back in.
    for (float z : {-3.0f, -3.25f})
    {
        // At z -3.0 the key is 0.3 m from the centre at -3.3: past its 0.1 m distance, yet inside
        // the 0.4 m sphere. At -3.25 it is 0.05 m away and may attach again. Key and controller
        // move together, so the distance does not wait for the grab to carry the key over.
        Controller->SetPosition(Vector3(0.0f, 1.0f, z));
        Key->GetTransform().SetPosition(Vector3(0.0f, 1.0f, z));
        Frames(3);
    }
    EXPECT_TRUE(Lock->Holds(*KeySocketable));
}

TEST_F(SocketTest, ReleasedTriggersStayUntilTheKeyLeavesTheSphere)
{
    Build(R"("_changeIsTrigger": true,)");
    Lock->ForceAttach(*KeySocketable);
    Frames(3);
    Lock->ForceUnattach(false);
    EXPECT_TRUE(KeySocketable->IsTrigger()) << "still inside the sphere";
    EXPECT_EQ(Unhovers, 0);
    // Kinematic, so no leftover velocity moves the key after it is placed outside the sphere.
    Key->Rigidbody()->SetIsKinematic(true);
    Key->GetTransform().SetPosition(Vector3(4.0f, 1.0f, 0.0f));
    Frames(4);
    EXPECT_EQ(Unhovers, 1);
    EXPECT_FALSE(KeySocketable->IsTrigger());
}

TEST_F(SocketTest, TriggerCollidersKeepTheBodysMassPropertiesAndAnAuthoredTriggerStaysOne)
{
    Build("");
    Runtime.Behaviours().BeginBatch();
    GameObject& other = PersistentScene().CreateGameObject("Other");
    other.GetTransform().SetPosition(Vector3(6.0f, 1.0f, 0.0f));
    auto* body = other.AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    auto* solid = other.AddComponent<BoxCollider>();
    solid->SetSize(Vector3(0.2f, 0.2f, 0.6f));
    // The offset puts the centre of mass well away from the body's origin. Were the box dropped
    // from the mass once it is a trigger, the centre would shift by far more than the 1e-5 allowed
    // below.
    solid->SetCenter(Vector3(0.0f, 0.0f, 0.2f));
    auto* authored = other.AddComponent<BoxCollider>();
    authored->SetIsTrigger(true);
    auto* socketable = other.AddComponent<Socketable>();
    Runtime.Behaviours().EndBatch({&other});
    Frame();
    const Vector3 com = body->GetCenterOfMass();
    const Vector3 tensor = body->GetInertiaTensor();
    ASSERT_GT(com.z, 0.1f) << "the offset solid box sets the centre of mass";
    socketable->MakeCollidersTrigger();
    Frame();
    EXPECT_TRUE(solid->IsTrigger());
    EXPECT_NEAR(Distance(body->GetCenterOfMass(), com), 0.0f, 1e-5f);
    EXPECT_NEAR(Distance(body->GetInertiaTensor(), tensor), 0.0f, 1e-5f);
    socketable->UnmakeCollidersTrigger();
    EXPECT_FALSE(solid->IsTrigger());
    EXPECT_TRUE(authored->IsTrigger()) << "authored as a trigger, it stays one";
}

TEST_F(SocketTest, TheLatestScaleTweenWinsOverAnEarlierLongerOne)
{
    Build("", R"(, "_scalingRoot": {"ref": 10}, "_ungrabScale": 0.5)");
    EXPECT_FLOAT_EQ(Key->GetTransform().GetLocalScale().x, 0.5f) << "free, at its ungrab scale";
    Key->AttachTime = 0.5f;
    Lock->ForceAttach(*KeySocketable);
    Frames(6);
    EXPECT_GT(Key->GetTransform().GetLocalScale().x, 0.5f);
    EXPECT_LT(Key->GetTransform().GetLocalScale().x, 1.0f);
    Key->AttachTime = 0.1f;
    Lock->ForceUnattach(false);
    // The wait has to outlast the first 0.5 s tween too: a leftover one would show by pulling the
    // scale back up to 1.
    Frames(40);
    EXPECT_NEAR(Key->GetTransform().GetLocalScale().x, 0.5f, 1e-4f) << "the attach tween does not finish later";
}
