// The spray can in the town as a player uses it, drawn headless: taken from its stand with the grab button,
// turned on and off by presses of the hit button, it paints the graffiti wall it is held against, whose
// read-back coverage rises until its detector completes, once; let go of, it stops spraying at once.
#include "support/OpenedContext.h"
#include "support/TownPlay.h"

#include "Interactables/GenericPaintable/GenericPaintPhysicCast.h"
#include "Interactables/GenericPaintable/GenericPaintable.h"
#include "Interactables/GenericPaintable/GenericPaintableProgressDetector.h"
#include "Interactables/Graffiti/SprayCanLogic.h"
#include "Plugins/TexturePainter/RenderFeature/TexturePainterRenderFeature.h"
#include "UI/HUD/GameUserInterfaceFacade.h"

#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace Engine;

namespace
{
class SprayCanInTownTest : public TestSupport::TownPlayFixture
{
protected:
    TestSupport::OpenedContext Gl;
    RenderSystem& Renderer = Runtime.AddSubsystem(std::make_unique<RenderSystem>(Runtime, nullptr));

    void SetUp() override
    {
        ASSERT_TRUE(Gl.Open) << Gl.Error;
        Renderer.Pipeline().AddFeature<Velmora::TexturePainter::TexturePainterRenderFeature>(Runtime);
        ASSERT_NO_FATAL_FAILURE(TownPlayFixture::SetUp());
        Frames(30);
    }

    template <typename T> T* Named(const char* name) const
    {
        GameObject* found = Town->Find(name);
        return found != nullptr ? found->GetComponent<T>() : nullptr;
    }
};

TEST_F(SprayCanInTownTest, TheCanFromItsStandSpraysAWallUntilItsDetectorCompletesOnce)
{
    GameObject* stand = Town->Find("SprayCanStand");
    ASSERT_NE(stand, nullptr);
    auto* can = stand->GetTransform().Find("SprayCan")->GetGameObject().GetComponent<SprayCanLogic>();
    ASSERT_NE(can, nullptr);
    auto* wall = Named<GenericPaintable>("GraffitiWall_0");
    auto* detector = Named<GenericPaintableProgressDetector>("GraffitiWall_0");
    ASSERT_NE(wall, nullptr);
    ASSERT_NE(detector, nullptr);
    int completions = 0;
    detector->OnComplete.Subscribe([&](GenericPaintableProgressDetector&) { ++completions; });

    // Taken from the stand, from aside, as a player reaches for it.
    const Vector3 canAt = can->GetTransform().GetPosition();
    PlaceBird({canAt.x - 2.5f, 0.05f, canAt.z});
    Run(0.5f);
    ASSERT_TRUE(AimAt(can->GetTransform()));
    Press(Hud->GrabButton(), 0.15f);
    ASSERT_TRUE(RunUntil(4.0f, [&] { return HeldRight<SprayCanLogic>() == can; })) << "the paw never took the can";
    EXPECT_FALSE(can->IsSpraying());

    // Stood a metre in front of the wall's canvas and turned to it.
    const Transform& canvas = wall->GetTransform().Find("Canvas")->GetGameObject().GetTransform();
    const Vector3 face = canvas.GetPosition();
    PlaceBird({face.x - 1.0f, 0.05f, face.z});
    Run(0.5f);
    ASSERT_TRUE(AimAt(wall->GetTransform()));

    const Transform& cap = can->GetTransform().Find("Nozzle")->Find("Cap")->GetGameObject().GetTransform();
    const float capReleased = cap.GetLocalPosition().y;
    Press(Hud->HitButton(), 0.15f);
    ASSERT_TRUE(can->IsSpraying());
    EXPECT_LT(cap.GetLocalPosition().y, capReleased - 0.005f) << "the nozzle shows pressed";

    Run(0.5f);
    const float early = wall->Progress();
    Run(2.5f);
    const float late = wall->Progress();
    EXPECT_GT(late, early) << "the read-back coverage rises while the can sprays";
    EXPECT_EQ(completions, 1) << "coverage " << early << " -> " << late;

    Press(Hud->HitButton(), 0.15f);
    EXPECT_FALSE(can->IsSpraying());
    EXPECT_NEAR(cap.GetLocalPosition().y, capReleased, 1e-4f) << "and released again";
    Run(1.0f);
    EXPECT_EQ(completions, 1) << "a detector completes once";
    EXPECT_TRUE(detector->IsComplete());

    // Let go of while it sprays, it stops at once.
    Press(Hud->HitButton(), 0.15f);
    ASSERT_TRUE(can->IsSpraying());
    Press(Hud->GrabButton(), 0.15f);
    ASSERT_TRUE(RunUntil(2.0f, [&] { return HeldRight<SprayCanLogic>() == nullptr; }));
    EXPECT_FALSE(can->IsSpraying());
    auto* caster = can->GetTransform().Find("Nozzle")->GetGameObject().GetComponent<GenericPaintPhysicCast>();
    ASSERT_NE(caster, nullptr);
    EXPECT_FALSE(caster->IsEnabled());
}
} // namespace
