/*
 * Checks how actors are steered along paths, first with PathfindingJob on bare records and then
 * through the service in a running scene. A record carries position, look-ahead distance and path
 * points in, and the nearest point, its segment and the point ahead come back in the same record.
 * In the scene tests a pass covers the registered entities, which then hold their results and
 * count a completion. The service has to exist before an entity is enabled, because a missed
 * registration is not made up for later.
 */
#include "Actors/Pathfinding/PathfindingCalculatorService.h"
#include "Actors/Pathfinding/PathfindingEntity.h"
#include "Actors/Pathfinding/PathfindingJob.h"

#include "support/RuntimeFixture.h"

#include "engine/core/GameObject.h"

#include <gtest/gtest.h>

#include <vector>

using Engine::Vector3;

namespace
{

TEST(PathfindingJobTest, FindsTheNearestPointAndTheAvangardPointAhead)
{
    struct Case
    {
        const char* what;
        std::vector<Vector3> points;
        Vector3 position;
        float targetDistance;
        Vector3 nearest;
        int segment;
        Vector3 avangard;
    };
    // The look-ahead is measured along the path from the nearest point. Round the corner, (0.5, 0,
    // -1) falls on (0.5, 0, 0); half a unit reaches the corner and the other half runs up the
    // second segment to (1, 0, 0.5). Fewer than two points form no segment, so both results are
    // the actor's own position at height 0 and the index is 0.
    const Case cases[] = {
        {"an actor above a straight path", {{0, 0, 0}, {10, 0, 0}}, {3, 2, 0}, 1.0f, {3, 0, 0}, 0, {4, 0, 0}},
        {"a look-ahead past the end", {{0, 0, 0}, {10, 0, 0}}, {3, 0, 0}, 50.0f, {3, 0, 0}, 0, {10, 0, 0}},
        {"a look-ahead round a corner",
         {{0, 0, 0}, {1, 0, 0}, {1, 0, 5}},
         {0.5f, 0, -1},
         1.0f,
         {0.5f, 0, 0},
         0,
         {1, 0, 0.5f}},
        {"two segments equally near: the earlier",
         {{0, 0, 0}, {10, 0, 0}, {10, 0, 2}, {0, 0, 2}},
         {5, 0, 1},
         1.0f,
         {5, 0, 0},
         0,
         {6, 0, 0}},
        {"an actor before the start", {{0, 0, 0}, {4, 0, 0}}, {-3, 0, 0}, 1.0f, {0, 0, 0}, 0, {1, 0, 0}},
        {"one point only", {{7, 0, 7}}, {3, 2, 1}, 1.0f, {3, 0, 1}, 0, {3, 0, 1}},
        {"no points", {}, {3, 2, 1}, 1.0f, {3, 0, 1}, 0, {3, 0, 1}},
        // A raised stretch beside the actor and a lower one further off: the one beside it is the
        // nearest, however the heights differ from the query's.
        {"a raised path beside the actor",
         {{0, 5, 1}, {10, 5, 1}, {10, 0, 3}, {0, 0, 3}},
         {5, 5, 1.2f},
         1.0f,
         {5, 5, 1},
         0,
         {6, 5, 1}},
    };
    for (const Case& c : cases)
    {
        PathfindingEntityData data;
        data.position = c.position;
        data.targetDistance = c.targetDistance;
        data.pathLength = static_cast<int32_t>(c.points.size());
        // The record only points at the case's vector, so the points must outlive the run; without
        // points it carries null and length 0.
        data.pathPoints = c.points.empty() ? nullptr : c.points.data();
        // The span covers the local record itself, so the job's results can be read from it
        // straight after the run.
        PathfindingJob job{std::span<PathfindingEntityData>(&data, 1)};
        job.Run();
        EXPECT_NEAR(Engine::Distance(data.nearestPoint, c.nearest), 0.0f, 1e-5f) << c.what;
        EXPECT_EQ(data.nearestSegmentIndex, c.segment) << c.what;
        EXPECT_NEAR(Engine::Distance(data.avangardPoint, c.avangard), 0.0f, 1e-5f) << c.what;
        EXPECT_EQ(data.position, c.position) << c.what << ": inputs stay";
    }
}

// An entity with a path set by the test.
class TestEntity : public PathfindingEntity
{
public:
    std::vector<Vector3> Points;
    int Completions = 0;

    bool GetPathPoints(std::span<const Vector3>& points) const override
    {
        // Hands out a view of the vector, not a copy, so a test may change the points only between
        // passes.
        points = Points;
        return !Points.empty();
    }
    Vector3 GetPosition() const override { return GetTransform().GetPosition(); }
    Vector3 GetTarget() const override { return Vector3(0.0f); }
    // This look-ahead of 1 is why expected points lie one unit further along x, such as 3 to 4 for
    // the walker.
    float GetTargetDistance() const override { return 1.0f; }
    int GetPathLength() const override { return static_cast<int>(Points.size()); }
    void OnPathfindingComplete() override { ++Completions; }
};

class PathfindingCalculatorServiceTest : public TestSupport::RuntimeFixture
{
protected:
    // Initialised with the fixture, before a test body adds its first entity, so that entities
    // find a service when they are enabled.
    PathfindingCalculatorService& Service =
        *PersistentScene().CreateGameObject("Service").AddComponent<PathfindingCalculatorService>();

    TestEntity& Entity(const Vector3& position, std::vector<Vector3> points = {})
    {
        Engine::GameObject& go = PersistentScene().CreateGameObject("Entity");
        go.GetTransform().SetPosition(position);
        TestEntity& entity = *go.AddComponent<TestEntity>();
        // The points arrive after the component was added, so an entity registers with an empty
        // path and the pass reads the path later.
        entity.Points = std::move(points);
        return entity;
    }
};

TEST_F(PathfindingCalculatorServiceTest, EachPhysicsStepSteersEveryEntityOnceInOrder)
{
    TestEntity& walker = Entity({3, 2, 0}, {{0, 0, 0}, {10, 0, 0}});
    TestEntity& stander = Entity({5, 1, 5});
    ASSERT_EQ(Service.EntityCount(), 2);
    Service.RunPass();
    EXPECT_EQ(walker.GetAvangardPoint(), Vector3(4, 0, 0));
    // The stander has no path but still gets results because the walker has one: its own position,
    // with height 1 brought down to 0.
    EXPECT_EQ(stander.GetAvangardPoint(), Vector3(5, 0, 5));
    EXPECT_EQ(stander.GetNearestPoint(), Vector3(5, 0, 5));
    EXPECT_EQ(walker.Completions, 1);
    EXPECT_EQ(stander.Completions, 1);

    // Runs in the physics step: two steps in one frame pass twice.
    Frame(0.04f);
    // One completion from the direct pass and two from the frame's steps make three.
    EXPECT_EQ(walker.Completions, 3);
}

TEST_F(PathfindingCalculatorServiceTest, WithoutAnyPathNoResultChanges)
{
    TestEntity& walker = Entity({3, 2, 0}, {{0, 0, 0}, {10, 0, 0}});
    Service.RunPass();
    walker.Points.clear();
    walker.GetTransform().SetPosition({8, 0, 8});
    Service.RunPass();
    // A pass that counted the walker would have moved its point to (8, 0, 8), as for the stander
    // above; with no path among the entities, neither points nor completions change.
    EXPECT_EQ(walker.GetAvangardPoint(), Vector3(4, 0, 0));
    EXPECT_EQ(walker.Completions, 1);
}

TEST_F(PathfindingCalculatorServiceTest, EntitiesComeAndGoWithTheirEnabledState)
{
    TestEntity& a = Entity({0, 0, 0}, {{0, 0, 0}, {10, 0, 0}});
    TestEntity& b = Entity({1, 0, 0}, {{0, 0, 0}, {10, 0, 0}});
    // The entity is already listed from being enabled, so this call is the duplicate.
    Service.RegisterEntity(a);
    EXPECT_EQ(Service.EntityCount(), 2) << "registering twice lists once";
    a.SetEnabled(false);
    EXPECT_EQ(Service.EntityCount(), 1);
    Service.RunPass();
    EXPECT_EQ(a.Completions, 0);
    EXPECT_EQ(b.Completions, 1);
    a.SetEnabled(true);
    Service.RunPass();
    EXPECT_EQ(a.Completions, 1);
    EXPECT_EQ(b.GetAvangardPoint(), Vector3(2, 0, 0));
}

TEST_F(PathfindingCalculatorServiceTest, ASecondServiceRemovesItselfAndTheFirstStays)
{
    Engine::GameObject& second = PersistentScene().CreateGameObject("Second");
    second.AddComponent<PathfindingCalculatorService>();
    Frame();
    EXPECT_EQ(PathfindingCalculatorService::Current(), &Service);
    EXPECT_EQ(PersistentScene().FindObjectsOfType<PathfindingCalculatorService>().size(), 1u);
}

class NoServiceTest : public TestSupport::RuntimeFixture
{
};

TEST_F(NoServiceTest, AnEntityEnabledWithoutAServiceStaysUnregistered)
{
    // The entity comes first on purpose: it looks for a service when enabled and does not join one
    // that appears afterwards.
    Engine::GameObject& go = PersistentScene().CreateGameObject("Entity");
    go.AddComponent<TestEntity>();
    auto& service = *PersistentScene().CreateGameObject("Late").AddComponent<PathfindingCalculatorService>();
    EXPECT_EQ(service.EntityCount(), 0);
}

} // namespace
