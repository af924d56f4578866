#include "support/RuntimeFixture.h"

#include "NPC/States/Idle/EScooterSplineRideState.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Engine;
using Velmora::Zoo::Actors::EScooterSplineRideState;

// A world's bodies cannot be given a NaN pose without spoiling its broadphase, so the repair is tried on a
// body outside one, whose pose is its transform's.
TEST(EScooterSplineRideStateRepairTest, ABodyGoneNaNIsPutOnTheSplinePoseAndStaysKinematic)
{
    TestSupport::TempDataFolder folder;
    ManualClock clock;
    Runtime runtime(TestSupport::TestRuntimeOptions(folder), &clock);
    runtime.Behaviours().BeginBatch();
    GameObject& go = runtime.Scenes().PersistentScene().CreateGameObject("Rider");
    auto* body = go.AddComponent<Rigidbody>();
    runtime.Behaviours().EndBatch({&go});
    const Quaternion heading = Euler(0, 90, 0);

    EXPECT_FALSE(EScooterSplineRideState::RepairBody(*body, {1, 0, 2}, heading));
    EXPECT_EQ(body->GetPosition(), Vector3(0.0f));

    go.GetTransform().SetPosition({std::nanf(""), 0.0f, 0.0f});
    ASSERT_TRUE(EScooterSplineRideState::RepairBody(*body, {1, 0, 2}, heading));
    EXPECT_EQ(body->GetPosition(), Vector3(1, 0, 2));
    EXPECT_TRUE(body->IsKinematic());
}
