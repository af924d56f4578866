#include "PhysicsFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace Engine;
using PhysicsTest::PhysicsFixture;

namespace
{

class QueryTest : public PhysicsFixture
{
protected:
    // A 2 m square at y = 0 facing up, uv (0,0) at (-1,-1) and (1,1) at (1,1).
    MeshCollider& Quad(const std::string& name, const Vector3& position)
    {
        auto* mesh = Object(name, position).AddComponent<MeshCollider>();
        EXPECT_TRUE(mesh->SetMesh({{-1, 0, -1}, {-1, 0, 1}, {1, 0, 1}, {1, 0, -1}}, {0, 1, 2, 0, 2, 3},
                                  {{0, 0}, {0, 1}, {1, 1}, {1, 0}}));
        return *mesh;
    }
};

} // namespace

TEST_F(QueryTest, RaysHitEachShapeAtItsSurface)
{
    Box("Box", Vector3(0.0f, 0.0f, 5.0f), Vector3(2.0f));
    Sphere("Sphere", Vector3(5.0f, 0.0f, 0.0f), 1.0f);
    auto* capsule = Object("Capsule", Vector3(-5.0f, 0.0f, 0.0f)).AddComponent<CapsuleCollider>();
    capsule->SetDirection(2);
    capsule->SetRadius(0.5f);
    capsule->SetHeight(3.0f);
    struct Case
    {
        const char* target;
        Vector3 origin, direction;
        float distance;
        Vector3 normal;
    };
    const Case cases[] = {
        {"Box", {0, 0, 0}, {0, 0, 1}, 4.0f, {0, 0, -1}},      {"Box", {0, 3, 5}, {0, -1, 0}, 2.0f, {0, 1, 0}},
        {"Sphere", {0, 0, 0}, {1, 0, 0}, 4.0f, {-1, 0, 0}},   {"Sphere", {5, 5, 0}, {0, -2, 0}, 4.0f, {0, 1, 0}},
        {"Capsule", {-5, 3, 1}, {0, -1, 0}, 2.5f, {0, 1, 0}}, {"Capsule", {-5, 0, 5}, {0, 0, -1}, 3.5f, {0, 0, 1}},
    };
    for (const Case& c : cases)
    {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(c.origin, c.direction, hit)) << c.target;
        EXPECT_EQ(hit.collider->GetGameObject().GetName(), c.target);
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f) << c.target;
        EXPECT_NEAR(Distance(hit.normal, c.normal), 0.0f, 1e-4f) << c.target;
        EXPECT_NEAR(Distance(hit.point, c.origin + Normalize(c.direction) * c.distance), 0.0f, 1e-4f);
    }
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 0, 0), Vector3(0, 0, 1), 3.9f));
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 0, 0), Vector3(0.0f)));
    // A ray starting inside a convex shape does not hit it.
    EXPECT_FALSE(Physics::Raycast(Vector3(5, 0, 0), Vector3(0, 1, 0)));
}

TEST_F(QueryTest, MeshHitsGiveTriangleAndTextureCoordinateAndSkipBackFaces)
{
    Quad("Quad", Vector3(0.0f));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(0.5f, 1.0f, -0.5f), Vectors::Down, hit));
    EXPECT_NEAR(hit.distance, 1.0f, 1e-5f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-5f);
    EXPECT_EQ(hit.triangleIndex, 1);
    EXPECT_NEAR(hit.textureCoord.x, 0.75f, 1e-4f);
    EXPECT_NEAR(hit.textureCoord.y, 0.25f, 1e-4f);

    EXPECT_FALSE(Physics::Raycast(Vector3(0.0f, -1.0f, 0.0f), Vectors::Up, hit));
    Physics::SetQueriesHitBackfaces(true);
    ASSERT_TRUE(Physics::Raycast(Vector3(0.0f, -1.0f, 0.0f), Vectors::Up, hit));
    EXPECT_NEAR(hit.normal.y, -1.0f, 1e-5f);
    Physics::SetQueriesHitBackfaces(false);
    QueryParameters perQuery;
    perQuery.hitBackfaces = true;
    EXPECT_TRUE(Physics::Raycast(Vector3(0.0f, -1.0f, 0.0f), Vectors::Up, hit, 10.0f, perQuery));
}

TEST_F(QueryTest, MeshFollowsItsObjectScaleAndRotation)
{
    MeshCollider& quad = Quad("Quad", Vector3(0.0f, 2.0f, 0.0f));
    quad.GetTransform().SetLocalScale(Vector3(2.0f, 1.0f, 2.0f));
    EXPECT_TRUE(Physics::Raycast(Vector3(1.5f, 5.0f, 1.5f), Vectors::Down));
    EXPECT_FALSE(Physics::Raycast(Vector3(2.5f, 5.0f, 0.0f), Vectors::Down));
    // Turned over, it faces down: a ray from above sees its back.
    quad.GetTransform().SetRotation(Euler(180.0f, 0.0f, 0.0f));
    EXPECT_FALSE(Physics::Raycast(Vector3(0.0f, 5.0f, 0.0f), Vectors::Down));
    EXPECT_TRUE(Physics::Raycast(Vector3(0.0f, -5.0f, 0.0f), Vectors::Up));
    EXPECT_NEAR(quad.GetBounds().extents.x, 2.0f, 1e-4f);
}

TEST_F(QueryTest, TriggerModesAndLayerMasksFilterHits)
{
    auto& trigger = Box("Trigger", Vector3(0.0f, 0.0f, 2.0f));
    trigger.SetIsTrigger(true);
    Box("Wall", Vector3(0.0f, 0.0f, 5.0f));
    auto name = [](const RaycastHit& hit) { return hit.collider->GetGameObject().GetName(); };
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(0.0f), Vectors::Forward, hit));
    EXPECT_EQ(name(hit), "Trigger");
    ASSERT_TRUE(Physics::Raycast(Vector3(0.0f), Vectors::Forward, hit, 100.0f, Physics::DefaultRaycastLayers,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(name(hit), "Wall");
    Physics::SetQueriesHitTriggers(false);
    ASSERT_TRUE(Physics::Raycast(Vector3(0.0f), Vectors::Forward, hit));
    EXPECT_EQ(name(hit), "Wall");
    ASSERT_TRUE(Physics::Raycast(Vector3(0.0f), Vectors::Forward, hit, 100.0f, Physics::DefaultRaycastLayers,
                                 QueryTriggerInteraction::Collide));
    EXPECT_EQ(name(hit), "Trigger");
    Physics::SetQueriesHitTriggers(true);

    trigger.GetGameObject().SetLayer(3);
    ASSERT_TRUE(Physics::Raycast(Vector3(0.0f), Vectors::Forward, hit, 100.0f, ~(1 << 3)));
    EXPECT_EQ(name(hit), "Wall");
    // "Ignore Raycast" is left out unless asked for.
    trigger.GetGameObject().SetLayer(LayerMasks::IgnoreRaycastLayer);
    ASSERT_TRUE(Physics::Raycast(Vector3(0.0f), Vectors::Forward, hit));
    EXPECT_EQ(name(hit), "Wall");
    ASSERT_TRUE(Physics::Raycast(Vector3(0.0f), Vectors::Forward, hit, 100.0f, Physics::AllLayers));
    EXPECT_EQ(name(hit), "Trigger");

    std::vector<RaycastHit> all = Physics::RaycastAll(Vector3(0.0f), Vectors::Forward, 100.0f, Physics::AllLayers);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_LT(all[0].distance, all[1].distance);
    EXPECT_TRUE(Physics::Linecast(Vector3(0.0f), Vector3(0.0f, 0.0f, 4.6f)));
    EXPECT_FALSE(Physics::Linecast(Vector3(0.0f), Vector3(0.0f, 0.0f, 4.4f)));
}

TEST_F(QueryTest, SphereCastsReachTheRoundedSurfaces)
{
    Box("Box", Vector3(5.0f, 0.0f, 0.0f));
    Box("High", Vector3(5.0f, 0.9f, 10.0f));
    Sphere("Ball", Vector3(0.0f, 0.0f, -5.0f), 1.0f);
    Quad("Quad", Vector3(20.0f, 0.0f, 0.0f));
    RaycastHit hit;
    // Face: 5 - 0.5 (box) - 0.5 (sphere).
    ASSERT_TRUE(Physics::SphereCast(Vector3(0.0f), 0.5f, Vectors::Right, hit, 20.0f));
    EXPECT_NEAR(hit.distance, 4.0f, 1e-4f);
    EXPECT_NEAR(Distance(hit.normal, Vectors::Left), 0.0f, 1e-4f);
    EXPECT_NEAR(Distance(hit.point, Vector3(4.5f, 0.0f, 0.0f)), 0.0f, 1e-4f);
    // Edge: the box's lower front edge at (4.5, 0.4) meets the sphere 0.3 before it.
    ASSERT_TRUE(Physics::SphereCast(Vector3(0.0f, 0.0f, 10.0f), 0.5f, Vectors::Right, hit, 20.0f));
    EXPECT_NEAR(hit.distance, 4.2f, 1e-3f);
    EXPECT_NEAR(Distance(hit.normal, Vector3(-0.6f, -0.8f, 0.0f)), 0.0f, 1e-3f);
    // Sphere against sphere.
    ASSERT_TRUE(Physics::SphereCast(Vector3(0.0f, 0.0f, 0.0f), 0.5f, Vectors::Back, hit, 20.0f));
    EXPECT_NEAR(hit.distance, 3.5f, 1e-4f);
    // Mesh from above.
    ASSERT_TRUE(Physics::SphereCast(Vector3(20.0f, 1.0f, 0.3f), 0.25f, Vectors::Down, hit, 5.0f));
    EXPECT_NEAR(hit.distance, 0.75f, 1e-4f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
    EXPECT_FALSE(Physics::SphereCast(Vector3(0.0f, 3.0f, 0.0f), 0.5f, Vectors::Right, hit, 20.0f));
}

TEST_F(QueryTest, ZeroLengthSphereCastReportsWhatOverlapsItsStart)
{
    Box("Near", Vector3(0.3f, 0.0f, 0.0f), Vector3(0.2f));
    Sphere("Touching", Vector3(0.0f, 0.5f, 0.0f), 0.2f);
    Sphere("Far", Vector3(0.0f, 3.0f, 0.0f), 0.2f);
    std::vector<RaycastHit> hits = Physics::SphereCastAll(Vector3(0.0f), 0.35f, Vectors::Up, 0.0f);
    ASSERT_EQ(hits.size(), 2u);
    for (const RaycastHit& hit : hits)
    {
        EXPECT_FLOAT_EQ(hit.distance, 0.0f);
        EXPECT_NEAR(Distance(hit.normal, Vectors::Down), 0.0f, 1e-6f);
    }
    RaycastHit buffer[5];
    EXPECT_EQ(Physics::SphereCastNonAlloc(Vector3(0.0f), 0.35f, Vectors::Up, buffer, 0.0f), 2);
    EXPECT_EQ(Physics::SphereCastNonAlloc(Vector3(0.0f), 0.05f, Vectors::Up, buffer, 0.0f), 0);
}

TEST_F(QueryTest, OverlapsFindTouchingShapesInCreationOrder)
{
    auto& box = Box("Box", Vector3(1.0f, 0.0f, 0.0f));
    auto& ball = Sphere("Ball", Vector3(-1.0f, 0.0f, 0.0f), 0.5f);
    auto* capsule = Object("Capsule", Vector3(0.0f, 0.0f, 1.2f)).AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.3f);
    auto& quad = Quad("Quad", Vector3(0.0f, -0.9f, 0.0f));
    Sphere("Away", Vector3(10.0f, 0.0f, 0.0f), 0.5f);

    std::vector<Collider*> found = Physics::OverlapSphere(Vector3(0.0f), 1.0f);
    ASSERT_EQ(found.size(), 4u);
    EXPECT_EQ(found[0], &box);
    EXPECT_EQ(found[1], &ball);
    EXPECT_EQ(found[2], capsule);
    EXPECT_EQ(found[3], &quad);

    Collider* one[1];
    EXPECT_EQ(Physics::OverlapSphereNonAlloc(Vector3(0.0f), 1.0f, one), 1);
    EXPECT_EQ(one[0], &box);

    // A thin box beside a ball reaches it only when turned towards it.
    Sphere("Target", Vector3(0.0f, 0.0f, -10.0f), 0.5f);
    EXPECT_FALSE(Physics::CheckBox(Vector3(1.0f, 0.0f, -10.0f), Vector3(0.1f, 0.1f, 0.9f)));
    EXPECT_TRUE(Physics::CheckBox(Vector3(1.0f, 0.0f, -10.0f), Vector3(0.1f, 0.1f, 0.9f), Euler(0.0f, 90.0f, 0.0f)));
    EXPECT_FALSE(Physics::CheckSphere(Vector3(5.0f, 0.0f, 0.0f), 1.0f));
    EXPECT_EQ(Physics::OverlapBox(Vector3(0.0f, -0.95f, 0.0f), Vector3(0.2f)).size(), 1u);
}

TEST_F(QueryTest, MovedCollidersAreSeenByTheNextMainThreadQuery)
{
    auto& box = Box("Box", Vector3(0.0f));
    box.GetTransform().SetPosition(Vector3(10.0f, 0.0f, 0.0f));
    EXPECT_TRUE(Physics::Raycast(Vector3(10.0f, 5.0f, 0.0f), Vectors::Down));
    EXPECT_FALSE(Physics::Raycast(Vector3(0.0f, 5.0f, 0.0f), Vectors::Down));

    System.SetAutoSyncTransforms(false);
    box.GetTransform().SetPosition(Vector3(0.0f));
    EXPECT_TRUE(Physics::Raycast(Vector3(10.0f, 5.0f, 0.0f), Vectors::Down));
    Steps(1);
    EXPECT_TRUE(Physics::Raycast(Vector3(0.0f, 5.0f, 0.0f), Vectors::Down));
}

TEST_F(QueryTest, ColliderOwnQueriesIgnoreTheRest)
{
    auto& ball = Sphere("Ball", Vector3(0.0f), 1.0f);
    Box("InFront", Vector3(0.0f, 0.0f, -3.0f));
    RaycastHit hit;
    ASSERT_TRUE(ball.Raycast(Vector3(0.0f, 0.0f, -5.0f), Vectors::Forward, hit, 10.0f));
    EXPECT_EQ(hit.collider.Get(), &ball);
    EXPECT_NEAR(hit.distance, 4.0f, 1e-4f);
    EXPECT_NEAR(Distance(ball.ClosestPoint(Vector3(0.0f, 3.0f, 0.0f)), Vector3(0.0f, 1.0f, 0.0f)), 0.0f, 1e-5f);
    EXPECT_EQ(ball.ClosestPoint(Vector3(0.2f)), Vector3(0.2f));
}

TEST_F(QueryTest, JobsQueryConcurrentlyBetweenSteps)
{
    for (int i = 0; i < 20; ++i)
        Box("Box" + std::to_string(i), Vector3(static_cast<float>(i) * 2.0f, 0.0f, 0.0f));
    auto& ball = Sphere("Falling", Vector3(0.0f, 10.0f, 5.0f));
    Body(ball);
    Steps(2);
    std::atomic<int> hits{0};
    std::atomic<int> overlaps{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < 4; ++w)
        workers.emplace_back(
            [&]
            {
                for (int i = 0; i < 500; ++i)
                {
                    float x = static_cast<float>(i % 20) * 2.0f;
                    RaycastHit hit;
                    if (Physics::Raycast(Vector3(x, 5.0f, 0.0f), Vectors::Down, hit) && hit.collider.Get() != nullptr &&
                        std::fabs(hit.distance - 4.5f) < 1e-4f)
                        ++hits;
                    if (Physics::OverlapSphere(Vector3(x, 0.0f, 0.0f), 0.6f).size() == 1)
                        ++overlaps;
                }
            });
    for (std::thread& t : workers)
        t.join();
    EXPECT_EQ(hits.load(), 2000);
    EXPECT_EQ(overlaps.load(), 2000);
}
