#include "support/OpenedContext.h"
#include "support/TownPlay.h"

#include "Interactables/GenericPaintable/GenericPaintable.h"
#include "Player/LocomotionSystem/Locomotion.h"
#include "Plugins/TexturePainter/RenderFeature/TexturePainterRenderFeature.h"
#include "UI/HUD/GameUserInterfaceFacade.h"
#include "Weapons/Guns/Gun.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/AsyncGPUReadback.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/assets/RenderTexture.h"

#include <algorithm>

using namespace Engine;

namespace
{
// The banners over the street by the bird's start, shot at with the guns from the stands, with the renderer and
// the painting feature the game adds, so the paint lands in the banners' paint textures.
class BannersInTownTest : public TestSupport::TownPlayFixture
{
protected:
    TestSupport::OpenedContext Gl;
    RenderSystem& Renderer = Runtime.AddSubsystem(std::make_unique<RenderSystem>(Runtime, nullptr));
    Velmora::TexturePainter::TexturePainterRenderFeature& Painting =
        Renderer.Pipeline().AddFeature<Velmora::TexturePainter::TexturePainterRenderFeature>(Runtime);

    void SetUp() override
    {
        ASSERT_TRUE(Gl.Open) << Gl.Error;
        KeepBirdAlive = true;
        ASSERT_NO_FATAL_FAILURE(TownPlayFixture::SetUp());
        Frames(30);
        Canvas = &Town->Find("Banner_0")->GetTransform().Find("Canvas")->GetGameObject();
        Banner = Canvas->GetComponent<GenericPaintable>();
        ASSERT_NE(Banner, nullptr);
    }

    // The gun from `stand`, and the sight on the banner from the street in front of it; the sight's hit.
    RaycastHit AimedGun(const char* stand, const Vector3& standAt)
    {
        Bird->Teleport(standAt);
        Run(0.5f);
        EXPECT_NE(TakeFrom(stand), nullptr) << stand << " puts its gun into the paw";
        Bird->Teleport({0.0f, 0.05f, -27.0f});
        Run(0.5f);
        RaycastHit aim;
        EXPECT_TRUE(AimAt(Canvas->GetTransform()));
        EXPECT_TRUE(Sight(aim));
        return aim;
    }

    // The banner's paint texture as the graphics device holds it: one byte per texel, rows bottom first.
    std::vector<uint8_t> Paint()
    {
        std::vector<uint8_t> bytes;
        AsyncGPUReadbackRequest request = Renderer.Readback().Request(
            Banner->PaintTexture(), 0, [&](AsyncGPUReadbackRequest& done) { bytes = done.GetData<uint8_t>(); });
        request.WaitForCompletion();
        return bytes;
    }
    // The paint (0..255) at texture coordinate `uv`.
    int PaintAt(const Vector2& uv)
    {
        std::shared_ptr<RenderTexture> paint = Banner->PaintTexture();
        const std::vector<uint8_t> bytes = Paint();
        const int width = paint->Width();
        const int height = paint->Height();
        const int x = std::clamp(static_cast<int>(uv.x * width), 0, width - 1);
        const int y = std::clamp(static_cast<int>(uv.y * height), 0, height - 1);
        const size_t stride = bytes.size() / (static_cast<size_t>(width) * height);
        return bytes.empty() ? -1 : bytes[(static_cast<size_t>(y) * width + x) * stride];
    }

    GameObject* Canvas = nullptr;
    GenericPaintable* Banner = nullptr;
};
} // namespace

TEST_F(BannersInTownTest, APistolShotPaintsTheBannerAtTheHitsTextureCoordinateAndLeavesNoDecal)
{
    const RaycastHit aim = AimedGun("PistolStand", {-3.0f, 0.05f, -28.5f});
    ASSERT_EQ(aim.collider.Get(), Canvas->GetComponent<Collider>());
    const Vector2 uv = aim.textureCoord;
    ASSERT_GT(uv.x, 0.0f);
    ASSERT_GT(uv.y, 0.0f);
    EXPECT_EQ(PaintAt(uv), 0) << "clean before the shot";

    Press(Hud->HitButton(), 0.15f);
    Run(0.3f);
    EXPECT_GT(PaintAt(uv), 128) << "paint where the shot struck";
    const Vector2 away{uv.x < 0.5f ? uv.x + 0.4f : uv.x - 0.4f, uv.y};
    EXPECT_EQ(PaintAt(away), 0) << "a splat, not the whole banner";
    for (GameObject* root : Town->RootObjects())
    {
        if (root->GetName() == "BulletHole" && root->ActiveSelf())
        {
            EXPECT_GT(Distance(root->GetTransform().GetPosition(), aim.point), 0.5f) << "no hole in the banner";
        }
    }
}

TEST_F(BannersInTownTest, ARocketAtTheBannerPaintsIt)
{
    const RaycastHit aim = AimedGun("RocketStand", {-9.0f, 0.05f, -28.5f});
    ASSERT_EQ(aim.collider.Get(), Canvas->GetComponent<Collider>());
    // The rocket leaves the launcher's muzzle, below the sight, and climbs along it: the sight goes up to the
    // banner's top edge so the rocket meets the banner rather than passing under it.
    const float top = Canvas->GetTransform().GetPosition().y + 0.45f;
    ASSERT_TRUE(LookUpUntil(0.0f, [&](const RaycastHit& hit) { return OnPartOf(hit, *Canvas) && hit.point.y > top; }));
    const std::vector<uint8_t> before = Paint();
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(*std::max_element(before.begin(), before.end()), 0);
    Press(Hud->HitButton(), 0.15f);
    Run(3.0f);
    const std::vector<uint8_t> after = Paint();
    EXPECT_GT(*std::max_element(after.begin(), after.end()), 128) << "the burst splashed the banner";
}
