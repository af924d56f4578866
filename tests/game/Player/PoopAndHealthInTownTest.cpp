/*
 * Plays the loaded town through its HUD and checks pooping, death, healing and restarting from end
 * to end. The fixture supplies the town, the HUD and the bird's health; the tests press buttons,
 * drag the stick or apply damage, let time run, and then look at scene objects, sounds and the
 * screen. The waits matter as much as the touches, since falls, fades and the healing delay all
 * need time to finish. The restart test replaces the scene, so after it the fixture's pointers
 * into the old town can't be used.
 */
#include "support/TownPlay.h"

#include "Composition/DebugPanel.h"
#include "GameSystems/AudioManager/AudioManager.h"

#include "GameSystems/QueriedEventSystem/PoopedEventMessage.h"
#include "GameSystems/QueriedEventSystem/QESReceiver.h"
#include "Player/PlayerDamage/PlayerHealth.h"
#include "Player/Poop/PoopObjectPool.h"
#include "Sockets/HitReciever/HitReciever.h"
#include "UI/HUD/GameUserInterfaceFacade.h"
#include "UI/Utility/SlicedFilledImage/SlicedFilledImage.h"
#include "Vignette/Vignette.h"

#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/di/ContextSystem.h"
#include "engine/di/DiContainer.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/assets/Material.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/serialization/SceneSerializer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Joystick.h"

using namespace Engine;

namespace
{
// The town as the game plays it, driven by touches on the HUD: the poop button over the wall, a flight
// into the death zone, and the health coming back after a hit.
class PoopAndHealthInTownTest : public TestSupport::TownPlayFixture
{
protected:
    void SetUp() override
    {
        // A failed ASSERT only returns from the function it is in, so the wrapper is needed to
        // stop here when the base set-up fails.
        ASSERT_NO_FATAL_FAILURE(TownPlayFixture::SetUp());
        ASSERT_NE(BirdHealth, nullptr);
        // Gives the HUD's buttons time to pop in before a test touches them.
        Frames(30);
    }

    // Takes off, then hovers at `position`.
    void HoverAt(const Vector3& position)
    {
        // On failure this leaves HoverAt only; the calling test goes on with its next line.
        ASSERT_NO_FATAL_FAILURE(TakeOff());
        PlaceBird(position);
        Run(0.2f);
    }
    // Pooled objects share a name and stay in the scene when idle, so the active check is what
    // limits the result to those in use.
    std::vector<GameObject*> ActiveRoots(const std::string& name) const
    {
        std::vector<GameObject*> found;
        for (GameObject* root : Town->RootObjects())
            if (root->GetName() == name && root->ActiveSelf())
                found.push_back(root);
        return found;
    }
    // Sounds of the given clip that the audio manager is playing now.
    int Playing(const char* clip)
    {
        auto* sounds = Contexts.ProjectContainer().TryResolve<Velmora::Audio::AudioManager>();
        int count = 0;
        for (const AudioSource* source : sounds->BusyAudioSources())
            count += source->IsPlaying() && source->GetClip() && source->GetClip()->AssetPath() == clip ? 1 : 0;
        return count;
    }
};
} // namespace

TEST_F(PoopAndHealthInTownTest, PoopingOverTheWallLeavesBlobsAndSplashesAndStrikesIt)
{
    GameObject* wall = Town->Find("PoopWall");
    ASSERT_NE(wall, nullptr);
    std::vector<HitParams> hits;
    wall->GetComponent<HitReciever>()->OnHit.Subscribe([&](HitParams hit) { hits.push_back(hit); });
    // A listener on the street beside the wall, as a pedestrian's sensor would be.
    Runtime.Behaviours().BeginBatch();
    // Injected from the scene's container and kept inside the batch. It stands about 5 units from
    // the impact: 4 along x and 3 in height.
    auto roots = SceneSerializer::Instantiate(nlohmann::json::parse(R"({"objects": [{"name": "Listener",
        "transform": {"position": [2, 0, -30]}, "components": [{"type": "QESReceiver", "_events": ["PoopedEventMessage"]}]}]})"),
                                              "test.json", *Town, nullptr, Runtime.Assets());
    Contexts.SceneContainer().InjectGameObject(*roots.front());
    Runtime.Behaviours().EndBatch(roots);
    int heard = 0;
    roots.front()->GetComponent<Velmora::QES::QESReceiver>()->Subscribe<Velmora::QES::PoopedEventMessage>(
        [&](Velmora::QES::QESEventMessage&) { ++heard; });
    // 2 units above the wall's top at y = 3, a short enough fall for the splat to sound within 0.3
    // s of the press.
    HoverAt({6, 5, -30});
    Press(Hud->PoopButton());
    EXPECT_EQ(Playing("sounds/clips/PoopDrop"), 1);
    Run(0.3f);
    EXPECT_EQ(Playing("sounds/clips/PoopSplat"), 1);
    Run(0.3f);
    // 0.6 s after the first press, so the interval between shots has passed and this press fires
    // too.
    Press(Hud->PoopButton());
    Run(1.0f);
    ASSERT_EQ(hits.size(), 2u);
    auto blobs = ActiveRoots("PoopBlob");
    ASSERT_EQ(blobs.size(), 2u);
    auto* pool = Town->FindObjectOfType<PoopObjectPool>();
    for (GameObject* blob : blobs)
    {
        // Both blobs must lie on the wall's top, and the pool must name the wall as the body they
        // are stuck to.
        EXPECT_NEAR(blob->GetTransform().GetPosition().y, 3.0f, 0.05f);
        EXPECT_EQ(pool->StuckTo(blob->GetTransform()), &wall->GetTransform());
    }
    EXPECT_EQ(ActiveRoots("PoopSplashFX").size(), 2u);
    EXPECT_NEAR(hits[0].Point.x, 6.0f, 0.5f);
    EXPECT_EQ(heard, 2);
}

TEST_F(PoopAndHealthInTownTest, FlyingIntoTheDeathZoneKillsTheBirdAndTheScreenGoesBlack)
{
    int deaths = 0;
    BirdHealth->OnDeath.Subscribe([&] { ++deaths; });
    HoverAt({-6, 3, -36});
    // Forward on the stick flies the bird along the street into the zone.
    auto* stick = Hud->MovementJoystick()
                      ->GetGameObject()
                      .GetTransform()
                      .GetChild(0)
                      ->GetGameObject()
                      .GetComponent<RectTransform>();
    const Vector2 centre = ScreenOf(*stick);
    Input.InjectTouchDown(1, centre);
    // The touch gets a frame of its own at the centre, so the stick sees a press first and then a
    // drag.
    Frame();
    // Half the width is the stick's radius, so this pushes it fully forward.
    Input.InjectTouchMove(1, centre + Vector2(0.0f, stick->GetRect().width * 0.5f));
    Run(2.0f);
    Input.InjectTouchUp(1, centre);
    EXPECT_TRUE(BirdHealth->IsDead());
    // Time for the fade to end; the visibility is compared with exactly 1, so a fade still under
    // way would fail.
    Run(1.2f);
    // The bird may stay in the zone after dying, yet the event has to come once only.
    EXPECT_EQ(deaths, 1);
    auto* vignette = Town->FindObjectOfType<Vignette>();
    ASSERT_NE(vignette, nullptr);
    EXPECT_EQ(vignette->Visibility(), 1.0f);
    auto* quad = vignette->GetGameObject().GetComponent<MeshRenderer>();
    EXPECT_TRUE(quad->IsEnabled());
    EXPECT_EQ(quad->SharedMaterial()->GetColor("_Color"), Color(0, 0, 0, 1));
    EXPECT_FALSE(Hud->GetGameObject().GetComponent<CanvasGroup>()->GetInteractable());
    // The hidden HUD takes no touches: the poop button does nothing.
    Press(Hud->PoopButton());
    // No dropping was fired earlier in this test, so any active one would come from this press.
    EXPECT_TRUE(ActiveRoots("Poop").empty());
    // Until the revive screen exists, the debug panel brings the bird back.
    auto* debug = Town->FindObjectOfType<DebugPanel>(true);
    ASSERT_NE(debug, nullptr);
    debug->RevivePlayer();
    // The fade back takes time as well, and again the end value must be exact.
    Run(1.2f);
    EXPECT_FALSE(BirdHealth->IsDead());
    EXPECT_EQ(vignette->Visibility(), 0.0f);
    EXPECT_TRUE(Hud->GetGameObject().GetComponent<CanvasGroup>()->GetInteractable());
}

TEST_F(PoopAndHealthInTownTest, HealthComesBackAfterTheDelay)
{
    auto* bar = Town->FindObjectOfType<SlicedFilledImage>();
    ASSERT_NE(bar, nullptr);
    BirdHealth->ApplyDamage(20.0f);
    // 20 of 100 points are gone, so the bar stands at 80 / 100 = 0.8.
    EXPECT_FLOAT_EQ(bar->GetFillAmount(), 0.8f);
    // Still inside the delay: after 2.8 s not a single point may have come back.
    Run(2.8f);
    EXPECT_EQ(BirdHealth->Health(), 80.0f);
    Run(4.5f);
    // By 7.3 s the missing 20 points are back. The exact comparison means health has to stop at
    // the maximum and not pass it.
    EXPECT_EQ(BirdHealth->Health(), BirdHealth->MaxHealth());
    EXPECT_FLOAT_EQ(bar->GetFillAmount(), 1.0f);
}

TEST_F(PoopAndHealthInTownTest, AfterDeathTheRestartButtonStartsTheTownOver)
{
    // Far more than the full 100 points, so one blow kills.
    BirdHealth->ApplyDamage(1000.0f);
    Run(1.2f);
    ASSERT_TRUE(BirdHealth->IsDead());
    auto* restart = Town->Find("RestartButton");
    ASSERT_NE(restart, nullptr);
    Tap(ScreenOf(*restart->GetComponent<RectTransform>()), 2);
    Frames(3);
    // The restart loads the town again, so everything below is looked up in the active scene and
    // not through Town, Hud or BirdHealth, which belong to the old one.
    Scene* town = Runtime.Scenes().ActiveScene();
    ASSERT_NE(town, nullptr);
    EXPECT_EQ(town->GetName(), "NonVrBlocking_04 Logic");
    auto* health = town->FindObjectOfType<PlayerHealth>();
    ASSERT_NE(health, nullptr);
    EXPECT_FALSE(health->IsDead());
    EXPECT_EQ(health->Health(), health->MaxHealth());
    // The new town must start clear and usable, with no black screen or locked HUD left over from
    // the death.
    EXPECT_EQ(town->FindObjectOfType<Vignette>()->Visibility(), 0.0f);
    EXPECT_TRUE(town->FindObjectOfType<GameUserInterfaceFacade>()
                    ->GetGameObject()
                    .GetComponent<CanvasGroup>()
                    ->GetInteractable());
}
