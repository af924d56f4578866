#include "support/OpenedContext.h"
#include "support/TownPlay.h"

#include "Player/LocomotionSystem/Locomotion.h"
#include "Plugins/Reflections/PlanarReflectionsCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/AsyncGPUReadback.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/assets/MaterialPropertyBlock.h"
#include "engine/render/assets/RenderTexture.h"
#include "engine/render/components/Camera.h"
#include "engine/render/components/MeshRenderer.h"

#include "engine/render/assets/Shader.h"

#include <cmath>

using namespace Engine;

namespace
{

// The town with its renderer: the fountain's water and the shop window each render their mirror image.
class ReflectionsInTownTest : public TestSupport::TownPlayFixture
{
protected:
    TestSupport::OpenedContext Gl;
    RenderSystem& Renderer = Runtime.AddSubsystem(std::make_unique<RenderSystem>(Runtime, nullptr));

    void SetUp() override
    {
        ASSERT_TRUE(Gl.Open) << Gl.Error;
        KeepBirdAlive = true;
        ASSERT_NO_FATAL_FAILURE(TownPlayFixture::SetUp());
        Frames(30);
        GameObject* fountain = Town->Find("FountainReflection");
        ASSERT_NE(fountain, nullptr);
        Fountain = fountain->GetComponent<PlanarReflectionsCamera>();
        ASSERT_NE(Fountain, nullptr);
    }

    // The texture as RGBA floats, rows bottom first.
    std::vector<float> Read(const std::shared_ptr<RenderTexture>& texture)
    {
        std::vector<float> pixels;
        AsyncGPUReadbackRequest request =
            Renderer.Readback().RequestRegion(texture, 0, 0, texture->Width(), 0, texture->Height(), 0,
                                              [&](AsyncGPUReadbackRequest& done) { pixels = done.GetData<float>(); });
        request.WaitForCompletion();
        return pixels;
    }

    PlanarReflectionsCamera* Fountain = nullptr;
};

} // namespace

TEST_F(ReflectionsInTownTest, HoveringOverTheFountainShowsTheBirdMirroredInTheReflectionTexture)
{
    // Up from beside the column on the side the view looks away from it, so the column stays behind the bird,
    // then hovering there and looking down at the water.
    GameObject* block = Town->Find("Block_1_1");
    ASSERT_NE(block, nullptr);
    const Vector3 fountain = block->GetTransform().GetPosition();
    Run(0.5f);
    FindStick();
    Vector3 ahead = Camera::Main(Runtime)->GetTransform().Forward();
    ahead.y = 0.0f;
    ahead = Normalize(ahead);
    PlaceBird(fountain + ahead * 1.9f + Vector3(0.0f, 2.4f, 0.0f));
    TakeOff();
    Run(0.5f);
    DragFreeScreen({0.0f, -420.0f}, 30);
    Run(0.5f);

    std::shared_ptr<RenderTexture> texture = Fountain->ReflectionTexture();
    ASSERT_NE(texture, nullptr);
    Camera* view = Camera::Main(Runtime);
    ASSERT_NE(view, nullptr);
    const Vector3 bird = Bird->GetTransform().GetPosition();
    ASSERT_LT(std::hypot(bird.x - fountain.x, bird.z - fountain.z), 2.6f) << "over the water";
    ASSERT_GT(bird.y, 2.0f) << "in the air";

    // The mirror camera sees the world mirrored across the water, through the main camera's lens: a point
    // shows in its texture where the main camera would see the point's mirror image.
    constexpr float water = 0.84f;
    auto texel = [&](const Vector3& world)
    {
        const Vector3 at = view->WorldToViewportPoint({world.x, 2.0f * water - world.y, world.z});
        return Vector2(at.x * static_cast<float>(texture->Width()), at.y * static_cast<float>(texture->Height()));
    };
    const std::vector<float> pixels = Read(texture);
    ASSERT_EQ(pixels.size(), static_cast<size_t>(texture->Width() * texture->Height() * 4));
    const Color sky = view->BackgroundColor();
    // Texels within `radius` of `centre` that show something other than the sky.
    auto notSky = [&](const Vector2& centre, int radius)
    {
        int count = 0;
        for (int y = static_cast<int>(centre.y) - radius; y <= static_cast<int>(centre.y) + radius; ++y)
            for (int x = static_cast<int>(centre.x) - radius; x <= static_cast<int>(centre.x) + radius; ++x)
            {
                if (x < 0 || y < 0 || x >= texture->Width() || y >= texture->Height())
                    continue;
                const float* p = &pixels[static_cast<size_t>(y * texture->Width() + x) * 4];
                if (std::fabs(p[0] - sky.r) + std::fabs(p[1] - sky.g) + std::fabs(p[2] - sky.b) > 0.06f)
                    ++count;
            }
        return count;
    };
    const Vector2 mirroredBird = texel(bird + Vector3(0.0f, 0.15f, 0.0f));
    ASSERT_GT(mirroredBird.x, 0.0f);
    ASSERT_LT(mirroredBird.x, static_cast<float>(texture->Width()));
    ASSERT_GT(mirroredBird.y, 0.0f);
    ASSERT_LT(mirroredBird.y, static_cast<float>(texture->Height()));
    // Nothing hangs above the fountain but the bird: its mirror image is the one thing there that is not sky,
    // and two metres to either side of it the mirror shows the sky.
    EXPECT_GE(notSky(mirroredBird, 2), 10) << "at " << mirroredBird.x << ", " << mirroredBird.y;
    const Vector3 aside = view->GetTransform().Right() * 2.0f;
    EXPECT_EQ(notSky(texel(bird + aside), 2), 0);
    EXPECT_EQ(notSky(texel(bird - aside), 2), 0);

    // The shop window has a mirror of its own, which its pane shows rather than the last one rendered.
    auto* window = Town->Find("ShopWindowReflection")->GetComponent<PlanarReflectionsCamera>();
    ASSERT_NE(window->ReflectionTexture(), nullptr);
    EXPECT_NE(window->ReflectionTexture(), texture);
    MaterialPropertyBlock pane;
    Town->Find("ShopWindow_0")
        ->GetTransform()
        .Find("Whole")
        ->Find("Pane")
        ->GetGameObject()
        .GetComponent<MeshRenderer>()
        ->GetPropertyBlock(pane);
    EXPECT_EQ(pane.GetTexture(Shader::PropertyToID("_PlanarReflectionTexture")), window->ReflectionTexture());
    // Every fountain's water shows the fountain's mirror, not the window's, which the shop window left behind as
    // the global texture when it rendered after the fountain.
    for (Transform* water :
         {block->GetTransform().Find("FountainWater"), Town->Find("Block_2_2")->GetTransform().Find("FountainWater")})
    {
        ASSERT_NE(water, nullptr);
        MaterialPropertyBlock shown;
        water->GetGameObject().GetComponent<MeshRenderer>()->GetPropertyBlock(shown);
        EXPECT_EQ(shown.GetTexture(Shader::PropertyToID("_PlanarReflectionTexture")), texture);
    }
    // The global texture is a reflection texture the renderer reads.
    EXPECT_NE(RenderWorld::Of(Runtime).Globals().GetTexture(Shader::PropertyToID("_PlanarReflectionTexture")), nullptr);
}
