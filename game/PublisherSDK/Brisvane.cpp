#include "PublisherSDK/Brisvane.h"

#include "PublisherSDK/BrisvaneRemoteConfig.h"

void Brisvane::Init(Engine::Runtime& runtime, const std::string& gameId, IRemoteGameConfig& remoteGameConfig,
                    std::optional<BrisvaneSdkSettings> settings)
{
    if (BrisvaneManager::initStarted)
        return;
    BrisvaneManager::gameId = gameId;
    BrisvaneManager::remoteConfig = &remoteGameConfig;
    BrisvaneManager::Init(runtime, std::move(settings));
}

bool Brisvane::SendEvent(const std::string& eventName, const std::string& context)
{
    if (BrisvaneRemoteConfig::gameInternalSettings.events_disable_custom)
        return false;
    return BrisvaneManager::SendEvent(eventName, context, true);
}
