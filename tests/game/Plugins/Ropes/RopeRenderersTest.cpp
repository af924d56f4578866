// The three rope renderers on live ropes: each hands this frame's particles to what it draws in the same
// frame (the chain's instances, the tube's smoothed points, the skinned bones); the tube is built once
// and then left alone while its rope rests; a skinned renderer with more bones than smoothed points moves
// only the bones it has points for and says so; a chain outside the main camera draws nothing.
#include "game/Plugins/Ropes/RopeFixture.h"

#include "Plugins/Ropes/Renderers/RopeChainRenderer.h"
#include "Plugins/Ropes/Renderers/RopeMeshRenderer.h"
#include "Plugins/Ropes/Renderers/RopeSkinnedMeshRenderer.h"
#include "Plugins/Ropes/Renderers/SmoothPointsJob.h"

#include "engine/core/Log.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/assets/Mesh.h"
#include "engine/render/assets/PrimitiveMeshes.h"
#include "engine/render/components/Camera.h"
#include "engine/render/components/InstancedMeshRenderer.h"
#include "engine/render/components/TubeMesh.h"
#include "engine/render/components/TubeRenderer.h"

#include <cmath>
#include <vector>

using namespace Engine;
using namespace Velmora::Cordelle;

namespace
{

// Each axis is checked on its own, so the tolerance bounds a component and not the distance. These
// are EXPECT checks: a miss is reported and the caller's loop goes on.
void ExpectDrawnNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class RopeRenderersTest : public TestSupport::RopeFixture
{
protected:
    // A 1 m rope (11 particles) from (0, 2, 0) along +X, free at its far end unless `pinned`.
    template <typename R> std::pair<Rope*, R*> MakeDrawnRope(bool hangs = true, int bones = 0)
    {
        // Filled in by the set-up lambda through its reference capture, so it is valid only once
        // MakeRope has run that lambda.
        R* renderer = nullptr;
        Rope& rope = MakeRope({{0, 2, 0}, {1, 2, 0}},
                              [&](GameObject& go, Rope& r)
                              {
                                  // The tests fetch this tube from the rope's own object, so it
                                  // has to sit beside the renderer.
                                  if constexpr (std::is_same_v<R, RopeMeshRenderer>)
                                      go.AddComponent<TubeRenderer>();
                                  renderer = go.AddComponent<R>();
                                  if constexpr (std::is_same_v<R, RopeSkinnedMeshRenderer>)
                                      for (int b = 0; b < bones; ++b)
                                      {
                                          // Bones are children of the rope object, which lets
                                          // their local positions be compared directly with the
                                          // output of Smoothed. They are appended in curve order,
                                          // so bone j belongs to smoothed point j.
                                          GameObject& bone = PersistentScene().CreateGameObject("Bone");
                                          bone.GetTransform().SetParent(&go.GetTransform(), false);
                                          renderer->skinnedBones.emplace_back(&bone.GetTransform());
                                      }
                                  if constexpr (std::is_same_v<R, RopeChainRenderer>)
                                      renderer->link = RenderWorld::Of(Runtime).Assets().Primitive(PrimitiveType::Cube);
                                  r.ropeRenderer = renderer;
                                  // Without gravity nothing pulls the straight rope out of its
                                  // spawn line, which gives the tests a rope at rest.
                                  if (!hangs)
                                      r.simulation.gravityMultiplier = 0.0f;
                              });
        return {&rope, renderer};
    }

    Camera& MakeMainCamera(const Vector3& position, const Vector3& forward)
    {
        GameObject& go = PersistentScene().CreateGameObject("Camera");
        go.SetTag("MainCamera");
        go.GetTransform().SetPosition(position);
        go.GetTransform().SetForward(forward);
        return *go.AddComponent<Camera>();
    }

    // The rope's particles after the frame, read once its late callback completed the step.
    static std::vector<Vector3> Particles(Rope& rope)
    {
        // Returned as a copy, so a caller can keep one frame's positions while the next frame
        // runs. Call it between frames: GetPositionAt throws while a step is scheduled.
        std::vector<Vector3> out;
        for (int i = 0; i < rope.GetMeasurements().particleCount; ++i)
            out.push_back(rope.GetPositionAt(i));
        return out;
    }
    // What three smoothing passes make of `particles` in the rope object's space.
    static std::vector<Vector3> Smoothed(Rope& rope, const std::vector<Vector3>& particles)
    {
        // The output must be sized before the job writes to it; 11 particles and three passes need
        // 81 points.
        std::vector<Vector3> out(
            static_cast<size_t>(SmoothPointsJob::SmoothedLength(static_cast<int>(particles.size()), 3)));
        // Execute runs the job directly on this thread, so the result is complete on return. The
        // matrix takes world particles into the rope object's space, where the tube's points and
        // the bones' local positions are also compared.
        SmoothPointsJob{particles, out, 3, rope.GetTransform().WorldToLocalMatrix()}.Execute();
        return out;
    }
};

} // namespace

TEST_F(RopeRenderersTest, TheTubeFollowsThisFramesParticlesAndRestsWithItsRope)
{
    auto [rope, renderer] = MakeDrawnRope<RopeMeshRenderer>();
    ASSERT_TRUE(rope->IsInitialized());
    EXPECT_EQ(renderer->SmoothedCurveLength(), 81);
    auto* tube = rope->GetGameObject().GetComponent<TubeRenderer>();
    ASSERT_NE(tube, nullptr);
    EXPECT_FALSE(tube->AutoRebuild());
    EXPECT_FLOAT_EQ(tube->Radius(), rope->radius);

    std::vector<Vector3> before = Particles(*rope);
    for (int frame = 0; frame < 10; ++frame)
    {
        Frame();
        const std::vector<Vector3> particles = Particles(*rope);
        // The tube holds this frame's particles smoothed, not the last frame's.
        const std::vector<Vector3> expected = Smoothed(*rope, particles);
        // A size mismatch has to stop the test here, because the loop below indexes both lists by
        // the same i.
        ASSERT_EQ(tube->Points().size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i)
            ExpectDrawnNear(tube->Points()[i], expected[i], 1e-5f);
        // The rope starts from rest and barely moves at first, so this waits for the fourth frame.
        // A move above 1e-3 is a hundred times the 1e-5 tolerance used above, so points left over
        // from the last frame could not pass that comparison.
        if (frame > 2)
        {
            EXPECT_GT(Distance(Smoothed(*rope, before).back(), expected.back()), 1e-3f) << "the rope moved";
        }
        // This count also keeps the ring lookup below within the buffer. Each ring has Sides() + 1
        // vertices, and ring 80 is the last of 81. With 8 sides it starts at vertex 80 * 9 = 720,
        // and vertex 724 lies opposite, so their midpoint is the ring's centre.
        ASSERT_EQ(tube->GetMesh()->VertexCount(), TubeMesh::VertexCount(81, tube->Sides()));
        // The mesh's last ring sits around the tube's last point.
        const Vector3 ringCentre = (tube->GetMesh()->GetVertices()[80 * (tube->Sides() + 1)] +
                                    tube->GetMesh()->GetVertices()[80 * (tube->Sides() + 1) + tube->Sides() / 2]) *
                                   0.5f;
        ExpectDrawnNear(ringCentre, tube->Points().back(), 1e-4f);
        before = particles;
    }
    EXPECT_LT(Particles(*rope).back().y, 2.0f) << "the free end fell";

    // A rope at rest: the first frame draws it, the next ones find nothing moved and build nothing.
    auto [still, stillRenderer] = MakeDrawnRope<RopeMeshRenderer>(false);
    auto* stillTube = still->GetGameObject().GetComponent<TubeRenderer>();
    Frame();
    EXPECT_GT(stillTube->GetMesh()->VertexCount(), 0);
    Frame();
    // The version is read after two frames, so the first drawing of the tube is not counted. An
    // unchanged number five frames later means the mesh was not rebuilt in between.
    const uint64_t version = stillTube->GetMesh()->Version();
    Frames(5);
    EXPECT_FALSE(stillRenderer->NeedToRedraw());
    EXPECT_EQ(stillTube->GetMesh()->Version(), version);
    // An empty particle list has to count as no difference instead of being indexed.
    EXPECT_FALSE(stillRenderer->ValidateRopeDifference(std::vector<Vector3>{}));
}

TEST_F(RopeRenderersTest, SkinnedBonesFollowTheSmoothedParticlesAndSurplusBonesStayPut)
{
    // The capture must exist before the rope does, since the message is expected before any frame
    // has run.
    LogCapture log;
    auto [rope, renderer] = MakeDrawnRope<RopeSkinnedMeshRenderer>(true, 83);
    ASSERT_TRUE(rope->IsInitialized());
    EXPECT_EQ(renderer->SmoothedCurveLength(), 81);
    EXPECT_TRUE(log.Contains("[RopeSkinnedMeshRenderer]"));
    // With 83 bones and 81 points, bones 81 and 82 have no point to follow. This one is put at a
    // place off the curve, so any write to it by the renderer would show at the end.
    Transform& surplus = *renderer->skinnedBones[82].Get();
    surplus.SetLocalPosition({5, 5, 5});

    for (int frame = 0; frame < 5; ++frame)
    {
        Frame();
        const std::vector<Vector3> particles = Particles(*rope);
        // The first bone is compared in world space with the raw particle. It has no bone before
        // it, so the loop for positions and directions starts at 1.
        ExpectDrawnNear(renderer->skinnedBones[0]->GetPosition(), particles.front());
        const std::vector<Vector3> expected = Smoothed(*rope, particles);
        for (int j = 1; j < 81; ++j)
        {
            Transform& bone = *renderer->skinnedBones[static_cast<size_t>(j)].Get();
            Transform& previous = *renderer->skinnedBones[static_cast<size_t>(j - 1)].Get();
            ExpectDrawnNear(bone.GetLocalPosition(), expected[static_cast<size_t>(j)], 1e-5f);
            // Each bone's up axis runs along the curve from the bone before it.
            const Vector3 along = Normalize(bone.GetPosition() - previous.GetPosition());
            // The tolerance is wider here because neighbouring bones are only about 1 / 80 =
            // 0.0125 m apart. A position error of 1e-5 m over that distance already turns the
            // direction by about 8e-4.
            ExpectDrawnNear(Rotate(bone.GetRotation(), Vectors::Up), along, 1e-3f);
        }
    }
    ExpectDrawnNear(surplus.GetLocalPosition(), {5, 5, 5});
}

TEST_F(RopeRenderersTest, ChainLinksStandOnThisFramesParticlesWhileTheMainCameraSeesThem)
{
    // The camera faces the middle of the 1 m rope from 5 m away, so the links start out in view.
    Camera& camera = MakeMainCamera({0.5f, 2, -5}, {0, 0, 1});
    auto [rope, renderer] = MakeDrawnRope<RopeChainRenderer>();
    // MakeDrawnRope does not add this component itself, so finding it shows that it comes with the
    // chain set-up.
    auto* links = rope->GetGameObject().GetComponent<InstancedMeshRenderer>();
    ASSERT_NE(links, nullptr);
    for (int frame = 0; frame < 5; ++frame)
    {
        Frame();
        const std::vector<Vector3> particles = Particles(*rope);
        // There is one link per segment: 11 particles give 10 links. Link k stands on particle k,
        // and the last particle carries none.
        ASSERT_EQ(links->Instances().size(), particles.size() - 1);
        for (size_t k = 0; k + 1 < particles.size(); ++k)
            ExpectDrawnNear(MultiplyPoint(links->Instances()[k], Vector3(0.0f)), particles[k]);
        EXPECT_TRUE(RopeChainRenderer::IsVisibleInCamera(camera, links->GetBounds()));
    }

    // Only the direction changes, so the rope is now behind the camera. One frame must empty the
    // instance list, not leave the last links in it.
    camera.GetTransform().SetForward({0, 0, -1});
    Frame();
    EXPECT_TRUE(links->Instances().empty()) << "a chain behind the camera is not drawn";
}

TEST_F(RopeRenderersTest, ARendererDestroyedBeforeItsRopeIsNoLongerAskedForJobs)
{
    auto [tubeRope, tubeRenderer] = MakeDrawnRope<RopeMeshRenderer>();
    auto [boneRope, boneRenderer] = MakeDrawnRope<RopeSkinnedMeshRenderer>(true, 10);
    auto [chainRope, chainRenderer] = MakeDrawnRope<RopeChainRenderer>();
    Frames(2);
    // Only the renderer components are destroyed. The ropes live on with ropeRenderer having been
    // set to them, and the next frames must step without using it.
    Object::Destroy(tubeRenderer);
    Object::Destroy(boneRenderer);
    Object::Destroy(chainRenderer);
    Frames(5);
    for (Rope* rope : {tubeRope, boneRope, chainRope})
    {
        EXPECT_TRUE(rope->IsInitialized());
        EXPECT_LT(rope->GetPositionAt(10).y, 2.0f) << "the rope hangs on, undrawn";
    }
}

TEST_F(RopeRenderersTest, BothPartsOfASplitRopeDrawTheirOwnTubes)
{
    auto [rope, renderer] = MakeDrawnRope<RopeMeshRenderer>();
    Frame();
    Rope* parts[2] = {nullptr, nullptr};
    // The cut leaves parts of 5 and 6 particles, so each tube needs its own smoothed length and
    // cannot reuse the old 81.
    rope->SplitAt(4, parts);
    ASSERT_TRUE(parts[0] != nullptr && parts[1] != nullptr);
    // The new parts need frames of their own before their tubes hold points and a mesh.
    Frames(3);
    for (Rope* part : parts)
    {
        auto* tube = part->GetGameObject().GetComponent<TubeRenderer>();
        auto* drawn = part->GetGameObject().GetComponent<RopeMeshRenderer>();
        ASSERT_TRUE(tube != nullptr && drawn != nullptr);
        const std::vector<Vector3> particles = Particles(*part);
        EXPECT_EQ(drawn->SmoothedCurveLength(), SmoothPointsJob::SmoothedLength(static_cast<int>(particles.size()), 3));
        const std::vector<Vector3> expected = Smoothed(*part, particles);
        ASSERT_EQ(tube->Points().size(), expected.size());
        ExpectDrawnNear(tube->Points().back(), expected.back(), 1e-5f);
        EXPECT_GT(tube->GetMesh()->VertexCount(), 0);
    }
}
