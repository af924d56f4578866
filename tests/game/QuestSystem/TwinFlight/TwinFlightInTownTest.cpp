/*
 * Flies the bird through the town's three checkpoint rings and checks the task, the flight and the
 * partner from the start to the landing. The fixture finds the flight and the task in the loaded
 * town. A ring is entered by placing the bird at its centre and letting the runtime run, so the
 * count has to come from the running town and not from a direct call.
 */
#include "support/TownPlay.h"

#include "GeneralTools/DistanceCheckSystem/DistanceCheckArea.h"
#include "Player/LocomotionSystem/Locomotion.h"
#include "QuestSystem/Tasks/TaskTwinFlight.h"
#include "QuestSystem/TwinFlight/TwinFlightLogic.h"

#include "engine/animation/Animator.h"
#include "engine/core/Transform.h"
#include "engine/render/components/MeshRenderer.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace
{
// The town's twin flight, started as its quest starts it, flown by the bird through the rings.
class TwinFlightInTownTest : public TestSupport::TownPlayFixture
{
protected:
    TwinFlightLogic* Flight = nullptr;
    TaskTwinFlight* Task = nullptr;

    void SetUp() override
    {
        // A fatal assertion in the base only returns from the base, so it is checked here too,
        // before Town is used.
        ASSERT_NO_FATAL_FAILURE(TownPlayFixture::SetUp());
        Frames(30);
        Flight = Town->FindObjectOfType<TwinFlightLogic>();
        Task = Town->FindObjectOfType<TaskTwinFlight>();
        ASSERT_NE(Flight, nullptr);
        ASSERT_NE(Task, nullptr);
    }

    void FlyInto(const DistanceCheckArea& ring)
    {
        PlaceBird(ring.GetTransform().GetPosition());
        Run(0.4f);
    }
    bool Shown(const DistanceCheckArea& ring) const { return ring.GetGameObject().ActiveInHierarchy(); }
};
} // namespace

TEST_F(TwinFlightInTownTest, TheRingsCountOnlyInOrderAndTheEndedFlightLeavesNothingSwitchedOn)
{
    const std::vector<Ref<DistanceCheckArea>>& rings = Flight->Checkpoints();
    ASSERT_EQ(rings.size(), 3u);
    ASSERT_NE(Flight->Partner(), nullptr);
    Transform& partner = *Flight->Partner();
    GameObject* trail = nullptr;
    for (MeshRenderer* renderer : Town->FindObjectsOfType<MeshRenderer>(true))
        if (renderer->GetGameObject().GetName() == "TwinFlightTrail")
            trail = &renderer->GetGameObject();
    ASSERT_NE(trail, nullptr);
    // Taken before the task starts, because the partner leaves this spot in flight and the last
    // check measures its return against it.
    const Vector3 home = partner.GetPosition();
    Task->ActionTaskStart(false);
    EXPECT_TRUE(Shown(*rings[0]));
    EXPECT_FALSE(Shown(*rings[1])) << "one ring at a time";
    TakeOff();
    Run(1.5f);
    EXPECT_GT(glm::distance(partner.GetPosition(), home), 1.0f) << "the partner took off along its spline";
    Animator* wings = partner.GetGameObject().GetComponent<Animator>();
    ASSERT_NE(wings, nullptr);
    // Reads the animator anew at each call, so the same lambda serves the waits at the end.
    auto playing = [wings](const char* state) { return wings->GetCurrentAnimatorStateInfo(0).IsName(state); };
    EXPECT_TRUE(playing("TakeOff")) << "the partner flaps away with its take-off clip";

    // The second ring is not shown yet, and the bird standing in it must leave the count at zero.
    FlyInto(*rings[1]);
    EXPECT_EQ(Task->SubTaskCompletedCount, 0) << "the second ring out of turn";
    FlyInto(*rings[0]);
    EXPECT_EQ(Task->SubTaskCompletedCount, 1);
    EXPECT_TRUE(Shown(*rings[1]));
    FlyInto(*rings[1]);
    FlyInto(*rings[2]);
    EXPECT_EQ(Task->SubTaskCompletedCount, 3);
    EXPECT_TRUE(Task->IsCompleted);
    EXPECT_TRUE(Flight->IsComplete());

    // The order of the waits matters: Landing has to be seen within 3 s before Idle is looked for.
    EXPECT_TRUE(RunUntil(3.0f, [&] { return playing("Landing"); })) << "home again, the partner lands";
    EXPECT_TRUE(RunUntil(2.0f, [&] { return playing("Idle"); })) << "and stands idle when it has landed";
    for (const Ref<DistanceCheckArea>& ring : rings)
        EXPECT_FALSE(Shown(*ring));
    EXPECT_FALSE(trail->ActiveInHierarchy());
    EXPECT_LT(glm::distance(partner.GetPosition(), home), 0.1f) << "the partner is back home";
}
