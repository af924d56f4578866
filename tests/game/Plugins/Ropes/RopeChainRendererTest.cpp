// The chain renderer's links on their own: one link per particle pair standing on its segment (the link
// mesh's -Y along it), consecutive links a quarter turn apart about the chain, the plug's roll spread
// along the chain, the chain's box around every link, and the content link reaching from its particle to
// the next.
#include "game/Plugins/Ropes/RopeFixture.h"

#include "Plugins/Ropes/Renderers/RopeChainRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/assets/Mesh.h"
#include "engine/render/assets/PrimitiveMeshes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using Engine::Matrix4x4;
using Engine::Vector3;
using Velmora::Cordelle::RopeChainRenderer;

namespace
{

void ExpectLinkNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class RopeChainRendererTest : public TestSupport::RopeFixture
{
protected:
    RopeChainRenderer& MakeChain(std::shared_ptr<Engine::Mesh> link)
    {
        Engine::GameObject& go = PersistentScene().CreateGameObject("Chain");
        auto* rope = go.AddComponent<Velmora::Cordelle::Rope>();
        auto* chain = go.AddComponent<RopeChainRenderer>();
        chain->link = std::move(link);
        chain->Initialize(*rope);
        return *chain;
    }
    std::shared_ptr<Engine::Mesh> Cube()
    {
        return Engine::RenderWorld::Of(Runtime).Assets().Primitive(Engine::PrimitiveType::Cube);
    }
};

} // namespace

TEST_F(RopeChainRendererTest, LinksStandOnTheirSegmentsAQuarterTurnApart)
{
    RopeChainRenderer& chain = MakeChain(Cube());
    chain.BuildMatrices(std::vector<Vector3>{{0, 0, 0}, {1, 0, 0}});
    ASSERT_EQ(chain.Matrices().size(), 2u);
    ExpectLinkNear(Engine::MultiplyVector(chain.Matrices()[0], {0, -1, 0}), {1, 0, 0});
    EXPECT_EQ(chain.Matrices()[1], Matrix4x4(0.0f)) << "the last particle starts no link";

    const std::vector<Vector3> bent{{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {0, -1, 2}};
    chain.BuildMatrices(bent);
    ASSERT_EQ(chain.Matrices().size(), 4u);
    for (size_t k = 0; k < 3; ++k)
    {
        ExpectLinkNear(Engine::MultiplyPoint(chain.Matrices()[k], Vector3(0.0f)), bent[k]);
        ExpectLinkNear(Engine::MultiplyVector(chain.Matrices()[k], {0, -1, 0}),
                       Engine::Normalize(bent[k + 1] - bent[k]));
    }
    // Along a straight stretch the rings' planes (their local Z) are square to each other.
    const Vector3 plane0 = Engine::MultiplyVector(chain.Matrices()[0], {0, 0, 1});
    const Vector3 plane1 = Engine::MultiplyVector(chain.Matrices()[1], {0, 0, 1});
    EXPECT_NEAR(Engine::Dot(plane0, plane1), 0.0f, 1e-4f);
    EXPECT_NEAR(Engine::Dot(plane0, Vector3(0, 0, 1)), 0.0f, 1e-4f);

    // The box holds a cube's half size around every particle.
    ExpectLinkNear(chain.ChainBounds().Min(), {-0.5f, -1.5f, -0.5f});
    ExpectLinkNear(chain.ChainBounds().Max(), {0.5f, 0.5f, 2.5f});
}

TEST_F(RopeChainRendererTest, ThePlugsRollGrowsAlongTheChain)
{
    RopeChainRenderer& chain = MakeChain(Cube());
    const std::vector<Vector3> line{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    chain.BuildMatrices(line);
    const std::vector<Matrix4x4> plain = chain.Matrices();

    Engine::GameObject& plug = PersistentScene().CreateGameObject("Plug");
    plug.GetTransform().SetLocalRotation(Engine::AngleAxis(90.0f, {0, 0, 1}));
    chain.plug = &plug.GetTransform();
    chain.BuildMatrices(line);
    // Link 0 takes none of the roll; link 1 of 3 particles takes the rotation whose z component is
    // halved: 2 atan(0.3536 / 0.7071) = 53.13 degrees, turned back about the link's own Y.
    EXPECT_EQ(chain.Matrices()[0], plain[0]);
    const Engine::Quaternion roll = Engine::AngleAxis(-2.0f * std::atan(0.5f) * 180.0f / 3.14159265f, {0, 1, 0});
    for (const Vector3& v : {Vector3(1, 0, 0), Vector3(0, 0, 1)})
        ExpectLinkNear(Engine::MultiplyVector(chain.Matrices()[1], v),
                       Engine::MultiplyVector(plain[1], Engine::Rotate(roll, v)));
}

TEST_F(RopeChainRendererTest, TheContentLinkReachesFromItsParticleIntoTheNext)
{
    auto link = Engine::RenderWorld::Of(Runtime).Assets().LoadMesh("meshes/ChainLink");
    ASSERT_TRUE(link);
    RopeChainRenderer& chain = MakeChain(link);
    const std::vector<Vector3> line{{0, 0, 0}, {0.1f, 0, 0}, {0.2f, 0, 0}};
    chain.BuildMatrices(line);
    float lowest = 1e9f;
    float highest = -1e9f;
    for (const Vector3& v : link->GetVertices())
    {
        Vector3 world = Engine::MultiplyPoint(chain.Matrices()[0], v);
        lowest = std::min(lowest, world.x);
        highest = std::max(highest, world.x);
        EXPECT_LT(std::abs(world.y) + std::abs(world.z), 0.06f);
    }
    EXPECT_LT(lowest, 0.0f);
    EXPECT_GT(highest, 0.1f);
    EXPECT_LT(highest, 0.13f);
}
