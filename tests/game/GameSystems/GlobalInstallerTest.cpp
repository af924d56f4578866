/*
 * Starts the whole runtime with the project context and checks that its core services resolve and
 * that money is saved without an explicit save. Each Start replaces the runtime but keeps the data
 * folder, so a second Start acts like launching the game again.
 */
#include "GameSystems/PlayerLocalData/PlayerLocalDataManager.h"
#include "GameSystems/QueriedEventSystem/QueriedEventSystem.h"
#include "GameSystems/RecordService/RecordService.h"
#include "GameSystems/SceneLoadingService/SceneLoadingService.h"
#include "engine/storage/StorageTestSupport.h"

#include "engine/di/ContextSystem.h"
#include "engine/di/DiContainer.h"
#include "engine/runtime/Runtime.h"

#include <gtest/gtest.h>

namespace
{

// The real game-wide context: its installers, templates and storage, with the data in a temporary folder.
class GlobalInstallerTest : public ::testing::Test
{
protected:
    void Start()
    {
        // The old runtime is destroyed before the new one opens the same folder. On the first call
        // there is nothing to destroy.
        Runtime.reset();
        Engine::RuntimeOptions options;
        options.DataDirectory = _data.Path().string();
        Runtime = std::make_unique<Engine::Runtime>(options, &Clock);
        Runtime->AddSubsystem(std::make_unique<Engine::ContextSystem>(*Runtime, "templates/ProjectContext"));
    }

    Engine::DiContainer& Container() { return Runtime->GetSubsystem<Engine::ContextSystem>()->ProjectContainer(); }

    StorageTestSupport::TempFolder _data;
    // Declared before Runtime, which holds a pointer to it, so that the clock is destroyed after
    // the runtime.
    Engine::ManualClock Clock;
    std::unique_ptr<Engine::Runtime> Runtime;
};

TEST_F(GlobalInstallerTest, BindsTheCoreServices)
{
    Start();
    EXPECT_NE(Container().TryResolve<SceneLoadingService>(), nullptr);
    EXPECT_NE(Container().TryResolve<Velmora::QES::QueriedEventSystem>(), nullptr);
    EXPECT_NE(Container().TryResolve<RecordService>(), nullptr);
    // With an empty data folder the player starts with 1000, the base for the sums in the next
    // test.
    EXPECT_EQ(Container().Resolve<PlayerLocalDataManager>().Data().Money, 1000);
}

TEST_F(GlobalInstallerTest, UnsavedMoneySurvivesQuitAndPause)
{
    Start();
    Container().Resolve<PlayerLocalDataManager>().ChangeMoney(50);
    Runtime->Shutdown();
    Start();
    PlayerLocalDataManager& manager = Container().Resolve<PlayerLocalDataManager>();
    EXPECT_EQ(manager.Data().Money, 1050) << "quit saves";

    manager.ChangeMoney(25);
    Runtime->SetApplicationPaused(true);
    // The process dies in the background without a clean quit: what pause saved is all there is.
    Platform::KeyValueSaveStore store(_data.Path() / Platform::KeyValueSaveStore::FileName);
    // Reads the stored file through a second store while the runtime is still up: 1050 + 25 =
    // 1075. Missing data would give 0 and fail.
    EXPECT_EQ(store.LoadJson("PlayerData").value_or(nlohmann::json::object()).value("Money", 0), 1075);
}

} // namespace
