/*
 * Checks the project-wide container built from the ProjectContext template: its services exist
 * once, sit under the template's installers object, and are shared with a loaded scene.
 */
#include "support/RuntimeFixture.h"

#include "GameSystems/EventSystem/GameplayEventSystem.h"
#include "GeneralTools/PersistentUpdater/PersistentUpdateService.h"

#include "engine/core/GameObject.h"
#include "engine/di/ContextSystem.h"
#include "engine/di/DiContainer.h"

using namespace Engine;

namespace
{
class GameWideContextTest : public TestSupport::RuntimeFixture
{
protected:
    // Added while the fixture is constructed, so the project container is ready before a test
    // resolves from it or loads a scene.
    ContextSystem& Contexts =
        Runtime.AddSubsystem(std::make_unique<ContextSystem>(Runtime, "templates/ProjectContext"));
};
} // namespace

TEST_F(GameWideContextTest, CoreServicesAreBoundOnceAndCreatedAtStart)
{
    DiContainer& project = Contexts.ProjectContainer();
    auto& ticks = project.Resolve<PersistentUpdateService>();
    EXPECT_EQ(ticks.GetGameObject().GetName(), "PersistentUpdateService");
    ASSERT_NE(ticks.GetTransform().GetParent(), nullptr);
    EXPECT_EQ(ticks.GetTransform().GetParent()->GetGameObject().GetName(), "Installers");
    EXPECT_EQ(ticks.maxRegularUpdateCount, 4096) << "capacities come from the template's data";
    EXPECT_EQ(&project.Resolve<GameplayEventSystem>(), &project.Resolve<GameplayEventSystem>());

    // The town scene resolves the game-wide services through its own context.
    ASSERT_TRUE(Runtime.Scenes().LoadScene("NonVrBlocking_04 Logic"));
    // The scene's container must hand back the very instance the project container made; a second
    // one would have its own update lists.
    EXPECT_EQ(&Contexts.SceneContainer().Resolve<PersistentUpdateService>(), &ticks);
    Frames(3);
}
