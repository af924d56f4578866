/*
 * Runs the side camera feature in the real render loop and checks its 32 by 32 texture by reading
 * the pixels back. Initialize needs a marker in the scene and creates the pass only when it finds
 * one, so tests place the marker first, then initialize, then run a frame. SideView then fetches
 * the texture and waits for it.
 */
#include "support/RuntimeFixture.h"

#include "Interactables/Polaroid/SideCamera/SideCameraPoint.h"
#include "Interactables/Polaroid/SideCamera/SideCameraRenderFeature.h"
#include "Interactables/Polaroid/SideCamera/SideCameraRenderPass.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/AsyncGPUReadback.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/assets/Material.h"
#include "engine/render/assets/PrimitiveMeshes.h"
#include "engine/render/assets/RenderAssets.h"
#include "engine/render/assets/RenderTexture.h"
#include "engine/render/components/Camera.h"
#include "engine/render/components/MeshFilter.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/window/HeadlessContext.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace
{
// Only the red layer's bit goes into the feature's mask, so anything on the green layer must stay
// out of the side view.
constexpr int kRedLayer = 3;
constexpr int kGreenLayer = 4;

// The feature on the real renderer (headless Mesa), with a wide main camera and, where a test puts it there, a
// marker whose view holds a red cube on one layer and a green one on another.
class SideCameraRenderFeatureTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(_context.Open(error)) << error;
        Runtime = std::make_unique<Engine::Runtime>(TestSupport::TestRuntimeOptions(_folder), &_clock);
        RenderSystemOptions options;
        options.Width = 96;
        options.Height = 48;
        Renderer = &Runtime->AddSubsystem(std::make_unique<RenderSystem>(*Runtime, nullptr, options));
        SideCameraSettings settings;
        // Differs from the 96 by 48 main view, so the size of the bytes read back shows that the
        // texture follows this setting.
        settings.textureResolution = 32;
        // The mask holds one bit per layer: 1 shifted by 3 is 8, while the green layer would need
        // 16.
        settings.layerMask = 1u << kRedLayer;
        Feature = &Renderer->Pipeline().AddFeature<SideCameraRenderFeature>(*Runtime, *Renderer, settings);
        GameObject& main = Scene().CreateGameObject("Main Camera");
        main.SetTag("MainCamera");
        // Fifty metres behind the marker, so the cube 6 metres ahead of the marker is 56 from
        // here. Drawn from this camera by mistake, it would look far smaller.
        main.GetTransform().SetPosition({0.0f, 0.0f, -50.0f});
        MainCamera = main.AddComponent<Camera>();
    }
    void TearDown() override
    {
        // The renderer is destroyed with the runtime and has to go before its context closes.
        Runtime.reset();
        _context.Close();
    }

    Engine::Scene& Scene() { return Runtime->Scenes().PersistentScene(); }
    void Cube(const char* name, const Vector3& position, int layer, const Color& color)
    {
        GameObject& cube = Scene().CreateGameObject(name);
        cube.SetLayer(layer);
        cube.GetTransform().SetPosition(position);
        cube.AddComponent<MeshFilter>()->SetSharedMesh(
            RenderWorld::Of(*Runtime).Assets().Primitive(PrimitiveType::Cube));
        // Each cube gets a material of its own, so setting one colour cannot change the other
        // cube. Unlit keeps that colour independent of lights, of which the scene has none.
        auto material =
            std::make_shared<Material>(RenderWorld::Of(*Runtime).Assets().FindShader("Unlit"), std::string(name));
        material->SetColor("_BaseColor", color);
        cube.AddComponent<MeshRenderer>()->SetSharedMaterial(material);
    }
    // The marker at the origin looking along +Z, its culling camera on a child.
    GameObject& Marker()
    {
        GameObject& marker = Scene().CreateGameObject("SideCameraPoint");
        marker.AddComponent<SideCameraPoint>();
        GameObject& culling = Scene().CreateGameObject("Culling");
        culling.GetTransform().SetParent(&marker.GetTransform(), false);
        // Disabled, so that it does not draw a view of its own in the frame; it only serves the
        // marker.
        culling.AddComponent<Camera>()->SetEnabled(false);
        return marker;
    }
    void RunFrame()
    {
        _clock.Advance(1.0 / 60.0);
        Runtime->Loop().RunFrame(1.0f / 60.0f);
    }
    std::vector<uint8_t> SideView()
    {
        std::vector<uint8_t> bytes;
        // The callback writes into a local by reference, so the wait below must finish before the
        // function returns.
        AsyncGPUReadbackRequest request = Renderer->Readback().Request(
            Feature->RenderTexture(), 0, [&](AsyncGPUReadbackRequest& done) { bytes = done.GetData<uint8_t>(); });
        request.WaitForCompletion();
        return bytes;
    }

    TestSupport::TempDataFolder _folder;
    HeadlessContext _context;
    ManualClock _clock;
    std::unique_ptr<Engine::Runtime> Runtime;
    // This and the two pointers below do not own anything: their objects belong to the runtime and
    // are gone after its reset.
    RenderSystem* Renderer = nullptr;
    SideCameraRenderFeature* Feature = nullptr;
    Camera* MainCamera = nullptr;
};
} // namespace

TEST_F(SideCameraRenderFeatureTest, WithoutAMarkerItSaysSoOnceAndAddsNoPass)
{
    // Capturing starts before the first attempt, so the count of 1 covers both calls.
    LogCapture log;
    Feature->Initialize();
    Feature->Initialize();
    EXPECT_FALSE(Feature->Initialized);
    EXPECT_EQ(log.Count("[SideCameraRenderFeature] No SideCameraPoint found in the scene"), 1);
    EXPECT_EQ(Feature->Pass(), nullptr);
    // A frame must also run through with the feature added but no pass made.
    RunFrame();

    // A marker that comes later is found on the next try.
    Marker();
    Feature->Initialize();
    EXPECT_TRUE(Feature->Initialized);
    EXPECT_EQ(Feature->Pass()->Tag(), "Side Camera - Side");
}

TEST_F(SideCameraRenderFeatureTest, TheMainCamerasFrameDrawsTheMarkersViewOfTheMaskedLayersOnly)
{
    Marker();
    // Both in the marker's view; the green one's layer is not in the mask.
    Cube("Red", {0.0f, 0.0f, 6.0f}, kRedLayer, {1.0f, 0.0f, 0.0f, 1.0f});
    // Two metres above the red cube and just as far away, so the red one cannot hide it if its
    // layer were drawn.
    Cube("Green", {0.0f, 2.0f, 6.0f}, kGreenLayer, {0.0f, 1.0f, 0.0f, 1.0f});
    Feature->Initialize();
    ASSERT_TRUE(Feature->Initialized);
    RunFrame();
    const std::vector<uint8_t> view = SideView();
    ASSERT_EQ(view.size(), 32u * 32u * 4u);
    // Four bytes a pixel, row after row: pixel (16, 16) starts at (16 * 32 + 16) * 4 = 2112.
    auto pixel = [&](int x, int y) { return &view[(static_cast<size_t>(y) * 32 + x) * 4]; };
    EXPECT_GT(pixel(16, 16)[0], 200) << "the red cube at the centre";
    EXPECT_LT(pixel(16, 16)[1], 50);
    const uint8_t* corner = pixel(1, 30);
    // Bytes are never negative, so a sum of 0 means that all four, alpha included, are 0.
    EXPECT_EQ(corner[0] + corner[1] + corner[2] + corner[3], 0) << "cleared to transparent black";
    bool green = false;
    // Looks at the green byte of every pixel, so the result does not depend on where the cube
    // would fall or which way the rows run.
    for (size_t i = 0; i < view.size(); i += 4)
        green = green || view[i + 1] > 100;
    EXPECT_FALSE(green) << "the green cube's layer is not in the mask";
}

TEST_F(SideCameraRenderFeatureTest, AMarkerThatIsGoneLeavesTheTextureAsItWas)
{
    GameObject& marker = Marker();
    Cube("Red", {0.0f, 0.0f, 6.0f}, kRedLayer, {1.0f, 0.0f, 0.0f, 1.0f});
    Feature->Initialize();
    // Draws the red cube once, which gives the texture a picture to keep.
    RunFrame();
    Object::Destroy(&marker);
    RunFrame();
    EXPECT_FALSE(Feature->Pass()->HasMarker());
    // One more frame after the marker is known to be gone; a pass that still cleared its target
    // would wipe the centre here.
    RunFrame();
    const std::vector<uint8_t> view = SideView();
    ASSERT_FALSE(view.empty());
    EXPECT_GT(view[(16 * 32 + 16) * 4], 200) << "the last view stays; nothing is drawn without the marker";
}
