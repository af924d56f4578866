/*
 * Plays hits, deaths, revives, protective and deadly areas and explosions against the player's
 * health, and watches the result on three sides: the events it raises, the vignette and the red
 * overlay. SetUp creates the services and binds them in the container; MakeHealth then spawns the
 * bird, whose components get those services injected. Tests call MakeHealth first, since the
 * health, overlay and agent pointers are null until then. Time passes only through frames, so
 * delays and fades are tested by running a number of seconds.
 */
#include "game/GeneralTools/DistanceCheckSystem/DistanceCheckFixture.h"

#include "GameSystems/QueriedEventSystem/ExplosionEventMessage.h"
#include "GameSystems/QueriedEventSystem/QueriedEventSystem.h"
#include "GeneralTools/PersistentUpdater/PersistentUpdateService.h"
#include "Player/PlayerDamage/PlayerHealth.h"
#include "Vignette/Vignette.h"

#include "engine/core/GameObject.h"
#include "engine/di/DiContainer.h"
#include "engine/render/assets/Material.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/serialization/SceneSerializer.h"

#include <nlohmann/json.hpp>

#include <algorithm>

using namespace Engine;

namespace
{
// The real tick service, distance checks and a vignette quad; the health's overlay is a red quad of its own.
class PlayerHealthTest : public TestSupport::DistanceCheckFixture
{
protected:
    DiContainer Container{Runtime};
    PlayerHealth* Health = nullptr;
    Vignette* Screen = nullptr;
    MeshRenderer* Overlay = nullptr;
    DistanceCheckAgent* Agent = nullptr;
    Velmora::QES::QueriedEventSystem* Events = nullptr;
    // Records each announced health value in order, so a test can tell a missing announcement from
    // a wrong one.
    std::vector<float> Values;
    int Damages = 0;
    int Deaths = 0;

    void SetUp() override
    {
        // The base SetUp has to run first, because the distance check system bound further down
        // comes from it.
        DistanceCheckFixture::SetUp();
        Spawn(R"({"objects": [{"name": "Ticks", "components": [{"type": "PersistentUpdateService",
            "maxRegularUpdateCount": 64, "maxFixedUpdateCount": 64, "maxLateUpdateCount": 64}]}]})");
        // Each service is bound before the next object is spawned, as Spawn injects from whatever
        // the container holds at that moment.
        Container.Bind<PersistentUpdateService>().FromInstance(
            *PersistentScene().FindObjectOfType<PersistentUpdateService>());
        Container.Bind<DistanceCheckSystem>().FromInstance(*System);
        Events = Spawn(R"({"objects": [{"name": "Events", "components": [{"type": "QueriedEventSystem"}]}]})")
                     ->GetComponent<Velmora::QES::QueriedEventSystem>();
        Container.Bind<Velmora::QES::QueriedEventSystem>().FromInstance(*Events);
        Screen = Spawn(R"({"objects": [{"id": 1, "name": "Vignette", "components": [
            {"type": "MeshFilter", "primitive": "Quad"}, {"type": "MeshRenderer", "materials": ["materials/Vignette"]},
            {"type": "Vignette", "_renderer": {"ref": 1, "component": "MeshRenderer"}, "_visibility": 0,
             "_useAlpha": true}]}]})")
                     ->GetComponent<Vignette>();
        Container.Bind<Vignette>().FromInstance(*Screen);
    }

    void MakeHealth(bool canApplyDamage = true)
    {
        nlohmann::json document = nlohmann::json::parse(R"({"objects": [{"id": 1, "name": "Bird", "components": [
            {"type": "QESReceiver", "_events": ["ExplosionEventMessage"]},
            {"type": "PlayerHealth", "_damageVignette": {"ref": 2, "component": "MeshRenderer"},
             "_eventReceiver": {"ref": 1, "component": "QESReceiver"},
             "_playerAgentType": "Player", "_hubZoneType": "Hub", "_deathZoneType": "Death"}],
            "children": [{"id": 2, "name": "Overlay", "components": [{"type": "MeshFilter", "primitive": "Quad"},
              {"type": "MeshRenderer", "materials": ["materials/DamageOverlay"]}]}]}]})");
        // Index 1 is PlayerHealth, the second entry in the component list. Putting another
        // component before it would send the flag to the wrong one.
        document["objects"][0]["components"][1]["_canApplyDamage"] = canApplyDamage;
        GameObject* bird = Spawn(document.dump().c_str());
        Health = bird->GetComponent<PlayerHealth>();
        Overlay = bird->GetTransform().GetChild(0)->GetGameObject().GetComponent<MeshRenderer>();
        // The listeners are attached before the first frame and before any hit, so the recorded
        // events are complete from the test's first action on.
        Health->OnHealthValueChange.Subscribe([this](float value) { Values.push_back(value); });
        Health->OnDamage.Subscribe([this] { ++Damages; });
        Health->OnDeath.Subscribe([this] { ++Deaths; });
        // The agent, not the bird object, stands for the player in area checks. At x = 50 it
        // starts outside the areas the tests place at x = 0 and x = 20.
        Agent = &MakeAgent("PlayerAgent", {50, 0, 0}, 1);
        Frame();
    }

    GameObject* Spawn(const char* text)
    {
        Runtime.Behaviours().BeginBatch();
        auto roots = SceneSerializer::Instantiate(nlohmann::json::parse(text), "test.json", PersistentScene(), nullptr,
                                                  Runtime.Assets());
        // Injection happens while the batch is still open, so the components have their services
        // by the time EndBatch runs. Only the first root is returned, which suits documents with a
        // single root.
        for (GameObject* root : roots)
            Container.InjectGameObject(*root);
        Runtime.Behaviours().EndBatch(roots);
        return roots.front();
    }

    float OverlayAlpha() const { return Overlay->SharedMaterial()->GetColor("_Color").a; }
    // Adding 0.5 rounds to the nearest frame; without it a product such as 0.9 * 60 landing just
    // under 54 would be cut to 53.
    void Run(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }
};
} // namespace

TEST_F(PlayerHealthTest, AHitFlashesDarkensAndRegeneratesAfterTheDelay)
{
    MakeHealth();
    Health->ApplyDamage(30.0f);
    EXPECT_EQ(Values, std::vector<float>{70.0f});
    EXPECT_EQ(Damages, 1);
    EXPECT_FLOAT_EQ(Screen->Visibility(), 0.25f);
    EXPECT_EQ(Screen->GetColor().a, 1.0f);
    // The overlay's alpha follows the health lost: 30 of 100 gives 0.3.
    EXPECT_NEAR(OverlayAlpha(), 0.3f, 1e-5f);
    EXPECT_TRUE(Overlay->IsEnabled());
    // The flash fades by itself.
    Run(0.5f);
    EXPECT_EQ(Screen->Visibility(), 0.0f);
    // Now 2.9 seconds after the hit, and regeneration has not begun.
    Run(2.4f);
    EXPECT_EQ(Health->Health(), 70.0f);
    Run(3.0f);
    EXPECT_GT(Health->Health(), 80.0f);
    EXPECT_LT(Health->Health(), 100.0f);
    Run(3.5f);
    EXPECT_EQ(Health->Health(), 100.0f);
    EXPECT_FALSE(Overlay->IsEnabled());
    EXPECT_EQ(Deaths, 0);
}

TEST_F(PlayerHealthTest, RegenerationAnnouncesFullHealthAndNeverMore)
{
    MakeHealth();
    // 29.95 is no whole number of regeneration steps, so the last step would overshoot.
    Health->ApplyDamage(29.95f);
    Run(10.0f);
    // More than two values means the hit and at least two regeneration steps were announced, so
    // the maximum below is taken over real regeneration.
    ASSERT_GT(Values.size(), 2u);
    EXPECT_LE(*std::max_element(Values.begin(), Values.end()), 100.0f);
    EXPECT_EQ(Values.back(), 100.0f);
    EXPECT_EQ(Health->Health(), 100.0f);
}

TEST_F(PlayerHealthTest, ASecondHitRestartsTheDelay)
{
    MakeHealth();
    Health->ApplyDamage(30.0f);
    Run(2.0f);
    Health->ApplyDamage(30.0f);
    // That is 4.5 seconds after the first hit but only 2.5 after the second. A delay still
    // counting from the first hit would have let health rise above 40 by now.
    Run(2.5f);
    EXPECT_EQ(Health->Health(), 40.0f);
    Run(1.0f);
    EXPECT_GT(Health->Health(), 40.0f);
}

TEST_F(PlayerHealthTest, ALethalHitFadesToBlackAndRaisesOnDeathASecondLater)
{
    MakeHealth();
    Health->ApplyDamage(130.0f);
    // The bar hears 0, never the overkill.
    EXPECT_EQ(Values, std::vector<float>{0.0f});
    // A lethal hit counts as a death and not as damage, so OnDamage stays silent.
    EXPECT_EQ(Damages, 0);
    EXPECT_TRUE(Health->IsDead());
    // Fading out is blocked while dead, so the screen stays black instead of clearing like a
    // flash.
    EXPECT_FALSE(Screen->CanFadeOut());
    Run(0.9f);
    EXPECT_EQ(Deaths, 0);
    // 1.1 seconds after the hit, the event has fired exactly once.
    Run(0.2f);
    EXPECT_EQ(Deaths, 1);
    EXPECT_EQ(Screen->Visibility(), 1.0f);
    EXPECT_EQ(OverlayAlpha(), 0.0f);
    // Dead, nothing more gets through.
    Health->ApplyDamage(10.0f);
    EXPECT_EQ(Values.size(), 1u);
}

TEST_F(PlayerHealthTest, AReviveBeforeTheFadeEndsSuppressesOnDeathAndGrantsInvincibility)
{
    MakeHealth();
    Health->ApplyDamage(100.0f);
    // Halfway through the one-second fade. The further second after the revive goes past the
    // moment when OnDeath would have been raised.
    Run(0.5f);
    Health->Revive();
    EXPECT_TRUE(Screen->CanFadeOut());
    EXPECT_EQ(Values.back(), 100.0f);
    Run(1.0f);
    EXPECT_EQ(Deaths, 0);
    EXPECT_FALSE(Health->IsDead());
    EXPECT_EQ(Screen->Visibility(), 0.0f);
    // Every hit in the next five seconds is dropped, the flash too.
    Health->ApplyDamage(10.0f);
    EXPECT_EQ(Screen->Visibility(), 0.0f);
    EXPECT_EQ(Health->Health(), 100.0f);
    // The first hit came 1 second after the revive; this run brings the total to 5.2, just past
    // the five seconds, so the next hit counts.
    Run(4.2f);
    Health->ApplyDamage(10.0f);
    EXPECT_EQ(Health->Health(), 90.0f);
}

TEST_F(PlayerHealthTest, WithoutDamageAHitOnlyFlashes)
{
    MakeHealth(false);
    Health->ApplyDamage(30.0f);
    EXPECT_FLOAT_EQ(Screen->Visibility(), 0.25f);
    EXPECT_EQ(Health->Health(), 100.0f);
    EXPECT_TRUE(Values.empty());
}

TEST_F(PlayerHealthTest, HubAreasProtectAndDeathAreasKillThroughInvincibility)
{
    MakeHealth();
    MakeArea("Hub", AreaFormType::Sphere, {0, 0, 0}, {4, 4, 4}, 1);
    MakeArea("Death", AreaFormType::Sphere, {20, 0, 0}, {4, 4, 4}, 2);
    MoveTo(*Agent, {0, 0, 0});
    // Gives the distance checks a few frames to notice the agent's new place; the hub and death
    // reactions do not come from the move itself.
    Run(0.1f);
    EXPECT_TRUE(Health->IsInsideHub());
    Health->ApplyDamage(30.0f);
    EXPECT_EQ(Health->Health(), 100.0f);
    EXPECT_EQ(Screen->Visibility(), 0.0f);
    MoveTo(*Agent, {50, 0, 0});
    Run(0.1f);
    EXPECT_FALSE(Health->IsInsideHub());
    // Leaves the overlay at 0.3 as proof that hits count again outside the hub.
    Health->ApplyDamage(30.0f);
    EXPECT_NEAR(OverlayAlpha(), 0.3f, 1e-5f);
    // Starts the invincibility on purpose. The agent enters the death area within its first tenth
    // of a second, and the bird must die all the same.
    Health->Revive();
    MoveTo(*Agent, {20, 0, 0});
    Run(0.1f);
    EXPECT_TRUE(Health->IsDead());
    // The bar and the red overlay follow the death as after a lethal hit.
    EXPECT_EQ(Values.back(), 0.0f);
    Run(1.0f);
    EXPECT_EQ(Deaths, 1);
    EXPECT_EQ(OverlayAlpha(), 0.0f);
}

TEST_F(PlayerHealthTest, MarkedObjectsVanishWhenTheDeathFadeEndsAndReturnAtRevive)
{
    MakeHealth();
    // Bound before the marked object is spawned, because that object gets the health by injection
    // during Spawn.
    Container.Bind<PlayerHealth>().FromInstance(*Health);
    GameObject* marked = Spawn(R"({"objects": [{"name": "Marked", "components": [{"type": "DeactivateOnDeath"}]}]})");
    Frame();
    Health->ApplyDamage(200.0f);
    // The lethal hit alone does not hide the object; it goes after the fade has finished.
    EXPECT_TRUE(marked->ActiveSelf());
    Run(1.1f);
    EXPECT_FALSE(marked->ActiveSelf());
    Health->Revive();
    EXPECT_TRUE(marked->ActiveSelf());
}

TEST_F(PlayerHealthTest, ExplosionsNearTheBirdHurtOnlyWithPlayerDamage)
{
    MakeHealth();
    // The harmless explosion comes first. Had it announced anything, Values would hold two entries
    // instead of the single 75.
    for (float damage : {0.0f, 25.0f})
    {
        auto message = std::make_unique<Velmora::QES::ExplosionEventMessage>();
        message->PlayerDamage = damage;
        Events->SendSpatialEvent(Health->GetTransform().GetPosition(), 5.0f, std::move(message));
        // Events are queued rather than delivered inside the send call, so frames must pass before
        // the result is read.
        Frames(2);
    }
    EXPECT_EQ(Values, std::vector<float>{75.0f});
}
