/*
 * Checks that the bird's installer registers existing components and one attack service in a
 * container, both under their own types and under the interfaces the body uses. The test builds a
 * bird from a scene document, runs the installer by hand on a fresh container and compares the
 * addresses it resolves.
 */
#include "support/RuntimeFixture.h"

#include "GrabSystem/Managers/HandsGrabber.h"
#include "Player/LocomotionSystem/IPlayerAttacks.h"
#include "Player/LocomotionSystem/IPlayerGrabber.h"
#include "Weapons/Attack/PlayerAttackService.h"
#include "Weapons/Attack/PlayerInstaller.h"

#include "engine/core/GameObject.h"
#include "engine/di/DiContainer.h"
#include "engine/serialization/SceneSerializer.h"

#include <nlohmann/json.hpp>

using namespace Engine;

namespace
{
class PlayerInstallerTest : public TestSupport::RuntimeFixture
{
protected:
    ~PlayerInstallerTest() override { PersistentScene().DestroyAll(); }
};
} // namespace

// The bird's body reaches the paw and the attacks only through its own interfaces: the installer must bind the
// grabber and the attack service under them, as the same instances their other users get.
TEST_F(PlayerInstallerTest, TheGrabberAndTheAttackServiceAreTheBirdsGrabberAndAttacks)
{
    // Each reference names id 1, the bird itself, so the installer is wired to components on its
    // own object.
    auto roots = SceneSerializer::Instantiate(nlohmann::json::parse(R"({"objects": [{"id": 1, "name": "Bird",
        "components": [{"type": "HandsGrabber"}, {"type": "PlayerAttackController"}, {"type": "MobilePlayerInputFacade"},
          {"type": "PlayerInstaller", "handsGrabber": {"ref": 1, "component": "HandsGrabber"},
           "playerInputFacade": {"ref": 1, "component": "MobilePlayerInputFacade"},
           "playerAttackController": {"ref": 1, "component": "PlayerAttackController"}}]}]})"),
                                              "test.json", PersistentScene(), nullptr, Runtime.Assets());
    GameObject& bird = *roots.front();
    DiContainer container{Runtime};
    bird.GetComponent<PlayerInstaller>()->InstallBindings(container);

    HandsGrabber* grabber = bird.GetComponent<HandsGrabber>();
    EXPECT_EQ(&container.Resolve<HandsGrabber>(), grabber);
    // The cast gives the address of the interface part, which can differ from that of the whole
    // object, so like is compared with like.
    EXPECT_EQ(&container.Resolve<IPlayerGrabber>(), static_cast<IPlayerGrabber*>(grabber));
    // Resolved by its concrete type first; a second instance behind the interface would have
    // another address and fail the check.
    PlayerAttackService& attacks = container.Resolve<PlayerAttackService>();
    EXPECT_EQ(&container.Resolve<IPlayerAttacks>(), static_cast<IPlayerAttacks*>(&attacks))
        << "one attack service, whichever way it is asked for";
}
