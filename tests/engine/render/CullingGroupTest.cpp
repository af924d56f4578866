// The engine culling group on the CPU: frustum and band tests of borrowed spheres, evaluated in the
// culling stage of each frame (no GPU needed).
#include "engine/render/CullingGroup.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/components/Camera.h"
#include "support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Engine;

namespace
{

// Runs a culling group over eight spheres owned by the fixture and checks what it reports to its
// callback. SetUp hands the group a camera, a distance reference and the sphere storage once; each
// test then writes into that storage, sets the count and runs a frame, which is when the states
// are worked out. The callback appends to a list that is not cleared between frames, so a test can
// compare its size before and after one.
class CullingGroupTest : public TestSupport::RuntimeFixture
{
protected:
    void SetUp() override
    {
        Runtime.Behaviours().BeginBatch();
        GameObject& go = PersistentScene().CreateGameObject("Camera");
        TargetCamera = go.AddComponent<Camera>();
        TargetCamera->SetAspect(1.0f);
        Runtime.Behaviours().EndBatch({&go});
        Group.SetTargetCamera(TargetCamera);
        Group.SetDistanceReferencePoint(&TargetCamera->GetTransform());
        Group.SetBoundingSpheres(Spheres);
        Group.SetStateChangedCallback([this](const CullingGroupEvent& e) { Events.push_back(e); });
    }

    Camera* TargetCamera = nullptr;
    // Eight is also the number of cases in the band test. The group reads this storage directly,
    // so tests write elements in place and do not resize it.
    std::vector<BoundingSphere> Spheres = std::vector<BoundingSphere>(8);
    // Declared after the spheres so that it is destroyed before the storage it borrows.
    CullingGroup Group{Runtime};
    std::vector<CullingGroupEvent> Events;
};

TEST_F(CullingGroupTest, VisibilityAndBandsComeFromTheFrustumAndTheSurfaceDistance)
{
    const float bounds[] = {10, 30};
    Group.SetBoundingDistances(bounds);
    struct Case
    {
        const char* What;
        BoundingSphere Sphere;
        bool Visible;
        int Band;
    };
    // Bands count the bounds reached by the distance to the centre minus the radius: 12 - 2 = 10
    // has reached the first bound and gives band 1. The sphere touching the side plane is about
    // 15.6 away, less 6 is 9.6, so band 0. Inside a sphere the result is negative, which is band 0
    // too.
    const Case cases[] = {
        {"ahead, surface 5 m away", {{0, 0, 6}, 1}, true, 0},
        {"surface exactly on the first bound", {{0, 0, 12}, 2}, true, 1},
        {"beyond the last bound", {{0, 0, 50}, 1}, true, 2},
        {"behind the camera", {{0, 0, -20}, 1}, false, 1},
        {"outside the side plane but touching it", {{12, 0, 10}, 6}, true, 0},
        {"well outside the side plane", {{40, 0, 10}, 1}, false, 2},
        {"camera inside the sphere", {{0, 0, -1}, 3}, true, 0},
        {"just behind the camera", {{0, 0, -3}, 1}, false, 0},
    };
    int n = 0;
    for (const Case& c : cases)
        Spheres[static_cast<size_t>(n++)] = c.Sphere;
    Group.SetBoundingSphereCount(n);
    Frame();
    for (int i = 0; i < n; ++i)
    {
        EXPECT_EQ(Group.IsVisible(i), cases[i].Visible) << cases[i].What;
        EXPECT_EQ(Group.GetDistance(i), cases[i].Band) << cases[i].What;
    }
    const size_t reported = Events.size();
    // The sphere just behind the camera ends not visible in band 0, the state it started in. The
    // other two unseen spheres still report, because their band changed.
    EXPECT_EQ(reported, 7u) << "every sphere but the one still not visible in band 0 reports";
    Frame();
    EXPECT_EQ(Events.size(), reported) << "no change, no report";
}

TEST_F(CullingGroupTest, WithoutALiveCameraNothingIsEvaluated)
{
    Object::Destroy(&TargetCamera->GetGameObject());
    Frame();
    // Straight ahead of where the camera stood, so with a live camera it would become visible and
    // report.
    Spheres[0] = {{0, 0, 5}, 1};
    Group.SetBoundingSphereCount(1);
    Frames(2);
    EXPECT_TRUE(Events.empty());
    EXPECT_FALSE(Group.IsVisible(0));
}

TEST_F(CullingGroupTest, SwapBackInsideTheCallbackRenumbersTheEventsStillToCome)
{
    for (int i = 0; i < 4; ++i)
        Spheres[static_cast<size_t>(i)] = {{0, 0, 5.0f + static_cast<float>(i)}, 1};
    Group.SetBoundingSphereCount(4);
    std::vector<std::pair<int, float>> delivered; // index, centre depth of the sphere now at that index
    Group.SetStateChangedCallback(
        [&](const CullingGroupEvent& e)
        {
            // Reads the depth before any erase, so it shows which sphere the index means at the
            // moment of delivery.
            delivered.emplace_back(e.index, Spheres[static_cast<size_t>(e.index)].position.z);
            if (e.index == 0)
                Group.EraseSwapBack(1); // the last sphere (depth 8) moves into 1; depth 6 is gone
        });
    Frame();
    // Four events were due. Erasing index 1 drops the one for depth 6, and the one for old index 3
    // arrives last, as index 1.
    ASSERT_EQ(delivered.size(), 3u);
    EXPECT_EQ(delivered[0], std::make_pair(0, 5.0f));
    EXPECT_EQ(delivered[1], std::make_pair(2, 7.0f));
    EXPECT_EQ(delivered[2], std::make_pair(1, 8.0f)) << "the moved sphere's event follows it";
    EXPECT_EQ(Group.BoundingSphereCount(), 3);
    EXPECT_TRUE(Group.IsVisible(1)) << "its state moved with it";
}

} // namespace
