/*
 * Runs the installer against a real container and follows the system through its whole life. The
 * bindings are installed, eager ones resolved and initialisation run, after which the system must
 * be ready, sit under the installer's object and be reachable as IDisposable. An injected agent
 * then joins it, and disposing through the container shuts it down.
 */
#include "support/RuntimeFixture.h"

#include "GeneralTools/DistanceCheckSystem/DistanceCheckAgent.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckSystem.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckSystemInstaller.h"

#include "engine/core/GameObject.h"
#include "engine/di/DiContainer.h"

using namespace Engine;

namespace
{
class DistanceCheckSystemInstallerTest : public TestSupport::RuntimeFixture
{
};
} // namespace

TEST_F(DistanceCheckSystemInstallerTest, CreatesTheSystemFromItsTemplateForTheContextAndDisposesIt)
{
    DiContainer container(Runtime);
    container.SetDefaultScene(&PersistentScene());
    GameObject& installers = PersistentScene().CreateGameObject("Installers");
    auto* installer = installers.AddComponent<DistanceCheckSystemInstaller>();
    installer->InstallBindings(container);
    container.ResolveEagerBindings();
    container.RunInitialize();

    auto& system = container.Resolve<DistanceCheckSystem>();
    EXPECT_TRUE(system.IsSystemReady);
    ASSERT_NE(system.GetTransform().GetParent(), nullptr);
    EXPECT_EQ(&system.GetTransform().GetParent()->GetGameObject(), &installers);
    EXPECT_EQ(&container.Resolve<IDisposable>(), static_cast<IDisposable*>(&system));

    GameObject& player = PersistentScene().CreateGameObject("Player");
    // The player is kept inactive until injection has run, so its agent has its system by the time
    // it is enabled.
    player.SetActive(false);
    player.AddComponent<DistanceCheckAgent>();
    container.InjectGameObject(player);
    player.SetActive(true);
    // Joining is deferred, so one frame must pass before the agent counts.
    Frame();
    EXPECT_EQ(system.AgentCount(), 1);

    container.RunDispose();
    EXPECT_FALSE(system.IsSystemReady);
    // Frames go on with the player still active, which exercises the update path of a system that
    // has been disposed.
    Frames(2);
}
