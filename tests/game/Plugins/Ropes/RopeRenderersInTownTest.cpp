// The town's ropes as a player sees them: while the bird flies through the street's washing line with the HUD's
// stick, every rope's drawing stands on its particles of that very frame: the washing lines' tubes, the power
// cable's skinned bones and the crate chain's links.
#include "support/TownPlay.h"

#include "Plugins/Ropes/Renderers/RopeChainRenderer.h"
#include "Plugins/Ropes/Renderers/RopeMeshRenderer.h"
#include "Plugins/Ropes/Renderers/RopeSkinnedMeshRenderer.h"
#include "Plugins/Ropes/Renderers/SmoothPointsJob.h"
#include "Plugins/Ropes/Rope.h"

#include "Player/LocomotionSystem/Locomotion.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/assets/Mesh.h"
#include "engine/render/components/InstancedMeshRenderer.h"
#include "engine/render/components/SkinnedMeshRenderer.h"
#include "engine/render/components/TubeRenderer.h"

#include <algorithm>
#include <vector>

using namespace Engine;
using namespace Velmora::Cordelle;

namespace
{
// Reduces each kind of rope drawing to one number, its largest distance from where the particles
// say it should be. A drawing with the wrong number of points returns 1e9, which fails any limit
// and avoids indexing past the shorter list.
class RopeRenderersInTownTest : public TestSupport::TownPlayFixture
{
protected:
    void SetUp() override
    {
        // A fatal failure only leaves the function it happens in, so without this wrapper the run
        // below would go ahead on a town that failed to load.
        ASSERT_NO_FATAL_FAILURE(TownPlayFixture::SetUp());
        Run(2.0f);
    }

    Rope& Named(const char* name)
    {
        GameObject* object = Town->Find(name);
        EXPECT_NE(object, nullptr) << name;
        Rope* rope = object != nullptr ? object->GetComponent<Rope>() : nullptr;
        EXPECT_NE(rope, nullptr) << name;
        return *rope;
    }
    // Returns a copy in world space, so a snapshot taken at rest stays put while the rope moves
    // on.
    static std::vector<Vector3> Particles(Rope& rope)
    {
        std::vector<Vector3> points;
        for (int i = 0; i < rope.GetMeasurements().particleCount; ++i)
            points.push_back(rope.GetPositionAt(i));
        return points;
    }
    // Repeats the renderer's smoothing on the current particles, giving points in the rope's local
    // space. The output must be sized beforehand, as the job leaves one that is too small
    // untouched: 11 particles at 3 subdivisions need 10 * 8 + 1 = 81 points.
    static std::vector<Vector3> Smoothed(Rope& rope, const std::vector<Vector3>& particles, int subdivisions)
    {
        std::vector<Vector3> out(
            static_cast<size_t>(SmoothPointsJob::SmoothedLength(static_cast<int>(particles.size()), subdivisions)));
        SmoothPointsJob{particles, out, subdivisions, rope.GetTransform().WorldToLocalMatrix()}.Execute();
        return out;
    }

    // The largest distance between what each renderer draws this frame and where its rope's particles are.
    float TubeError(Rope& line)
    {
        auto* tube = line.GetGameObject().GetComponent<TubeRenderer>();
        auto* renderer = line.GetGameObject().GetComponent<RopeMeshRenderer>();
        const std::vector<Vector3> expected = Smoothed(line, Particles(line), renderer->subdivisions);
        if (tube->Points().size() != expected.size())
            return 1e9f;
        // The mesh's rings sit around the tube's points: ring 0's opposite vertices straddle the first.
        const auto& vertices = tube->GetMesh()->GetVertices();
        // Checks the mesh as well as the point list, which could be current while the vertices lag
        // behind. Halfway round is opposite only for an even number of sides: with 8, vertices 0
        // and 4 average to the centre.
        const Vector3 firstRing = (vertices[0] + vertices[static_cast<size_t>(tube->Sides() / 2)]) * 0.5f;
        float error = Distance(firstRing, expected[0]);
        for (size_t i = 0; i < expected.size(); ++i)
            error = std::max(error, Distance(tube->Points()[i], expected[i]));
        return error;
    }
    float CableError(Rope& cable)
    {
        auto* renderer = cable.GetGameObject().GetComponent<RopeSkinnedMeshRenderer>();
        const std::vector<Vector3> particles = Particles(cable);
        const std::vector<Vector3> expected = Smoothed(cable, particles, renderer->subdivisions);
        if (renderer->skinnedBones.size() != expected.size())
            return 1e9f;
        // Bone positions are in world space but the smoothed points are local, so the points are
        // moved to world space before comparing.
        const Matrix4x4 toWorld = cable.GetTransform().LocalToWorldMatrix();
        float error = 0.0f;
        for (size_t j = 0; j < expected.size(); ++j)
            error = std::max(error,
                             Distance(renderer->skinnedBones[j]->GetPosition(), MultiplyPoint(toWorld, expected[j])));
        // The skinned mesh itself: its first and last rings surround the cable's ends.
        Mesh baked;
        cable.GetGameObject().GetComponent<SkinnedMeshRenderer>()->BakeMesh(baked);
        const auto& v = baked.GetVertices();
        // Assumes the same number of vertices for each smoothed point, with vertex 3 opposite
        // vertex 0, as in a ring of six. With 21 points and 126 vertices a ring is 6, so the last
        // one starts at 120 and its centre lies between 120 and 123.
        const size_t ring = v.size() / expected.size();
        const Vector3 first = MultiplyPoint(toWorld, (v[0] + v[3]) * 0.5f);
        const Vector3 last = MultiplyPoint(toWorld, (v[v.size() - ring] + v[v.size() - ring + 3]) * 0.5f);
        error = std::max(error, Distance(first, particles.front()));
        // Smoothing keeps the first particle but cuts the last corner: one pass over 0 and 4 ends
        // at 3. So the far end is compared with the last smoothed point, while the near end can
        // use the particle itself.
        error = std::max(error, Distance(last, MultiplyPoint(toWorld, expected.back())));
        return error;
    }
    float ChainError(Rope& chain)
    {
        auto* renderer = chain.GetGameObject().GetComponent<RopeChainRenderer>();
        auto* links = chain.GetGameObject().GetComponent<InstancedMeshRenderer>();
        const std::vector<Vector3> particles = Particles(chain);
        if (renderer->Matrices().size() != particles.size())
            return 1e9f;
        // What is drawn is the links of this frame, while the camera sees the chain at all.
        if (!links->Instances().empty() && links->Instances().size() + 1 != particles.size())
            return 1e9f;
        float error = 0.0f;
        // A link belongs to the gap after its particle, so 10 particles have 9 links and the last
        // matrix is not compared. Adding to k, rather than subtracting from the unsigned size,
        // also keeps an empty list from wrapping round.
        for (size_t k = 0; k + 1 < particles.size(); ++k)
        {
            // Transforming the origin yields the matrix's translation, which is where the link is
            // placed.
            error = std::max(error, Distance(MultiplyPoint(renderer->Matrices()[k], Vector3(0.0f)), particles[k]));
            if (!links->Instances().empty())
                error = std::max(error, Distance(MultiplyPoint(links->Instances()[k], Vector3(0.0f)), particles[k]));
        }
        return error;
    }
};
} // namespace

TEST_F(RopeRenderersInTownTest, EveryRopesDrawingFollowsItsParticlesInTheFrameTheyMove)
{
    Rope& street = Named("WashingLine_Street");
    Rope& yard = Named("WashingLine_Yard_1");
    Rope& cable = Named("PowerCable");
    Rope& chain = Named("CrateChain");
    ASSERT_TRUE(street.IsInitialized() && cable.IsInitialized() && chain.IsInitialized());
    ASSERT_NE(street.GetGameObject().GetComponent<RopeMeshRenderer>(), nullptr);
    ASSERT_NE(cable.GetGameObject().GetComponent<RopeSkinnedMeshRenderer>(), nullptr);
    ASSERT_NE(chain.GetGameObject().GetComponent<RopeChainRenderer>(), nullptr);
    EXPECT_EQ(cable.GetGameObject().GetComponent<RopeSkinnedMeshRenderer>()->skinnedBones.size(),
              static_cast<size_t>(SmoothPointsJob::SmoothedLength(cable.GetMeasurements().particleCount, 1)))
        << "one bone per smoothed point of the cable";

    // The bird hovers short of the street's line at its height and is flown through it with the stick.
    const std::vector<Vector3> rest = Particles(street);
    const Vector3 middle = rest[rest.size() / 2];
    ASSERT_NO_FATAL_FAILURE(TakeOff());
    // Starts 4 short of the line along z and 0.35 under its middle particle, so flying straight
    // ahead leads into it.
    PlaceBird({middle.x, middle.y - 0.35f, middle.z - 4.0f});
    Run(0.3f);
    FindStick();
    float worst[4] = {0, 0, 0, 0};
    float streetMoved = 0.0f;
    const bool through = RunUntil(6.0f,
                                  [&, frame = 0]() mutable
                                  {
                                      // The count lives inside the lambda, hence mutable. The
                                      // stick eases in over 12 calls: 0.5 at the sixth, full from
                                      // the twelfth.
                                      HoldStick(std::min(1.0f, static_cast<float>(++frame) / 12.0f));
                                      // Measured during the flight and kept as a maximum, so a
                                      // single frame in which a drawing trails its rope is enough
                                      // to fail.
                                      worst[0] = std::max(worst[0], TubeError(street));
                                      worst[1] = std::max(worst[1], TubeError(yard));
                                      worst[2] = std::max(worst[2], CableError(cable));
                                      worst[3] = std::max(worst[3], ChainError(chain));
                                      const std::vector<Vector3> now = Particles(street);
                                      for (size_t i = 0; i < now.size(); ++i)
                                          streetMoved = std::max(streetMoved, Distance(now[i], rest[i]));
                                      return Bird->GetTransform().GetPosition().z > middle.z + 2.0f;
                                  });
    // Let go before the assertion, which would otherwise return with the stick still held when the
    // bird did not get through.
    ReleaseStick();
    ASSERT_TRUE(through);
    // Guards the limits below: on a rope that never moved, a drawing that is never updated would
    // pass too. This swing is a thousand times the tube's limit.
    EXPECT_GT(streetMoved, 0.1f) << "the line swung, so its tube had to follow";
    EXPECT_LT(worst[0], 1e-4f) << "street line's tube";
    EXPECT_LT(worst[1], 1e-4f) << "yard line's tube";
    // The cable's error goes through bone transforms and skinning in world space, and it is
    // allowed ten times as much as the others.
    EXPECT_LT(worst[2], 1e-3f) << "power cable's bones and mesh";
    EXPECT_LT(worst[3], 1e-4f) << "crate chain's links";
}
