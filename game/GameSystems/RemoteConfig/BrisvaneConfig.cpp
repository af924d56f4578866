/*
 * Registers a startup hook that loads the SDK settings, settles the game id and starts the SDK.
 */
#include "GameSystems/RemoteConfig/BrisvaneConfig.h"

#include "PublisherSDK/Brisvane.h"
#include "PublisherSDK/BrisvaneSdkSettings.h"

#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneLoadHooks.h"

BIRDTOWN_BEFORE_FIRST_SCENE("BrisvaneConfig", [](Engine::Runtime& runtime) { BrisvaneConfig::init(runtime); });

void BrisvaneConfig::init(Engine::Runtime& runtime)
{
    BrisvaneSdkSettings settings = BrisvaneSdkSettings::Load(runtime.Assets());
    // An id set earlier wins over the one in the settings.
    if (gameId.empty())
        gameId = settings.gameId;
    // The settings are moved away here, so gameId has to be copied out first.
    Brisvane::Init(runtime, gameId, remoteConfig, std::move(settings));
}
