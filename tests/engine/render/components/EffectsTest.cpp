/*
 * Runs particle systems, lines, trails and skinned meshes through real frames and checks both
 * their state and the pixels a camera draws. Particle tests start from a stopped, empty system
 * with fixed lifetime and speed, then emit by rate, by burst or by hand, so counts and positions
 * can be worked out in advance. Time passes either through whole frames or, for a single system,
 * through a direct simulation step. Where pixels are read, a frame must run after the last change,
 * because the picture shows the scene as it was last drawn.
 */
#include "engine/render/RenderFixture.h"

#include "engine/core/Log.h"
#include "engine/render/assets/Mesh.h"
#include "engine/render/components/LineRenderer.h"
#include "engine/render/components/ParticleSystem.h"
#include "engine/render/components/ParticleSystemRenderer.h"
#include "engine/render/components/SkinnedMeshRenderer.h"
#include "engine/render/components/TrailRenderer.h"

using namespace Engine;
using RenderTesting::Describe;
using RenderTesting::Near;

class EffectsTest : public RenderTesting::RenderFixture
{
protected:
    // Returns a system that is stopped and holds no particles, so a test decides when it starts.
    // Lifetime and speed are ranges with equal ends, which takes the randomness out of them, and
    // the point shape starts particles at the emitter's position. The scene's object owns the
    // system; the reference is only borrowed.
    ParticleSystem& MakeParticles(const Vector3& position = Vector3(0.0f))
    {
        GameObject& go = _scene->CreateGameObject("Particles");
        go.GetTransform().SetPosition(position);
        auto* system = go.AddComponent<ParticleSystem>();
        system->Stop(false, ParticleSystemStopBehavior::StopEmittingAndClear);
        system->Main.StartLifetime = {1.0f, 1.0f};
        system->Main.StartSpeed = {0.0f, 0.0f};
        system->Emission.RateOverTime = 10.0f;
        system->Shape.Shape = ParticleShapeType::Point;
        return *system;
    }

    void Run(float seconds)
    {
        // Counts 60 frames to the second. Adding 0.5 rounds to the nearest frame, so 1.1 s gives
        // 66 frames even if the float product falls slightly short of a whole number.
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i)
            RunFrame();
    }
};

TEST_F(EffectsTest, ParticlesEmitAtTheirRateAndDieAtTheEndOfTheirLife)
{
    ParticleSystem& system = MakeParticles();
    // The helper adds only the particle system, so the renderer must have come along with it.
    EXPECT_NE(system.GetComponent<ParticleSystemRenderer>(), nullptr);
    system.Play();
    Run(0.5f);
    // Half a second at 10 per second gives 5. The tolerance of one allows for a particle that
    // falls on a frame boundary.
    EXPECT_NEAR(system.ParticleCount(), 5, 1);
    Run(1.5f);
    EXPECT_NEAR(system.ParticleCount(), 10, 1) << "lifetime 1 s at 10 per second";
    // A plain stop ends emission but lets living particles finish, so the system still counts as
    // playing. After 1.1 s the last one has passed its 1 s lifetime, and playing ends too.
    system.Stop();
    EXPECT_TRUE(system.IsPlaying());
    EXPECT_FALSE(system.IsEmitting());
    Run(1.1f);
    EXPECT_EQ(system.ParticleCount(), 0);
    EXPECT_FALSE(system.IsPlaying());
}

TEST_F(EffectsTest, ParticlesMoveAndChangeColourOverTheirLife)
{
    ParticleSystem& system = MakeParticles({1.0f, 0.0f, 0.0f});
    // With emission off, the single particle emitted by hand is the only one, and its age is
    // exactly the simulated time.
    system.Emission.Enabled = false;
    system.Main.StartSpeed = {2.0f, 2.0f};
    system.Main.StartColor = Color(1.0f, 0.0f, 0.0f, 1.0f);
    system.ColorOverLifetime.Enabled = true;
    // The colour stays white while alpha falls from 1 to 0 over the lifetime. White leaves the red
    // start colour as it is, so halfway through the particle is red with alpha 0.5.
    system.ColorOverLifetime.Colors.SetKeys({{Color::White(), 0.0f}}, {{1.0f, 0.0f}, {0.0f, 1.0f}});
    system.SizeOverLifetime.Enabled = true;
    system.SizeOverLifetime.End = 0.0f;
    system.Play();
    system.Emit(1);
    ASSERT_EQ(system.ParticleCount(), 1);
    system.Simulate(0.5f);
    const Particle& p = system.Particles().front();
    Vector3 world = system.WorldPosition(p);
    EXPECT_NEAR(world.x, 1.0f, 1e-4f);
    EXPECT_NEAR(world.z, 1.0f, 1e-4f) << "2 m/s along the emitter's forward for 0.5 s";
    EXPECT_NEAR(system.CurrentColor(p).a, 0.5f, 1e-3f);
    EXPECT_NEAR(system.CurrentColor(p).r, 1.0f, 1e-3f);
    EXPECT_NEAR(system.CurrentSize(p), 0.5f, 1e-3f);
}

TEST_F(EffectsTest, BurstsOneShotsAndStopActions)
{
    ParticleSystem& system = MakeParticles();
    system.Emission.RateOverTime = 0.0f;
    system.Emission.Bursts = {{0.0f, 20}};
    // Emission lasts 0.5 s but the burst's particles live for 1 s. After the first 0.6 s emission
    // is over and particles remain; after about 1.2 s they are all gone, and only then does the
    // stop action run.
    system.Main.Looping = false;
    system.Main.Duration = 0.5f;
    system.Main.StopAction = ParticleSystemStopAction::Disable;
    system.Play();
    RunFrame();
    EXPECT_EQ(system.ParticleCount(), 20);
    Run(0.6f);
    EXPECT_FALSE(system.IsEmitting());
    Run(0.6f);
    EXPECT_FALSE(system.GetGameObject().ActiveSelf()) << "the stop action deactivates the effect";

    // Coming back to life plays again (play on awake).
    system.Main.StopAction = ParticleSystemStopAction::None;
    system.GetGameObject().SetActive(true);
    EXPECT_TRUE(system.IsPlaying());
}

TEST_F(EffectsTest, PlayAndStopReachChildSystems)
{
    ParticleSystem& parent = MakeParticles();
    ParticleSystem& child = MakeParticles();
    child.GetTransform().SetParent(&parent.GetTransform());
    parent.Play(true);
    EXPECT_TRUE(child.IsPlaying());
    // The first argument decides whether children are included. With false the child goes on
    // emitting; the call with true below stops it as well.
    parent.Stop(false, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_TRUE(child.IsEmitting());
    parent.Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(child.IsPlaying());
}

TEST_F(EffectsTest, PlayPauseAndStopReachEverySystemInTheSubtreeInactiveOnesToo)
{
    ParticleSystem& root = MakeParticles();
    ParticleSystem& child = MakeParticles();
    child.GetTransform().SetParent(&root.GetTransform());
    // A second system on the child, and a grandchild under an inactive object.
    auto* sibling = child.GetGameObject().AddComponent<ParticleSystem>();
    // This system does not come from the helper, so it has to be stopped and emptied here to start
    // out like the others.
    sibling->Stop(false, ParticleSystemStopBehavior::StopEmittingAndClear);
    GameObject& hidden = _scene->CreateGameObject("Hidden");
    hidden.GetTransform().SetParent(&child.GetTransform());
    ParticleSystem& grandchild = MakeParticles();
    grandchild.GetTransform().SetParent(&hidden.GetTransform());
    // The object is switched off before the first call, so the walk through the children has to
    // pass through an inactive object to reach the grandchild.
    hidden.SetActive(false);
    const std::vector<ParticleSystem*> all = {&root, &child, sibling, &grandchild};

    root.Play(true);
    for (ParticleSystem* s : all)
        EXPECT_TRUE(s->IsEmitting());
    root.Pause(true);
    for (ParticleSystem* s : all)
        EXPECT_TRUE(s->IsPaused());
    // Stopping also lifts the pause. No frame runs in this test, so right after a stop without
    // clearing the systems still count as playing.
    root.Stop(true);
    for (ParticleSystem* s : all)
    {
        EXPECT_FALSE(s->IsPaused());
        EXPECT_FALSE(s->IsEmitting());
        EXPECT_TRUE(s->IsPlaying());
    }
    // A stop works downwards only: the child's subtree ends, while the root above it keeps
    // playing.
    child.Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_TRUE(root.IsPlaying());
    for (ParticleSystem* s : {&child, sibling, &grandchild})
        EXPECT_FALSE(s->IsPlaying());
}

TEST_F(EffectsTest, ParticlesDrawAsCameraFacingQuads)
{
    Camera& camera = MakeCamera();
    ParticleSystem& system = MakeParticles();
    system.Emission.Enabled = false;
    // A quad of size 3 around the origin reaches 1.5 to each side, so the origin is red and (3, 3)
    // shows the blue background.
    system.Main.StartSize = {3.0f, 3.0f};
    system.Main.StartColor = Color::Red();
    system.Play();
    system.Emit(1);
    RunFrame();
    EXPECT_TRUE(Near(PixelAt(camera, {0, 0, 0}), 255, 0, 0)) << Describe(PixelAt(camera, {0, 0, 0}));
    EXPECT_TRUE(Near(PixelAt(camera, {3, 3, 0}), 0, 0, 255));
    EXPECT_EQ(system.GetComponent<ParticleSystemRenderer>()->Kind(), RendererKind::Particles);
}

TEST_F(EffectsTest, LinesDrawWithTheirWidthAndColours)
{
    Camera& camera = MakeCamera();
    GameObject& go = _scene->CreateGameObject("Line");
    auto* line = go.AddComponent<LineRenderer>();
    line->SetPositionCount(2);
    line->SetPosition(0, {-4.0f, 0.0f, 0.0f});
    line->SetPosition(1, {4.0f, 0.0f, 0.0f});
    // A width of 1 reaches 0.5 above the line, so y = 1 shows background. The multiplier of 3
    // later raises that to 1.5, and the same point is covered.
    line->StartWidth = line->EndWidth = 1.0f;
    line->StartColor = Color::Green();
    line->EndColor = Color::Red();
    RunFrame();
    // The samples lie 0.1 inside the ends, where the gradient has already begun to mix the two
    // colours. The tolerance of 20 allows for that.
    EXPECT_TRUE(Near(PixelAt(camera, {-3.9f, 0, 0}), 0, 255, 0, 20)) << Describe(PixelAt(camera, {-3.9f, 0, 0}));
    EXPECT_TRUE(Near(PixelAt(camera, {3.9f, 0, 0}), 255, 0, 0, 20)) << Describe(PixelAt(camera, {3.9f, 0, 0}));
    EXPECT_TRUE(Near(PixelAt(camera, {0, 1.0f, 0}), 0, 0, 255));
    line->WidthMultiplier = 3.0f;
    RunFrame();
    EXPECT_FALSE(Near(PixelAt(camera, {0, 1.0f, 0}), 0, 0, 255));

    LogCapture log;
    // The line has two positions, so index 5 is out of range and must be reported in the log. The
    // capture has to exist before the call to see the message.
    line->SetPosition(5, Vector3(0.0f));
    EXPECT_TRUE(log.Contains("[LineRenderer]"));
}

TEST_F(EffectsTest, TrailsFollowTheirObjectAndFade)
{
    GameObject& go = _scene->CreateGameObject("Trail");
    auto* trail = go.AddComponent<TrailRenderer>();
    trail->Time = 0.5f;
    // The object moves 1 m per frame and each frame adds a point. Ten frames take about 0.17 s,
    // well within the 0.5 s a point lives, so all ten are still there.
    for (int i = 0; i < 10; ++i)
    {
        go.GetTransform().SetPosition({static_cast<float>(i), 0.0f, 0.0f});
        RunFrame();
    }
    EXPECT_EQ(trail->PositionCount(), 10);
    EXPECT_NEAR(trail->GetBounds().Size().x, 9.0f + 0.2f, 1e-3f);
    Run(0.6f);
    EXPECT_EQ(trail->PositionCount(), 1) << "old points expire; the object did not move since";
    // Clearing removes even the last point, which expiry leaves in place.
    trail->Clear();
    EXPECT_EQ(trail->PositionCount(), 0);
}

TEST_F(EffectsTest, SkinnedMeshesFollowTheirBonesAndBlendShapes)
{
    // A quad whose left edge follows bone 0 and right edge bone 1.
    auto mesh = std::make_shared<Mesh>("Strip");
    mesh->SetVertices({{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}});
    const int triangles[] = {0, 1, 2, 0, 2, 3};
    mesh->SetTriangles(triangles);
    mesh->RecalculateNormals();
    // Vertices 0 and 1 belong to bone 0, vertices 2 and 3 to bone 1, each with full weight, so an
    // edge moves exactly as its bone does.
    std::vector<BoneWeight> weights(4);
    for (int v = 0; v < 4; ++v)
        weights[static_cast<size_t>(v)] = {{v < 2 ? 0 : 1, 0, 0, 0}, {1.0f, 0.0f, 0.0f, 0.0f}};
    mesh->SetBoneWeights(weights);
    // Identity bind poses mean that the bones rest at the origin, so moving a bone by 3 m moves
    // its vertices by 3 m.
    mesh->SetBindPoses({Matrix4x4(1.0f), Matrix4x4(1.0f)});
    // The frame is complete at weight 100 and lifts vertices 1 and 2 by 2 m. The weight of 50 set
    // below gives 1 m, which takes their y from 1 to 2.
    ASSERT_TRUE(mesh->AddBlendShapeFrame("Lift", 100.0f, {{0, 0, 0}, {0, 2, 0}, {0, 2, 0}, {0, 0, 0}}));

    GameObject& go = _scene->CreateGameObject("Skinned");
    GameObject& left = _scene->CreateGameObject("Left");
    GameObject& right = _scene->CreateGameObject("Right");
    auto* skinned = go.AddComponent<SkinnedMeshRenderer>();
    skinned->SetSharedMesh(mesh);
    // The order matters: the bone indices in the weights refer to places in this list, so left is
    // 0 and right is 1.
    skinned->SetBones({Ref<Transform>(left.GetTransform()), Ref<Transform>(right.GetTransform())});
    right.GetTransform().SetPosition({3.0f, 0.0f, 0.0f});
    skinned->SetBlendShapeWeight(0, 50.0f);

    Mesh baked;
    // Baking writes the blended and skinned vertices into the caller's mesh. Vertex 2 starts at x
    // = 1 and ends at 1 + 3 = 4.
    skinned->BakeMesh(baked);
    const auto& v = baked.GetVertices();
    ASSERT_EQ(v.size(), 4u);
    EXPECT_NEAR(v[0].x, -1.0f, 1e-5f);
    EXPECT_NEAR(v[2].x, 4.0f, 1e-5f) << "bone 1 moved 3 m right";
    EXPECT_NEAR(v[1].y, 2.0f, 1e-5f) << "half of the 2 m lift";
    EXPECT_EQ(mesh->GetVertices()[2].x, 1.0f) << "the shared mesh is untouched";

    Camera& camera = MakeCamera();
    skinned->SetSharedMaterial(Unlit(Color::Green()));
    RunFrame();
    // The unskinned quad ends at x = 1, so green at 3.5 shows that the drawn mesh follows the
    // bones too.
    EXPECT_TRUE(Near(PixelAt(camera, {3.5f, 0.0f, 0.0f}), 0, 255, 0)) << Describe(PixelAt(camera, {3.5f, 0, 0}));

    LogCapture log;
    // The mesh has a single blend shape, so index 3 does not exist and must be logged.
    skinned->SetBlendShapeWeight(3, 10.0f);
    EXPECT_TRUE(log.Contains("[SkinnedMeshRenderer]"));
}

TEST_F(EffectsTest, StretchedParticlesRunAlongTheirVelocityAndFaceTheEye)
{
    struct Case
    {
        Vector3 velocity;
        Vector3 eye;
        // Size times length scale plus speed times velocity scale: 0.2 * 1.5 = 0.3, and for a
        // speed of 4, 4 * 0.25 = 1.0. The velocity (0, 3, 3) has speed 4.243, which adds 1.0607.
        float length; // expected, metres
    };
    // Size 0.2, length scale 1.5, velocity scale 0.25 s.
    for (const Case& c : {Case{{4, 0, 0}, {0, 0, -10}, 0.3f + 1.0f}, Case{{0, 3, 3}, {5, 0, 0}, 0.3f + 1.0607f},
                          Case{{-2, 1, 0}, {0, 2, -6}, 0.3f + 0.559f}})
    {
        const Vector3 center(0.5f, 0.0f, 0.0f);
        const auto quad =
            ParticleSystemRenderer::StretchedQuad(center, c.velocity, 0.2f, c.eye, {0, 1, 0}, 1.5f, 0.25f);
        // Corners 0 to 1 run along the velocity and corners 0 to 3 across it. Corners 0 and 2 are
        // opposite each other, so their midpoint must be the particle's centre.
        const Vector3 along = quad[1] - quad[0];
        const Vector3 across = quad[3] - quad[0];
        EXPECT_NEAR(Magnitude(along), c.length, 1e-3f);
        EXPECT_NEAR(Magnitude(across), 0.2f, 1e-4f);
        EXPECT_NEAR(Dot(Normalize(along), Normalize(c.velocity)), 1.0f, 1e-4f) << "the head leads";
        EXPECT_NEAR(Dot(across, c.eye - center), 0.0f, 1e-4f) << "turned to face the eye";
        EXPECT_NEAR(Magnitude((quad[0] + quad[2]) * 0.5f - center), 0.0f, 1e-4f);
    }
    // At rest, or flying straight at the eye: a square facing it.
    for (const Vector3& v : {Vector3(0.0f), Vector3(0, 0, -5)})
    {
        // Neither velocity gives a direction that can be seen from the eye: one is zero, the other
        // points along the view. The quad then drops both stretch scales and keeps the plain size
        // of 0.2.
        const auto quad =
            ParticleSystemRenderer::StretchedQuad({0, 0, 0}, v, 0.2f, {0, 0, -10}, {0, 1, 0}, 1.5f, 0.25f);
        EXPECT_NEAR(Magnitude(quad[1] - quad[0]), 0.2f, 1e-4f);
        EXPECT_NEAR(Magnitude(quad[3] - quad[0]), 0.2f, 1e-4f);
        EXPECT_NEAR((quad[1] - quad[0]).y, 0.2f, 1e-4f) << "upright as the camera";
    }
}

TEST_F(EffectsTest, StretchedParticlesDrawAsLinesWhereBillboardsDrawSquares)
{
    MakeCamera({0, 0, -10}, {0, 0, 0, 1});
    ParticleSystem& system = MakeParticles();
    system.GetTransform().SetEulerAngles({0, 90, 0}); // emits along +x
    system.Emission.Enabled = false;
    system.Main.StartSpeed = {4.0f, 4.0f};
    system.Main.StartSize = {0.2f, 0.2f};
    auto& renderer = *system.GetComponent<ParticleSystemRenderer>();
    renderer.RenderMode = ParticleSystemRenderMode::Stretch;
    renderer.LengthScale = 1.0f;
    renderer.VelocityScale = 0.5f;
    system.Play();
    system.Emit(1);
    // At 4 m/s for 0.25 s the particle travels 1 m. The quad then covers about -0.1 to 2.1 along
    // x, so the samples at 0.1 and 1.9 both lie on it.
    system.Simulate(0.25f);
    RunFrame();
    // Centred at x = 1, 0.2 + 4 * 0.5 = 2.2 m long along x, 0.2 m across.
    const Camera& camera = *_scene->FindObjectOfType<Camera>();
    EXPECT_TRUE(Near(PixelAt(camera, {1.9f, 0, 0}), 255, 255, 255, 8)) << Describe(PixelAt(camera, {1.9f, 0, 0}));
    EXPECT_TRUE(Near(PixelAt(camera, {0.1f, 0, 0}), 255, 255, 255, 8));
    EXPECT_TRUE(Near(PixelAt(camera, {1.0f, 0.2f, 0}), 0, 0, 0, 8));
    // The bounds have to include the stretch. The unstretched square would end near x = 1.1.
    EXPECT_GT(renderer.GetBounds().Max().x, 2.0f);

    renderer.RenderMode = ParticleSystemRenderMode::Billboard;
    RunFrame();
    // Read at the particle's current position, not at a fixed x, so the check holds wherever the
    // particle is by now.
    EXPECT_TRUE(Near(PixelAt(camera, system.WorldPosition(system.Particles().front())), 255, 255, 255, 8));
    EXPECT_TRUE(Near(PixelAt(camera, {1.9f, 0, 0}), 0, 0, 0, 8));
}

TEST_F(EffectsTest, SkinnedShapeEmitsFromTheCurrentSkinAndFromBonesWithoutAMesh)
{
    // A strip whose left edge follows bone 0 and right edge bone 1; normals face -Z.
    auto mesh = std::make_shared<Mesh>("Strip");
    mesh->SetVertices({{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}});
    const int triangles[] = {0, 1, 2, 0, 2, 3};
    mesh->SetTriangles(triangles);
    mesh->RecalculateNormals();
    std::vector<BoneWeight> weights(4);
    // Each edge is bound to one bone with full weight, so a particle's x tells which bone its
    // vertex follows.
    for (int v = 0; v < 4; ++v)
        weights[static_cast<size_t>(v)] = {{v < 2 ? 0 : 1, 0, 0, 0}, {1.0f, 0.0f, 0.0f, 0.0f}};
    mesh->SetBoneWeights(weights);
    mesh->SetBindPoses({Matrix4x4(1.0f), Matrix4x4(1.0f)});
    GameObject& go = _scene->CreateGameObject("Skinned");
    GameObject& left = _scene->CreateGameObject("Left");
    GameObject& right = _scene->CreateGameObject("Right");
    auto* skinned = go.AddComponent<SkinnedMeshRenderer>();
    skinned->SetSharedMesh(mesh);
    skinned->SetBones({Ref<Transform>(left.GetTransform()), Ref<Transform>(right.GetTransform())});
    right.GetTransform().SetPosition({3.0f, 0.0f, 0.0f});

    // Local space, away from the skin and turned: positions still land on the skin in the world.
    ParticleSystem& system = MakeParticles({10.0f, 5.0f, 0.0f});
    system.GetTransform().SetEulerAngles({20.0f, 70.0f, 15.0f});
    system.Emission.Enabled = false;
    system.Main.StartSpeed = {1.0f, 1.0f};
    system.Shape.Shape = ParticleShapeType::SkinnedMeshRenderer;
    system.Emit(10);
    EXPECT_EQ(system.ParticleCount(), 0) << "no skin set: nothing to emit from";
    system.Shape.SkinnedMeshRenderer = skinned;
    system.Emit(100);
    ASSERT_EQ(system.ParticleCount(), 100);
    int onRight = 0;
    for (const Particle& p : system.Particles())
    {
        // The right edge sits at 1 + 3 = 4 and the left one at -1. With y at 1 or -1 as well,
        // particles start on the vertices and not somewhere along an edge.
        Vector3 at = system.WorldPosition(p);
        bool leftEdge = std::abs(at.x + 1.0f) < 1e-3f;
        bool rightEdge = std::abs(at.x - 4.0f) < 1e-3f;
        EXPECT_TRUE(leftEdge || rightEdge) << at.x;
        EXPECT_NEAR(std::abs(at.y), 1.0f, 1e-3f);
        EXPECT_NEAR(at.z, 0.0f, 1e-3f);
        onRight += rightEdge ? 1 : 0;
        Vector3 v = system.WorldVelocity(p);
        // The start speed is 1 m/s, so a velocity along the normal has a z of size 1, whatever way
        // the emitter is turned.
        EXPECT_NEAR(std::abs(v.z), 1.0f, 1e-3f) << "along the skin's normal";
    }
    // Vertices are picked at random, and about half of the 100 particles should land on each side.
    // The wide limits keep chance from failing the test while still catching a one-sided choice.
    EXPECT_GT(onRight, 20);
    EXPECT_LT(onRight, 80);

    // The skin moves on: the next particles follow it, the earlier ones stay where they were born.
    right.GetTransform().SetPosition({8.0f, 0.0f, 0.0f});
    // Clearing first leaves only new particles to check. The bone is now at 8, so the right edge
    // is at 1 + 8 = 9.
    system.Clear(false);
    system.Emit(50);
    for (const Particle& p : system.Particles())
    {
        float x = system.WorldPosition(p).x;
        EXPECT_TRUE(std::abs(x + 1.0f) < 1e-3f || std::abs(x - 9.0f) < 1e-3f) << x;
    }

    // A skin without a mesh emits from its skeleton.
    skinned->SetSharedMesh(nullptr);
    system.Clear(false);
    system.Emit(20);
    ASSERT_EQ(system.ParticleCount(), 20);
    for (const Particle& p : system.Particles())
    {
        Vector3 at = system.WorldPosition(p);
        // Here the positions are those of the bones themselves, the origin and (8, 0, 0), with no
        // vertex offset added.
        EXPECT_TRUE(Distance(at, Vector3(0.0f)) < 1e-3f || Distance(at, Vector3(8.0f, 0.0f, 0.0f)) < 1e-3f);
    }

    // Emitting over time from the skin, drawn by the real renderer.
    skinned->SetSharedMesh(mesh);
    // Puts the right edge back at x = 4, where the pixel is read at the end.
    right.GetTransform().SetPosition({3.0f, 0.0f, 0.0f});
    system.Clear(false);
    system.GetTransform().SetEulerAngles({0.0f, 0.0f, 0.0f});
    system.Emission.Enabled = true;
    // At 600 per second, 0.2 s gives about 120 particles, and none reaches the end of its 1 s
    // life. With zero speed they stay on the vertices they started from.
    system.Emission.RateOverTime = 600.0f;
    system.Main.StartSpeed = {0.0f, 0.0f};
    system.Main.StartSize = {0.5f, 0.5f};
    system.Main.StartColor = Color::Red();
    // Hides the skinned object, so the red pixel can only come from particles. It also shows that
    // an inactive skin can still be emitted from.
    go.SetActive(false);
    Camera& camera = MakeCamera();
    system.Play();
    Run(0.2f);
    EXPECT_GT(system.ParticleCount(), 50);
    EXPECT_TRUE(Near(PixelAt(camera, {4.0f, 1.0f, 0.0f}), 255, 0, 0)) << Describe(PixelAt(camera, {4, 1, 0}));
}
