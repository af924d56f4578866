#include "engine/physics/internal/PhysicsWorldImpl.h"

#include "engine/physics/PhysicsFixture.h"

#include "engine/physics/Physics.h"

#include <algorithm>

using namespace Engine;

namespace
{
class WriteBackTest : public PhysicsTest::PhysicsFixture
{
protected:
    PhysicsWorld::Impl& Impl() { return Detail::ImplOf(System.WorldFor(PersistentScene())); }
    template <typename State> static bool Queued(const std::vector<State*>& list, const State& state)
    {
        return std::find(list.begin(), list.end(), &state) != list.end();
    }
};
} // namespace

// The poses a step writes back are synced as they are written: the body, its collider and the trigger on
// its child wait for no sync, and a move made afterwards is still heard and reaches Bullet and the queries.
TEST_F(WriteBackTest, WrittenPosesLeaveNothingForTheNextSyncAndLaterMovesAreStillHeard)
{
    Floor();
    BoxCollider& box = Box("Crate", Vector3(0.0f, 3.0f, 0.0f));
    Rigidbody& crate = Body(box);
    SphereCollider& sensor = Sphere("Sensor", Vector3(0.0f, 3.0f, 0.0f), 0.4f);
    sensor.SetIsTrigger(true);
    sensor.GetTransform().SetParent(&crate.GetTransform(), true);
    Steps(3);
    ASSERT_LT(crate.GetTransform().GetPosition().y, 3.0f) << "written back as it falls";
    EXPECT_FALSE(Queued(Impl().changedBodies, Detail::StateOf(crate)));
    EXPECT_FALSE(Queued(Impl().changedColliders, Detail::StateOf(box)));
    EXPECT_FALSE(Queued(Impl().changedColliders, Detail::StateOf(sensor)));

    crate.GetTransform().SetPosition(Vector3(6.0f, 3.0f, 0.0f));
    EXPECT_TRUE(Queued(Impl().changedBodies, Detail::StateOf(crate))) << "a move after the step is heard";
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(PersistentScene(), Vector3(6.0f, 10.0f, 0.0f), Vector3(0.0f, -1.0f, 0.0f), hit));
    EXPECT_EQ(hit.collider, &box) << "the query finds the crate where it was moved";
    Steps(1);
    EXPECT_NEAR(crate.GetPosition().x, 6.0f, 1e-3f) << "and Bullet steps it from there";
}
