/*
 * Checks that the HUD's button icons, ammo text and scope button follow events raised on the
 * gameplay hub. The fixture builds a small HUD from JSON and injects the hub into it, then each
 * test raises grab, shot, drop or flight events and reads the widgets. The expectations come
 * straight after each event with no frame in between, so the facade has to react within the call.
 */
#include "support/RuntimeFixture.h"

#include "GameSystems/EventSystem/GameplayEventSystem.h"
#include "UI/HUD/InputButtonFacade.h"
#include "Weapons/Explosives/Grenade.h"
#include "Weapons/Guns/Gun.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/di/DiContainer.h"
#include "engine/serialization/SceneSerializer.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/text/Text.h"
#include "engine/ui/widgets/Image.h"

#include <nlohmann/json.hpp>

using namespace Engine;

namespace
{
// The fly, grab and hit icons and the left hit and scope buttons as the HUD has them, following the hub.
class InputButtonFacadeTest : public TestSupport::RuntimeFixture
{
protected:
    DiContainer Container{Runtime};
    GameplayEventSystem Hub;
    GameObject* Root = nullptr;

    void SetUp() override
    {
        Container.Bind<GameplayEventSystem>().FromInstance(Hub);
        const char* text = R"({"objects": [{"id": 1, "name": "HUD", "components": [{"type": "RectTransform"},
            {"type": "InputButtonFacade", "flyImage": {"ref": 2, "component": "Image"},
             "flySprite": "ui/sprites/FlyIcon", "fallSprite": "ui/sprites/LandIcon",
             "leftHitButton": {"ref": 3}, "scopeButton": {"ref": 4},
             "interactImage": {"ref": 5, "component": "Image"}, "grabSprite": "ui/sprites/RoundedPanel",
             "dropSprite": "ui/sprites/White", "ammoText": {"ref": 6, "component": "Text"}}],
          "children": [
            {"id": 2, "name": "Fly", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
            {"id": 3, "name": "HitLeft", "components": [{"type": "RectTransform"}]},
            {"id": 4, "name": "Scope", "components": [{"type": "RectTransform"}]},
            {"id": 5, "name": "Grab", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
            {"id": 6, "name": "Ammo", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]}]})";
        Runtime.Behaviours().BeginBatch();
        auto roots = SceneSerializer::Instantiate(nlohmann::json::parse(text), "test.json", PersistentScene(), nullptr,
                                                  Runtime.Assets());
        // Injection falls between creation and EndBatch, and needs the hub bound above, since the
        // facade gets its hub from the container.
        for (GameObject* root : roots)
            Container.InjectGameObject(*root);
        Runtime.Behaviours().EndBatch(roots);
        Root = roots.front();
        Frame();
    }
    // A destructor's body runs before the members go, so the HUD's objects are destroyed while the
    // hub and the container still exist.
    ~InputButtonFacadeTest() override { PersistentScene().DestroyAll(); }

    // The result of Find is dereferenced unchecked, so the name has to be that of a child in the
    // JSON above.
    GameObject& Child(const char* name) const { return Root->GetTransform().Find(name)->GetGameObject(); }
    // Sprites are compared by address, which works only as long as loading the same path again
    // gives the same sprite object.
    Sprite* SpriteOf(const char* name) const { return Child(name).GetComponent<Image>()->GetSprite().get(); }
    Sprite* Load(const char* path) { return UiSystem::Ensure(Runtime).LoadSprite(path).get(); }
};
TEST_F(InputButtonFacadeTest, AHeldExplosiveShowsItsRoundsAndEachThrowCountsThemDown)
{
    const char* grenadeData = R"({"objects": [{"name": "Grenade", "components": [{"type": "Grenade",
        "_ammoCount": 3, "_currentAmmoCount": 3}]}]})";
    // The grenade is spawned without injection; the test only needs its ammo counts.
    Runtime.Behaviours().BeginBatch();
    auto roots = SceneSerializer::Instantiate(nlohmann::json::parse(grenadeData), "grenade.json", PersistentScene(),
                                              nullptr, Runtime.Assets());
    Runtime.Behaviours().EndBatch(roots);
    auto* grenade = roots.front()->GetComponent<Grenade>();
    ASSERT_NE(grenade, nullptr);
    Text* ammo = Child("Ammo").GetComponent<Text>();
    ASSERT_NE(ammo, nullptr);

    Hub.PlayerGrabItem(grenade);
    EXPECT_TRUE(ammo->IsEnabled());
    // The text reads current count, then full count.
    EXPECT_EQ(ammo->GetText(), "3/3");
    EXPECT_FALSE(Child("Scope").ActiveSelf());
    // The throw raises the shot event with the fresh copy that now sits in the paw.
    grenade->SetCurrentAmmoCount(2);
    // Setting the count does not reach the HUD by itself here; the test raises the shot event, and
    // the facade reads the counts from the weapon passed with it.
    Hub.PlayerShot(grenade);
    EXPECT_EQ(ammo->GetText(), "2/3");
    Hub.PlayerDropItem();
    EXPECT_FALSE(ammo->IsEnabled());
}

} // namespace

TEST_F(InputButtonFacadeTest, TheButtonsFollowFlightAndWhatThePawHolds)
{
    // The ground look at start.
    EXPECT_FALSE(Child("HitLeft").ActiveSelf());
    EXPECT_FALSE(Child("Scope").ActiveSelf());

    Hub.PlayerFlyStateChange(true);
    // The icon shows what a press would do next: landing while in flight, flying while on the
    // ground.
    EXPECT_EQ(SpriteOf("Fly"), Load("ui/sprites/LandIcon"));
    EXPECT_TRUE(Child("HitLeft").ActiveSelf());
    Hub.PlayerFlyStateChange(false);
    EXPECT_EQ(SpriteOf("Fly"), Load("ui/sprites/FlyIcon"));
    EXPECT_FALSE(Child("HitLeft").ActiveSelf());

    // A grab may carry no weapon at all. The grab icon still turns to the drop sprite, and the
    // null item must not bring up the scope button.
    Hub.PlayerGrabItem(nullptr);
    EXPECT_EQ(SpriteOf("Grab"), Load("ui/sprites/White"));
    EXPECT_FALSE(Child("Scope").ActiveSelf());
    Hub.PlayerDropItem();
    EXPECT_EQ(SpriteOf("Grab"), Load("ui/sprites/RoundedPanel"));
}

TEST_F(InputButtonFacadeTest, AHeldGunShowsItsRoundsAndASniperItsScopeButton)
{
    GameObject& weapons = PersistentScene().CreateGameObject("Weapons");
    auto* pistol = weapons.AddComponent<Gun>();
    // Only the full count is set here, yet the text below expects 7/7, so the current count has to
    // match it.
    pistol->SetAmmoCount(7);
    Text* ammo = Child("Ammo").GetComponent<Text>();
    ASSERT_NE(ammo, nullptr);

    Hub.PlayerGrabItem(pistol);
    EXPECT_TRUE(ammo->IsEnabled());
    EXPECT_EQ(ammo->GetText(), "7/7");
    EXPECT_FALSE(Child("Scope").ActiveSelf());
    pistol->SetCurrentAmmoCount(6);
    Hub.PlayerShot(pistol);
    EXPECT_EQ(ammo->GetText(), "6/7");
    // The flag is raised while the pistol is already held. A shot then leaves the text at 6/7 and
    // does not swap it for the sprite tag, which the rifle below gets when it is grabbed.
    pistol->InfiniteAmmo = true;
    Hub.PlayerShot(pistol);
    EXPECT_EQ(ammo->GetText(), "6/7") << "infinite rounds are not counted down";

    const char* rifleData = R"({"objects": [{"name": "Rifle", "components": [{"type": "Gun", "_weaponType": 8,
        "_ammoCount": 5, "_currentAmmoCount": 5, "InfiniteAmmo": true}]}]})";
    Runtime.Behaviours().BeginBatch();
    auto roots = SceneSerializer::Instantiate(nlohmann::json::parse(rifleData), "rifle.json", PersistentScene(),
                                              nullptr, Runtime.Assets());
    Runtime.Behaviours().EndBatch(roots);
    // The rifle replaces the pistol with no drop in between. It has infinite rounds from the
    // start, so a sprite tag stands where 5/5 would.
    Hub.PlayerGrabItem(roots.front()->GetComponent<Gun>());
    EXPECT_TRUE(Child("Scope").ActiveSelf());
    EXPECT_EQ(ammo->GetText(), "<sprite=0>");

    GameObject& knifeObject = PersistentScene().CreateGameObject("Knife");
    // Again no drop comes first: this grab alone has to clear the rifle's ammo text and scope
    // button.
    Hub.PlayerGrabItem(knifeObject.AddComponent<Weapon>());
    EXPECT_FALSE(ammo->IsEnabled()) << "a knife is not armed";
    EXPECT_FALSE(Child("Scope").ActiveSelf());
    Hub.PlayerDropItem();
    EXPECT_FALSE(ammo->IsEnabled());
}
