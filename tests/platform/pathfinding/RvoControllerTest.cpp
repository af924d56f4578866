#include "support/RuntimeFixture.h"

#include "engine/core/GameObject.h"
#include "platform/pathfinding/PathFindingService.h"
#include "platform/pathfinding/RvoController.h"

#include <gtest/gtest.h>

using Engine::Vector3;

namespace
{

// Two controllers face each other 2 m apart on the x axis; the service steps their simulator in
// each frame's update.
class RvoControllerTest : public TestSupport::RuntimeFixture
{
protected:
    Platform::PathFindingService& Service =
        *PersistentScene().CreateGameObject("PathFinding").AddComponent<Platform::PathFindingService>();

    Platform::RvoController& Controller(const Vector3& position)
    {
        Engine::GameObject& go = PersistentScene().CreateGameObject("Agent");
        go.GetTransform().SetPosition(position);
        return *go.AddComponent<Platform::RvoController>();
    }

    // One frame in which both head for each other's place; returns a's movement.
    Vector3 Approach(Platform::RvoController& a, Platform::RvoController& b)
    {
        Vector3 pa = a.GetTransform().GetPosition(), pb = b.GetTransform().GetPosition();
        a.SetTarget(pb, 1.0f, 1.0f);
        b.SetTarget(pa, 1.0f, 1.0f);
        Vector3 delta = a.CalculateMovementDelta(pa, 0.1f);
        if (b.IsEnabled())
            b.CalculateMovementDelta(pb, 0.1f);
        Frame();
        return delta;
    }
};

TEST_F(RvoControllerTest, AnAgentBendsAroundAnotherOnlyWhileTheOtherIsEnabled)
{
    Platform::RvoController& a = Controller({0.0f, 0.0f, 0.0f});
    Platform::RvoController& b = Controller({2.0f, 0.0f, 0.0f});
    Approach(a, b);
    Vector3 bent = Approach(a, b);
    EXPECT_GT(std::fabs(bent.z), 0.01f) << "it steps aside";
    EXPECT_EQ(bent.y, 0.0f);

    b.SetEnabled(false);
    Approach(a, b);
    Vector3 straight = Approach(a, b);
    EXPECT_NEAR(straight.x, 0.1f, 1e-5f);
    EXPECT_NEAR(straight.z, 0.0f, 1e-5f);
    EXPECT_EQ(Service.Rvo().AgentCount(), 1);

    b.SetEnabled(true);
    Approach(a, b);
    EXPECT_GT(std::fabs(Approach(a, b).z), 0.01f);
}

TEST_F(RvoControllerTest, AMoveNeverOvershootsTheTargetAndSlowsBeforeTheEnd)
{
    Platform::RvoController& a = Controller({0.0f, 0.0f, 0.0f});
    a.SetTarget({0.05f, 0.0f, 0.0f}, 2.0f, 2.0f);
    EXPECT_NEAR(a.CalculateMovementDelta({0.0f, 0.0f, 0.0f}, 0.1f).x, 0.05f, 1e-6f);
    // Half a metre from the end of the path: half speed.
    a.SetTarget({5.0f, 0.0f, 0.0f}, 2.0f, 2.0f, {0.5f, 0.0f, 0.0f});
    EXPECT_NEAR(a.CalculateMovementDelta({0.0f, 0.0f, 0.0f}, 0.1f).x, 0.1f, 1e-6f);
    // Speed is capped by the maximum.
    a.SetTarget({5.0f, 0.0f, 0.0f}, 9.0f, 1.0f);
    EXPECT_NEAR(a.CalculateMovementDelta({0.0f, 0.0f, 0.0f}, 0.1f).x, 0.1f, 1e-6f);
}

} // namespace
