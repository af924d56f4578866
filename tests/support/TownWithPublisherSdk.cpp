#include "support/TownWithPublisherSdk.h"

#include "AdsService/GamePointAnalytics.h"
#include "GameSystems/RemoteConfig/BrisvaneConfig.h"
#include "PublisherSDK/BrisvaneManager.h"

#include "platform/android/PublisherPluginStandIn.h"

#include "engine/scene/SceneLoadHooks.h"

namespace TestSupport
{

void TownWithPublisherSdkFixture::BeforeTownLoads()
{
    Platform::PublisherPluginStandIn::Install(Runtime);
    Engine::SceneLoadHooks::RunBeforeFirstScene(Runtime);
}

void TownWithPublisherSdkFixture::TearDown()
{
    BrisvaneManager::ResetForNewRun();
    GamePointAnalytics::ResetForNewRun();
    // Static members outlive the fixture's Runtime, so values left here would carry into the next
    // test of the same process.
    BrisvaneConfig::remoteConfig = RemoteGameConfig{};
    BrisvaneConfig::gameId.clear();
}

} // namespace TestSupport
