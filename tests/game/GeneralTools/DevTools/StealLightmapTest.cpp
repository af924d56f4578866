/*
 * Checks a component that copies baked lighting settings from one renderer to another when it
 * starts. Reset chooses the target renderer, the test sets the source, and activating the object
 * followed by a frame lets the copy happen.
 */
#include "GeneralTools/DevTools/StealLightmap.h"
#include "DevToolsTestSupport.h"

#include "engine/core/Transform.h"
#include "engine/render/components/MeshRenderer.h"

namespace
{

class StealLightmapTest : public TestSupport::RuntimeFixture
{
protected:
    Engine::MeshRenderer& Renderer(const std::string& name, Engine::Transform* parent = nullptr)
    {
        Engine::GameObject& object = PersistentScene().CreateGameObject(name);
        if (parent != nullptr)
            object.GetTransform().SetParent(parent, false);
        return *object.AddComponent<Engine::MeshRenderer>();
    }
};

TEST_F(StealLightmapTest, ResetPicksTheFirstRendererBelowAndStartCopiesTheBakedLighting)
{
    Engine::MeshRenderer& baked = Renderer("BakedTwin");
    baked.LightmapIndex = 3;
    baked.LightmapScaleOffset = {0.5f, 0.25f, 0.1f, 0.2f};
    baked.UseLightProbes = false;

    Engine::GameObject& copy = PersistentScene().CreateGameObject("Copy");
    // The object stays inactive during setup, so that the tool does not start before its target
    // and source are set.
    copy.SetActive(false);
    Engine::MeshRenderer& inside = Renderer("Inside", &copy.GetTransform());
    auto* tool = copy.AddComponent<StealLightmap>();
    tool->Reset();
    // The object has no renderer of its own here, so the one on its child is chosen.
    EXPECT_EQ(tool->targetRenderer.Get(), &inside);
    tool->lightmappedObject = &baked;

    copy.SetActive(true);
    Frame();
    EXPECT_EQ(inside.LightmapIndex, 3);
    EXPECT_EQ(inside.LightmapScaleOffset, Engine::Vector4(0.5f, 0.25f, 0.1f, 0.2f));
    EXPECT_FALSE(inside.UseLightProbes);
}

// Here the renderer sits on the tool's own object and lightmappedObject is left unset; starting
// must then leave the index at 7.
TEST_F(StealLightmapTest, WithoutASourceTheTargetKeepsItsLighting)
{
    Engine::GameObject& copy = PersistentScene().CreateGameObject("Copy");
    copy.SetActive(false);
    Engine::MeshRenderer& own = *copy.AddComponent<Engine::MeshRenderer>();
    own.LightmapIndex = 7;
    auto* tool = copy.AddComponent<StealLightmap>();
    tool->Reset();
    copy.SetActive(true);
    Frame();
    EXPECT_EQ(own.LightmapIndex, 7);
}

} // namespace
