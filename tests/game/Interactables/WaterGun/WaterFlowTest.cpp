// The water jet on its own: the valve's ramp and the forced switch-off an activity controller drives, the chain
// the valve opens and shuts, the tube's cross-section as the mesh job lays it, the cross-section asset, and where
// the sweeps along the chain find the water strikes.
#include "Interactables/WaterGun/WaterFlow.h"
#include "Interactables/WaterGun/Jobs/PopulateMultipleMeshesJob.h"
#include "Interactables/WaterGun/Jobs/PopulateSingleMeshJob.h"
#include "Interactables/WaterGun/ShapeData.h"

#include "support/RuntimeFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/assets/Mesh.h"
#include "engine/serialization/SceneSerializer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <numbers>
#include <vector>

using Engine::Vector2;
using Engine::Vector3;
using nlohmann::json;

namespace
{
// Tests the water at two levels. For the valve, chain and sweeps, Jet describes a nozzle in JSON
// and Make turns it into a live object; the test then alternates Frame, which passes time, with
// UpdateValve, which sets the opening and moves the chain. The mesh and cross-section tests use no
// jet: they run the jobs or ShapeData on hand-made input, so that the expected vertices and
// indices can be worked out on paper.
class WaterFlowTest : public TestSupport::RuntimeFixture
{
protected:
    Engine::PhysicsSystem& Simulation = Runtime.AddSubsystem(std::make_unique<Engine::PhysicsSystem>(Runtime));

    // Takes one root object: the JSON is wrapped in a one-entry list and the first root comes
    // back, so the description has to yield a root.
    Engine::GameObject& Make(const json& object)
    {
        Runtime.Behaviours().BeginBatch();
        auto roots = Engine::SceneSerializer::Instantiate(json{{"objects", {object}}}, "test.json", PersistentScene(),
                                                          nullptr, Runtime.Assets());
        Runtime.Behaviours().EndBatch(roots);
        return *roots.front();
    }
    // A nozzle at 1 m pointing along +Z.
    WaterFlow& Jet(json fields = json::object())
    {
        json flow = {{"type", "WaterFlow"}, {"flowForce", 6}, {"flowSize", 0.05}, {"useInnerMesh", false}};
        // update replaces a key already present and adds a new one, so a test that passes only
        // maxParticles keeps force 6 and size 0.05.
        flow.update(fields);
        return *Make({{"name", "Nozzle"}, {"transform", {{"position", {0, 1, 0}}}}, {"components", {flow}}})
                    .GetComponent<WaterFlow>();
    }
    // Opens the valve every frame for `seconds`, as the cannon does while held.
    void Open(WaterFlow& jet, float seconds, float target = 1.0f)
    {
        // Sixty frames make a second, so 1.5 s gives 90 rounds; the cast drops any part of a
        // frame.
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i)
        {
            Frame();
            jet.UpdateValve(target, false);
        }
    }
};

TEST_F(WaterFlowTest, TheValveOpensAtSeventeenASecondOrAtOnceWhenImmediate)
{
    WaterFlow& jet = Jet();
    Frame();
    // Each call adds 17/60: three calls give 0.283, 0.567 and 0.85, and the fourth would reach
    // 1.133 but is held at 1, hence the exact comparison at the end.
    jet.UpdateValve(1.0f, false);
    EXPECT_NEAR(jet.valve, 17.0f / 60.0f, 1e-4f);
    Frame();
    jet.UpdateValve(1.0f, false);
    Frame();
    jet.UpdateValve(1.0f, false);
    EXPECT_LT(jet.valve, 1.0f) << "not yet 1/17 s of frames";
    Frame();
    jet.UpdateValve(1.0f, false);
    EXPECT_EQ(jet.valve, 1.0f);

    jet.UpdateValve(0.0f, true);
    EXPECT_EQ(jet.valve, 0.0f) << "one immediate call moves it all the way";
    jet.UpdateValve(0.4f, true);
    EXPECT_FLOAT_EQ(jet.valve, 0.4f);
}

TEST_F(WaterFlowTest, UnderAnActivityControllerTheJetOpensAwakeFadesOffAsleepAndOpensAgainOnWaking)
{
    WaterFlow& jet = Jet({{"useActivityController", true}});
    Frame();
    EXPECT_FALSE(jet.IsForcedOff()) << "nothing woke it, and nothing has to";
    // An immediate update leaves the ramp out, so the valve shows the forced-off factor alone.
    jet.UpdateValve(1.0f, true);
    EXPECT_EQ(jet.valve, 1.0f);

    jet.OnDeactivateObject();
    Frames(13); // 0.2 s and a frame
    EXPECT_EQ(jet.ForceOffValveValue(), 0.0f);
    jet.UpdateValve(1.0f, true);
    EXPECT_EQ(jet.valve, 0.0f) << "asleep, the fade holds it shut";

    jet.OnActivateObject();
    Frames(13);
    EXPECT_EQ(jet.ForceOffValveValue(), 1.0f);
    jet.UpdateValve(1.0f, true);
    EXPECT_EQ(jet.valve, 1.0f);

    WaterFlow& free = Jet();
    free.OnDeactivateObject();
    Frames(12);
    EXPECT_EQ(free.ForceOffValveValue(), 1.0f) << "a jet not under a controller ignores it";
}

TEST_F(WaterFlowTest, OpeningStartsAChainOfTwoThatGrowsToItsLengthAndTwoShutUpdatesEmptyIt)
{
    WaterFlow& jet = Jet({{"maxParticles", 6}, {"correctDistanceThreshold", 0.2}});
    Frame();
    jet.ForceUpdate();
    EXPECT_TRUE(jet.Particles().empty());
    EXPECT_EQ(jet.Meshes().front()->VertexCount(), 0);

    jet.UpdateValve(1.0f, true);
    ASSERT_EQ(jet.Particles().size(), 2u);
    EXPECT_EQ(jet.Meshes().front()->VertexCount(), 2 * 9) << "a ring of the default circle per particle";
    Open(jet, 1.0f);
    ASSERT_EQ(jet.Particles().size(), 6u);
    const Vector3 nozzle = jet.GetTransform().GetPosition();
    EXPECT_NEAR(Engine::Distance(jet.Particles().front().position, nozzle), 0.0f, 0.01f)
        << "the first particle stays at the nozzle";
    // Starting at 2 leaves out particle 0, which is pinned to the nozzle. A higher index is an
    // older particle, which gravity has pulled on for longer.
    for (size_t i = 2; i < jet.Particles().size(); ++i)
    {
        EXPECT_GT(jet.Particles()[i].position.z, jet.Particles()[i - 1].position.z) << "older particles fly ahead";
        EXPECT_LT(jet.Particles()[i].velocity.y, jet.Particles()[i - 1].velocity.y) << "and fall faster";
    }

    // No frame passes between the two shut updates, so the number of updates empties the chain,
    // not the time.
    jet.UpdateValve(0.0f, true);
    EXPECT_FALSE(jet.Particles().empty()) << "one shut update still moves the chain";
    jet.UpdateValve(0.0f, true);
    EXPECT_TRUE(jet.Particles().empty());
    EXPECT_EQ(jet.Meshes().front()->VertexCount(), 0) << "and the tube goes with it";
}

TEST_F(WaterFlowTest, TheMeshJobLaysATwistedRingPerParticleJoinedByTwoTrianglesPerSegment)
{
    ShapeData circle;
    circle.CirclePreset(8);
    ASSERT_EQ(circle.vertices.size(), 9u);
    EXPECT_EQ(circle.Segments(), 8);
    // Particles one unit apart make a tube of length 2, the length given to the job, so the rings
    // lie at fractions 0, 0.5 and 1 of it. Only the last has half volume, to show that volume
    // scales the radius.
    std::vector<WaterFlowParticle> chain(3);
    for (size_t i = 0; i < chain.size(); ++i)
    {
        chain[i].localPosition = {0.0f, 0.0f, static_cast<float>(i)};
        chain[i].volume = i == 2 ? 0.5f : 1.0f;
    }
    const float twist = std::numbers::pi_v<float> / 2.0f;
    // Three rings of 9 vertices make 27. The indices are 2 segments times 8 sides times 6, or 96:
    // the repeated ninth vertex closes a ring without adding a side.
    std::vector<WaterFlowVertex> vertices(static_cast<size_t>(PopulateSingleMeshJob::VertexCount(3, 9)));
    std::vector<uint16_t> indices(static_cast<size_t>(PopulateSingleMeshJob::IndexCount(3, 9)));
    ASSERT_EQ(vertices.size(), 27u);
    ASSERT_EQ(indices.size(), 8u * 12u);
    PopulateSingleMeshJob job{chain, circle.vertices, 0.1f, twist, 2.0f, vertices, indices};
    job.Run();

    // Ring 0 at the nozzle, untwisted: the outline times 0.1.
    EXPECT_NEAR(vertices[0].position.x, 0.1f, 1e-5f);
    EXPECT_NEAR(vertices[0].position.y, 0.0f, 1e-5f);
    EXPECT_NEAR(vertices[0].normal.x, 1.0f, 1e-5f);
    EXPECT_NEAR(Engine::Distance(vertices[8].position, vertices[0].position), 0.0f, 1e-5f) << "a closed seam";
    EXPECT_FLOAT_EQ(vertices[4].uv.x, 0.5f);
    EXPECT_FLOAT_EQ(vertices[4].uv.y, 0.0f);
    // Ring 1 half-way: turned by half the twist about the nozzle's Z.
    const Vector3 mid = vertices[9].position;
    EXPECT_NEAR(mid.z, 1.0f, 1e-5f);
    EXPECT_NEAR(std::atan2(mid.y, mid.x), twist / 2.0f, 1e-4f);
    EXPECT_FLOAT_EQ(vertices[9].uv.y, 0.5f);
    // Ring 2 at the end: the whole twist, at the particle's volume.
    const Vector3 end = vertices[18].position;
    // A quarter turn carries the first outline point from +X to +Y at radius 0.1 times 0.5, which
    // gives (0, 0.05).
    EXPECT_NEAR(end.x, 0.0f, 1e-5f);
    EXPECT_NEAR(end.y, 0.05f, 1e-5f);
    EXPECT_FLOAT_EQ(vertices[18].uv.y, 1.0f);
    // The first segment's quad between rings 0 and 1, then the last one between rings 1 and 2.
    const std::vector<uint16_t> first(indices.begin(), indices.begin() + 6);
    // Vertex k of ring r has index 9r + k, so the first quad joins 0 and 1 to 9 and 10, and the
    // last joins 16 and 17 to 25 and 26. Both triangles of a quad wind the same way; swapping two
    // indices in one would turn its face over.
    EXPECT_EQ(first, (std::vector<uint16_t>{1, 9, 0, 1, 10, 9}));
    const std::vector<uint16_t> last(indices.end() - 6, indices.end());
    EXPECT_EQ(last, (std::vector<uint16_t>{17, 25, 16, 17, 26, 25}));

    std::vector<WaterFlowVertex> outer(vertices.size()), inner(vertices.size());
    std::vector<uint16_t> outerIndices(indices.size()), innerIndices(indices.size());
    PopulateMultipleMeshesJob both{
        {chain, circle.vertices, 0.1f, twist, 2.0f, outer, outerIndices}, inner, innerIndices};
    both.Run();
    EXPECT_EQ(innerIndices, indices);
    EXPECT_EQ(outerIndices, indices);
    for (size_t i = 0; i < vertices.size(); ++i)
        EXPECT_EQ(inner[i].position, vertices[i].position) << i;
}

TEST_F(WaterFlowTest, AChainOfOneLengthLaysRingsAtTheStartOfTheTube)
{
    ShapeData circle;
    circle.CirclePreset(4);
    std::vector<WaterFlowParticle> chain(2);
    chain[0].volume = chain[1].volume = 1.0f;
    // Two rings of 5 vertices make 10, and one segment of 4 quads makes 24 indices. The total
    // length passed to the job is 0; a NaN from dividing by it would fail the comparison below,
    // since NaN equals nothing.
    std::vector<WaterFlowVertex> vertices(10);
    std::vector<uint16_t> indices(24);
    PopulateSingleMeshJob job{chain, circle.vertices, 1.0f, 1.0f, 0.0f, vertices, indices};
    job.Run();
    for (const WaterFlowVertex& vertex : vertices)
        EXPECT_EQ(vertex.uv.y, 0.0f) << "0 / 0 lays the ring at 0, not at NaN";
}

TEST_F(WaterFlowTest, TheCrossSectionAssetDefaultsToACircleAndSnapsToItsGrid)
{
    ShapeData shape;
    shape.CirclePreset(-1);
    EXPECT_TRUE(shape.vertices.empty());
    EXPECT_EQ(shape.Segments(), 0);
    shape.CirclePreset(3);
    ASSERT_EQ(shape.vertices.size(), 4u);
    EXPECT_EQ(shape.vertices.front(), shape.vertices.back());

    // In a row, 11 and 19 lie 1 from a multiple of 10, within the threshold of 2, and snap to 10
    // and 20; 15 lies 5 from both neighbours and stays; -3 lies 3 from 0, within 4, and becomes 0.
    // An interval of 0 means no grid, so 7.8 is just cut to 7.
    struct Snap
    {
        float val;
        int interval, threshold, expected;
    } cases[] = {{7.8f, 0, 2, 7}, {11.0f, 10, 2, 10}, {19.0f, 10, 2, 20}, {15.0f, 10, 2, 15}, {-3.0f, 10, 4, 0}};
    for (const Snap& c : cases)
        EXPECT_EQ(ShapeData::SnapTo(c.val, c.interval, c.threshold), c.expected) << c.val << " on " << c.interval;
}

TEST_F(WaterFlowTest, TheSweepsFindTheWallTheWaterStrikesAndCutTheTubeThere)
{
    // A wall 2 m ahead of the nozzle, low enough for the falling jet.
    Make({{"name", "Wall"},
          {"transform", {{"position", {0, 0.5, 2.5}}}},
          {"components", {{{"type", "BoxCollider"}, {"size", {4, 3, 0.2}}}}}});
    WaterFlow& jet = Jet({{"maxParticles", 10}, {"skipRaycastChecksCount", 1}, {"correctDistanceThreshold", 0.4}});
    Engine::RaycastHit hit;
    Engine::Ray ray;
    Frame();
    EXPECT_FALSE(jet.Raycast(hit, -1, ray, Engine::QueryTriggerInteraction::Ignore)) << "shut";

    Open(jet, 1.5f);
    ASSERT_EQ(jet.Particles().size(), 10u);
    // Mask -1 has all its bits set and so takes every layer. The wall is centred at z 2.5 and is
    // 0.2 thick, which puts the struck face at 2.4.
    ASSERT_TRUE(jet.Raycast(hit, -1, ray, Engine::QueryTriggerInteraction::Ignore));
    ASSERT_NE(hit.collider.Get(), nullptr);
    EXPECT_EQ(hit.collider->GetGameObject().GetName(), "Wall");
    EXPECT_NEAR(hit.point.z, 2.4f, 0.03f);
    EXPECT_NEAR(Engine::Magnitude(ray.direction), 1.0f, 1e-4f);
    // The sweep that struck starts on an even particle (one skipped between sweeps).
    bool fromEven = false;
    // With one particle skipped, sweeps start at particles 0, 2, 4 and so on, and the returned ray
    // must begin exactly at one of them.
    for (size_t i = 0; i < jet.Particles().size(); i += 2)
        fromEven = fromEven || jet.Particles()[i].position == ray.origin;
    EXPECT_TRUE(fromEven);

    // Without the wall nothing is struck (the ground is not there either).
    Engine::RaycastHit none;
    // The wall still stands and the chain is still full here; the mask of 0 alone makes the sweeps
    // miss.
    EXPECT_FALSE(jet.Raycast(none, 0, ray, Engine::QueryTriggerInteraction::Ignore)) << "no layer asked for";
}
} // namespace
