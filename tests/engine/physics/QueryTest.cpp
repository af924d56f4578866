/*
 * Checks the scene queries: rays, sphere and capsule casts, overlaps, touch checks and batched
 * rays. Colliders are placed at round coordinates, so the collider, distance and normal to expect
 * can be worked out by hand. The Physics calls take a scene, object or component that picks the
 * world to search, while calls on System go to the system directly and serve as a second answer to
 * compare with. Trigger and back-face defaults are shared by a whole runtime, so a test that
 * changes one puts it back before checks that rely on it. Queries see moved objects without a
 * step, unless automatic syncing is off.
 */
#include "PhysicsFixture.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

using namespace Engine;
using PhysicsTest::PhysicsFixture;

namespace
{

// Adds a one-sided mesh to the fixture's shapes. The other shapes used here are closed, so back
// faces can only be tested with this one.
class QueryTest : public PhysicsFixture
{
protected:
    // A 2 m square at y = 0 facing up, uv (0,0) at (-1,-1) and (1,1) at (1,1).
    MeshCollider& Quad(const std::string& name, const Vector3& position)
    {
        auto* mesh = Object(name, position).AddComponent<MeshCollider>();
        // The winding decides the front side, so reversing an index triple would turn that
        // triangle to face down. The shared diagonal runs from (-1,-1) to (1,1): triangle 0 covers
        // z > x and triangle 1 covers x > z. A failed EXPECT lets the function go on and return
        // its reference, where ASSERT would not compile.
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
    // Direction 2 lays the capsule along z. Its height includes the round ends, so it spans z from
    // -1.5 to 1.5 and its straight part from -1 to 1.
    capsule->SetDirection(2);
    capsule->SetRadius(0.5f);
    capsule->SetHeight(3.0f);
    struct Case
    {
        const char* target;
        // The direction need not have unit length: the second sphere case passes (0,-2,0) and
        // still expects its distance in metres.
        Vector3 origin, direction;
        float distance;
        Vector3 normal;
    };
    // Distances are origin to surface. The box's front face is at 5 - 1 = 4, and the ray down onto
    // the capsule from y = 3 meets its top at 0.5 after 2.5 m.
    const Case cases[] = {
        {"Box", {0, 0, 0}, {0, 0, 1}, 4.0f, {0, 0, -1}},      {"Box", {0, 3, 5}, {0, -1, 0}, 2.0f, {0, 1, 0}},
        {"Sphere", {0, 0, 0}, {1, 0, 0}, 4.0f, {-1, 0, 0}},   {"Sphere", {5, 5, 0}, {0, -2, 0}, 4.0f, {0, 1, 0}},
        {"Capsule", {-5, 3, 1}, {0, -1, 0}, 2.5f, {0, 1, 0}}, {"Capsule", {-5, 0, 5}, {0, 0, -1}, 3.5f, {0, 0, 1}},
    };
    for (const Case& c : cases)
    {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(PersistentScene(), c.origin, c.direction, hit)) << c.target;
        EXPECT_EQ(hit.collider->GetGameObject().GetName(), c.target);
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f) << c.target;
        EXPECT_NEAR(Distance(hit.normal, c.normal), 0.0f, 1e-4f) << c.target;
        // The hit point must agree with the distance: walking that far along the unit direction
        // has to arrive at it.
        EXPECT_NEAR(Distance(hit.point, c.origin + Normalize(c.direction) * c.distance), 0.0f, 1e-4f);
    }
    // The box's face is 4 m away, so a ray of 3.9 m ends just before it.
    EXPECT_FALSE(Physics::Raycast(PersistentScene(), Vector3(0, 0, 0), Vector3(0, 0, 1), 3.9f));
    // A zero direction points nowhere and is answered with no hit.
    EXPECT_FALSE(Physics::Raycast(PersistentScene(), Vector3(0, 0, 0), Vector3(0.0f)));
    // A ray starting inside a convex shape does not hit it.
    EXPECT_FALSE(Physics::Raycast(PersistentScene(), Vector3(5, 0, 0), Vector3(0, 1, 0)));
}

TEST_F(QueryTest, MeshHitsGiveTriangleAndTextureCoordinateAndSkipBackFaces)
{
    Quad("Quad", Vector3(0.0f));
    RaycastHit hit;
    // The point has x > z, so it lies in triangle 1. The square runs from -1 to 1, so u = (0.5 +
    // 1) / 2 = 0.75 and v = (-0.5 + 1) / 2 = 0.25.
    ASSERT_TRUE(Physics::Raycast(PersistentScene(), Vector3(0.5f, 1.0f, -0.5f), Vectors::Down, hit));
    EXPECT_NEAR(hit.distance, 1.0f, 1e-5f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-5f);
    EXPECT_EQ(hit.triangleIndex, 1);
    EXPECT_NEAR(hit.textureCoord.x, 0.75f, 1e-4f);
    EXPECT_NEAR(hit.textureCoord.y, 0.25f, 1e-4f);

    // From below the ray meets only the back of the square, which the default setting skips.
    EXPECT_FALSE(Physics::Raycast(PersistentScene(), Vector3(0.0f, -1.0f, 0.0f), Vectors::Up, hit));
    Physics::SetQueriesHitBackfaces(PersistentScene(), true);
    ASSERT_TRUE(Physics::Raycast(PersistentScene(), Vector3(0.0f, -1.0f, 0.0f), Vectors::Up, hit));
    // A back-face hit reports the normal turned towards the ray's origin, here downwards.
    EXPECT_NEAR(hit.normal.y, -1.0f, 1e-5f);
    // The global setting goes back to off first, so the hit that follows can come only from the
    // filter given with that query.
    Physics::SetQueriesHitBackfaces(PersistentScene(), false);
    const QueryFilter perQuery{Physics::DefaultRaycastLayers, QueryTriggerInteraction::UseGlobal,
                               QueryBackfaceInteraction::Hit};
    EXPECT_TRUE(Physics::Raycast(PersistentScene(), Vector3(0.0f, -1.0f, 0.0f), Vectors::Up, hit, 10.0f, perQuery));
}

TEST_F(QueryTest, MeshFollowsItsObjectScaleAndRotation)
{
    MeshCollider& quad = Quad("Quad", Vector3(0.0f, 2.0f, 0.0f));
    // Doubling x and z stretches the square to reach 2 m from its centre, so a ray at 1.5 hits and
    // one at 2.5 misses.
    quad.GetTransform().SetLocalScale(Vector3(2.0f, 1.0f, 2.0f));
    EXPECT_TRUE(Physics::Raycast(PersistentScene(), Vector3(1.5f, 5.0f, 1.5f), Vectors::Down));
    EXPECT_FALSE(Physics::Raycast(PersistentScene(), Vector3(2.5f, 5.0f, 0.0f), Vectors::Down));
    // Turned over, it faces down: a ray from above sees its back.
    quad.GetTransform().SetRotation(Euler(180.0f, 0.0f, 0.0f));
    EXPECT_FALSE(Physics::Raycast(PersistentScene(), Vector3(0.0f, 5.0f, 0.0f), Vectors::Down));
    EXPECT_TRUE(Physics::Raycast(PersistentScene(), Vector3(0.0f, -5.0f, 0.0f), Vectors::Up));
    // Extents are half sizes. Half a turn about x leaves the reach along x at 2, so the scale is
    // still included after the rotation.
    EXPECT_NEAR(quad.GetBounds().extents.x, 2.0f, 1e-4f);
}

TEST_F(QueryTest, TriggerModesAndLayerMasksFilterHits)
{
    // The trigger's front face is at z = 1.5 and the wall's at 4.5, so whichever hit comes back
    // tells whether the trigger was counted.
    auto& trigger = Box("Trigger", Vector3(0.0f, 0.0f, 2.0f));
    trigger.SetIsTrigger(true);
    Box("Wall", Vector3(0.0f, 0.0f, 5.0f));
    auto name = [](const RaycastHit& hit) { return hit.collider->GetGameObject().GetName(); };
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(PersistentScene(), Vector3(0.0f), Vectors::Forward, hit));
    EXPECT_EQ(name(hit), "Trigger");
    // The query's own choice wins over the global setting, which still includes triggers here.
    ASSERT_TRUE(Physics::Raycast(PersistentScene(), Vector3(0.0f), Vectors::Forward, hit, 100.0f,
                                 {Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore}));
    EXPECT_EQ(name(hit), "Wall");
    // Now the other way round: the global setting leaves triggers out, and a query that asks for
    // them still gets them.
    Physics::SetQueriesHitTriggers(PersistentScene(), false);
    ASSERT_TRUE(Physics::Raycast(PersistentScene(), Vector3(0.0f), Vectors::Forward, hit));
    EXPECT_EQ(name(hit), "Wall");
    ASSERT_TRUE(Physics::Raycast(PersistentScene(), Vector3(0.0f), Vectors::Forward, hit, 100.0f,
                                 {Physics::DefaultRaycastLayers, QueryTriggerInteraction::Collide}));
    EXPECT_EQ(name(hit), "Trigger");
    // The layer checks below expect to see the trigger, so the global setting has to be back on.
    Physics::SetQueriesHitTriggers(PersistentScene(), true);

    trigger.GetGameObject().SetLayer(3);
    // All bits but the one for layer 3, which leaves the wall as the nearest hit.
    ASSERT_TRUE(Physics::Raycast(PersistentScene(), Vector3(0.0f), Vectors::Forward, hit, 100.0f, {~(1 << 3)}));
    EXPECT_EQ(name(hit), "Wall");
    // "Ignore Raycast" is left out unless asked for.
    trigger.GetGameObject().SetLayer(LayerMasks::IgnoreRaycastLayer);
    ASSERT_TRUE(Physics::Raycast(PersistentScene(), Vector3(0.0f), Vectors::Forward, hit));
    EXPECT_EQ(name(hit), "Wall");
    ASSERT_TRUE(
        Physics::Raycast(PersistentScene(), Vector3(0.0f), Vectors::Forward, hit, 100.0f, {Physics::AllLayers}));
    EXPECT_EQ(name(hit), "Trigger");

    std::vector<RaycastHit> all =
        Physics::RaycastAll(PersistentScene(), Vector3(0.0f), Vectors::Forward, 100.0f, {Physics::AllLayers});
    ASSERT_EQ(all.size(), 2u);
    // The list comes nearest first, so the trigger at 1.5 precedes the wall at 4.5.
    EXPECT_LT(all[0].distance, all[1].distance);
    // The trigger now sits on the layer that default filters leave out, so only the wall at 4.5
    // can stop these segments: one ends just past its face, the other just before it. The trigger
    // would have stopped both.
    EXPECT_TRUE(Physics::Linecast(PersistentScene(), Vector3(0.0f), Vector3(0.0f, 0.0f, 4.6f)));
    EXPECT_FALSE(Physics::Linecast(PersistentScene(), Vector3(0.0f), Vector3(0.0f, 0.0f, 4.4f)));
}

TEST_F(QueryTest, SphereCastsReachTheRoundedSurfaces)
{
    Box("Box", Vector3(5.0f, 0.0f, 0.0f));
    // Its lower edge is at 0.9 - 0.5 = 0.4, above the path of the sphere's centre but within its
    // radius, so the sphere meets an edge and not a face.
    Box("High", Vector3(5.0f, 0.9f, 10.0f));
    Sphere("Ball", Vector3(0.0f, 0.0f, -5.0f), 1.0f);
    Quad("Quad", Vector3(20.0f, 0.0f, 0.0f));
    RaycastHit hit;
    // Face: 5 - 0.5 (box) - 0.5 (sphere).
    ASSERT_TRUE(Physics::SphereCast(PersistentScene(), Vector3(0.0f), 0.5f, Vectors::Right, hit, 20.0f));
    // The distance is how far the sphere's centre travels, so the radius is already taken off,
    // while the hit point lies on the box.
    EXPECT_NEAR(hit.distance, 4.0f, 1e-4f);
    EXPECT_NEAR(Distance(hit.normal, Vectors::Left), 0.0f, 1e-4f);
    EXPECT_NEAR(Distance(hit.point, Vector3(4.5f, 0.0f, 0.0f)), 0.0f, 1e-4f);
    // Edge: the box's lower front edge at (4.5, 0.4) meets the sphere 0.3 before it.
    ASSERT_TRUE(Physics::SphereCast(PersistentScene(), Vector3(0.0f, 0.0f, 10.0f), 0.5f, Vectors::Right, hit, 20.0f));
    // With a radius of 0.5 and a height difference of 0.4, the centre stops sqrt(0.25 - 0.16) =
    // 0.3 short of the edge: 4.5 - 0.3 = 4.2.
    EXPECT_NEAR(hit.distance, 4.2f, 1e-3f);
    // Points from the touched edge to the sphere's centre: (-0.3, -0.4) divided by the radius of
    // 0.5.
    EXPECT_NEAR(Distance(hit.normal, Vector3(-0.6f, -0.8f, 0.0f)), 0.0f, 1e-3f);
    // Sphere against sphere.
    ASSERT_TRUE(Physics::SphereCast(PersistentScene(), Vector3(0.0f, 0.0f, 0.0f), 0.5f, Vectors::Back, hit, 20.0f));
    // The centres are 5 m apart and the radii add up to 1.5.
    EXPECT_NEAR(hit.distance, 3.5f, 1e-4f);
    // Mesh from above.
    ASSERT_TRUE(Physics::SphereCast(PersistentScene(), Vector3(20.0f, 1.0f, 0.3f), 0.25f, Vectors::Down, hit, 5.0f));
    // The sphere starts 1 m above the mesh and touches after 1 - 0.25.
    EXPECT_NEAR(hit.distance, 0.75f, 1e-4f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
    // At y = 3 the sphere sweeps heights from 2.5 to 3.5, above everything placed here.
    EXPECT_FALSE(Physics::SphereCast(PersistentScene(), Vector3(0.0f, 3.0f, 0.0f), 0.5f, Vectors::Right, hit, 20.0f));
}

TEST_F(QueryTest, ZeroLengthSphereCastReportsWhatOverlapsItsStart)
{
    // The near face is 0.2 m from the origin and the second sphere's surface 0.3 m, both inside
    // the 0.35 m radius. The third is 2.8 m away.
    Box("Near", Vector3(0.3f, 0.0f, 0.0f), Vector3(0.2f));
    Sphere("Touching", Vector3(0.0f, 0.5f, 0.0f), 0.2f);
    Sphere("Far", Vector3(0.0f, 3.0f, 0.0f), 0.2f);
    std::vector<RaycastHit> hits = Physics::SphereCastAll(PersistentScene(), Vector3(0.0f), 0.35f, Vectors::Up, 0.0f);
    ASSERT_EQ(hits.size(), 2u);
    for (const RaycastHit& hit : hits)
    {
        // Shapes already touched at the start have no travel and no clear contact side, so the
        // distance is zero and the normal is simply the cast direction reversed.
        EXPECT_FLOAT_EQ(hit.distance, 0.0f);
        EXPECT_NEAR(Distance(hit.normal, Vectors::Down), 0.0f, 1e-6f);
    }
    RaycastHit buffer[5];
    // The result is the number of entries written. The rest of the buffer does not belong to the
    // answer.
    EXPECT_EQ(Physics::SphereCastNonAlloc(PersistentScene(), Vector3(0.0f), 0.35f, Vectors::Up, buffer, 0.0f), 2);
    // A radius of 0.05 stops short of the nearest surface at 0.2, so no entry is written.
    EXPECT_EQ(Physics::SphereCastNonAlloc(PersistentScene(), Vector3(0.0f), 0.05f, Vectors::Up, buffer, 0.0f), 0);
}

TEST_F(QueryTest, OverlapsFindTouchingShapesInCreationOrder)
{
    auto& box = Box("Box", Vector3(1.0f, 0.0f, 0.0f));
    auto& ball = Sphere("Ball", Vector3(-1.0f, 0.0f, 0.0f), 0.5f);
    // The capsule's side is at z = 1.2 - 0.3 = 0.9, just inside the 1 m overlap sphere. It is
    // farther off than the box at 0.5.
    auto* capsule = Object("Capsule", Vector3(0.0f, 0.0f, 1.2f)).AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.3f);
    auto& quad = Quad("Quad", Vector3(0.0f, -0.9f, 0.0f));
    Sphere("Away", Vector3(10.0f, 0.0f, 0.0f), 0.5f);

    // An overlap has no distance to sort by, so the order checked below is the order in which the
    // colliders were made.
    std::vector<Collider*> found = Physics::OverlapSphere(PersistentScene(), Vector3(0.0f), 1.0f);
    ASSERT_EQ(found.size(), 4u);
    EXPECT_EQ(found[0], &box);
    EXPECT_EQ(found[1], &ball);
    EXPECT_EQ(found[2], capsule);
    EXPECT_EQ(found[3], &quad);

    // The array type carries the length, so the call knows there is room for one. It returns the
    // number stored, not the number that touch, and keeps the first in order.
    Collider* one[1];
    EXPECT_EQ(Physics::OverlapSphereNonAlloc(PersistentScene(), Vector3(0.0f), 1.0f, one), 1);
    EXPECT_EQ(one[0], &box);

    // A thin box beside a ball reaches it only when turned towards it.
    Sphere("Target", Vector3(0.0f, 0.0f, -10.0f), 0.5f);
    // The third argument holds half sizes. Unturned, the thin box reaches x = 0.9 and misses the
    // ball's surface at 0.5. Turned a quarter about y, its long side reaches x = 0.1.
    EXPECT_FALSE(Physics::CheckBox(PersistentScene(), Vector3(1.0f, 0.0f, -10.0f), Vector3(0.1f, 0.1f, 0.9f)));
    EXPECT_TRUE(Physics::CheckBox(PersistentScene(), Vector3(1.0f, 0.0f, -10.0f), Vector3(0.1f, 0.1f, 0.9f),
                                  Euler(0.0f, 90.0f, 0.0f)));
    // The sphere covers x from 4 to 6, between the box that ends at 1.5 and the far ball that
    // starts at 9.5.
    EXPECT_FALSE(Physics::CheckSphere(PersistentScene(), Vector3(5.0f, 0.0f, 0.0f), 1.0f));
    // This box spans heights from -1.15 to -0.75, so it holds the mesh at -0.9 but not the first
    // box, whose underside is at -0.5.
    EXPECT_EQ(Physics::OverlapBox(PersistentScene(), Vector3(0.0f, -0.95f, 0.0f), Vector3(0.2f)).size(), 1u);
}

TEST_F(QueryTest, MovedCollidersAreSeenByTheNextMainThreadQuery)
{
    auto& box = Box("Box", Vector3(0.0f));
    // No step follows: the query itself has to bring the moved transform into the world before it
    // searches.
    box.GetTransform().SetPosition(Vector3(10.0f, 0.0f, 0.0f));
    EXPECT_TRUE(Physics::Raycast(PersistentScene(), Vector3(10.0f, 5.0f, 0.0f), Vectors::Down));
    EXPECT_FALSE(Physics::Raycast(PersistentScene(), Vector3(0.0f, 5.0f, 0.0f), Vectors::Down));

    // With automatic syncing off a query answers from the last synced state, so the box is still
    // found at x = 10.
    System.SetAutoSyncTransforms(false);
    box.GetTransform().SetPosition(Vector3(0.0f));
    EXPECT_TRUE(Physics::Raycast(PersistentScene(), Vector3(10.0f, 5.0f, 0.0f), Vectors::Down));
    // A step syncs transforms whatever the setting, so the box is found at its new place from here
    // on.
    Steps(1);
    EXPECT_TRUE(Physics::Raycast(PersistentScene(), Vector3(0.0f, 5.0f, 0.0f), Vectors::Down));
}

TEST_F(QueryTest, QueriesSeeMovesOfCollidersParentsAndBodiesWithoutAStep)
{
    GameObject& parent = Object("Parent");
    auto& box = Box("Box", Vector3(0.0f));
    // The parent is at the origin with no rotation or scale, so attaching the box does not move
    // it.
    box.GetTransform().SetParent(&parent.GetTransform());
    auto& ball = Sphere("Ball", Vector3(0.0f, 0.0f, 20.0f));
    Body(ball, 1.0f, false);
    // A step first, so the moves below change colliders that the world already holds.
    Steps(1);
    // What a ray straight down onto `point` meets first, and the height of its top (to the millimetre).
    auto onTop = [this](const Vector3& point) -> std::pair<std::string, float>
    {
        RaycastHit hit;
        // The ray starts 10 m above the point, so 10 minus the distance is the height of the
        // surface it meets.
        if (!Physics::Raycast(PersistentScene(), point + Vector3(0.0f, 10.0f, 0.0f), Vectors::Down, hit))
            return {"", 0.0f};
        // Rounding to the millimetre hides float noise and lets the pairs be compared with plain
        // equality.
        return {hit.collider->GetGameObject().GetName(), std::round((10.0f - hit.distance) * 1000.0f) / 1000.0f};
    };
    using Seen = std::pair<std::string, float>;

    box.GetTransform().SetPosition(Vector3(10.0f, 0.0f, 0.0f));
    EXPECT_EQ(onTop(Vector3(10.0f, 0.0f, 0.0f)), Seen("Box", 0.5f));
    EXPECT_EQ(onTop(Vector3(0.0f)), Seen("", 0.0f));
    parent.GetTransform().SetPosition(Vector3(0.0f, 0.0f, -10.0f));
    EXPECT_EQ(onTop(Vector3(10.0f, 0.0f, -10.0f)), Seen("Box", 0.5f)) << "a parent's move carries the box";
    // The box's local x of 10 is scaled to 30 and its half height of 0.5 to 1.5. The parent's own
    // position is not scaled, so z stays at -10.
    parent.GetTransform().SetLocalScale(Vector3(3.0f));
    EXPECT_EQ(onTop(Vector3(30.0f, 0.0f, -10.0f)), Seen("Box", 1.5f)) << "and a parent's scale grows it";
    // Size 2 is a half height of 1, which the parent's scale turns into 3.
    box.SetSize(Vector3(2.0f));
    EXPECT_EQ(onTop(Vector3(30.0f, 0.0f, -10.0f)), Seen("Box", 3.0f)) << "a new size counts at once";

    // The ball has a Rigidbody, so this checks that writing the transform moves a body's collider
    // as well as a plain one.
    ball.GetTransform().SetPosition(Vector3(5.0f, 0.0f, 20.0f));
    EXPECT_EQ(onTop(Vector3(5.0f, 0.0f, 20.0f)), Seen("Ball", 0.5f)) << "a body's collider follows its move";
    EXPECT_EQ(onTop(Vector3(0.0f, 0.0f, 20.0f)), Seen("", 0.0f));

    // Moves from before a step and after it are both picked up.
    Steps(1);
    // The parent keeps its scale of 3, so only z changes: the box leaves -10 and is found at 0.
    parent.GetTransform().SetPosition(Vector3(0.0f));
    EXPECT_EQ(onTop(Vector3(30.0f, 0.0f, 0.0f)), Seen("Box", 3.0f));
    EXPECT_EQ(onTop(Vector3(30.0f, 0.0f, -10.0f)), Seen("", 0.0f));
}

TEST_F(QueryTest, BatchedRaysAnswerAsRaysOneByOneOverEveryWorld)
{
    Scene other(Runtime.GetWorld(), "Other");
    GameObject& near = other.CreateGameObject("NearInOtherScene");
    // Its front face is at z = 2.5, nearer than the far wall's at 5.5, and it spans only 0.5 m to
    // either side, so rays at x = 1.5 pass it.
    near.GetTransform().SetPosition(Vector3(0.0f, 0.0f, 3.0f));
    near.AddComponent<BoxCollider>();
    Box("Far", Vector3(0.0f, 0.0f, 6.0f), Vector3(4.0f, 4.0f, 1.0f));
    // Covers x from 1 to 2 with its front at z = 1.5. The rays at x = 1.5 meet it first or go on
    // to the wall, depending on their filter.
    auto& gate = Box("Gate", Vector3(1.5f, 0.0f, 2.0f));
    gate.SetIsTrigger(true);
    gate.GetGameObject().SetLayer(3);
    const QueryParameters collideTriggers{LayerMasks::AllLayers, QueryTriggerInteraction::Collide, false};
    const QueryParameters noTriggers{LayerMasks::AllLayers, QueryTriggerInteraction::Ignore, false};
    // The rays share origins and directions where they can, so the filter or the length alone
    // explains a different answer. An invalid ray counts as a miss and must not disturb its
    // neighbours.
    const std::vector<RaycastRequest> rays = {
        {Vector3(0.0f), Vectors::Forward, 100.0f, {}},             // the other scene's box is nearer
        {Vector3(1.5f, 0.0f, 0.0f), Vectors::Forward, 100.0f, {}}, // the trigger, then this scene's wall
        {Vector3(1.5f, 0.0f, 0.0f), Vectors::Forward, 100.0f, collideTriggers},
        {Vector3(1.5f, 0.0f, 0.0f), Vectors::Forward, 100.0f, noTriggers},
        {Vector3(1.5f, 0.0f, 0.0f), Vectors::Forward, 100.0f, {~(1 << 3)}},
        {Vector3(0.0f), Vectors::Forward, 2.0f, {}},  // too short
        {Vector3(0.0f), Vector3(0.0f), 100.0f, {}},   // no direction
        {Vector3(0.0f), Vectors::Forward, -1.0f, {}}, // negative distance
        {Vector3(0.0f), Vector3(0.0f, 0.0f, 9.0f), PhysicsInfinity, {}},
        {Vector3(0.0f, 10.0f, 0.0f), Vectors::Down, 100.0f, {}},
    };
    // Compares with exact equality: a batched ray must give the very same floats as a single one.
    // A miss must leave a null collider, a zero distance and a zero point.
    auto expectSameAsOneByOne = [&](const std::vector<RaycastHit>& hits)
    {
        for (size_t i = 0; i < rays.size(); ++i)
        {
            const RaycastRequest& ray = rays[i];
            RaycastHit single;
            // The call on System takes no scene and searches all the worlds of the runtime, just
            // as the batch does.
            const bool found = System.Raycast(ray.origin, ray.direction, ray.maxDistance, ray.parameters, &single);
            EXPECT_EQ(hits[i].collider.Get(), found ? single.collider.Get() : nullptr) << "ray " << i;
            EXPECT_EQ(hits[i].distance, found ? single.distance : 0.0f) << "ray " << i;
            EXPECT_EQ(hits[i].point, found ? single.point : Vector3(0.0f)) << "ray " << i;
        }
    };
    // Records left from an earlier batch are overwritten, misses included.
    std::vector<RaycastHit> hits(rays.size());
    // Fills each record with a believable old hit, so a miss that leaves its record alone is
    // noticed.
    for (RaycastHit& hit : hits)
    {
        hit.collider = &gate;
        hit.distance = 0.5f;
    }
    System.RaycastBatch(rays, hits);
    // Asserted before the collider is used, since the next line would otherwise go through a null
    // one.
    ASSERT_TRUE(hits[0].collider);
    EXPECT_EQ(hits[0].collider->GetGameObject().GetName(), "NearInOtherScene");
    expectSameAsOneByOne(hits);

    // Jobs see the world as the main thread last synced it, changed layers included.
    System.SyncTransforms();
    std::vector<RaycastHit> fromJob(rays.size());
    // The main thread waits, so nothing changes the world or the vector while the batch runs.
    std::thread([&] { System.RaycastBatch(rays, fromJob); }).join();
    expectSameAsOneByOne(fromJob);
}

TEST_F(QueryTest, QueriesSearchOnlyTheWorldOfTheCallersSceneAndRuntime)
{
    // The same spot in three worlds: this scene's, another scene's of this runtime, and a second
    // runtime's, each with its own collider there and its own settings.
    Box("Here", Vector3(0.0f, 0.0f, 3.0f));
    Scene other(Runtime.GetWorld(), "Other");
    GameObject& there = other.CreateGameObject("There");
    there.GetTransform().SetPosition(Vector3(0.0f, 0.0f, 4.0f));
    auto& thereBox = *there.AddComponent<BoxCollider>();
    // Declared before the runtime that points to it, so it is destroyed after that runtime.
    ManualClock secondClock;
    Engine::Runtime second({}, &secondClock);
    second.AddSubsystem(std::make_unique<PhysicsSystem>(second));
    GameObject& elsewhere = second.Scenes().PersistentScene().CreateGameObject("Elsewhere");
    elsewhere.GetTransform().SetPosition(Vector3(0.0f, 0.0f, 5.0f));
    // A trigger, so the setting changed further down decides whether this runtime's only collider
    // is seen at all.
    elsewhere.AddComponent<BoxCollider>()->SetIsTrigger(true);
    // Holds no colliders and has had no world made for it. A query there must find nothing instead
    // of failing.
    Scene empty(Runtime.GetWorld(), "Empty");

    struct Case
    {
        const char* what;
        // Built from a scene, an object or a component alike. Each of these leads to one scene,
        // and so to one world.
        PhysicsContext context;
        const char* seen; // null: nothing
    };
    const Case cases[] = {
        {"this scene", PersistentScene(), "Here"},
        {"another scene", other, "There"},
        {"a component of the other scene", thereBox, "There"},
        {"a second runtime", elsewhere, "Elsewhere"},
        {"a scene without a world", empty, nullptr},
    };
    for (const Case& c : cases)
    {
        RaycastHit hit;
        const bool found = Physics::Raycast(c.context, Vector3(0.0f), Vectors::Forward, hit);
        EXPECT_EQ(found, c.seen != nullptr) << c.what;
        if (found)
        {
            EXPECT_EQ(hit.collider->GetGameObject().GetName(), c.seen) << c.what;
        }
        // The worlds that can answer hold one collider each, so a count of two would mean a query
        // had reached into another world.
        const size_t count = c.seen != nullptr ? 1u : 0u;
        EXPECT_EQ(Physics::RaycastAll(c.context, Vector3(0.0f), Vectors::Forward).size(), count) << c.what;
        EXPECT_EQ(Physics::SphereCastAll(c.context, Vector3(0.0f), 0.5f, Vectors::Forward).size(), count) << c.what;
        EXPECT_EQ(Physics::OverlapSphere(c.context, Vector3(0.0f), 10.0f).size(), count) << c.what;
    }

    // Settings belong to the runtime: the second one's trigger default leaves this one's alone.
    Physics::SetQueriesHitTriggers(elsewhere, false);
    EXPECT_FALSE(Physics::Raycast(elsewhere, Vector3(0.0f), Vectors::Forward));
    EXPECT_TRUE(Physics::QueriesHitTriggers(PersistentScene()));
    // Gravity is another setting that belongs to one runtime, so the first must still report its
    // default.
    Physics::SetGravity(elsewhere, Vector3(0.0f, -1.0f, 0.0f));
    EXPECT_EQ(Physics::GetGravity(PersistentScene()), Vector3(0.0f, -9.81f, 0.0f));

    // A runtime without physics says so and sees nothing.
    ManualClock bareClock;
    Engine::Runtime bare({}, &bareClock);
    // The message is logged by the query, so the capture opens just before it.
    LogCapture capture;
    EXPECT_FALSE(Physics::Raycast(bare.Scenes().PersistentScene(), Vector3(0.0f), Vectors::Forward));
    EXPECT_TRUE(capture.Contains("without a PhysicsSystem"));
}

TEST_F(QueryTest, TheDefaultFilterAsksWhatTheQueriesAskedBeforeTheyHadOne)
{
    // Up the y axis from below: a trigger, a box on "Ignore Raycast", the back of a quad, a wall.
    Box("Trigger", Vector3(0.0f, -3.0f, 0.0f)).SetIsTrigger(true);
    // On a layer that casts leave out by default and overlaps take in, which lets one object show
    // the difference between the two defaults.
    Box("Hidden", Vector3(0.0f, -1.5f, 0.0f)).GetGameObject().SetLayer(LayerMasks::IgnoreRaycastLayer);
    Quad("Quad", Vector3(0.0f));
    Box("Wall", Vector3(0.0f, 2.0f, 0.0f));
    using Names = std::vector<std::string>;
    // Takes lists of hits and lists of collider pointers. The branch is chosen at compile time
    // from the item type, with const and reference stripped first, so that only the form that fits
    // is compiled.
    auto names = [](const auto& found)
    {
        Names out;
        for (const auto& item : found)
        {
            const Collider* collider = nullptr;
            if constexpr (std::is_same_v<std::decay_t<decltype(item)>, RaycastHit>)
                collider = item.collider.Get();
            else
                collider = item;
            out.push_back(collider->GetGameObject().GetName());
        }
        return out;
    };
    const Vector3 from(0.0f, -5.0f, 0.0f);
    // The ends of a short capsule lying across the path, swept upwards like the ray.
    const Vector3 p0(0.0f, -5.0f, -0.2f), p1(0.0f, -5.0f, 0.2f);
    // Half sizes: the box reaches 4 m up and down and so touches all four colliders.
    const Vector3 half(0.3f, 4.0f, 0.3f);
    // What the calls without a filter used to pass: the query's layer default, the trigger setting
    // left to the world and the back-face setting read at the call.
    auto old = [&](int layerMask) {
        // The back-face setting is read each time the lambda runs, so the loop below can change it
        // between comparisons.
        return QueryParameters{layerMask, QueryTriggerInteraction::UseGlobal, System.QueriesHitBackfaces()};
    };
    // The two defaults differ on purpose: casts skip the ignored layer, overlaps do not.
    const int casts = LayerMasks::DefaultRaycastLayers;
    const int overlaps = LayerMasks::AllLayers;
    // Holds two ways of asking the same thing. They are callables and not results, so each runs
    // under the settings in force at the time.
    struct Query
    {
        const char* what;
        std::function<Names()> withDefault;
        std::function<Names()> asBefore;
    };
    const Query queries[] = {
        {"RaycastAll", [&] { return names(Physics::RaycastAll(PersistentScene(), from, Vectors::Up)); },
         [&] { return names(System.RaycastAll(from, Vectors::Up, PhysicsInfinity, old(casts))); }},
        {"Raycast",
         [&]
         {
             RaycastHit hit;
             // A single hit is wrapped in a one-element vector so that `names` can treat it like a
             // list, and a miss becomes an empty one.
             return Physics::Raycast(PersistentScene(), from, Vectors::Up, hit) ? names(std::vector{hit}) : Names{};
         },
         [&]
         {
             RaycastHit hit;
             return System.Raycast(from, Vectors::Up, PhysicsInfinity, old(casts), &hit) ? names(std::vector{hit})
                                                                                         : Names{};
         }},
        {"Linecast",
         [&]
         {
             RaycastHit hit;
             return Physics::Linecast(PersistentScene(), from, Vector3(0.0f, 5.0f, 0.0f), hit) ? names(std::vector{hit})
                                                                                               : Names{};
         },
         [&]
         {
             RaycastHit hit;
             // The line from y = -5 to y = 5 is asked for as a ray of length 10.
             return System.Raycast(from, Vectors::Up, 10.0f, old(casts), &hit) ? names(std::vector{hit}) : Names{};
         }},
        {"SphereCastAll", [&] { return names(Physics::SphereCastAll(PersistentScene(), from, 0.2f, Vectors::Up)); },
         [&] { return names(System.SphereCastAll(from, 0.2f, Vectors::Up, PhysicsInfinity, old(casts))); }},
        {"CapsuleCastAll", [&] { return names(Physics::CapsuleCastAll(PersistentScene(), p0, p1, 0.2f, Vectors::Up)); },
         [&] { return names(System.CapsuleCastAll(p0, p1, 0.2f, Vectors::Up, PhysicsInfinity, old(casts))); }},
        {"OverlapSphere", [&] { return names(Physics::OverlapSphere(PersistentScene(), Vector3(0.0f), 4.0f)); },
         [&] { return names(System.OverlapSphere(Vector3(0.0f), 4.0f, old(overlaps))); }},
        {"OverlapBox", [&] { return names(Physics::OverlapBox(PersistentScene(), Vector3(0.0f), half)); },
         [&] { return names(System.OverlapBox(Vector3(0.0f), half, Quaternions::Identity, old(overlaps))); }},
        {"OverlapCapsule",
         [&] { return names(Physics::OverlapCapsule(PersistentScene(), Vector3(0, -4, 0), Vector3(0, 3, 0), 0.3f)); },
         [&] { return names(System.OverlapCapsule(Vector3(0, -4, 0), Vector3(0, 3, 0), 0.3f, old(overlaps))); }},
        {"CheckSphere",
         [&] { return Physics::CheckSphere(PersistentScene(), Vector3(0, -1.5f, 0), 0.2f) ? Names{"any"} : Names{}; },
         [&] { return System.OverlapSphere(Vector3(0, -1.5f, 0), 0.2f, old(casts)).empty() ? Names{} : Names{"any"}; }},
        {"CheckBox",
         [&]
         { return Physics::CheckBox(PersistentScene(), Vector3(0, -3, 0), Vector3(0.2f)) ? Names{"any"} : Names{}; },
         [&]
         {
             // A check is an overlap that must not be empty, but it uses the layer default of the
             // casts.
             return System.OverlapBox(Vector3(0, -3, 0), Vector3(0.2f), Quaternions::Identity, old(casts)).empty()
                        ? Names{}
                        : Names{"any"};
         }},
    };
    // Runs all four combinations of the two global settings, so a default that ignored either of
    // them would show up.
    for (bool triggers : {true, false})
        for (bool backfaces : {false, true})
        {
            System.SetQueriesHitTriggers(triggers);
            System.SetQueriesHitBackfaces(backfaces);
            for (const Query& query : queries)
                EXPECT_EQ(query.withDefault(), query.asBefore())
                    << query.what << " triggers " << triggers << " back faces " << backfaces;
        }

    // The table is not empty-handed: the defaults differ between casts and overlaps and follow
    // the global settings.
    System.SetQueriesHitTriggers(true);
    System.SetQueriesHitBackfaces(true);
    // The ray runs up through all four objects and leaves out only the one on the ignored layer.
    EXPECT_EQ(names(Physics::RaycastAll(PersistentScene(), from, Vectors::Up)), (Names{"Trigger", "Quad", "Wall"}));
    EXPECT_EQ(names(Physics::OverlapSphere(PersistentScene(), Vector3(0.0f, -1.5f, 0.0f), 0.2f)), (Names{"Hidden"}));
    // The same sphere as in the overlap above, yet nothing is found, because a check leaves the
    // ignored layer out.
    EXPECT_FALSE(Physics::CheckSphere(PersistentScene(), Vector3(0.0f, -1.5f, 0.0f), 0.2f));
    System.SetQueriesHitTriggers(false);
    System.SetQueriesHitBackfaces(false);
    // With both settings off the trigger and the back of the square drop out as well, and the wall
    // alone remains.
    EXPECT_EQ(names(Physics::RaycastAll(PersistentScene(), from, Vectors::Up)), (Names{"Wall"}));
    // A filter that names its own settings overrides the global ones.
    const QueryFilter everything{LayerMasks::AllLayers, QueryTriggerInteraction::Collide,
                                 QueryBackfaceInteraction::Hit};
    // All four in order along the ray, although both global settings are still off.
    EXPECT_EQ(names(Physics::RaycastAll(PersistentScene(), from, Vectors::Up, PhysicsInfinity, everything)),
              (Names{"Trigger", "Hidden", "Quad", "Wall"}));
}

TEST_F(QueryTest, ColliderOwnQueriesIgnoreTheRest)
{
    auto& ball = Sphere("Ball", Vector3(0.0f), 1.0f);
    // Stands between the ray's origin and the ball, with its faces at z = -3.5 and -2.5. A query
    // of the whole scene would stop here.
    Box("InFront", Vector3(0.0f, 0.0f, -3.0f));
    RaycastHit hit;
    ASSERT_TRUE(ball.Raycast(Vector3(0.0f, 0.0f, -5.0f), Vectors::Forward, hit, 10.0f));
    EXPECT_EQ(hit.collider.Get(), &ball);
    // From z = -5 to the ball's surface at z = -1.
    EXPECT_NEAR(hit.distance, 4.0f, 1e-4f);
    EXPECT_NEAR(Distance(ball.ClosestPoint(Vector3(0.0f, 3.0f, 0.0f)), Vector3(0.0f, 1.0f, 0.0f)), 0.0f, 1e-5f);
    // The point is about 0.35 m from the centre, inside the ball, and comes back unchanged, so
    // exact equality is right.
    EXPECT_EQ(ball.ClosestPoint(Vector3(0.2f)), Vector3(0.2f));
}

TEST_F(QueryTest, JobsQueryConcurrentlyBetweenSteps)
{
    // The boxes stand 2 m apart with gaps of 1 m, so a query centred on one cannot touch the next.
    for (int i = 0; i < 20; ++i)
        Box("Box" + std::to_string(i), Vector3(static_cast<float>(i) * 2.0f, 0.0f, 0.0f));
    // Gives the world a moving body that the steps have to handle. It falls at z = 5, out of reach
    // of the queries below.
    auto& ball = Sphere("Falling", Vector3(0.0f, 10.0f, 5.0f));
    Body(ball);
    // No step and no change follows while the workers run, so they all read the same settled
    // world.
    Steps(2);
    // The workers only count. The comparisons are left to the main thread once they have finished,
    // and the counters are atomic because four threads add to them.
    std::atomic<int> hits{0};
    std::atomic<int> overlaps{0};
    std::atomic<int> capsules{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < 4; ++w)
        workers.emplace_back(
            [&]
            {
                for (int i = 0; i < 500; ++i)
                {
                    // Goes round the twenty boxes, so each worker visits every box 25 times.
                    float x = static_cast<float>(i % 20) * 2.0f;
                    RaycastHit hit;
                    // From y = 5 down to the box's top at 0.5 is 4.5 m.
                    if (Physics::Raycast(PersistentScene(), Vector3(x, 5.0f, 0.0f), Vectors::Down, hit) &&
                        hit.collider.Get() != nullptr && std::fabs(hit.distance - 4.5f) < 1e-4f)
                        ++hits;
                    // The radius of 0.6 lies inside the distance to the neighbouring faces, 1.5 m,
                    // so exactly one collider touches.
                    if (Physics::OverlapSphere(PersistentScene(), Vector3(x, 0.0f, 0.0f), 0.6f).size() == 1)
                        ++overlaps;
                    // A capsule lying along x touches the top after 5 - 0.5 - 0.25 = 4.25 m.
                    if (Physics::CapsuleCast(PersistentScene(), Vector3(x - 0.5f, 5.0f, 0.0f),
                                             Vector3(x + 0.5f, 5.0f, 0.0f), 0.25f, Vectors::Down, hit) &&
                        std::fabs(hit.distance - 4.25f) < 1e-3f)
                        ++capsules;
                }
            });
    for (std::thread& t : workers)
        t.join();
    // Four workers with 500 rounds each, so one wrong answer in any of them leaves the count
    // short.
    EXPECT_EQ(hits.load(), 2000);
    EXPECT_EQ(overlaps.load(), 2000);
    EXPECT_EQ(capsules.load(), 2000);
}

namespace
{

// A standing capsule at the origin: axis y -0.5..0.5, radius 0.25, so 1.5 m tall.
const Vector3 CapsuleBottom(0.0f, -0.5f, 0.0f);
const Vector3 CapsuleTop(0.0f, 0.5f, 0.0f);
constexpr float CapsuleRadius = 0.25f;

} // namespace

TEST_F(QueryTest, CapsuleCastsMeetEachShapeWithTheirLength)
{
    auto& box = Box("Box", Vector3(5.0f, 0.0f, 0.0f));
    // A layer of its own, so one case can mask the box out.
    box.GetGameObject().SetLayer(3);
    // Its near face is at 1.75 and the capsule's side at 0.25, so contact comes after 1.5 m, well
    // before the box behind it.
    auto& gate = Box("Gate", Vector3(2.0f, 0.0f, 0.0f), Vector3(0.5f));
    gate.SetIsTrigger(true);
    // Above the capsule's middle: only its upper end reaches these.
    Sphere("Ball", Vector3(0.0f, 1.0f, -5.0f), 0.5f);
    auto* post = Object("Post", Vector3(-5.0f, 1.5f, 0.0f)).AddComponent<CapsuleCollider>();
    post->SetDirection(1);
    post->SetRadius(0.5f);
    // The height includes the round ends, so the centre of the lower one is at 1.5 - 1 + 0.5 =
    // 1.0, as high as the ball's centre.
    post->SetHeight(2.0f);
    Quad("Quad", Vector3(0.0f, -3.0f, 0.0f));

    // How far apart the centres are sideways at contact. The radii add up to 0.75 and the heights
    // differ by 1.0 - 0.5 = 0.5, which leaves about 0.559, so the capsule stops after 5 - 0.559 =
    // 4.441 m.
    const float endGap = std::sqrt(0.75f * 0.75f - 0.5f * 0.5f);
    struct Case
    {
        const char* what;
        Vector3 direction;
        float maxDistance;
        int layerMask;
        QueryTriggerInteraction triggers;
        const char* target; // null: no hit
        float distance;
        Vector3 normal;
    };
    const QueryTriggerInteraction global = QueryTriggerInteraction::UseGlobal;
    const QueryTriggerInteraction ignore = QueryTriggerInteraction::Ignore;
    // The box is touched after 4.5 - 0.25 = 4.25 m, so a reach of 4.2 just misses it. Downwards,
    // the mesh is 3 m below, less 0.5 for the capsule's half length and 0.25 for its radius.
    // Normals point from the target back to the capsule.
    const Case cases[] = {
        {"trigger in front", Vectors::Right, 20.0f, Physics::DefaultRaycastLayers, global, "Gate", 1.5f, Vectors::Left},
        {"box face", Vectors::Right, 20.0f, Physics::DefaultRaycastLayers, ignore, "Box", 4.25f, Vectors::Left},
        {"box short", Vectors::Right, 4.2f, Physics::DefaultRaycastLayers, ignore, nullptr, 0.0f, {}},
        {"box masked out", Vectors::Right, 20.0f, ~(1 << 3), ignore, nullptr, 0.0f, {}},
        {"sphere by the upper end", Vectors::Back, 20.0f, Physics::DefaultRaycastLayers, global, "Ball", 5.0f - endGap,
         Normalize(Vector3(0.0f, -0.5f, endGap))},
        {"capsule end to end", Vectors::Left, 20.0f, Physics::DefaultRaycastLayers, global, "Post", 5.0f - endGap,
         Normalize(Vector3(endGap, -0.5f, 0.0f))},
        {"mesh below", Vectors::Down, 20.0f, Physics::DefaultRaycastLayers, global, "Quad", 2.25f, Vectors::Up},
        {"nothing above", Vectors::Up, 20.0f, Physics::AllLayers, global, nullptr, 0.0f, {}},
    };
    for (const Case& c : cases)
    {
        RaycastHit hit;
        bool found = Physics::CapsuleCast(PersistentScene(), CapsuleBottom, CapsuleTop, CapsuleRadius, c.direction, hit,
                                          c.maxDistance, {c.layerMask, c.triggers});
        if (c.target == nullptr)
        {
            EXPECT_FALSE(found) << c.what;
            // After a miss there is no collider to read, so the remaining checks are skipped.
            continue;
        }
        ASSERT_TRUE(found) << c.what;
        EXPECT_EQ(hit.collider->GetGameObject().GetName(), c.target) << c.what;
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.what;
        EXPECT_NEAR(Distance(hit.normal, c.normal), 0.0f, 1e-3f) << c.what;
    }
    // A sphere at the capsule's middle passes under the ball and the post.
    RaycastHit hit;
    // A sphere of radius 0.25 at y = 0 reaches only 0.25 up, while the ball and the post begin at
    // 0.5. The hits in the table therefore came from the capsule's length.
    EXPECT_FALSE(Physics::SphereCast(PersistentScene(), Vector3(0.0f), CapsuleRadius, Vectors::Back, hit, 20.0f));
    EXPECT_FALSE(Physics::SphereCast(PersistentScene(), Vector3(0.0f), CapsuleRadius, Vectors::Left, hit, 20.0f));

    // With triggers off globally the cast passes through the gate to the box, and the filter on
    // the next cast brings the gate back.
    Physics::SetQueriesHitTriggers(PersistentScene(), false);
    ASSERT_TRUE(Physics::CapsuleCast(PersistentScene(), CapsuleBottom, CapsuleTop, CapsuleRadius, Vectors::Right, hit));
    EXPECT_EQ(hit.collider->GetGameObject().GetName(), "Box");
    ASSERT_TRUE(Physics::CapsuleCast(PersistentScene(), CapsuleBottom, CapsuleTop, CapsuleRadius, Vectors::Right, hit,
                                     20.0f, {Physics::DefaultRaycastLayers, QueryTriggerInteraction::Collide}));
    EXPECT_EQ(hit.collider->GetGameObject().GetName(), "Gate");
    // The listing below expects the gate, so triggers have to count again.
    Physics::SetQueriesHitTriggers(PersistentScene(), true);

    std::vector<RaycastHit> all =
        Physics::CapsuleCastAll(PersistentScene(), CapsuleBottom, CapsuleTop, CapsuleRadius, Vectors::Right);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].collider->GetGameObject().GetName(), "Gate");
    EXPECT_EQ(all[1].collider->GetGameObject().GetName(), "Box");
    // The contact point lies on the box's face, not on the capsule's centre line.
    EXPECT_NEAR(all[1].point.x, 4.5f, 1e-3f);
}

TEST_F(QueryTest, ZeroLengthCapsuleCastAndCapsuleOverlapsFindWhatTouchesTheCapsule)
{
    Sphere("AboveTop", Vector3(0.0f, 0.8f, 0.0f), 0.1f);   // 0.3 from the upper end: touching
    Box("Side", Vector3(0.4f, 0.0f, 0.0f), Vector3(0.4f)); // face at x = 0.2
    Sphere("Clear", Vector3(0.0f, 1.2f, 0.0f), 0.1f);      // 0.7 from the upper end
    // Its centre is 0.4 from the capsule's lower end and the radii add up to 0.45, so it touches.
    auto& trigger = Sphere("Trigger", Vector3(0.0f, -0.9f, 0.0f), 0.2f);
    trigger.SetIsTrigger(true);
    Quad("Floor", Vector3(0.0f, -0.7f, 0.0f)); // 0.2 under the lower end

    auto names = [](const std::vector<Collider*>& found)
    {
        std::vector<std::string> result;
        for (Collider* collider : found)
            result.push_back(collider->GetGameObject().GetName());
        return result;
    };
    using Names = std::vector<std::string>;
    // All but the clear sphere, in the order they were made. The default filter counts the
    // trigger, and the next query shows the list without it.
    EXPECT_EQ(names(Physics::OverlapCapsule(PersistentScene(), CapsuleBottom, CapsuleTop, CapsuleRadius)),
              (Names{"AboveTop", "Side", "Trigger", "Floor"}));
    EXPECT_EQ(names(Physics::OverlapCapsule(PersistentScene(), CapsuleBottom, CapsuleTop, CapsuleRadius,
                                            {Physics::AllLayers, QueryTriggerInteraction::Ignore})),
              (Names{"AboveTop", "Side", "Floor"}));
    // The sphere at the capsule's middle reaches only the side box.
    EXPECT_EQ(names(Physics::OverlapSphere(PersistentScene(), Vector3(0.0f), CapsuleRadius)), (Names{"Side"}));

    // A length of zero turns the cast into an overlap test that gives its answer as hits.
    std::vector<RaycastHit> hits =
        Physics::CapsuleCastAll(PersistentScene(), CapsuleBottom, CapsuleTop, CapsuleRadius, Vectors::Up, 0.0f,
                                {Physics::AllLayers, QueryTriggerInteraction::Ignore});
    ASSERT_EQ(hits.size(), 3u);
    for (const RaycastHit& hit : hits)
    {
        // Here too the distance is zero and the normal the reversed cast direction, since there is
        // no travel to measure.
        EXPECT_FLOAT_EQ(hit.distance, 0.0f);
        EXPECT_NEAR(Distance(hit.normal, Vectors::Down), 0.0f, 1e-6f);
    }
    // A zero direction also only reports the start.
    EXPECT_EQ(
        Physics::CapsuleCastAll(PersistentScene(), CapsuleBottom, CapsuleTop, CapsuleRadius, Vector3(0.0f)).size(), 4u);

    // Follows the same touching rule as the overlap. The second capsule stands 5 m to the side,
    // where there is nothing.
    EXPECT_TRUE(Physics::CheckCapsule(PersistentScene(), CapsuleBottom, CapsuleTop, CapsuleRadius));
    EXPECT_FALSE(
        Physics::CheckCapsule(PersistentScene(), Vector3(5.0f, -0.5f, 0.0f), Vector3(5.0f, 0.5f, 0.0f), CapsuleRadius));
    // Lying just under the mesh: touching only once the radius reaches it.
    EXPECT_FALSE(
        Physics::CheckCapsule(PersistentScene(), Vector3(-0.5f, -0.8f, 0.6f), Vector3(0.5f, -0.8f, 0.6f), 0.05f));
    // The capsule lies 0.1 m below the mesh: a radius of 0.05 falls short and 0.15 reaches it. At
    // z = 0.6 it keeps clear of the trigger sphere.
    EXPECT_EQ(names(Physics::OverlapCapsule(PersistentScene(), Vector3(-0.5f, -0.8f, 0.6f), Vector3(0.5f, -0.8f, 0.6f),
                                            0.15f)),
              (Names{"Floor"}));
}

// The query tree is rebuilt after many colliders come or go: every ray must still find the collider under
// it, through loads, removals and moves, and of two colliders in the same place the older one, as the
// first of RaycastAll, however the tree was built.
TEST_F(QueryTest, RaysFindTheRightCollidersThroughTreeRebuilds)
{
    // 18 x 18 gives 324 spheres, 3 m apart with a radius of 1, so a ray down through one centre
    // cannot touch a neighbour.
    constexpr int Side = 18;
    std::vector<SphereCollider*> spheres;
    for (int x = 0; x < Side; ++x)
        for (int z = 0; z < Side; ++z)
            spheres.push_back(&Sphere("S", Vector3(3.0f * x, 0.0f, 3.0f * z), 1.0f));
    // Compares the world with the `spheres` vector. A null entry means its grid place should be
    // empty, so the vector has to be kept in step with each change.
    const auto expectRays = [&](const char* when)
    {
        for (int i = 0; i < Side * Side; ++i)
        {
            // Undoes the filling order: x was the outer loop, so the index divided by 18 gives x
            // and the remainder gives z.
            const Vector3 centre(3.0f * static_cast<float>(i / Side), 0.0f, 3.0f * static_cast<float>(i % Side));
            RaycastHit hit;
            const bool found =
                Physics::Raycast(PersistentScene(), centre + Vector3(0.0f, 5.0f, 0.0f), Vectors::Down, hit, 10.0f);
            SphereCollider* expected = spheres[static_cast<size_t>(i)];
            // Checked for misses too, so a removed sphere that is still in the tree is noticed.
            ASSERT_EQ(found, expected != nullptr) << when << ", sphere " << i;
            if (found)
            {
                EXPECT_EQ(hit.collider.Get(), expected) << when << ", sphere " << i;
                // From y = 5 to the top of the sphere at y = 1.
                EXPECT_NEAR(hit.distance, 4.0f, 1e-4f) << when << ", sphere " << i;
            }
        }
    };
    expectRays("after the load");

    for (size_t i = 0; i < spheres.size(); i += 2)
    {
        Object::Destroy(&spheres[i]->GetGameObject());
        // The null both marks the place as empty and keeps the dangling pointer from being used
        // again.
        spheres[i] = nullptr;
    }
    // Destroyed objects leave with the frame, so the rays are checked after it.
    Frame(Dt);
    expectRays("after half were destroyed");

    // The survivors move one row along; the last row leaves the grid.
    for (size_t i = 0; i < spheres.size(); ++i)
        if (spheres[i] != nullptr && i % Side != Side - 1)
            spheres[i]->GetTransform().SetPosition(spheres[i]->GetTransform().GetPosition() + Vector3(0, 0, 3.0f));
    // A separate vector, because shifting in place would overwrite entries still to be read. A
    // sphere at index i moves 3 m along z and so belongs at i + 1. Survivors have odd indices, so
    // some stand in the last row, z = 17, and have no next place. They are sent far outside the
    // grid.
    std::vector<SphereCollider*> moved(spheres.size(), nullptr);
    for (size_t i = 0; i < spheres.size(); ++i)
        if (spheres[i] != nullptr && i % Side != Side - 1)
            moved[i + 1] = spheres[i];
        else if (spheres[i] != nullptr)
            spheres[i]->GetTransform().SetPosition(Vector3(-100.0f, 0.0f, 0.0f));
    spheres = moved;
    expectRays("after the moves");

    // Two boxes in exactly the same place tie on distance, so only the rule of the older one first
    // can decide.
    auto& older = Box("Older", Vector3(200.0f, 0.0f, 0.0f));
    auto& newer = Box("Newer", Vector3(200.0f, 0.0f, 0.0f));
    // These only grow the tree. They start 10 m away from the ray, so they cannot be hit by it.
    for (int i = 0; i < 40; ++i)
        Box("Filler", Vector3(210.0f + 2.0f * static_cast<float>(i), 0.0f, 0.0f));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(PersistentScene(), Vector3(200.0f, 5.0f, 0.0f), Vectors::Down, hit, 10.0f));
    EXPECT_EQ(hit.collider.Get(), &older);
    const std::vector<RaycastHit> all =
        Physics::RaycastAll(PersistentScene(), Vector3(200.0f, 5.0f, 0.0f), Vectors::Down, 10.0f);
    ASSERT_EQ(all.size(), 2u);
    // The listing breaks the tie as the single ray does, so its first entry is the single ray's
    // answer.
    EXPECT_EQ(all[0].collider.Get(), &older);
    EXPECT_EQ(all[1].collider.Get(), &newer);
}

TEST_F(QueryTest, BufferQueriesMatchTheirListingsCallAfterCall)
{
    // Five boxes in a row along +z; each query is asked for the whole row, then for its first box alone,
    // so a later call that finds less must not report what an earlier one found.
    for (int i = 0; i < 5; ++i)
    {
        std::string name = "Row";
        name += std::to_string(i);
        // The front faces are at z = 1.5, 3.5, 5.5, 7.5 and 9.5, which from the start at -1 are
        // distances of 2.5, 4.5, 6.5, 8.5 and 10.5.
        Box(name, Vector3(0.0f, 0.0f, 2.0f + 2.0f * static_cast<float>(i)), Vector3(1.0f));
    }
    const Vector3 start(0.0f, 0.0f, -1.0f);
    // A reach of 20 takes in all five boxes and 3.5 ends between the first and the second. The
    // order is long, short, long, so the count has to shrink and then grow again.
    for (const float reach : {20.0f, 3.5f, 20.0f})
    {
        const std::vector<RaycastHit> rays = Physics::RaycastAll(PersistentScene(), start, Vectors::Forward, reach);
        const std::vector<RaycastHit> sweeps =
            Physics::SphereCastAll(PersistentScene(), start, 0.2f, Vectors::Forward, reach);
        // Centre and half length cover the same stretch of z as the ray. For 3.5 that is -1 to
        // 2.5, which holds the first box and stops 1 m before the second.
        const Vector3 centre = start + Vectors::Forward * (reach * 0.5f);
        const std::vector<Collider*> inSphere = Physics::OverlapSphere(PersistentScene(), centre, reach * 0.5f);
        const std::vector<Collider*> inBox =
            Physics::OverlapBox(PersistentScene(), centre, Vector3(0.5f, 0.5f, reach * 0.5f));
        // Fixes the real number of hits. Without it, two calls that were wrong in the same way
        // would still agree.
        ASSERT_EQ(rays.size(), reach > 10.0f ? 5u : 1u) << reach;

        RaycastHit hits[8];
        Collider* colliders[8];
        // The buffer must hold the same colliders at exactly the same distances, in the same
        // order. An ASSERT in a lambda leaves only the lambda, so the other comparisons still run.
        auto sameHits = [&](int count, const std::vector<RaycastHit>& listed)
        {
            ASSERT_EQ(static_cast<size_t>(count), listed.size()) << reach;
            for (int i = 0; i < count; ++i)
                EXPECT_TRUE(hits[i].collider == listed[static_cast<size_t>(i)].collider &&
                            hits[i].distance == listed[static_cast<size_t>(i)].distance)
                    << reach << " " << i;
        };
        // Copies just the counted entries, because the array elements beyond them have not been
        // set.
        auto sameColliders = [&](int count, const std::vector<Collider*>& listed)
        { EXPECT_EQ(std::vector<Collider*>(colliders, colliders + count), listed) << reach; };
        sameHits(Physics::RaycastNonAlloc(PersistentScene(), start, Vectors::Forward, hits, reach), rays);
        sameHits(Physics::SphereCastNonAlloc(PersistentScene(), start, 0.2f, Vectors::Forward, hits, reach), sweeps);
        sameColliders(Physics::OverlapSphereNonAlloc(PersistentScene(), centre, reach * 0.5f, colliders), inSphere);
        sameColliders(
            Physics::OverlapBoxNonAlloc(PersistentScene(), centre, Vector3(0.5f, 0.5f, reach * 0.5f), colliders),
            inBox);

        // A buffer shorter than the list takes its first entries.
        RaycastHit first[2];
        const int taken = Physics::RaycastNonAlloc(PersistentScene(), start, Vectors::Forward, first, reach);
        // Two entries when the whole row is in reach, and one when the reach is 3.5.
        ASSERT_EQ(taken, static_cast<int>(std::min<size_t>(2, rays.size())));
        // A short buffer must keep the nearest hit and not just one of those found.
        EXPECT_TRUE(first[0].collider == rays[0].collider);
    }
}
