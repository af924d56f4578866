// The town drawn headless with the colour-ID culling, as the game draws it: the square's giver pigeon shows its
// close form while the bird stands by it and its far form once the bird looks at it from across the square.
#include "engine/ui/UiTestSupport.h"
#include "tests/support/TownPlay.h"

#include "Player/LocomotionSystem/Locomotion.h"
#include "Plugins/ColorCulling/ColorCullingOcclude.h"
#include "Plugins/ColorCulling/ColorCullingRenderFeature.h"
#include "QuestSystem/TwinFlight/PigeonLODLogic.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/components/Camera.h"
#include "engine/window/HeadlessContext.h"

#include <cmath>

using namespace Engine;

namespace
{
// A GL context (headless Mesa) opened before the runtime that draws into it.
struct PigeonScreen
{
    HeadlessContext Context;
    std::string ContextError;
    bool Opened = Context.Open(ContextError);
};

class PigeonLODInTownTest : public PigeonScreen, public TestSupport::TownPlayFixture
{
protected:
    RenderSystem& Renderer = AddRenderer();
    PigeonLODLogic* Lod = nullptr;
    GameObject* Close = nullptr;
    GameObject* Far = nullptr;
    ColorCullingOcclude* Occlude = nullptr;

    RenderSystem& AddRenderer()
    {
        auto& renderer = Runtime.AddSubsystem(std::make_unique<RenderSystem>(Runtime, nullptr));
        renderer.Pipeline().AddFeature<ColorCullingRenderFeature>(
            ColorCullingSettings::FromContent(renderer.World().Assets()));
        return renderer;
    }

    void SetUp() override
    {
        ASSERT_TRUE(Opened) << ContextError;
        TownPlayFixture::SetUp();
        GameObject* giver = Town->Find("PigeonGiver_0");
        ASSERT_NE(giver, nullptr);
        Lod = giver->GetComponentInChildren<PigeonLODLogic>(true);
        ASSERT_NE(Lod, nullptr) << "the giver's pigeon switches its forms";
        Close = &Lod->GetTransform().Find("Close")->GetGameObject();
        Far = &Lod->GetTransform().Find("Far")->GetGameObject();
        Occlude = Lod->GetGameObject().GetComponentInChildren<ColorCullingOcclude>(true);
        ASSERT_NE(Occlude, nullptr);
    }

    // Stands the bird `distance` metres from the pigeon where nothing stands between them, then turns the view
    // onto the pigeon with look drags.
    bool StandAndLook(float distance)
    {
        const Vector3 pigeon = Lod->GetTransform().GetPosition() + Vector3(0.0f, 0.4f, 0.0f);
        for (int step = 0; step < 36; ++step)
        {
            const float angle = static_cast<float>(step) * 10.0f * Mathf::Deg2Rad;
            const Vector3 way(std::sin(angle), 0.0f, std::cos(angle));
            RaycastHit hit;
            const Vector3 eye = pigeon + way * distance + Vector3(0.0f, 1.5f, 0.0f);
            const Vector3 toPigeon = pigeon - eye;
            if (Physics::Raycast(*Town, eye, Normalize(toPigeon), hit, glm::length(toPigeon) - 0.6f,
                                 {~0, QueryTriggerInteraction::Ignore}))
                continue;
            PlaceBird(pigeon + way * distance + Vector3(0.0f, 0.6f, 0.0f));
            Run(0.5f);
            return AimFromMuzzle(Camera::Main(Runtime)->GetTransform(), Lod->GetTransform(), 0.1f);
        }
        return false;
    }
};
} // namespace

TEST_F(PigeonLODInTownTest, TheGiverShowsItsFarFormFromAfarAndItsCloseFormNearby)
{
    ASSERT_TRUE(StandAndLook(60.0f)) << "no clear view of the pigeon from across the square";
    EXPECT_TRUE(RunUntil(3.0f, [&] { return Occlude->HasReport() && Far->ActiveSelf(); }))
        << "band " << Occlude->CurrentDistance() << ", visible " << Occlude->IsVisible();
    EXPECT_FALSE(Close->ActiveSelf()) << "only one form shows";
    EXPECT_FALSE(Lod->IsCloseRendererActive());

    ASSERT_TRUE(StandAndLook(4.0f));
    EXPECT_TRUE(RunUntil(3.0f, [&] { return Close->ActiveSelf() && !Far->ActiveSelf(); }))
        << "band " << Occlude->CurrentDistance();
    EXPECT_TRUE(Lod->IsCloseRendererActive());
    EXPECT_TRUE(Lod->IsAnimatingEyes()) << "a near pigeon watches the camera";
}
