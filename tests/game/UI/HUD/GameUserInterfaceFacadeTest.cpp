/*
 * Tests how the HUD follows the player's death and revival, and how the combo shows and hides the
 * mayhem ribbon. Spawn builds objects from JSON and injects them from the fixture's container, so
 * what a component needs has to be bound before it is spawned. The first test drives the health
 * component and reads the canvas groups; the second runs the two installers by hand and calls the
 * combo's handlers directly.
 */
#include "support/RuntimeFixture.h"

#include "GameSystems/RemoteConfig/BrisvaneConfig.h"
#include "Player/PlayerDamage/PlayerHealth.h"
#include "Police/Combo/ComboService.h"
#include "Police/Combo/ComboServiceInstaller.h"
#include "UI/HUD/GameUserInterfaceFacade.h"
#include "UI/HUD/GameUserInterfaceFacadeInstaller.h"
#include "UI/HUD/GameplayPanelCanvas.h"

#include "engine/core/GameObject.h"
#include "engine/di/DiContainer.h"
#include "engine/serialization/SceneSerializer.h"
#include "engine/ui/CanvasGroup.h"

#include <nlohmann/json.hpp>

using namespace Engine;

namespace
{
class GameUserInterfaceFacadeTest : public TestSupport::RuntimeFixture
{
protected:
    DiContainer Container{Runtime};
    std::vector<GameObject*> Spawn(const char* text)
    {
        Runtime.Behaviours().BeginBatch();
        auto roots = SceneSerializer::Instantiate(nlohmann::json::parse(text), "test.json", PersistentScene(), nullptr,
                                                  Runtime.Assets());
        // Every root is injected before the batch closes, so the components have their
        // dependencies before the first frame runs.
        for (GameObject* root : roots)
            Container.InjectGameObject(*root);
        Runtime.Behaviours().EndBatch(roots);
        return roots;
    }
    // A destructor's body runs before the members are destroyed, so the objects go while Container
    // and the runtime are still there.
    ~GameUserInterfaceFacadeTest() override { PersistentScene().DestroyAll(); }
};
} // namespace

TEST_F(GameUserInterfaceFacadeTest, TheHudGoesInvisibleOnDeathAndComesBackOnRevive)
{
    auto* health = Spawn(R"({"objects": [{"name": "Bird", "components": [{"type": "PlayerHealth"}]}]})")
                       .front()
                       ->GetComponent<PlayerHealth>();
    // Must come before the HUD is spawned, since injection happens inside Spawn; this is also why
    // the bird is spawned on its own first.
    Container.Bind<PlayerHealth>().FromInstance(*health);
    auto roots = Spawn(R"({"objects": [
        {"id": 1, "name": "HUD", "components": [{"type": "RectTransform"}, {"type": "CanvasGroup"},
          {"type": "GameUserInterfaceFacade", "canvasGroup": {"ref": 1, "component": "CanvasGroup"}}]},
        {"id": 2, "name": "Panel", "components": [{"type": "RectTransform"}, {"type": "CanvasGroup"},
          {"type": "GameplayPanelCanvas", "canvasGroup": {"ref": 2, "component": "CanvasGroup"}}]}]})");
    Frame();
    auto* hud = roots[0]->GetComponent<CanvasGroup>();
    auto* panel = roots[1]->GetComponent<CanvasGroup>();

    // A hit that does not kill leaves the HUD fully visible, so the later change is due to death
    // and not to damage as such.
    health->ApplyDamage(40.0f);
    EXPECT_EQ(hud->GetAlpha(), 1.0f);
    health->ApplyDamage(70.0f);
    EXPECT_TRUE(health->IsDead());
    // The HUD goes when the death fade has run.
    EXPECT_EQ(hud->GetAlpha(), 1.0f);
    // Gives the fade time to finish. The panel is a separate object with its own component, so its
    // alpha shows that both react to the death.
    Frames(70);
    EXPECT_EQ(hud->GetAlpha(), 0.0f);
    EXPECT_EQ(panel->GetAlpha(), 0.0f);
    EXPECT_FALSE(hud->GetInteractable());
    EXPECT_FALSE(hud->GetBlocksRaycasts());
    // Dead, the bird takes no more damage.
    health->ApplyDamage(10.0f);
    EXPECT_EQ(health->Health(), 0.0f);
    // No frame runs between this call and the checks, so the HUD, its input flags and the health
    // must all be restored within Revive itself.
    health->Revive();
    EXPECT_EQ(hud->GetAlpha(), 1.0f);
    EXPECT_EQ(panel->GetAlpha(), 1.0f);
    EXPECT_TRUE(hud->GetInteractable());
    EXPECT_TRUE(hud->GetBlocksRaycasts());
    EXPECT_EQ(health->Health(), health->MaxHealth());
}

// The combo reaches the ribbon only through what the two installers bind.
TEST_F(GameUserInterfaceFacadeTest, TheInstallerHandsTheMayhemRibbonToTheCombo)
{
    // The config is static and shared with other tests, so it is copied here and put back on the
    // last line. Keep the checks in between as EXPECT: a failed ASSERT would return before the
    // restore.
    RemoteGameConfig saved = BrisvaneConfig::remoteConfig;
    BrisvaneConfig::remoteConfig.MayhemQuest.clear();
    BrisvaneConfig::remoteConfig.MayhemStars = 3;
    auto roots = Spawn(R"({"objects": [
        {"id": 1, "name": "HUD", "components": [{"type": "RectTransform"},
          {"type": "GameUserInterfaceFacade", "mayhemRibbon": {"ref": 2}},
          {"type": "GameUserInterfaceFacadeInstaller", "uiFacade": {"ref": 1, "component": "GameUserInterfaceFacade"}},
          {"type": "ComboServiceInstaller"}],
         "children": [{"id": 2, "name": "Ribbon", "active": false, "components": [{"type": "RectTransform"}]}]}]})");
    // Both installers have to run before the combo is resolved, as their bindings are its one link
    // to the ribbon.
    roots[0]->GetComponent<GameUserInterfaceFacadeInstaller>()->InstallBindings(Container);
    roots[0]->GetComponent<ComboServiceInstaller>()->InstallBindings(Container);
    ComboService& combo = Container.Resolve<ComboService>();
    GameObject* ribbon = &roots[0]->GetTransform().GetChild(0)->GetGameObject();

    // The ribbon starts inactive in the scene, so finding it active afterwards can be credited to
    // this call.
    combo.OnMaxLevelReached();
    EXPECT_TRUE(ribbon->ActiveSelf()) << "the top of the wanted level shows the ribbon";
    combo.OnWantedLevelChanged(0, 5);
    combo.OnWantedLevelChanged(1, 0);
    EXPECT_FALSE(ribbon->ActiveSelf()) << "the combo's end takes it down";
    BrisvaneConfig::remoteConfig = saved;
}
