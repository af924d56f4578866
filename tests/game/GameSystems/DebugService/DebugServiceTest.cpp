/*
 * Checks the debug tunables and how the debug flag is taken from the remote configuration. The
 * tunables are tested on a plain DebugService, while the flag tests go through the installer and a
 * started container. The remote configuration is static state shared by all tests, so a test sets
 * it before StartContainer and the fixture resets it afterwards.
 */
#include "GameSystems/DebugService/DebugService.h"
#include "GameSystems/DebugService/DebugServiceInstaller.h"
#include "GameSystems/RemoteConfig/BrisvaneConfig.h"
#include "support/RuntimeFixture.h"

#include "engine/core/GameObject.h"
#include "engine/di/DiContainer.h"

namespace
{

class DebugServiceTest : public TestSupport::RuntimeFixture
{
protected:
    // Without this reset, a flag turned on by one test would still be on in the test that expects
    // debug to stay off.
    void TearDown() override { BrisvaneConfig::remoteConfig = RemoteGameConfig{}; }

    // A container started the way a context starts one: bindings, eager instances, then the initialise list.
    DebugService& StartContainer()
    {
        _container = std::make_unique<Engine::DiContainer>(Runtime);
        Engine::GameObject& holder = PersistentScene().CreateGameObject("Installers");
        holder.AddComponent<DebugServiceInstaller>()->InstallBindings(*_container);
        _container->ResolveEagerBindings();
        _container->RunInitialize();
        return _container->Resolve<DebugService>();
    }

    // Outlives StartContainer so that the returned service can be used for the rest of the test.
    // As a member of the derived class it is destroyed before the inherited Runtime it was built
    // with.
    std::unique_ptr<Engine::DiContainer> _container;
};

TEST_F(DebugServiceTest, TunablesStartAtThePlayedValuesAndKeepWhatIsSet)
{
    DebugService service;
    EXPECT_TRUE(service.AdsToggle);
    EXPECT_FALSE(service.DebugOn);

    // Member function pointers let one loop check every getter and setter pair. A new tunable
    // needs only another row.
    struct Row
    {
        const char* name;
        float (DebugService::*get)() const;
        void (DebugService::*set)(float);
        float played;
    };
    const Row rows[] = {
        {"rotation in scope", &DebugService::DebugRotationSpeedInScope, &DebugService::SetDebugRotationSpeedInScope,
         4.65f},
        {"rotation", &DebugService::DebugRotationSpeed, &DebugService::SetDebugRotationSpeed, 10.0f},
        {"movement", &DebugService::DebugMovementSpeed, &DebugService::SetDebugMovementSpeed, 2.33f},
        {"boost fly", &DebugService::DebugBoostFlySpeed, &DebugService::SetDebugBoostFlySpeed, 10.0f},
        {"fly", &DebugService::DebugFlySpeed, &DebugService::SetDebugFlySpeed, 5.0f},
        {"boost margin", &DebugService::DebugFlyBoostMargin, &DebugService::SetDebugFlyBoostMargin, 2.5f},
    };
    for (const Row& row : rows)
    {
        EXPECT_FLOAT_EQ((service.*row.get)(), row.played) << row.name;
        // No checks on the way in: whatever is set, including out-of-range values, is read back.
        (service.*row.set)(-3.5f);
        EXPECT_FLOAT_EQ((service.*row.get)(), -3.5f) << row.name;
    }
}

TEST_F(DebugServiceTest, InstallerMakesOneSharedInstanceThatReadsTheRemoteFlagOnce)
{
    BrisvaneConfig::remoteConfig.DebugOn = true;
    DebugService& service = StartContainer();
    EXPECT_TRUE(service.DebugOn);
    // The interface and the concrete class must lead to the same object; otherwise RunInitialize
    // could set up a different instance from the one users resolve.
    EXPECT_EQ(&_container->Resolve<Engine::IInitializable>(), static_cast<Engine::IInitializable*>(&service));

    BrisvaneConfig::remoteConfig.DebugOn = false;
    EXPECT_TRUE(service.DebugOn) << "a later change of the remote flag is not picked up";
}

TEST_F(DebugServiceTest, DebugStaysOffUntilTheRemoteConfigurationTurnsItOn)
{
    EXPECT_FALSE(StartContainer().DebugOn);
}

} // namespace
